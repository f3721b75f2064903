// Windows only: UTF-8 and the parser's UTF-16.
#include "platform/xml/win32/WideText.h"

#include <climits>

#include "platform/xml/XmlText.h"

namespace windows::com::xml::msxml {

bool toWide(const std::string& text, std::wstring& out) {
    out.clear();
    // Empty input succeeds with empty output, without the conversion call, which fails for a
    // length of 0.
    if (text.empty()) return true;
    if (text.size() > INT_MAX) return false;
    const int size = static_cast<int>(text.size());
    // This first call has no buffer and only measures the length; MB_ERR_INVALID_CHARS makes
    // invalid UTF-8 fail with 0 rather than be replaced.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    out.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), length) == length;
}

bool toBstr(const std::string& text, Bstr& out) {
    std::wstring wide;
    // isXmlText runs first, so text the parser could not hold never becomes a BSTR.
    if (!isXmlText(text) || !toWide(text, wide)) return false;
    out.reset(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
    return out.get() != nullptr;
}

std::string fromBstr(BSTR text) {
    const UINT length = text == nullptr ? 0 : SysStringLen(text);
    if (length == 0) return "";
    // A failed conversion gives the same empty text as a null BSTR.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return "";
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace windows::com::xml::msxml
