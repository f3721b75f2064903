#pragma once
// One argument of a Windows command line, written so that the C runtime's
// splitting gives it back unchanged: quoted, with the backslashes before a quote
// doubled and the quote escaped.

#include <string>

namespace util {

std::string quotedArgument(const std::string& argument);

}  // namespace util
