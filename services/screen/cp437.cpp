/*
 * Encodes one code point as UTF-8, its size choosing one to four bytes; the lead byte holds the
 * top bits and each following byte six more.
 */
#include "services/screen/cp437.h"

namespace drills {

std::string utf8_of(char32_t code_point)
{
    std::string out;
    if (code_point < 0x80) {
        out += char(code_point);
    } else if (code_point < 0x800) {
        // For example, 0x3A9 gives 0xCE, then 0xA9.
        out += char(0xC0 | (code_point >> 6));
        out += char(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += char(0xE0 | (code_point >> 12));
        out += char(0x80 | ((code_point >> 6) & 0x3F));
        out += char(0x80 | (code_point & 0x3F));
    } else {
        out += char(0xF0 | (code_point >> 18));
        out += char(0x80 | ((code_point >> 12) & 0x3F));
        out += char(0x80 | ((code_point >> 6) & 0x3F));
        out += char(0x80 | (code_point & 0x3F));
    }
    return out;
}

} // namespace drills
