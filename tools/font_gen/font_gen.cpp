// font-gen: turns two console fonts (PSF1 or PSF2, uncompressed, 8 pixels wide, with a Unicode
// table) into services/screen/font_data.cpp, the 8 x 14 text font and the 8 x 8 glyph font indexed by
// code page 437 code. Each code is looked up through the font's Unicode table.
//
//   font-gen TEXT_FONT.psf GLYPH_FONT.psf OUTPUT.cpp [NOTE_LINE...]
//
// The note lines go into the generated file's header comment (source packages, licence).
// A font taller than needed gives its top rows (the ninth row of an 8 x 9 font is its line gap).

#include "services/screen/cp437.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Font {
    int glyph_count = 0;
    int height = 0;
    std::vector<std::uint8_t> bitmaps; // glyph_count * height rows, bit 7 leftmost
    std::map<char32_t, int> glyph_of;  // first glyph the Unicode table gives a code point
};

std::uint32_t little_endian(const std::vector<std::uint8_t>& data, std::size_t at, int bytes)
{
    if (at + bytes > data.size()) throw std::runtime_error("file is cut short");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | data[at + i];
    return value;
}

// PSF1: 4-byte header; Unicode table of 16-bit entries, 0xFFFE starts sequences, 0xFFFF ends a glyph.
Font read_psf1(const std::vector<std::uint8_t>& data)
{
    Font font;
    int mode = data.at(2);
    font.height = data.at(3);
    font.glyph_count = (mode & 1) ? 512 : 256;
    if (!(mode & 6)) throw std::runtime_error("font has no Unicode table");
    std::size_t glyph_bytes = std::size_t(font.glyph_count) * font.height;
    if (4 + glyph_bytes > data.size()) throw std::runtime_error("file is cut short");
    font.bitmaps.assign(data.begin() + 4, data.begin() + 4 + glyph_bytes);
    std::size_t at = 4 + glyph_bytes;
    for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
        bool in_sequences = false;
        for (;;) {
            std::uint32_t entry = little_endian(data, at, 2);
            at += 2;
            if (entry == 0xFFFF) break;
            if (entry == 0xFFFE)
                in_sequences = true;
            else if (!in_sequences)
                font.glyph_of.emplace(entry, glyph);
        }
    }
    return font;
}

// PSF2: 32-byte header; Unicode table of UTF-8 strings, 0xFE starts sequences, 0xFF ends a glyph.
Font read_psf2(const std::vector<std::uint8_t>& data)
{
    Font font;
    std::uint32_t header_size = little_endian(data, 8, 4);
    std::uint32_t flags = little_endian(data, 12, 4);
    font.glyph_count = int(little_endian(data, 16, 4));
    std::uint32_t glyph_size = little_endian(data, 20, 4);
    font.height = int(little_endian(data, 24, 4));
    std::uint32_t width = little_endian(data, 28, 4);
    if (width != 8 || glyph_size != std::uint32_t(font.height))
        throw std::runtime_error("font is not 8 pixels wide");
    if (!(flags & 1)) throw std::runtime_error("font has no Unicode table");
    std::size_t glyph_bytes = std::size_t(font.glyph_count) * glyph_size;
    if (header_size + glyph_bytes > data.size()) throw std::runtime_error("file is cut short");
    font.bitmaps.assign(data.begin() + header_size, data.begin() + header_size + glyph_bytes);
    std::size_t at = header_size + glyph_bytes;
    for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
        bool in_sequences = false;
        for (;;) {
            std::uint8_t lead = std::uint8_t(little_endian(data, at, 1));
            if (lead == 0xFF) {
                ++at;
                break;
            }
            if (lead == 0xFE) {
                in_sequences = true;
                ++at;
                continue;
            }
            int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
            if (extra < 0) throw std::runtime_error("bad UTF-8 in Unicode table");
            char32_t code_point = extra == 0 ? lead : lead & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k)
                code_point = code_point << 6 | (little_endian(data, at + k, 1) & 0x3F);
            at += extra + 1;
            if (!in_sequences) font.glyph_of.emplace(code_point, glyph);
        }
    }
    return font;
}

Font read_font(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), {}};
    try {
        if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) return read_psf1(data);
        if (data.size() >= 32 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
            return read_psf2(data);
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
    throw std::runtime_error(path + ": not a PSF1 or PSF2 font");
}

// Code points to try, in order, for a code page 437 symbol that a font may file under another name.
std::vector<char32_t> candidates(char32_t code_point)
{
    static const std::map<char32_t, std::vector<char32_t>> alternatives{
        {0x03A9, {0x2126}},         // Ω: OHM SIGN
        {0x00B5, {0x03BC}},         // µ: GREEK SMALL LETTER MU
        {0x00DF, {0x03B2}},         // ß: GREEK SMALL LETTER BETA
        {0x03B5, {0x2208}},         // ε: ELEMENT OF
        {0x03C6, {0x03D5, 0x2205}}, // φ: PHI SYMBOL, EMPTY SET
        {0x03A3, {0x2211}},         // Σ: N-ARY SUMMATION
        {0x2219, {0x00B7, 0x2022}}, // ∙: MIDDLE DOT, BULLET
        {0x00B7, {0x2219}},         // ·: BULLET OPERATOR
        {0x00A0, {0x0020}},         // no-break space
    };
    std::vector<char32_t> list{code_point};
    if (auto found = alternatives.find(code_point); found != alternatives.end())
        list.insert(list.end(), found->second.begin(), found->second.end());
    return list;
}

using Table = std::vector<std::vector<std::uint8_t>>; // 256 glyphs of `rows` rows

Table code_page_437_table(const Font& font, int rows, const std::string& font_name)
{
    if (font.height < rows)
        throw std::runtime_error(font_name + ": glyphs are " + std::to_string(font.height) + " rows high, " +
                                 std::to_string(rows) + " are needed");
    Table table(256, std::vector<std::uint8_t>(rows, 0));
    for (int code = 0; code < 256; ++code) {
        if (code == 0 || code == 32) continue; // blank by definition
        int glyph = -1;
        for (char32_t code_point : candidates(drills::cp437_unicode[code])) {
            if (auto found = font.glyph_of.find(code_point); found != font.glyph_of.end()) {
                glyph = found->second;
                break;
            }
        }
        if (glyph < 0) {
            std::fprintf(stderr, "font-gen: warning: %s has no glyph for code %d (U+%04X), left empty\n",
                         font_name.c_str(), code, unsigned(drills::cp437_unicode[code]));
            continue;
        }
        for (int row = 0; row < rows; ++row)
            table[code][row] = font.bitmaps[std::size_t(glyph) * font.height + row];
    }
    return table;
}

void write_table(std::FILE* out, const char* declaration, const Table& table)
{
    std::fprintf(out, "%s{{\n", declaration);
    for (int code = 0; code < 256; ++code) {
        std::fprintf(out, "    {");
        for (std::size_t row = 0; row < table[code].size(); ++row)
            std::fprintf(out, "%s0x%02X", row ? ", " : "", table[code][row]);
        std::fprintf(out, "}, // %d U+%04X\n", code, unsigned(drills::cp437_unicode[code]));
    }
    std::fprintf(out, "}};\n\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: font-gen TEXT_FONT.psf GLYPH_FONT.psf OUTPUT.cpp [NOTE_LINE...]\n");
        return 2;
    }
    try {
        std::string text_name = std::filesystem::path(argv[1]).filename().string();
        std::string glyph_name = std::filesystem::path(argv[2]).filename().string();
        Table text_table = code_page_437_table(read_font(argv[1]), 14, text_name);
        Table glyph_table = code_page_437_table(read_font(argv[2]), 8, glyph_name);

        std::FILE* out = std::fopen(argv[3], "w");
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
        std::fprintf(out, "// Generated by tools/font_gen (font-gen); do not edit.\n");
        std::fprintf(out, "// text_font: %s, rows 0-13; glyph_font: %s, rows 0-7; each code page 437 code\n",
                     text_name.c_str(), glyph_name.c_str());
        std::fprintf(out, "// looked up through the font's Unicode table.\n");
        for (int i = 4; i < argc; ++i) std::fprintf(out, "//%s%s\n", argv[i][0] ? " " : "", argv[i]);
        std::fprintf(out, "\n#include \"services/screen/font.h\"\n\nnamespace drills {\n\n");
        write_table(out, "const std::array<std::array<std::uint8_t, 14>, 256> text_font", text_table);
        write_table(out, "const std::array<std::array<std::uint8_t, 8>, 256> glyph_font", glyph_table);
        std::fprintf(out, "std::uint8_t font_glyph_row(int code, int row)\n{\n"
                          "    if (code < 0 || code > 255 || row < 0 || row > 7) return 0;\n"
                          "    return glyph_font[code][row];\n}\n\n} // namespace drills\n");
        if (std::fclose(out) != 0) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "font-gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
