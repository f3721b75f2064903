#pragma once
// Windows only: the machine is the one the program runs on. The registry service
// over advapi32, the file services over kernel32 and shell32, the clocks, the zip
// reader over the file layer and the download sessions of the platform's
// internet client.

#include "app/MachineParts.h"
#include "app/win32/ModuleInfoImpl.h"
#include "platform/file/win32/Win32FileServices.h"
#include "platform/registry/win32/Win32RegistryService.h"

namespace com::quorvex::products::tamblix {

class WindowsMachine : public MachineOverParts {
public:
    WindowsMachine();

    ModuleInfo& moduleInfo() override { return _module; }

protected:
    MachineParts& parts() override { return _parts; }

private:
    windows::registry::win32::RegistryServiceImpl _registry;
    platform::win32::Win32FileServices _files;
    ModuleInfoImpl _module;
    MachineParts _parts;
};

}  // namespace com::quorvex::products::tamblix
