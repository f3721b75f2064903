#pragma once
// Windows only: reads one open key of the Win32 registry.

#include "platform/registry/EnvironmentExpander.h"
#include "platform/registry/RegistryReader.h"
#include "platform/registry/win32/Win32RegistryKey.h"

namespace windows::registry::win32 {

class Win32RegistryReader : public RegistryReader {
public:
    Win32RegistryReader(Win32RegistryKey& key, const info::EnvironmentExpander& expander)
        : _key(key), _expander(expander) {}

    RegistryData readValue(const std::string& name) override;
    bool valueExists(const std::string& name) override;
    std::list<std::string> enumSubkeys() override;
    // Through RegQueryValueExW, so strings come as UTF-16LE.
    StoredRegistryValue readRawValue(const std::string& name) override;
    std::list<std::string> valueNames() override;
    std::vector<std::pair<std::string, RegistryData>> enumValues() override;

private:
    // Type and narrow bytes of a value; a value that grows between the size query
    // and the read is asked for again.
    std::uint32_t _query(const std::string& name, std::string* bytes);
    // Calls visit(name, type, bytes) for each value, in the registry's order.
    template <class Visit>
    void _eachValue(Visit visit);

    Win32RegistryKey& _key;
    const info::EnvironmentExpander& _expander;
};

}  // namespace windows::registry::win32
