#pragma once
// Windows only: the registry layer over advapi32 (RegOpenKeyExA, RegCreateKeyExA,
// RegQueryValueExA, RegSetValueExA, RegDeleteValueA, RegEnumKeyA, RegEnumValueA,
// RegQueryInfoKeyA, RegFlushKey, RegCloseKey) and shlwapi (SHDeleteKeyA), with
// the layer's texts and exception classes. Names and string data are narrow
// texts in the system's ANSI code page, as the narrow calls take and give them;
// REG_EXPAND_SZ values are expanded with ExpandEnvironmentStringsA.

#include "platform/registry/EnvironmentExpander.h"
#include "platform/registry/RegistryService.h"

namespace windows::registry::win32 {

// The process's environment, through ExpandEnvironmentStringsA.
class Win32EnvironmentStrings : public info::EnvironmentStrings {
public:
    std::uint32_t expandEnvironmentStrings(const char* source, char* buffer, std::uint32_t size) const override;
};

class RegistryServiceImpl : public RegistryService {
public:
    RegistryServiceImpl() : _expander(_environment) {}
    RegistryServiceImpl(const RegistryServiceImpl&) = delete;
    RegistryServiceImpl& operator=(const RegistryServiceImpl&) = delete;

    std::unique_ptr<RegistryKey> openKey(std::uint32_t root, const std::string& subkey, std::uint32_t access) override;
    // The key must be one this service made.
    std::unique_ptr<RegistryReader> createReader(RegistryKey* key) override;
    std::unique_ptr<RegistryWriter> createWriter(RegistryKey* key) override;

private:
    Win32EnvironmentStrings _environment;
    info::EnvironmentExpander _expander;
};

}  // namespace windows::registry::win32
