// A value as a message quotes it, so that whatever a command line, a script or a URL holds, a
// message stays one short line that a terminal shows as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace drills {

// On one line (a line break, a tab or a byte outside printable ASCII as an escape such as \n
// or \xC3) and at most `most` characters, the end of a longer one cut to "...".
std::string quoted_value(std::string_view value, std::size_t most = 40);

// A file's path as a message names it: escaped as quoted_value() does, and whole up to the longest
// path a system call takes (4096 bytes), since a person must find the file by it.
std::string quoted_path(std::string_view path);

} // namespace drills
