// Windows only: reading keys of the Win32 registry.
#include "platform/registry/win32/Win32RegistryReader.h"

#include "platform/failure/Assertion.h"
#include "platform/registry/RegistryExceptions.h"
#include "platform/registry/RegistryFailureTexts.h"
#include "platform/registry/RegistryHelpers.h"
#include "platform/registry/win32/Win32RegistryHandles.h"

namespace windows::registry::win32 {

namespace {

// Attempts at reading a value that keeps growing between the size query and the read.
constexpr int MAX_READ_ATTEMPTS = 8;
// RegEnumKeyA's buffer: a zeroed 262 bytes, of which 261 are offered.
constexpr DWORD SUBKEY_BUFFER = 262;

// getHandle hands the HKEY back as a void pointer, so it is cast back here before each API call.
HKEY handleOf(const Win32RegistryKey& key) { return static_cast<HKEY>(key.getHandle()); }

// Opening the language folders under Perflib (009, CurrentLanguage) hands back one
// of the performance data handles: the system serves the counter texts there, and
// the handle takes no enumeration (RegEnumKey answers "Invalid handle"). Such a key
// has no subkeys and no values of the registry's own.
bool isPerformanceData(HKEY handle) {
    return handle == HKEY_PERFORMANCE_DATA || handle == HKEY_PERFORMANCE_TEXT || handle == HKEY_PERFORMANCE_NLSTEXT;
}

// Converts narrow text in the system ANSI code page to UTF-16 in two calls: the first asks for the
// length, and the second fills a string of exactly that length. No terminating zero is added
// because the size is passed explicitly. Empty text returns at once, since a zero-length source
// cannot be converted.
std::wstring wideOf(const std::string& text) {
    if (text.empty()) return L"";
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

// The first RegQueryValueExA call passes no buffer, so it only learns the type and the size. With
// no bytes wanted, or with an unsupported type, nothing more is read. Otherwise a buffer of that
// size is read into. If the value grew in between, the call reports ERROR_MORE_DATA and the size
// is asked for again. The resize keeps only the bytes actually written, in case the value shrank.
std::uint32_t Win32RegistryReader::_query(const std::string& name, std::string* bytes) {
    const std::string entry = _key.getFullName() + "\\" + name;
    for (int attempt = 0; attempt < MAX_READ_ATTEMPTS; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS code = RegQueryValueExA(handleOf(_key), name.c_str(), nullptr, &type, nullptr, &size);
        if (code != ERROR_SUCCESS) throwRegistryFailure(code, readValueTexts(entry));
        if (!bytes || !isSupportedType(type)) return type;
        bytes->assign(size, '\0');
        DWORD read = size;
        code = RegQueryValueExA(handleOf(_key), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes->data()),
                                &read);
        if (code == ERROR_MORE_DATA) continue;
        if (code != ERROR_SUCCESS) throwRegistryFailure(code, readValueTexts(entry));
        bytes->resize(read);
        return type;
    }
    // Reached only after all 8 attempts ended in ERROR_MORE_DATA. That code is then raised as the
    // failure.
    throwRegistryFailure(ERROR_MORE_DATA, readValueTexts(entry));
}

RegistryData Win32RegistryReader::readValue(const std::string& name) {
    std::string bytes;
    const std::uint32_t type = _query(name, &bytes);
    // For an unsupported type _query returned before reading any data, so bytes are still empty
    // here. The exception text carries the numeric type.
    if (!isSupportedType(type))
        throw RegistryUnexpectedTypeException("An unsupported registry type was encountered.\nThe actual type was " +
                                              std::to_string(type) +
                                              ".\nProblem occured with key:" + _key.getFullName() + "\\" + name + "\n");
    // The expander is passed on so that the conversion can expand environment strings.
    return *convertRegistryValue(type, bytes, _expander);
}

// A null buffer makes _query check only that the value can be queried. Only the not-found
// exception counts as absence; access and other failures still propagate.
bool Win32RegistryReader::valueExists(const std::string& name) {
    try {
        _query(name, nullptr);
        return true;
    } catch (const RegistryValueNotFoundException&) {
        return false;
    }
}

// Unlike _query, this keeps every type and works through the wide API with a converted name. The
// type is taken from the second call, because the value may have changed between the two calls.
StoredRegistryValue Win32RegistryReader::readRawValue(const std::string& name) {
    const std::wstring wideName = wideOf(name);
    const std::string entry = _key.getFullName() + "\\" + name;
    for (int attempt = 0; attempt < MAX_READ_ATTEMPTS; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS code = RegQueryValueExW(handleOf(_key), wideName.c_str(), nullptr, &type, nullptr, &size);
        if (code != ERROR_SUCCESS) throwRegistryFailure(code, readValueTexts(entry));
        StoredRegistryValue value{type, std::vector<std::uint8_t>(size)};
        DWORD read = size;
        code = RegQueryValueExW(handleOf(_key), wideName.c_str(), nullptr, &type, value.bytes.data(), &read);
        if (code == ERROR_MORE_DATA) continue;
        if (code != ERROR_SUCCESS) throwRegistryFailure(code, readValueTexts(entry));
        value.type = type;
        value.bytes.resize(read);
        return value;
    }
    throwRegistryFailure(ERROR_MORE_DATA, readValueTexts(entry));
}

std::list<std::string> Win32RegistryReader::enumSubkeys() {
    std::list<std::string> names;
    // A performance-data handle cannot be enumerated, so it gives an empty list instead of an
    // error.
    if (isPerformanceData(handleOf(_key))) return names;
    for (DWORD index = 0;; ++index) {
        // The buffer is zeroed on every pass and one byte less is offered, so the last byte always
        // stays zero and the name is always terminated.
        char buffer[SUBKEY_BUFFER] = {};
        const LSTATUS code = RegEnumKeyA(handleOf(_key), index, buffer, SUBKEY_BUFFER - 1);
        if (code == ERROR_NO_MORE_ITEMS) return names;
        if (code != ERROR_SUCCESS) throwRegistryFailure(code, enumSubkeysTexts(_key.getFullName()));
        names.emplace_back(buffer);
    }
}

template <class Visit>
void Win32RegistryReader::_eachValue(Visit visit) {
    // RegQueryInfoKeyA gives the number of values and the longest name and data lengths. These
    // size the buffers once for the whole enumeration; for example, a longest name of 12 gives a
    // 24-byte name buffer.
    if (isPerformanceData(handleOf(_key))) return;
    DWORD values = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    LSTATUS code = RegQueryInfoKeyA(handleOf(_key), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                    &longestName, &longestData, nullptr, nullptr);
    if (code != ERROR_SUCCESS) throwRegistryFailure(code, queryInfoTexts(_key.getFullName()));
    if (values == 0) return;
    // Twice the longest, which leaves room for the terminating zero and for values that grow meanwhile.
    const DWORD nameSize = 2 * (longestName == 0 ? 260 : longestName);
    const DWORD dataSize = 2 * (longestData == 0 ? 10000 : longestData);
    std::vector<char> name(nameSize);
    std::vector<char> data(dataSize);
    for (DWORD index = 0;; ++index) {
        std::fill(name.begin(), name.end(), '\0');
        std::fill(data.begin(), data.end(), '\0');
        // RegEnumValueA overwrites both lengths with what it wrote, so they are reset to the full
        // buffer sizes on each pass.
        DWORD nameLength = nameSize;
        DWORD dataLength = dataSize;
        DWORD type = 0;
        code = RegEnumValueA(handleOf(_key), index, name.data(), &nameLength, nullptr, &type,
                             reinterpret_cast<BYTE*>(data.data()), &dataLength);
        if (code == ERROR_NO_MORE_ITEMS) return;
        // A value that outgrew even the doubled buffer ends here with ERROR_MORE_DATA.
        if (code != ERROR_SUCCESS) throwRegistryFailure(code, enumValuesTexts(_key.getFullName()));
        const std::string valueName(name.data());
        // A name that holds a zero byte would be cut at that byte and fail this check.
        TAMBLIX_ASSERT(nameLength == valueName.size());
        if (!isSupportedType(type)) continue;
        // The view points into the reused data buffer, so it is valid only during this call.
        visit(valueName, type, std::string_view(data.data(), dataLength));
    }
}

std::vector<std::pair<std::string, RegistryData>> Win32RegistryReader::enumValues() {
    std::vector<std::pair<std::string, RegistryData>> values;
    _eachValue([&](const std::string& name, std::uint32_t type, std::string_view bytes) {
        values.emplace_back(name, *convertRegistryValue(type, bytes, _expander));
    });
    return values;
}

// Only values of supported types are listed, because _eachValue skips the others.
std::list<std::string> Win32RegistryReader::valueNames() {
    std::list<std::string> names;
    _eachValue([&](const std::string& name, std::uint32_t, std::string_view) { names.push_back(name); });
    return names;
}

}  // namespace windows::registry::win32
