#pragma once
// The window's position, remembered per screen resolution: four integers of the
// settings store named after the primary screen's size, "1024.768.x1", "...y1",
// "...x2" and "...y2" (left, top, right, bottom in screen coordinates).

#include <string>

#include "app/window/WindowHost.h"
#include "platform/registry/TinyConfig.h"

namespace com::quorvex::products::tamblix::window {

std::string positionKey(const ScreenSize& screen, const std::string& suffix);

// Moves the window to the position remembered for the current screen size. When
// any of the four values cannot be read the window stays where it is.
void restoreWindowPosition(WindowHost& host, util::tinyconfig::TinyConfig& settings);

// Remembers the window's rectangle for the current screen size, unless the
// window is minimised or maximised; throws TinyConfigException when the store
// refuses a value.
void saveWindowPosition(WindowHost& host, util::tinyconfig::TinyConfig& settings);

}  // namespace com::quorvex::products::tamblix::window
