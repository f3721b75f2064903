#pragma once
// The window's message boxes: shown in the window's page and on the error output.

#include "app/MessageDisplay.h"
#include "app/window/web/WebWindowHost.h"

namespace com::quorvex::products::tamblix::window {

class PageMessageDisplay : public MessageDisplay {
public:
    explicit PageMessageDisplay(WebWindowHost& host) : _host(host) {}
    void show(const std::string& caption, const std::string& text, unsigned, void*) override {
        _host.showMessage(caption, text);
    }

private:
    WebWindowHost& _host;
};

}  // namespace com::quorvex::products::tamblix::window
