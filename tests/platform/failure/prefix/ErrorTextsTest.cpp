#include <gtest/gtest.h>

#include "platform/failure/SystemErrors.h"

namespace {

// The prefix platform's own wording of the Windows codes it reports.
TEST(PrefixErrorTexts, FrameTheTableText) {
    EXPECT_EQ(SystemErrors::map(2), "System error message: The file could not be found.\r\n");
    EXPECT_EQ(SystemErrors::map(5), "System error message: Access is denied.\r\n");
    EXPECT_EQ(SystemErrors::map(259), "System error message: No more data is available.\r\n");
}

}  // namespace
