/*
 * Escapes a value byte by byte and stops as soon as the result outgrows its limit, so a very long
 * value costs no more than a short one.
 */
#include "services/text/quoted.h"

namespace drills {

std::string quoted_value(std::string_view value, std::size_t most)
{
    std::string text;
    // Moves on by whole pieces, so the cut never splits an escape. With most 10 and eleven plain
    // letters it stops at 7, giving 7 + 3 = 10.
    std::size_t fits = 0; // how much of text leaves room for the "..."
    for (char c : value) {
        auto code = static_cast<unsigned char>(c);
        std::string piece;
        if (c == '\n' || c == '\r' || c == '\t') {
            piece.push_back('\\');
            piece.push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
        } else if (code < 32 || code > 126) {
            piece = "\\x";
            piece.push_back("0123456789ABCDEF"[code >> 4]);
            piece.push_back("0123456789ABCDEF"[code & 15]);
        } else {
            piece.push_back(c);
        }
        if (text.size() + piece.size() + 3 <= most) fits = text.size() + piece.size();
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
