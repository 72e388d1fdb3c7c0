// CSV fields: UTF-8 repaired, formulas guarded, quoted as RFC 4180 has it.
#include "services/results/csv.h"

namespace drills {
namespace {

// The length of the valid UTF-8 sequence at text[at], or 0 when none starts there.
std::size_t sequence_length(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // The size check comes before any continuation byte is read, so a sequence cut off at the end
    // of the text is refused instead of read past it. Lead bytes 0x80 to 0xC1 and 0xF5 upwards
    // have length 0 and stop here too.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return length;
}

// The whole text must match: "-5", "+.5" and "1e-3" pass, while "-", "1.2.3" and "-5+A1" fail.
// This lets formula_guarded leave signed numbers as they are.
bool plain_number(std::string_view text)
{
    std::size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    std::size_t digits = 0, points = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && points == 0)
            ++points;
        else
            break;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        std::size_t exponent = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are no numbers.
        if (at == exponent) return false;
    }
    return at == text.size();
}

} // namespace

std::string valid_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = sequence_length(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Steps over one byte only, so a valid character right after a broken sequence
            // survives: 0xE2 followed by "A" gives U+FFFD and then "A".
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::string formula_guarded(std::string_view text)
{
    // Looking past leading apostrophes keeps the guard reversible: "'=1" becomes "''=1", and
    // dropping one apostrophe gives back the original. An empty text, or one of apostrophes alone,
    // is returned unchanged.
    std::size_t first = text.find_first_not_of('\'');
    if (first == std::string_view::npos ||
        std::string_view("=+-@\t\r").find(text[first]) == std::string_view::npos || plain_number(text))
        return std::string(text);
    std::string guarded(1, '\'');
    return guarded.append(text);
}

std::string csv_field(std::string_view text)
{
    // Guarding comes before quoting, so the apostrophe lands inside the quotes: =A1,B1 is written
    // as "'=A1,B1".
    std::string field = formula_guarded(valid_utf8(text));
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace drills
