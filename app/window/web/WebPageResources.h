#pragma once
// What the window's server serves of its own: the skeleton with the page script
// added, and the script (app/window/web/page/window.js, compiled in).

#include <string>

namespace com::quorvex::products::tamblix {

// The bytes of app/window/web/page/window.js.
const std::string& windowScript();

namespace window {

// The skeleton's bytes with one line added before the head's end tag: the
// script element that loads "/window.js".
std::string pageDocument(const std::string& skeleton);

}  // namespace window

}  // namespace com::quorvex::products::tamblix
