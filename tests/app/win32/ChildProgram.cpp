/*
 * Starts a program whose standard output and error both go into one pipe, and collects what it
 * writes while it runs. A reader thread appends each chunk to a shared buffer under a mutex and
 * wakes waiters on a condition variable. firstLine and output read that buffer, and waitExit waits
 * on the process handle. The destructor ends a program that is still running, then joins the
 * reader.
 */
#include "tests/app/win32/ChildProgram.h"

#include <stdexcept>

namespace testing_support {

ChildProgram::ChildProgram(const std::string& commandLine) {
    // The handles are inheritable so that the program receives the write end.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) throw std::runtime_error("no pipe for the program's output");
    _outputRead = platform::win32::FileOwner(readEnd);
    platform::win32::FileOwner outputWrite(writeEnd);
    // Only the write end should pass to the program; the read end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION started{};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("the program could not be started: " + commandLine);
    CloseHandle(started.hThread);
    _process = platform::win32::FileOwner(started.hProcess);
    outputWrite.reset();  // the pipe ends when the program's copies close
    _reader = std::thread([this] { read(); });
}

ChildProgram::~ChildProgram() {
    // A program still running is ended with code 99, so its pipe copies close, ReadFile stops and
    // join can return.
    if (WaitForSingleObject(_process.get(), 0) != platform::win32::WIN_WAIT_OBJECT_0) {
        TerminateProcess(_process.get(), 99);
        WaitForSingleObject(_process.get(), 10000);
    }
    _reader.join();
}

void ChildProgram::read() {
    char buffer[4096];
    DWORD count = 0;
    // The loop stops when every write end is closed, at which point ReadFile fails or reads
    // nothing.
    while (ReadFile(_outputRead.get(), buffer, sizeof buffer, &count, nullptr) && count > 0) {
        const std::lock_guard<std::mutex> guard(_lock);
        _output.append(buffer, count);
        _changed.notify_all();
    }
    const std::lock_guard<std::mutex> guard(_lock);
    _outputEnded = true;
    _changed.notify_all();
}

std::string ChildProgram::firstLine(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(_lock);
    // Returns "" when no full line arrives in time; a trailing \r is dropped, so "ok\r\nmore"
    // gives "ok".
    _changed.wait_for(guard, limit, [this] { return _outputEnded || _output.find('\n') != std::string::npos; });
    const auto end = _output.find('\n');
    if (end == std::string::npos) return "";
    return _output.substr(0, end > 0 && _output[end - 1] == '\r' ? end - 1 : end);
}

std::optional<unsigned long> ChildProgram::waitExit(std::chrono::milliseconds limit) {
    // A timeout gives nullopt rather than an exit code.
    if (WaitForSingleObject(_process.get(), static_cast<DWORD>(limit.count())) != platform::win32::WIN_WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(_process.get(), &code);
    return code;
}

std::string ChildProgram::output() {
    const std::lock_guard<std::mutex> guard(_lock);
    return _output;
}

}  // namespace testing_support
