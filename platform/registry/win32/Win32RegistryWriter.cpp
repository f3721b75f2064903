// Windows only: changing keys of the Win32 registry.
#include "platform/registry/win32/Win32RegistryWriter.h"

#include "platform/failure/Assertion.h"
#include "platform/registry/RegistryFailureTexts.h"
#include "platform/registry/win32/Win32RegistryHandles.h"

namespace windows::registry::win32 {

namespace {

HKEY handleOf(const Win32RegistryKey& key) { return static_cast<HKEY>(key.getHandle()); }

}  // namespace

// The new path is built from this key's root and subkey, not from its handle, and it is opened as
// a separate key in CREATE mode. For example, subkey "Software\A" with name "B" gives
// "Software\A\B", while at a root it gives just "B".
std::unique_ptr<RegistryKey> Win32RegistryWriter::createSubkey(const std::string& name, std::uint32_t access) {
    // Directly below a root the path is the name alone: a leading backslash would make it invalid.
    const std::string subkey = _key.getSubkey().empty() ? name : _key.getSubkey() + "\\" + name;
    return std::make_unique<Win32RegistryKey>(_key.getRoot(), subkey, access, Win32RegistryKey::Mode::CREATE);
}

// This is the single path to RegSetValueExA. A failure is thrown with the value's full name, key
// path plus "\" plus name.
void Win32RegistryWriter::_set(const std::string& name, std::uint32_t type, const void* data, std::size_t size) {
    const LSTATUS code =
        RegSetValueExA(handleOf(_key), name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    if (code != ERROR_SUCCESS) throwRegistryFailure(code, setValueTexts(_key.getFullName() + "\\" + name));
}

void Win32RegistryWriter::setString(const std::string& name, const std::string& text) {
    // The size includes the terminating zero, so a 3-character text stores 4 bytes.
    _set(name, TYPE_SZ, text.c_str(), text.size() + 1);
}

// Only the DWORD, binary and big-endian DWORD types get past the check. Any other type throws
// ERROR_INVALID_PARAMETER.
void Win32RegistryWriter::setDword(const std::string& name, std::uint32_t value, std::uint32_t windowsType) {
    if (windowsType != TYPE_DWORD && windowsType != TYPE_BINARY && windowsType != TYPE_DWORD_BIG_ENDIAN) {
        TAMBLIX_ASSERT(windowsType == TYPE_DWORD || windowsType == TYPE_BINARY || windowsType == TYPE_DWORD_BIG_ENDIAN);
        throwRegistryFailure(ERROR_INVALID_PARAMETER, setValueTexts(_key.getFullName() + "\\" + name));
    }
    std::uint8_t bytes[4];
    // The bytes are written least significant first for each allowed type: 0x12345678 becomes 78
    // 56 34 12.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    _set(name, windowsType, bytes, sizeof bytes);
}

// Strings are stored as TYPE_SZ and dwords as TYPE_DWORD. Any other kind of data throws
// ERROR_INVALID_PARAMETER.
void Win32RegistryWriter::setValue(const std::string& name, const RegistryData& data) {
    if (data.isString()) return setString(name, data.getString());
    if (data.isDword()) return setDword(name, data.getDword(), TYPE_DWORD);
    TAMBLIX_ASSERT(data.isString() || data.isDword());
    throwRegistryFailure(ERROR_INVALID_PARAMETER, setValueTexts(_key.getFullName() + "\\" + name));
}

void Win32RegistryWriter::deleteValue(const std::string& name) {
    const LSTATUS code = RegDeleteValueA(handleOf(_key), name.c_str());
    if (code != ERROR_SUCCESS) throwRegistryFailure(code, deleteValueTexts(name, _key.getFullName()));
}

void Win32RegistryWriter::deleteSubkeyTree(const std::string& name) {
    // SHDeleteKeyA removes the named subkey together with everything below it. Its result is cast
    // so that it shares the registry failure path.
    const LSTATUS code = static_cast<LSTATUS>(SHDeleteKeyA(handleOf(_key), name.c_str()));
    if (code != ERROR_SUCCESS) throwRegistryFailure(code, deleteTreeTexts(name, _key.getFullName()));
}

}  // namespace windows::registry::win32
