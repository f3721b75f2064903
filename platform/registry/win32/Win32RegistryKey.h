#pragma once
// Windows only: an open key of the Win32 registry, closed with RegCloseKey when
// it goes (a failing close is an internal error).

#include "platform/registry/RegistryKey.h"

namespace windows::registry::win32 {

class Win32RegistryKey : public RegistryKey {
public:
    enum class Mode { OPEN, CREATE };

    // Throws RegistryKeyNotFoundException, RegistryAccessDeniedException or
    // RegistryException with the texts of opening or creating a key; an unknown
    // root throws RegistryException.
    Win32RegistryKey(std::uint32_t root, const std::string& subkey, std::uint32_t access, Mode mode);
    ~Win32RegistryKey() override;
    Win32RegistryKey(const Win32RegistryKey&) = delete;
    Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

    // The HKEY.
    void* getHandle() const override;
    std::uint32_t getRoot() const override { return _root; }
    std::string getSubkey() const override { return _subkey; }
    std::string getFullName() const override { return _fullName; }
    void flush() override;

private:
    std::uint32_t _root;
    std::string _subkey;
    std::string _fullName;
    void* _key = nullptr;
};

}  // namespace windows::registry::win32
