// Windows only: the services of the running machine, made together.
#include "app/win32/WindowsMachine.h"

#include "app/win32/MessageBoxDisplay.h"

namespace com::quorvex::products::tamblix {

WindowsMachine::WindowsMachine() : _parts(_registry, _files) {}

std::unique_ptr<MachineServices> makeMachineServices() { return std::make_unique<WindowsMachine>(); }

std::unique_ptr<MessageDisplay> makeErrorDisplay() { return std::make_unique<MessageBoxDisplay>(); }

}  // namespace com::quorvex::products::tamblix
