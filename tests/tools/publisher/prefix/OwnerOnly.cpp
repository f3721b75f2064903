// Linux only: a file for its owner alone is readable and writable by the owner, by no one else.
#include "tests/tools/publisher/OwnerOnly.h"

namespace testing_support {

bool onlyItsOwnerMayOpen(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    return (fs::status(file).permissions() & fs::perms::all) == (fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace testing_support
