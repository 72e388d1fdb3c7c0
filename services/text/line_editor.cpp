#include "services/text/line_editor.h"

#include <algorithm>

namespace drills {

LineEditor::LineEditor(TextGrid& grid, int last_column)
    : m_grid(grid), m_end_column(std::clamp(last_column, 0, text_columns))
{
    if (grid.past_last_column()) grid.new_line();
    m_row = grid.row();
    m_first_column = grid.column();
}

int LineEditor::caret_column() const
{
    // A full entry keeps the caret on its last cell, so it never blinks past the entry's last
    // column (over a frame beside the entry).
    return std::min(next_column(), std::max(m_end_column, m_first_column));
}

LineEditor::Result LineEditor::take(char key, Page& page, PageText& text)
{
    unsigned char code = static_cast<unsigned char>(key);
    if (key == '\r') {
        m_grid.move_cursor(m_row, 1);
        m_grid.new_line();
        return Result::ended;
    }
    if (key == '\b') {
        if (m_text.empty()) return Result::ignored;
        m_text.pop_back();
        m_grid.move_cursor(m_row, next_column());
        m_grid.put_character(page, text, ' ');
        m_grid.move_cursor(m_row, next_column());
        return Result::echoed;
    }
    if (code < 32 || code == 127) return Result::ignored;
    if (next_column() > m_end_column) return Result::refused;
    m_grid.move_cursor(m_row, next_column());
    m_grid.put_character(page, text, code);
    m_text += key;
    return Result::echoed;
}

} // namespace drills
