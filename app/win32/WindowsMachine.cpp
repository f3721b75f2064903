// Windows only: the services of the running machine, made together.
#include "app/win32/WindowsMachine.h"

#include <cstdio>

#include "app/win32/MessageBoxDisplay.h"
#include "platform/failure/win32/WindowsApi.h"

namespace com::quorvex::products::tamblix {

// _parts is declared after _registry and _files, so it is built over objects that already exist.
WindowsMachine::WindowsMachine() : _parts(_registry, _files) {}

std::unique_ptr<MachineServices> makeMachineServices() { return std::make_unique<WindowsMachine>(); }

std::unique_ptr<MessageDisplay> makeErrorDisplay() { return std::make_unique<MessageBoxDisplay>(); }

void attachToStartingConsole() {
    const HANDLE given = GetStdHandle(STD_OUTPUT_HANDLE);
    // A standard output the process already has, such as a file, pipe or console, is kept.
    if (given != nullptr && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN) return;
    // When there is no parent console, nothing changes; when stdout cannot be reopened on the
    // attached console, the console is released again.
    if (AttachConsole(ATTACH_PARENT_PROCESS) && !std::freopen("CONOUT$", "w", stdout)) FreeConsole();
}

}  // namespace com::quorvex::products::tamblix
