/*
 * Builds, for each registry call, the texts of its failures, and turns a failing code into the
 * matching exception. Each builder fills a FailureTexts with the access-denied text, the missing
 * text with whether it is thrown as a missing key or value, and the text for every other code. An
 * empty text means that code has no class of its own for that call. The tree-backed keys and the
 * Win32 keys both take their texts from these builders and throw through throwRegistryFailure.
 */
#include "platform/registry/RegistryFailureTexts.h"

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/registry/RegistryExceptions.h"

namespace windows::registry {

FailureTexts openKeyTexts(const std::string& fullName) {
    return {"Error when opening a registry key, access is denied. Key: " + fullName,
            "Error when opening a registry key, the key doesn't exist. Key: " + fullName, Missing::KEY,
            "Error when opening a registry key. Key: " + fullName};
}

FailureTexts createKeyTexts(const std::string& fullName) {
    // The missing text is empty, so a FILE_NOT_FOUND while creating a key falls to the general
    // text and RegistryException.
    return {"Error when creating a registry key, access is denied. Key: " + fullName, "", Missing::KEY,
            "Error when creating a registry key. Key: " + fullName};
}

FailureTexts readValueTexts(const std::string& entry) {
    return {"Error when reading a registry key, access is denied. Entry: '" + entry + "'",
            "Error when reading a registry key, the value doesn't exist. Entry: '" + entry + "'", Missing::VALUE,
            "Error when reading a registry key. Entry: '" + entry + "'"};
}

FailureTexts enumSubkeysTexts(const std::string& fullName) {
    return {
        "Error when enumerating a registry key using 'RegEnumKey', access is denied. Entry: '" + fullName + "'",
        "Error when enumerating a registry key using 'RegEnumKey', the value doesn't exist. Entry: '" + fullName + "'",
        Missing::VALUE, "Error when enumerating a registry key using 'RegEnumKey'. Entry: '" + fullName + "'"};
}

// There is only the general text: any failure of the info query, denied included, is thrown as
// RegistryException.
FailureTexts queryInfoTexts(const std::string& fullName) {
    return {"", "", Missing::VALUE,
            "Error when getting the max data length. Using 'RegQueryInfoKey'. Entry: '" + fullName + "'"};
}

FailureTexts enumValuesTexts(const std::string& fullName) {
    return {
        "Error when reading a registry key while enumerating a value, access is denied. Using 'RegEnumValue'. "
        "Entry: '" +
            fullName + "'",
        "Error when reading a registry key, the value doesn't exist. Using 'RegEnumValue'. Entry: '" + fullName + "'",
        Missing::VALUE,
        "Error when reading a registry key while enumerating a value. Using 'RegEnumValue'. Entry: '" + fullName + "'"};
}

FailureTexts setValueTexts(const std::string& entry) {
    return {"Error when setting a registry value, access is denied. Value: '" + entry + "'", "", Missing::VALUE,
            "Error when setting a registry value. Value: '" + entry + "'"};
}

FailureTexts deleteValueTexts(const std::string& name, const std::string& fullName) {
    // entry joins the key and value names with a backslash, e.g. fullName "A\B" and name "C" give
    // "A\B\C"; the denied text names the two parts apart instead.
    const std::string entry = fullName + "\\" + name;
    return {"Error deleting the '" + name + "' registry value. Access is denied. The value is located under the : '" +
                fullName + "' registry key.",
            "Error when deleteing the registry value. The value did not exist. Entry: '" + entry + "'", Missing::VALUE,
            "Error when deleteing a value. Entry: '" + entry + "'"};
}

FailureTexts deleteTreeTexts(const std::string& name, const std::string& fullName) {
    // There is no denied text, so access denied while deleting a tree is thrown as
    // RegistryException; only a missing key gets its own class.
    return {"",
            "Error when deleting the '" + name +
                "' registry key using 'SHDeleteKey'. The key did not exist. Complete key: '" + fullName + "'",
            Missing::KEY,
            "Error when deleting the '" + name + "' registry key using 'SHDeleteKey'. Entry: '" + fullName + "'"};
}

FailureTexts flushKeyTexts(const std::string& fullName) {
    // Every flush failure, whatever its code, is thrown as RegistryException with this text.
    return {"", "", Missing::KEY, "Error when storing a registry key using 'RegFlushKey'. Key: " + fullName};
}

void throwRegistryFailure(int code, const FailureTexts& texts) {
    // The last error is set before anything is thrown, so a caller that catches any of these
    // exceptions can still read the registry code.
    platform::setLastError(code);
    // Each message ends with a blank line and the system's text for the code.
    const std::string system = "\n\n" + SystemErrors::map(code);
    // Access denied picks RegistryAccessDeniedException only when the call has a denied text;
    // otherwise it falls through to the general case below.
    if (code == platform::winerror::ACCESS_DENIED && !texts.denied.empty())
        throw RegistryAccessDeniedException(texts.denied + system);
    if (code == platform::winerror::FILE_NOT_FOUND && !texts.missing.empty()) {
        // missingKind decides the class: e.g. readValueTexts leads to
        // RegistryValueNotFoundException and openKeyTexts to RegistryKeyNotFoundException.
        if (texts.missingKind == Missing::KEY) throw RegistryKeyNotFoundException(texts.missing + system);
        throw RegistryValueNotFoundException(texts.missing + system);
    }
    // Every other code ends here, and so does a denied or missing code whose text is empty.
    throw RegistryException(texts.other + system);
}

}  // namespace windows::registry
