// Windows only: message boxes through user32.
#include "app/win32/MessageBoxDisplay.h"

#include "platform/failure/win32/WindowsApi.h"

namespace com::quorvex::products::tamblix {

// These asserts keep the style constants equal to the user32 flags, so show can pass style to
// MessageBoxA unchanged.
static_assert(MESSAGE_STYLE_ERROR == (MB_SETFOREGROUND | MB_ICONERROR));
static_assert(MESSAGE_STYLE_INFORMATION == (MB_SETFOREGROUND | MB_ICONINFORMATION));

// A null owner gives a box with no owner window.
void MessageBoxDisplay::show(const std::string& caption, const std::string& text, unsigned style, void* owner) {
    ::MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
}

}  // namespace com::quorvex::products::tamblix
