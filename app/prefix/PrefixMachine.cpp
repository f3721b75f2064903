// Linux only: the services of a Wine prefix, made together.
#include "app/prefix/PrefixMachine.h"

#include <filesystem>
#include <iostream>

#include "app/StandardErrorDisplay.h"

namespace com::quorvex::products::tamblix {

namespace {

platform::prefix::WinePrefix absolutePrefix(const platform::prefix::WinePrefix& prefix) {
    // The root is resolved against the working directory as it is now, before start-up changes it.
    return platform::prefix::WinePrefix(std::filesystem::absolute(prefix.root()));
}

}  // namespace

// Members are built in declaration order: the registry over the prefix, the answers over the
// registry, the files over both, and the parts last. Reordering the declarations would hand out
// unbuilt objects.
PrefixMachine::PrefixMachine(const platform::prefix::WinePrefix& prefix)
    : _prefix(absolutePrefix(prefix)),
      _registry(_prefix),
      _answers(_registry),
      _files(_prefix, &_answers),
      _module(_prefix),
      _parts(_registry, _files) {}

std::unique_ptr<MachineServices> makeMachineServices() {
    return std::make_unique<PrefixMachine>(platform::prefix::WinePrefix::locate());
}

// On this platform, messages from before any window exists go to the error output.
std::unique_ptr<MessageDisplay> makeErrorDisplay() { return std::make_unique<StandardErrorDisplay>(std::cerr); }

void attachToStartingConsole() {}

}  // namespace com::quorvex::products::tamblix
