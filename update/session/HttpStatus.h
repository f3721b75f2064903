#pragma once
// What a download makes of the status of the server's answer: an error status
// (4xx, 5xx) is a failed download, whatever body comes with it, so that an error
// page is never taken for the document asked for. Both platforms' transfers
// report it with the same text.

#include <string>

namespace windows::internet {

bool isErrorStatus(long status);

// The failure text of a download answered with an error status.
std::string errorStatusText(long status);

}  // namespace windows::internet
