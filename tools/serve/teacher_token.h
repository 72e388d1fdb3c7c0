// The teacher's secret: 32 random bytes from the system's random source, as 64 hex digits, in
// a file of the data folder that only its owner may read. The server compares what a request
// brings with it in constant time and never writes it anywhere else but that file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace drills {

// A token file that cannot be made, read or trusted; what() is one line.
struct TeacherTokenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The token in path, made there when there is none or when renew is set (the old one then no
// longer opens anything). A file that others may read or write is refused: its token may be
// known to them.
std::string teacher_token(const std::string& path, bool renew);

// Whether the two are the same, in a time that does not depend on where they differ.
bool same_token(std::string_view given, std::string_view token);

} // namespace drills
