/*
 * Stores and restores the window's rectangle as four integers in the settings store, keyed by the
 * primary screen's size so that each resolution keeps its own position; restore reads the values
 * through the host and moves the window, and save writes them back.
 */
#include "app/window/WindowPosition.h"

#include "platform/registry/RegistryExceptions.h"

namespace com::quorvex::products::tamblix::window {

// For a 1920 by 1080 screen and the suffix "y2" the key is "1920.1080.y2".
std::string positionKey(const ScreenSize& screen, const std::string& suffix) {
    return std::to_string(screen.width) + "." + std::to_string(screen.height) + "." + suffix;
}

void restoreWindowPosition(WindowHost& host, util::tinyconfig::TinyConfig& settings) {
    const ScreenSize screen = host.getScreenSize();
    WindowRect rect;
    // All four values are read before the move, so a set that is only partly stored leaves the
    // window where it is.
    try {
        rect.left = settings.getInt(positionKey(screen, "x1"));
        rect.top = settings.getInt(positionKey(screen, "y1"));
        rect.right = settings.getInt(positionKey(screen, "x2"));
        rect.bottom = settings.getInt(positionKey(screen, "y2"));
    } catch (const util::tinyconfig::TinyConfigException&) {
        return;  // nothing remembered for this resolution: the template's position stays
    }
    host.moveWindow(rect);
}

void saveWindowPosition(WindowHost& host, util::tinyconfig::TinyConfig& settings) {
    if (host.isIconic() || host.isZoomed()) return;
    const ScreenSize screen = host.getScreenSize();
    const WindowRect rect = host.getWindowRect();
    settings.setInt(positionKey(screen, "x1"), rect.left);
    settings.setInt(positionKey(screen, "y1"), rect.top);
    settings.setInt(positionKey(screen, "x2"), rect.right);
    settings.setInt(positionKey(screen, "y2"), rect.bottom);
}

}  // namespace com::quorvex::products::tamblix::window
