#pragma once
// Windows only: the XML layer's UTF-8 text as the parser's UTF-16 and back.

#include <string>

#include "platform/xml/win32/Msxml.h"

namespace windows::com::xml::msxml {

// The BSTR of a UTF-8 text; false for text that is not well-formed UTF-8 made of
// XML characters (see isXmlText), which the parser could not hold either.
bool toBstr(const std::string& text, Bstr& out);

// The UTF-8 of a parser's text; a null BSTR is the empty text.
std::string fromBstr(BSTR text);

// The UTF-16 of a UTF-8 path for the file calls; false for text that is not UTF-8.
bool toWide(const std::string& text, std::wstring& out);

}  // namespace windows::com::xml::msxml
