#pragma once
// What every platform's machine makes the same way over its own registry and
// file services: the clocks, the zip reader over the file layer, the engine's
// services, binary streams and the download sessions with the user's proxy
// settings. A machine keeps one, made after its registry and files.

#include <memory>
#include <string>

#include "app/MachineServices.h"
#include "engine/EngineServices.h"
#include "platform/file/FileServices.h"
#include "platform/file/IStream.h"
#include "platform/registry/RegistryService.h"
#include "platform/util/Clocks.h"
#include "platform/zip/FileArchiveSource.h"
#include "platform/zip/ZipReaderImpl.h"
#include "update/session/InternetSession.h"

namespace com::quorvex::products::tamblix {

class MachineParts {
public:
    // Both must outlive this object.
    MachineParts(windows::registry::RegistryService& registry, platform::file::FileServices& files);

    platform::file::FileServices& files() { return _files; }
    EngineServices engineServices(TamblixUpdate& updater, compression::UncompressionStream& uncompressor);
    std::unique_ptr<platform::file::IStream> openBinaryStream(const std::string& path);
    // The proxy of the user's Internet Settings as they are when start-up asks.
    std::unique_ptr<windows::internet::InternetSessionFactory> makeSessionFactory();

private:
    windows::registry::RegistryService& _registry;
    platform::file::FileServices& _files;
    SteadyTickClock _ticks;
    SystemLocalClock _localTime;
    FileArchiveSource _archives;
    ZipReaderImpl _zip;
};

// A machine whose services, all but its program's module, come from its parts.
class MachineOverParts : public MachineServices {
public:
    platform::file::CurrentDirectory& currentDirectory() override { return parts().files().currentDirectory(); }
    EngineServices engineServices(TamblixUpdate& updater, compression::UncompressionStream& uncompressor) override {
        return parts().engineServices(updater, uncompressor);
    }
    platform::file::FileRemover& fileRemover() override { return parts().files().fileRemover(); }
    std::unique_ptr<windows::internet::InternetSessionFactory> makeSessionFactory() override {
        return parts().makeSessionFactory();
    }
    std::unique_ptr<platform::file::IStream> openBinaryStream(const std::string& path) override {
        return parts().openBinaryStream(path);
    }

protected:
    virtual MachineParts& parts() = 0;
};

}  // namespace com::quorvex::products::tamblix
