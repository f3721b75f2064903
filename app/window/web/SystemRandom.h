#pragma once
// The system's secure source of random bytes, for the window's secret and cookie.

#include <cstddef>
#include <vector>

namespace com::quorvex::products::tamblix::window {

// count bytes from the system's secure source; throws WindowHostException when
// the source gives none (never a predictable substitute).
std::vector<unsigned char> systemRandomBytes(std::size_t count);

}  // namespace com::quorvex::products::tamblix::window
