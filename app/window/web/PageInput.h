#pragma once
// What the window's page sends to its host, as the window thread receives it.

#include <map>
#include <string>

#include "app/window/WindowHost.h"

namespace com::quorvex::products::tamblix::window {

// The window's frame as far as the page can tell.
struct PageGeometry {
    ScreenSize screen;
    WindowRect rect;
    bool iconic = false;
    bool zoomed = false;
};

struct PageInput {
    enum class Kind {
        REFRESH,        // the refresh message
        LOADED,         // a page has loaded (geometry)
        GEOMETRY,       // the frame changed (geometry)
        CLICK,          // a click on a bound element (click, selectAll)
        KEY,            // Enter or Escape (number: the key code)
        SYSCOMMAND,     // a command of the page's system menu (number: its id)
        DIALOG_CLOSED,  // the user closed a page dialog (number: its id)
    };
    Kind kind = Kind::REFRESH;
    PageGeometry geometry;
    ElementClick click;
    // The select-all checkboxes present in the document and their states.
    std::map<std::string, int> selectAll;
    unsigned number = 0;
};

}  // namespace com::quorvex::products::tamblix::window
