/*
 * Turns the pixels of a page back into text by comparing each cell with the glyphs of the text
 * font. A cell is first sorted by how many attributes it holds. One of two attributes becomes a
 * bit pattern that is looked up in a table from shape to character code, and the code is then
 * written as UTF-8.
 */
#include "services/backends/headless/screen_text.h"

#include <map>

#include "services/screen/cp437.h"
#include "services/screen/font.h"

namespace drills {

namespace {

using Shape = std::array<std::uint8_t, cell_height>;

// Glyph shape -> code; printable ASCII wins where two codes share a shape.
const std::map<Shape, int>& shapes()
{
    static const std::map<Shape, int> table = [] {
        std::map<Shape, int> built;
        // emplace keeps the entry already there, so the order of the loops below is the order of
        // preference. Codes 0 and 32 are left out; cell_text settles cells of one attribute before
        // any lookup.
        auto add = [&](int code) { built.emplace(text_font[code], code); };
        for (int code = 33; code < 127; ++code) add(code);
        for (int code = 128; code < 256; ++code) add(code);
        for (int code = 1; code < 32; ++code) add(code);
        add(127);
        return built;
    }();
    return table;
}

// One byte a row, with the leftmost pixel in the highest bit, to match the rows of text_font.
Shape shape_of(const Page& page, int left, int top, std::uint8_t attribute)
{
    Shape shape{};
    for (int row = 0; row < cell_height; ++row)
        for (int column = 0; column < cell_width; ++column)
            if (page[pixel_index(left + column, top + row)] == attribute) shape[row] |= 0x80 >> column;
    return shape;
}

// Row and column count from 1: row 2, column 3 starts at pixel 16, 14.
std::string cell_text(const Page& page, int row, int column)
{
    int left = (column - 1) * cell_width;
    int top = (row - 1) * cell_height;
    int first = page[pixel_index(left, top)];
    int second = -1;
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x) {
            int attribute = page[pixel_index(left + x, top + y)];
            if (attribute == first || attribute == second) continue;
            if (second >= 0) return "░";
            second = attribute;
        }
    if (second < 0) return first == 0 ? " " : "█"; // character 219 is a cell of its attribute alone
    // Text cells are painted on attribute 0, so try the other attribute as the glyph first.
    std::uint8_t background = std::uint8_t(first == 0 ? first : second);
    // When neither attribute is 0, that of the top left pixel is tried as the glyph first.
    std::uint8_t foreground = std::uint8_t(first == 0 ? second : first);
    for (auto glyph : {foreground, background}) {
        auto found = shapes().find(shape_of(page, left, top, glyph));
        if (found != shapes().end()) return utf8_of(cp437_unicode[found->second]);
    }
    return "░";
}

} // namespace

// Stops at the right edge, so the result may hold fewer than length characters.
std::string text_at(const Page& page, int row, int column, int length)
{
    std::string out;
    for (int c = column; c < column + length && c <= text_columns; ++c) out += cell_text(page, row, c);
    return out;
}

std::vector<std::string> screen_text(const Page& page)
{
    std::vector<std::string> lines;
    for (int row = 1; row <= text_rows; ++row) lines.push_back(text_at(page, row, 1, text_columns));
    return lines;
}

} // namespace drills
