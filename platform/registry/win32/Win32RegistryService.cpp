// Windows only: the registry service over advapi32.
#include "platform/registry/win32/Win32RegistryService.h"

#include "platform/failure/win32/WindowsApi.h"
#include "platform/registry/RegistryFailureTexts.h"
#include "platform/registry/win32/Win32RegistryReader.h"
#include "platform/registry/win32/Win32RegistryWriter.h"

namespace windows::registry::win32 {

namespace {

// dynamic_cast yields null for a null pointer and for any key of another implementation. Both
// cases throw with ERROR_INVALID_HANDLE.
Win32RegistryKey& ownKey(RegistryKey* key) {
    auto* own = dynamic_cast<Win32RegistryKey*>(key);
    if (!own)
        throwRegistryFailure(ERROR_INVALID_HANDLE,
                             {"", "", Missing::KEY, "The registry key was not opened by this registry."});
    return *own;
}

}  // namespace

std::uint32_t Win32EnvironmentStrings::expandEnvironmentStrings(const char* source, char* buffer,
                                                                std::uint32_t size) const {
    return ExpandEnvironmentStringsA(source, buffer, size);
}

std::unique_ptr<RegistryKey> RegistryServiceImpl::openKey(std::uint32_t root, const std::string& subkey,
                                                          std::uint32_t access) {
    // OPEN mode never creates a missing key.
    return std::make_unique<Win32RegistryKey>(root, subkey, access, Win32RegistryKey::Mode::OPEN);
}

std::unique_ptr<RegistryReader> RegistryServiceImpl::createReader(RegistryKey* key) {
    // The reader keeps references to the key and to this service's expander, so both must outlive
    // it.
    return std::make_unique<Win32RegistryReader>(ownKey(key), _expander);
}

std::unique_ptr<RegistryWriter> RegistryServiceImpl::createWriter(RegistryKey* key) {
    return std::make_unique<Win32RegistryWriter>(ownKey(key));
}

}  // namespace windows::registry::win32
