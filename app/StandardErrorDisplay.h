#pragma once
// Message boxes as text: before the window exists on a platform without a window
// system, and for the command line on every platform. The message goes to the
// process's error output: the caption, a line feed, the text, and a line feed
// unless the text already ends with one.

#include <ostream>

#include "app/MessageDisplay.h"

namespace com::quorvex::products::tamblix {

class StandardErrorDisplay : public MessageDisplay {
public:
    // out: the error output (std::cerr), given so that tests can read it.
    explicit StandardErrorDisplay(std::ostream& out) : _out(out) {}

    void show(const std::string& caption, const std::string& text, unsigned style, void* owner) override;

private:
    std::ostream& _out;
};

}  // namespace com::quorvex::products::tamblix
