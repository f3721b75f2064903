#pragma once
// Windows only: the machine is the one the program runs on. The registry service
// over advapi32, the file services over kernel32 and shell32, the clocks, the zip
// reader over the file layer and the download sessions of the platform's
// internet client.

#include "app/MachineServices.h"
#include "app/win32/ModuleInfoImpl.h"
#include "platform/file/win32/Win32FileServices.h"
#include "platform/registry/win32/Win32RegistryService.h"
#include "platform/util/Clocks.h"
#include "platform/zip/FileArchiveSource.h"
#include "platform/zip/ZipReaderImpl.h"

namespace com::quorvex::products::tamblix {

class WindowsMachine : public MachineServices {
public:
    WindowsMachine();

    ModuleInfo& moduleInfo() override { return _module; }
    platform::file::CurrentDirectory& currentDirectory() override { return _files.currentDirectory(); }
    EngineServices engineServices(TamblixUpdate& updater, compression::UncompressionStream& uncompressor) override;
    platform::file::FileRemover& fileRemover() override { return _files.fileRemover(); }
    std::unique_ptr<windows::internet::InternetSessionFactory> makeSessionFactory() override;
    std::unique_ptr<platform::file::IStream> openBinaryStream(const std::string& path) override;

private:
    windows::registry::win32::RegistryServiceImpl _registry;
    platform::win32::Win32FileServices _files;
    ModuleInfoImpl _module;
    SteadyTickClock _ticks;
    SystemLocalClock _localTime;
    FileArchiveSource _archives;
    ZipReaderImpl _zip;
};

}  // namespace com::quorvex::products::tamblix
