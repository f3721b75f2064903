// Windows only: runs a program with CreateProcess, what it prints going to files.
#include "tests/support/ProcessRun.h"

#include <stdexcept>

#include "platform/failure/win32/Win32Owner.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/util/ArgumentQuoting.h"
#include "tests/support/TempDir.h"

namespace testing_support {

namespace {

using platform::win32::FileOwner;

// The handle is made inheritable so the child can use it as a standard handle; shared read and
// write access lets other opens of the same file proceed. It throws when the file cannot be
// opened.
FileOwner inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    FileOwner file(CreateFileA(path.string().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                               disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) throw std::runtime_error("could not open " + path.string());
    return file;
}

// What a program printed as text: its line ends as "\n", as on Linux.
std::string textOf(std::string printed) {
    // Only the '\r' of each pair is erased, and the search resumes at the same index, which now
    // holds the '\n'. For example, "x\r\ny\r\n" becomes "x\ny\n".
    for (std::size_t at = printed.find("\r\n"); at != std::string::npos; at = printed.find("\r\n", at))
        printed.erase(at, 1);
    return printed;
}

}  // namespace

// The prefix is Linux's: a Windows program works on the running system.
ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::filesystem::path&) {
    const TempDir capture;
    ProgramResult result;
    {
        // NUL as standard input ends any read by the child at once.
        const FileOwner input = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
        const FileOwner output = inheritable(capture.path() / "output", GENERIC_WRITE, CREATE_ALWAYS);
        const FileOwner errors = inheritable(capture.path() / "errors", GENERIC_WRITE, CREATE_ALWAYS);
        std::string line = util::quotedArgument(program.string());
        for (const auto& argument : arguments) line += " " + util::quotedArgument(argument);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = output.get();
        startup.hStdError = errors.get();
        PROCESS_INFORMATION process{};
        // With no application name, the program is taken from the first quoted word of line, which
        // CreateProcessA needs as a writable buffer. TRUE passes the inheritable handles, and the
        // child starts in folder.
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.string().c_str(), &startup,
                            &process))
            throw std::runtime_error("could not run " + line + ": error " + std::to_string(GetLastError()));
        // These owners close the process and thread handles on every exit from the block,
        // including the throw below.
        const FileOwner processHandle(process.hProcess);
        const FileOwner threadHandle(process.hThread);
        DWORD code = 0;
        // The wait has no time limit; a child that never exits blocks the test.
        if (WaitForSingleObject(process.hProcess, INFINITE) != platform::win32::WIN_WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process.hProcess, &code))
            throw std::runtime_error("could not wait for " + line);
        result.exitCode = static_cast<int>(code);
    }
    result.output = textOf(readFile(capture.path() / "output"));
    result.errors = textOf(readFile(capture.path() / "errors"));
    return result;
}

}  // namespace testing_support
