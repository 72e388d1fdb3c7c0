// The entry of a line input on the text grid: its place (from the cursor's cell up to a last
// column, on one row), its text, and what each key does to them. Enter ends the entry,
// Backspace blanks its last character, a character is echoed while the entry has room;
// other keys change nothing. The caller waits for the keys, beeps at a refused one and
// shows the caret.
#pragma once

#include <string>

#include "services/screen/screen.h"
#include "services/text/text_grid.h"

namespace drills {

class LineEditor {
  public:
    // The entry starts at the cursor, or at the next row's start when the cursor is past the
    // last column; a last_column before the start leaves no room at all.
    LineEditor(TextGrid& grid, int last_column);

    enum class Result { ignored, echoed, refused, ended };
    // Takes one key ('\r' Enter, '\b' Backspace), echoing into page (and its text) in the
    // grid's attribute.
    // An echo puts the cursor after the entry's text; the end puts it on the next row.
    Result take(char key, Page& page, PageText& text);

    int row() const { return m_row; }
    int caret_column() const; // where the next character goes; the entry's last cell once it is full
    const std::string& text() const { return m_text; }

  private:
    int next_column() const { return m_first_column + int(m_text.size()); }

    TextGrid& m_grid;
    // The entry keeps its own place: an F1 handler that moves the cursor cannot move the echo.
    int m_row = 1;
    int m_first_column = 1;
    int m_end_column;
    std::string m_text;
};

} // namespace drills
