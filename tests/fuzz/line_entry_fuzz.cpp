// Fuzz target: read_line driven by a key script made from the bytes, against a model of its
// echo on the 25 x 80 text grid. The first three bytes place the entry (row, column, last
// column) and the fourth gives the prompt's length; the rest are keys: printable characters,
// Enter, Backspace, Esc, Tab, Caps Lock and F1, whose handler prints a mark somewhere else.
// The line returned and every text cell must match the model, so the echo, Backspace and a
// full entry never write outside the entry, whatever the handler did to the cursor.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/backends/headless/headless.h"
#include "services/backends/headless/screen_text.h"
#include "services/display.h"

namespace {

using drills::KeyEvent;

void require(bool condition)
{
    if (!condition) std::abort();
}

// What the text grid should show: one character a cell, blank at first.
struct TextModel {
    std::array<std::string, drills::text_rows> rows;
    int row = 1;
    int column = 1;

    TextModel() { rows.fill(std::string(drills::text_columns, ' ')); }
    void put(char c)
    {
        if (column > drills::text_columns) new_line();
        rows[row - 1][column - 1] = c;
        ++column;
    }
    void new_line()
    {
        column = 1;
        if (row < drills::text_rows) ++row;
    }
};

class Cursor {
  public:
    Cursor(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_next < m_size; }
    std::uint8_t next() { return m_next < m_size ? m_data[m_next++] : 0; }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
};

KeyEvent key_of(std::uint8_t byte)
{
    using Kind = KeyEvent::Kind;
    switch (byte % 112) {
    case 95: return {Kind::enter};
    case 96:
    case 97:
    case 98:
    case 99: return {Kind::backspace};
    case 100: return {Kind::escape};
    case 101: return {Kind::tab};
    case 102: return {Kind::caps_lock};
    case 103:
    case 104:
    case 105: return {Kind::f1};
    default:
        if (byte % 112 < 95) return {Kind::character, char(32 + byte % 112)};
        return {Kind::character, char('a' + byte % 26)}; // more letters, for Caps Lock
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    Cursor bytes(data, size);
    const int row = 1 + bytes.next() % drills::text_rows;
    const int column = 1 + bytes.next() % drills::text_columns;
    const int last_column = int(bytes.next() % 84) - 2; // -2 … 81: out of range too
    const int prompt_length = bytes.next() % 8;

    std::vector<drills::ScriptKey> keys;
    std::vector<std::pair<int, int>> marks; // where each F1 prints its mark
    while (bytes.more()) {
        KeyEvent key = key_of(bytes.next());
        if (key.kind == KeyEvent::Kind::f1) marks.push_back({1 + bytes.next() % 25, 1 + bytes.next() % 80});
        keys.push_back({key, std::nullopt});
    }

    drills::HeadlessBackend backend({43200, keys, 3600});
    drills::Display display(backend);
    display.open_screen(0, 0);
    std::size_t next_mark = 0;
    display.on_function_key([&] {
        auto [mark_row, mark_column] = marks[next_mark++];
        display.move_cursor(mark_row, mark_column);
        display.print_text("#");
    });

    TextModel model;
    model.row = row;
    model.column = column;
    const std::string prompt(std::size_t(prompt_length), '>');
    for (char c : prompt) model.put(c);
    if (model.column > drills::text_columns) model.new_line();
    const int entry_row = model.row;
    const int first_column = model.column;
    const int end_column = std::clamp(last_column, 0, drills::text_columns);

    std::string line; // the model's entry
    bool caps = false;
    bool ended = false;
    std::size_t model_mark = 0;
    for (const drills::ScriptKey& key : keys) {
        using Kind = KeyEvent::Kind;
        char c = key.event.character;
        switch (key.event.kind) {
        case Kind::enter: ended = true; break;
        case Kind::caps_lock: caps = !caps; break;
        case Kind::f1: {
            auto [mark_row, mark_column] = marks[model_mark++];
            model.rows[mark_row - 1][mark_column - 1] = '#';
            break;
        }
        case Kind::backspace:
            if (line.empty()) break;
            line.pop_back();
            model.rows[entry_row - 1][first_column - 1 + line.size()] = ' ';
            break;
        case Kind::character:
            if (first_column + int(line.size()) > end_column) break; // a full entry beeps
            if (caps && std::isalpha(static_cast<unsigned char>(c)))
                c = std::islower(static_cast<unsigned char>(c)) ? char(std::toupper(c))
                                                                : char(std::tolower(c));
            model.rows[entry_row - 1][first_column - 1 + line.size()] = c;
            line += c;
            break;
        default: break; // Esc and Tab are not taken into a line
        }
        if (ended) break;
    }

    display.move_cursor(row, column);
    std::string returned;
    bool returned_line = false;
    try {
        returned = display.read_line(prompt, last_column);
        returned_line = true;
    } catch (const drills::StopRun&) {
    }
    require(returned_line == ended);
    if (ended) require(returned == line);
    for (int r = 1; r <= drills::text_rows; ++r)
        require(drills::text_at(display.shown_page(), r, 1, drills::text_columns) == model.rows[r - 1]);
    return 0;
}
