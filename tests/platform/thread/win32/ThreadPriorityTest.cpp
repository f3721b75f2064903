/*
 * Starts a worker through ThreadImpl whose run lowers its own priority and records the Windows
 * priority on both sides; after join the test expects normal then below normal on the worker and
 * an unchanged priority on the calling thread.
 */
#include <gtest/gtest.h>

#include "platform/failure/win32/WindowsApi.h"
#include "platform/thread/ThreadImpl.h"
#include "platform/thread/ThreadPriority.h"

namespace {

struct LoweringRunnable : platform::thread::Runnable {
    bool lowered = false;
    int before = 0;
    int after = 0;
    void run() override {
        before = GetThreadPriority(GetCurrentThread());
        lowered = platform::thread::lowerCurrentThreadPriority();
        after = GetThreadPriority(GetCurrentThread());
    }
};

TEST(ThreadPriority, LowersTheWorkerToBelowNormalAndLeavesItsOwnerAlone) {
    const int owner = GetThreadPriority(GetCurrentThread());
    LoweringRunnable work;
    platform::thread::ThreadImpl thread(&work);
    thread.start();
    // Joining first means the worker has finished writing the three fields before they are read
    // here.
    thread.join();
    EXPECT_TRUE(work.lowered);
    EXPECT_EQ(work.before, THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(work.after, THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), owner);
}

}  // namespace
