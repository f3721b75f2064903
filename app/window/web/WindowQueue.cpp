/*
 * A mutex-guarded deque of page inputs with a condition variable that wakes the taking thread. The
 * refresh flag keeps at most one refresh queued: postRefresh sets it, and next clears it when it
 * takes a REFRESH input.
 */
#include "app/window/web/WindowQueue.h"

namespace com::quorvex::products::tamblix::window {

void WindowQueue::post(PageInput input) {
    {
        const std::lock_guard<std::mutex> guard(_lock);
        _inputs.push_back(std::move(input));
    }
    // Notified after the lock is released, so the woken thread does not block on it again.
    _posted.notify_one();
}

void WindowQueue::postRefresh() {
    {
        const std::lock_guard<std::mutex> guard(_lock);
        if (_refreshWaiting) return;
        _refreshWaiting = true;
        _inputs.push_back(PageInput{});
    }
    _posted.notify_one();
}

std::optional<PageInput> WindowQueue::next(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> guard(_lock);
    // The predicate absorbs spurious wakeups; a timeout with the queue still empty returns
    // nothing.
    if (!_posted.wait_for(guard, wait, [this] { return !_inputs.empty(); })) return std::nullopt;
    PageInput input = std::move(_inputs.front());
    _inputs.pop_front();
    if (input.kind == PageInput::Kind::REFRESH) _refreshWaiting = false;
    return input;
}

}  // namespace com::quorvex::products::tamblix::window
