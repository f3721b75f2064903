// Windows only: keys of the Win32 registry.
#include "platform/registry/win32/Win32RegistryKey.h"

#include "platform/failure/Assertion.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/registry/RegistryFailureTexts.h"
#include "platform/registry/RegistryHelpers.h"
#include "platform/registry/win32/Win32RegistryHandles.h"

namespace windows::registry::win32 {

// In either mode a failure throws with the texts of that mode, so a built object holds the key
// that was opened.
Win32RegistryKey::Win32RegistryKey(std::uint32_t root, const std::string& subkey, std::uint32_t access, Mode mode)
    : _root(root), _subkey(subkey), _fullName(fullKeyName(root, subkey)) {
    HKEY key = nullptr;
    LSTATUS code;
    if (mode == Mode::OPEN) {
        code = RegOpenKeyExA(rootHandle(root), subkey.c_str(), 0, access, &key);
    } else {
        // RegCreateKeyExA opens the key when it already exists, and creates it as non-volatile
        // when it doesn't.
        code = RegCreateKeyExA(rootHandle(root), subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                               &key, nullptr);
    }
    if (code != ERROR_SUCCESS)
        throwRegistryFailure(code, mode == Mode::OPEN ? openKeyTexts(_fullName) : createKeyTexts(_fullName));
    // _key is set only after success.
    _key = key;
}

Win32RegistryKey::~Win32RegistryKey() {
    // A null handle is not closed.
    if (!_key) return;
    const LSTATUS closed = RegCloseKey(static_cast<HKEY>(_key));
    TAMBLIX_ASSERT(closed == ERROR_SUCCESS);
}

void* Win32RegistryKey::getHandle() const {
    TAMBLIX_ASSERT(_key);
    return _key;
}

void Win32RegistryKey::flush() {
    // Every flush failure, whatever its code, is thrown as RegistryException with the key's full
    // name.
    const LSTATUS code = RegFlushKey(static_cast<HKEY>(_key));
    if (code != ERROR_SUCCESS) throwRegistryFailure(code, flushKeyTexts(_fullName));
}

}  // namespace windows::registry::win32
