// The PC character set (code page 437): its Unicode mapping, and a compile-time conversion so
// that drill texts with Ω, µ, ², ─ or █ are written readably in UTF-8 source.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace drills {

// Unicode code point of each code page 437 byte (0-31 as their graphic symbols).
inline constexpr std::array<char32_t, 256> cp437_unicode{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Code page 437 byte of a code point, or -1. Control bytes 0-31 map to themselves.
constexpr int cp437_from_unicode(char32_t code_point)
{
    if (code_point < 0x80) return int(code_point);
    for (int code = 128; code < 256; ++code)
        if (cp437_unicode[code] == code_point) return code;
    if (code_point == 0x2126) return 234; // OHM SIGN, as well as GREEK CAPITAL OMEGA
    if (code_point == 0x00B5) return 230; // MICRO SIGN
    return -1;
}

std::string utf8_of(char32_t code_point);

// A fixed-size code page 437 text made from a UTF-8 literal at compile time:
//   constexpr auto ohm_text = pc_text("4700 Ω");   ohm_text.view() -> "4700 \xEA"
// constexpr rather than consteval, so that clang 14 takes it inside consteval constructors;
// every use initialises a constexpr value, where a character outside the set fails the build.
template <std::size_t N>
struct PcText {
    std::array<char, N> bytes{};
    std::size_t length = 0;
    constexpr std::string_view view() const { return {bytes.data(), length}; }
    operator std::string_view() const { return view(); }
};

template <std::size_t N>
constexpr PcText<N> pc_text(const char (&utf8)[N])
{
    PcText<N> out;
    for (std::size_t i = 0; i + 1 < N;) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t code_point = 0;
        std::size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        code_point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k)
            code_point = code_point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += extra + 1;
        int code = cp437_from_unicode(code_point);
        if (code < 0) throw "character outside code page 437";
        out.bytes[out.length++] = static_cast<char>(code);
    }
    return out;
}

// A code page 437 text of up to one screen line, made from a UTF-8 literal at compile time:
// the row type of constant tables whose texts differ in length and hold Ω, µ, ², ─ or █.
//   constexpr std::array<PcLine, 2> lines{"R = 10 Ω", "I = 2 µA"};   lines[0].view() -> "R = 10 \xEA"
struct PcLine {
    std::array<char, 80> bytes{};
    std::size_t length = 0;

    constexpr PcLine() = default;
    template <std::size_t N>
    consteval PcLine(const char (&utf8)[N])
    {
        auto converted = pc_text(utf8);
        if (converted.length > bytes.size()) throw "text longer than a screen line";
        for (std::size_t k = 0; k < converted.length; ++k) bytes[k] = converted.bytes[k];
        length = converted.length;
    }
    constexpr std::string_view view() const { return {bytes.data(), length}; }
    constexpr operator std::string_view() const { return view(); }
};

} // namespace drills
