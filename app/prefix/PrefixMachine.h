#pragma once
// Linux only: the machine is a Wine prefix. Its registry files are the
// registry; the file services resolve Windows paths through its drives and ask
// the registry for drive types and the Documents folder.

#include "app/MachineParts.h"
#include "app/prefix/ModuleInfoImpl.h"
#include "platform/file/prefix/PrefixFileServices.h"
#include "platform/registry/prefix/PrefixRegistryAnswers.h"
#include "platform/registry/prefix/RegistryServiceImpl.h"

namespace com::quorvex::products::tamblix {

class PrefixMachine : public MachineOverParts {
public:
    // The prefix folder is made absolute first: start-up changes the working
    // directory later.
    explicit PrefixMachine(const platform::prefix::WinePrefix& prefix);

    const platform::prefix::WinePrefix& prefix() const { return _prefix; }

    ModuleInfo& moduleInfo() override { return _module; }

protected:
    MachineParts& parts() override { return _parts; }

private:
    platform::prefix::WinePrefix _prefix;
    windows::registry::RegistryServiceImpl _registry;
    windows::registry::prefix::PrefixRegistryAnswers _answers;
    platform::prefix::PrefixFileServices _files;
    ModuleInfoImpl _module;
    MachineParts _parts;
};

}  // namespace com::quorvex::products::tamblix
