#pragma once
// The failure of the window's web host.

#include "platform/failure/Exception.h"

namespace com::quorvex::products::tamblix::window {
TAMBLIX_EXCEPTION(WindowHostException, exceptions::Exception);
}
