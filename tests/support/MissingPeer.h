#pragma once
// A test whose peer is missing from this machine (Wine, its prefix, mingw-w64, a
// build beside this one) cannot run. On a developer's machine it is skipped with
// the reason; in CI (the variable CI set) it fails, since there a missing peer is
// a broken install step and a skip would turn it into a green run.

#include <gtest/gtest.h>

#include <cstdlib>

namespace testing_support {

inline bool peersRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

}  // namespace testing_support

// Ends the current test (or its SetUp) for a missing peer; reason is anything
// that streams into a test's message.
#define TAMBLIX_SKIP_WITHOUT_PEER(reason)                                               \
    do {                                                                                \
        if (::testing_support::peersRequired()) {                                       \
            GTEST_FAIL() << "a peer of this interop test is missing in CI: " << reason; \
        } else {                                                                        \
            GTEST_SKIP() << reason;                                                     \
        }                                                                               \
    } while (false)
