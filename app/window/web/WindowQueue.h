#pragma once
// The window thread's message queue: the page's inputs and the refresh message,
// in the order they were posted. Any thread posts; only the window thread takes.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "app/window/web/PageInput.h"

namespace com::quorvex::products::tamblix::window {

class WindowQueue {
public:
    void post(PageInput input);
    // Queues the refresh message unless one is still waiting; never waits for
    // the window thread.
    void postRefresh();
    // The next input, or nothing once wait has passed without one.
    std::optional<PageInput> next(std::chrono::milliseconds wait);

private:
    std::mutex _lock;
    std::condition_variable _posted;
    std::deque<PageInput> _inputs;
    bool _refreshWaiting = false;
};

}  // namespace com::quorvex::products::tamblix::window
