// What the random-key soak may expect of one drill, read from the drill's soak.txt: its
// prompts, the exit prompt and key, where line entries stand, the parts of the screen that
// never change, and the places where it writes text. A drill without a description gets the
// generic checks only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drills::soak {

struct Span {
    int first = 0;
    int last = -1;
    bool contains(int value) const { return value >= first && value <= last; }
};

struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Text (UTF-8) that stands at a row and column while the drill waits there.
struct TextMark {
    int row = 0;
    int column = 0;
    std::string text;
};

struct ExitPrompt {
    TextMark prompt;
    char key = 0; // this key, taken at this prompt, ends the drill
};

// A line input: the caret on one of the rows, at a column of the span; the cells from the
// caret to the span's last column are blank when the input begins.
struct Entry {
    std::vector<int> rows;
    Span columns;
};

struct TextArea {
    Span rows;
    Span columns;
};

struct Writes {
    int row = 0;
    Span columns;
};

struct Profile {
    std::string answer_keys;       // the drill's own answer keys, pressed often
    std::vector<TextMark> prompts; // at every key wait one of these (or an exit prompt) shows
    std::vector<ExitPrompt> exits;
    std::vector<Entry> entries;  // at every line wait the caret is in one of these
    std::vector<Rect> fixed;     // pixels that stay as they were at the first wait
    std::vector<TextArea> areas; // cells here are blank unless written or under a picture
    std::vector<Writes> writes;
    std::vector<Rect> pictures;
};

// Throws std::invalid_argument naming the line it cannot read.
Profile parse_profile(std::string_view text);

} // namespace drills::soak
