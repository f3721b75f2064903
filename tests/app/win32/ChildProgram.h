#pragma once
// Windows only: a program the test starts, its standard output and error read
// through a pipe as they come; ended when the object goes if still running.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/failure/win32/Win32Owner.h"

namespace testing_support {

class ChildProgram {
public:
    // commandLine as CreateProcess takes it; the environment is this process's.
    explicit ChildProgram(const std::string& commandLine);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // The first line of output (without its line end) once it is whole; empty
    // when none came within limit.
    std::string firstLine(std::chrono::milliseconds limit);
    // The exit code, or none while the program still runs after limit.
    std::optional<unsigned long> waitExit(std::chrono::milliseconds limit);
    std::string output();

private:
    void read();

    platform::win32::FileOwner _process;
    platform::win32::FileOwner _outputRead;
    std::thread _reader;
    std::mutex _lock;
    std::condition_variable _changed;
    std::string _output;
    bool _outputEnded = false;
};

}  // namespace testing_support
