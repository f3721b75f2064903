#pragma once
// What the host pushes to its page, and the state a newly loaded page is given
// first. The window thread pushes; the page's poll takes what came after the
// last push it applied, or, when it has applied none (a page that has just
// loaded) or fell too far behind, the whole state: bindings, title, style
// sheet, body, the checkbox states set since that body, icon, an open page
// dialog, and whether the window has closed. Answers are JSON texts (see
// page/window.js for the operations).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "app/window/WindowHost.h"

namespace com::quorvex::products::tamblix::window {

class PagePushes {
public:
    // The event map and the swallowed keys, as JSON values; set before the page loads.
    void setBindings(const std::string& bindingsJson, const std::string& swallowedKeysJson);

    void body(const std::string& html);
    void style(const std::string& cssText);
    void check(const std::string& id, int checked);
    void title(const std::string& text);
    void icon();
    void move(const WindowRect& rect);
    // A modal box in the page, "about" or "message"; the page answers with its id.
    void openDialog(unsigned id, const std::string& kind, const std::string& caption, const std::string& text);
    void closeDialog();
    void closeWindow();

    // {"seq": N, "reset": bool, "ops": [...]}: what came after push number after,
    // waiting up to hold for something new; at once when the pushes are shut down.
    std::string answerAfter(std::uint64_t after, std::chrono::milliseconds hold);
    // Waits up to wait until a poll has taken every push made so far.
    bool waitDelivered(std::chrono::milliseconds wait);
    // Ends every waiting poll and lets none wait again.
    void shutDown();

private:
    enum class Kind { BODY, CHECK, OTHER };
    struct Push {
        std::uint64_t seq;
        Kind kind;
        std::string json;
    };
    void append(Kind kind, std::string json);
    std::string snapshotLocked() const;

    std::mutex _lock;
    std::condition_variable _changed;
    std::uint64_t _seq = 0;
    std::uint64_t _delivered = 0;
    bool _shutDown = false;
    std::deque<Push> _log;
    // The state a new page starts from.
    std::string _bindings = "{\"op\":\"bindings\",\"bindings\":[],\"swallowedKeys\":[]}";
    std::optional<std::string> _title, _style, _body, _dialog;
    std::map<std::string, int> _checksSinceBody;
    unsigned _iconVersion = 0;
    bool _closed = false;
};

}  // namespace com::quorvex::products::tamblix::window
