/*
 * Changes one Win32RegistryKey that it holds by reference, so the key must outlive the writer.
 * Values go through RegSetValueExA, and new subkeys come back as separately owned keys.
 */
#pragma once
// Windows only: changes one open key of the Win32 registry.

#include "platform/registry/RegistryWriter.h"
#include "platform/registry/win32/Win32RegistryKey.h"

namespace windows::registry::win32 {

class Win32RegistryWriter : public RegistryWriter {
public:
    explicit Win32RegistryWriter(Win32RegistryKey& key) : _key(key) {}

    std::unique_ptr<RegistryKey> createSubkey(const std::string& name, std::uint32_t access) override;
    void setValue(const std::string& name, const RegistryData& data) override;
    void setString(const std::string& name, const std::string& text) override;
    void setDword(const std::string& name, std::uint32_t value, std::uint32_t windowsType) override;
    void deleteValue(const std::string& name) override;
    void deleteSubkeyTree(const std::string& name) override;

private:
    // Writes size bytes of the given type under name, throwing on any failure.
    void _set(const std::string& name, std::uint32_t type, const void* data, std::size_t size);

    Win32RegistryKey& _key;
};

}  // namespace windows::registry::win32
