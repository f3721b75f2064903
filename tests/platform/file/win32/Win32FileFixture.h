#pragma once
// The Win32 file services over a scratch folder of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file/win32/Win32FileServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThrownText.h"

namespace file_tests {

class Win32FileFixture : public ::testing::Test {
protected:
    // The Windows path of an entry of the scratch folder ("" for the folder itself).
    std::string path(const std::string& relative = "") const {
        return relative.empty() ? scratch.path().string() : (scratch.path() / relative).make_preferred().string();
    }
    std::string file(const std::string& relative, const std::string& content = "") const {
        scratch.write(relative, content);
        return path(relative);
    }
    std::string folder(const std::string& relative) const {
        std::filesystem::create_directories(scratch.path() / relative);
        return path(relative);
    }
    std::string content(const std::string& relative) const { return scratch.read(relative); }
    // The names in a folder of the scratch folder, sorted.
    std::vector<std::string> names(const std::string& relative = "") const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path() / relative))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    testing_support::TempDir scratch;
    platform::win32::Win32FileServices services;
};

using testing_support::thrownText;

}  // namespace file_tests
