// Windows implementation of the process's command line: the text Windows keeps for it.
#include "platform/util/ProcessCommandLine.h"

#include "platform/failure/win32/WindowsApi.h"

namespace util {

std::string processCommandLine() {
    const char* text = GetCommandLineA();
    return text ? std::string(text) : std::string();
}

}  // namespace util
