#pragma once
// The texts of the registry layer's failures, the same for every implementation:
// for each call, the text of access denied, of a missing key or value (with the
// class it is thrown as), and of any other code. The thrower adds a blank line
// and the system's text of the code.

#include <string>

namespace windows::registry {

enum class Missing { KEY, VALUE };

struct FailureTexts {
    std::string denied;   // ERROR_ACCESS_DENIED; empty: no class of its own
    std::string missing;  // ERROR_FILE_NOT_FOUND; empty: no class of its own
    Missing missingKind = Missing::KEY;
    std::string other;  // every other code
};

// Opening (RegOpenKeyEx) and creating (RegCreateKeyEx) a key.
FailureTexts openKeyTexts(const std::string& fullName);
FailureTexts createKeyTexts(const std::string& fullName);
// Reading a value (RegQueryValueEx); entry is the full name, "\" and the value's name.
FailureTexts readValueTexts(const std::string& entry);
// Enumerating subkeys (RegEnumKey) and values (RegQueryInfoKey, then RegEnumValue).
FailureTexts enumSubkeysTexts(const std::string& fullName);
FailureTexts queryInfoTexts(const std::string& fullName);
FailureTexts enumValuesTexts(const std::string& fullName);
// Setting (RegSetValueEx) and deleting (RegDeleteValue) a value.
FailureTexts setValueTexts(const std::string& entry);
FailureTexts deleteValueTexts(const std::string& name, const std::string& fullName);
// Deleting a subkey with everything below it (SHDeleteKey).
FailureTexts deleteTreeTexts(const std::string& name, const std::string& fullName);
// Storing a key's changes (RegFlushKey).
FailureTexts flushKeyTexts(const std::string& fullName);

// Sets code as the last error and throws the exception of its kind with its text.
[[noreturn]] void throwRegistryFailure(int code, const FailureTexts& texts);

}  // namespace windows::registry
