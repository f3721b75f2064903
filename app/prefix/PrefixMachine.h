#pragma once
// Linux only: the machine is a Wine prefix. Its registry files are the
// registry; the file services resolve Windows paths through its drives and ask
// the registry for drive types and the Documents folder.

#include "app/MachineParts.h"
#include "app/MachineServices.h"
#include "app/prefix/ModuleInfoImpl.h"
#include "platform/file/prefix/PrefixFileServices.h"
#include "platform/registry/prefix/PrefixRegistryAnswers.h"
#include "platform/registry/prefix/RegistryServiceImpl.h"

namespace com::quorvex::products::tamblix {

class PrefixMachine : public MachineServices {
public:
    // The prefix folder is made absolute first: start-up changes the working
    // directory later.
    explicit PrefixMachine(const platform::prefix::WinePrefix& prefix);

    const platform::prefix::WinePrefix& prefix() const { return _prefix; }

    ModuleInfo& moduleInfo() override { return _module; }
    platform::file::CurrentDirectory& currentDirectory() override { return _files.currentDirectory(); }
    EngineServices engineServices(TamblixUpdate& updater, compression::UncompressionStream& uncompressor) override {
        return _parts.engineServices(updater, uncompressor);
    }
    platform::file::FileRemover& fileRemover() override { return _files.fileRemover(); }
    std::unique_ptr<windows::internet::InternetSessionFactory> makeSessionFactory() override {
        return _parts.makeSessionFactory();
    }
    std::unique_ptr<platform::file::IStream> openBinaryStream(const std::string& path) override {
        return _parts.openBinaryStream(path);
    }

private:
    platform::prefix::WinePrefix _prefix;
    windows::registry::RegistryServiceImpl _registry;
    windows::registry::prefix::PrefixRegistryAnswers _answers;
    platform::prefix::PrefixFileServices _files;
    ModuleInfoImpl _module;
    MachineParts _parts;
};

}  // namespace com::quorvex::products::tamblix
