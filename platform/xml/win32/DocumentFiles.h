#pragma once
// Windows only: reading document files on this machine.

#include <string>

namespace windows::com::xml {

// Reads the regular file at the UTF-8 path, and nothing else: no URL, no device
// or pipe, no folder. Returns 0 or the Windows error code of the failure.
int readDocumentFile(const std::string& path, std::string& bytes);

// Writes bytes to the UTF-8 path through a file beside it that then replaces the
// target, so the old file stays whole when writing fails. Returns 0 or the
// Windows error code.
int replaceDocumentFile(const std::string& path, const std::string& bytes);

}  // namespace windows::com::xml
