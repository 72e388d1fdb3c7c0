#include "services/text/quoted.h"

#include <cstdio>
#include <cstring>

namespace drills {

std::string quoted_value(std::string_view value, std::size_t most)
{
    std::string text;
    std::size_t fits = 0; // how much of text leaves room for the "..."
    for (char c : value) {
        auto code = static_cast<unsigned char>(c);
        char piece[8];
        if (c == '\n' || c == '\r' || c == '\t')
            std::snprintf(piece, sizeof piece, "\\%c", c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
        else if (code < 32 || code > 126)
            std::snprintf(piece, sizeof piece, "\\x%02X", code);
        else
            std::snprintf(piece, sizeof piece, "%c", c);
        if (text.size() + std::strlen(piece) + 3 <= most) fits = text.size() + std::strlen(piece);
        text += piece;
        if (text.size() > most) return text.substr(0, fits) + "...";
    }
    return text;
}

std::string quoted_path(std::string_view path)
{
    return quoted_value(path, 4096);
}

} // namespace drills
