#pragma once
// Whether a file may be opened by its owner alone, as the platform keeps who may:
// the permission bits on Linux, the file's DACL on Windows.

#include <filesystem>

namespace testing_support {

bool onlyItsOwnerMayOpen(const std::filesystem::path& file);

}  // namespace testing_support
