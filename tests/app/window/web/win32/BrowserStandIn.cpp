// A stand-in for a Chromium-family browser, built as chrome.exe: it writes its
// process id and its arguments, one a line, to the file TAMBLIX_STAND_IN_LOG
// names, puts a file in the folder of its --user-data-dir as a browser does, and
// ends at once, or after a minute when TAMBLIX_STAND_IN_STAY is set.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/failure/win32/WindowsApi.h"

int main(int argc, char** argv) {
    const char* logName = std::getenv("TAMBLIX_STAND_IN_LOG");
    if (logName == nullptr) return 2;
    std::string log = std::to_string(GetCurrentProcessId()) + "\n";
    const std::string profileOption = "--user-data-dir=";
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        log += argument + "\n";
        if (argument.rfind(profileOption, 0) == 0)
            std::ofstream(argument.substr(profileOption.size()) + "\\Local State") << "{}";
    }
    // Written whole under another name first, so that the test never reads half of it.
    const std::string partial = std::string(logName) + ".partial";
    std::ofstream(partial, std::ios::binary) << log << "end\n";
    MoveFileA(partial.c_str(), logName);
    if (std::getenv("TAMBLIX_STAND_IN_STAY") != nullptr) Sleep(60000);
    return 0;
}
