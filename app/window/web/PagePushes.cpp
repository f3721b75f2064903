/*
 * Collects what the window sends to its page as JSON operations, numbered by a rising sequence and
 * kept in a bounded log, while the latest bindings, title, style, body, checks, icon, dialog and
 * close are also kept as state. The page polls answerAfter with the last sequence it holds and
 * gets the newer log entries, or a reset snapshot built from that state when entries are missing.
 * One mutex guards all of it and one condition variable wakes both polls and waitDelivered.
 */
#include "app/window/web/PagePushes.h"

#include "app/JsonText.h"

namespace com::quorvex::products::tamblix::window {

namespace {

// Pushes kept for a page that is behind; one further behind is given the state.
constexpr std::size_t LOG_LIMIT = 256;

std::string op(const std::string& name) { return "{\"op\":" + jsonString(name); }

std::string checkJson(const std::string& id, int checked) {
    return op("check") + ",\"id\":" + jsonString(id) + ",\"checked\":" + (checked ? "1" : "0") + "}";
}

std::string iconJson(unsigned version) { return op("icon") + ",\"version\":" + std::to_string(version) + "}"; }

}  // namespace

void PagePushes::setBindings(const std::string& bindingsJson, const std::string& swallowedKeysJson) {
    std::string json =
        op("bindings") + ",\"bindings\":" + bindingsJson + ",\"swallowedKeys\":" + swallowedKeysJson + "}";
    const std::lock_guard<std::mutex> guard(_lock);
    // The latest bindings lead every snapshot.
    _bindings = json;
    _log.push_back({++_seq, Kind::OTHER, std::move(json)});
    _changed.notify_all();
}

void PagePushes::body(const std::string& html) {
    std::string json = op("body") + ",\"html\":" + jsonString(html) + "}";
    const std::lock_guard<std::mutex> guard(_lock);
    _body = json;
    // Checks pushed before this body no longer apply to any element, so the snapshot's check list
    // starts over.
    _checksSinceBody.clear();
    // A new body replaces every element an earlier body or check push reached.
    std::erase_if(_log, [](const Push& push) { return push.kind != Kind::OTHER; });
    _log.push_back({++_seq, Kind::BODY, std::move(json)});
    _changed.notify_all();
}

void PagePushes::style(const std::string& cssText) {
    std::string json = op("style") + ",\"css\":" + jsonString(cssText) + "}";
    const std::lock_guard<std::mutex> guard(_lock);
    _style = json;
    _log.push_back({++_seq, Kind::OTHER, std::move(json)});
    _changed.notify_all();
}

void PagePushes::check(const std::string& id, int checked) {
    const std::lock_guard<std::mutex> guard(_lock);
    // Only the last state for each id reaches a snapshot, while the log keeps every push in order.
    _checksSinceBody[id] = checked ? 1 : 0;
    _log.push_back({++_seq, Kind::CHECK, checkJson(id, checked)});
    _changed.notify_all();
}

void PagePushes::title(const std::string& text) {
    std::string json = op("title") + ",\"text\":" + jsonString(text) + "}";
    const std::lock_guard<std::mutex> guard(_lock);
    _title = json;
    _log.push_back({++_seq, Kind::OTHER, std::move(json)});
    _changed.notify_all();
}

void PagePushes::icon() {
    const std::lock_guard<std::mutex> guard(_lock);
    // The version rises with each push, and a snapshot carries only the latest one.
    _log.push_back({++_seq, Kind::OTHER, iconJson(++_iconVersion)});
    _changed.notify_all();
}

void PagePushes::move(const WindowRect& rect) {
    // The rectangle goes out as a position and a size: left 10 and right 810 give width 800. Moves
    // are only logged, so a snapshot carries none.
    append(Kind::OTHER, op("move") + ",\"left\":" + std::to_string(rect.left) + ",\"top\":" + std::to_string(rect.top) +
                            ",\"width\":" + std::to_string(rect.right - rect.left) +
                            ",\"height\":" + std::to_string(rect.bottom - rect.top) + "}");
}

void PagePushes::openDialog(unsigned id, const std::string& kind, const std::string& caption, const std::string& text) {
    std::string json = op("dialog") + ",\"id\":" + std::to_string(id) + ",\"kind\":" + jsonString(kind) +
                       ",\"caption\":" + jsonString(caption) + ",\"text\":" + jsonString(text) + "}";
    const std::lock_guard<std::mutex> guard(_lock);
    _dialog = json;
    _log.push_back({++_seq, Kind::OTHER, std::move(json)});
    _changed.notify_all();
}

void PagePushes::closeDialog() {
    const std::lock_guard<std::mutex> guard(_lock);
    _dialog.reset();
}

void PagePushes::closeWindow() {
    const std::lock_guard<std::mutex> guard(_lock);
    _closed = true;
    _log.push_back({++_seq, Kind::OTHER, op("close") + "}"});
    _changed.notify_all();
}

void PagePushes::append(Kind kind, std::string json) {
    const std::lock_guard<std::mutex> guard(_lock);
    _log.push_back({++_seq, kind, std::move(json)});
    _changed.notify_all();
}

std::string PagePushes::snapshotLocked() const {
    std::string ops = _bindings;
    for (const auto* part : {&_title, &_style, &_body})
        if (*part) ops += "," + **part;
    for (const auto& [id, checked] : _checksSinceBody) ops += "," + checkJson(id, checked);
    if (_iconVersion) ops += "," + iconJson(_iconVersion);
    if (_dialog) ops += "," + *_dialog;
    if (_closed) ops += "," + op("close") + "}";
    return ops;
}

std::string PagePushes::answerAfter(std::uint64_t after, std::chrono::milliseconds hold) {
    std::unique_lock<std::mutex> guard(_lock);
    // Returns early when any push has arrived since after, or on shut-down; otherwise, once hold
    // has passed, it answers with whatever is there.
    _changed.wait_for(guard, hold, [&] { return _shutDown || _seq != after; });
    while (_log.size() > LOG_LIMIT || (!_log.empty() && _log.front().seq <= after)) _log.pop_front();
    // Resets when the page holds nothing (after 0), is ahead of this log, or has missed entries:
    // with after 5 and the log starting at seq 8, pushes 6 and 7 are gone, so the snapshot is sent
    // instead.
    const bool reset = after == 0 || after > _seq || (!_log.empty() && _log.front().seq > after + 1) ||
                       (_log.empty() && after != _seq);
    std::string ops;
    if (reset) {
        ops = snapshotLocked();
    } else {
        for (const Push& push : _log) ops += (ops.empty() ? "" : ",") + push.json;
    }
    // Marks everything up to the current sequence as delivered, which releases waitDelivered.
    _delivered = _seq;
    _changed.notify_all();
    return "{\"seq\":" + std::to_string(_seq) + ",\"reset\":" + (reset ? "true" : "false") + ",\"ops\":[" + ops + "]}";
}

bool PagePushes::waitDelivered(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> guard(_lock);
    // True once a poll has answered up to the current sequence; false when wait runs out first.
    return _changed.wait_for(guard, wait, [&] { return _delivered == _seq; });
}

void PagePushes::shutDown() {
    const std::lock_guard<std::mutex> guard(_lock);
    _shutDown = true;
    _changed.notify_all();
}

}  // namespace com::quorvex::products::tamblix::window
