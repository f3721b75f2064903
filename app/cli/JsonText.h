#pragma once
// JSON text pieces for the command line's report.

#include "app/JsonText.h"

namespace com::quorvex::products::tamblix::cli {

using tamblix::jsonString;

}  // namespace com::quorvex::products::tamblix::cli
