/*
 * Classifies a status of 400 and up as an error and words that failure.
 */
#include "update/session/HttpStatus.h"

namespace windows::internet {

bool isErrorStatus(long status) { return status >= 400; }

std::string errorStatusText(long status) {
    return "The server answered with the error status " + std::to_string(status) + ".";
}

}  // namespace windows::internet
