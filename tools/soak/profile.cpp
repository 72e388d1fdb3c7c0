/*
 * Turns a drill's soak description, a small text of one directive a line, into a Profile.
 * parse_profile() cuts the text into lines, drops comments and gives each line to a LineReader,
 * whose first word picks the directive; the reads that follow take its values from left to right
 * and move one shared position forward. Anything malformed or left over throws
 * std::invalid_argument with the line's number, so a caller gets a complete profile or none.
 */
#include "tools/soak/profile.h"

#include <charconv>
#include <stdexcept>

namespace drills::soak {

namespace {

// Reads the words of one line: numbers, spans "a-b", lists "a,b,c" and quoted texts.
class LineReader {
  public:
    // Keeps only a view of the line, so the text must outlive the reader.
    LineReader(std::string_view line, int number) : m_line(line), m_number(number) {}

    // Gives an empty string at the end of the line, which parse_profile() takes for a blank line
    // and to_int() refuses as a missing number.
    std::string word()
    {
        skip_blanks();
        std::size_t start = m_at;
        while (m_at < m_line.size() && m_line[m_at] != ' ' && m_line[m_at] != '\t') ++m_at;
        return std::string(m_line.substr(start, m_at - start));
    }
    int number() { return to_int(word()); }
    Span span()
    {
        std::string text = word();
        // The search starts at the second character, so that a leading minus stays a sign: "3-7"
        // is 3 to 7, "-5-3" is -5 to 3, and "7" alone is 7 to 7.
        std::size_t dash = text.find('-', 1);
        if (dash == std::string::npos) {
            int value = to_int(text);
            return {value, value};
        }
        return {to_int(text.substr(0, dash)), to_int(text.substr(dash + 1))};
    }
    std::vector<int> list()
    {
        std::vector<int> values;
        std::string text = word();
        std::size_t start = 0;
        for (;;) {
            std::size_t comma = text.find(',', start);
            // At the last value comma is npos; the length is then far too large and substr() cuts
            // it to the rest of the text. An empty item, as in "1,,2", is refused by to_int().
            values.push_back(to_int(text.substr(start, comma - start)));
            if (comma == std::string::npos) return values;
            start = comma + 1;
        }
    }
    std::string quoted()
    {
        skip_blanks();
        if (m_at >= m_line.size() || m_line[m_at] != '"') fail("a text in double quotes");
        // There is no escape, so a text cannot hold a double quote itself.
        std::size_t close = m_line.find('"', m_at + 1);
        if (close == std::string_view::npos) fail("a closing double quote");
        std::string text(m_line.substr(m_at + 1, close - m_at - 1));
        m_at = close + 1;
        return text;
    }
    Rect rect()
    {
        // Braces evaluate their values from left to right, so the four numbers are read in the
        // order they stand; function arguments would not promise that.
        Rect rect{number(), number(), number(), number()};
        // Both corners belong to the rectangle: 0 0 639 349 is the whole screen.
        if (rect.x1 < 0 || rect.x1 > rect.x2 || rect.x2 >= 640 || rect.y1 < 0 || rect.y1 > rect.y2 ||
            rect.y2 >= 350)
            fail("x1 y1 x2 y2 of a rectangle on the 640 x 350 screen");
        return rect;
    }
    void end()
    {
        skip_blanks();
        if (m_at < m_line.size()) fail("the end of the line");
    }
    [[noreturn]] void fail(const std::string& wanted) const
    {
        throw std::invalid_argument("soak description, line " + std::to_string(m_number) + ": expected " +
                                    wanted);
    }

  private:
    void skip_blanks()
    {
        while (m_at < m_line.size() && (m_line[m_at] == ' ' || m_line[m_at] == '\t')) ++m_at;
    }
    int to_int(const std::string& text) const
    {
        int value = 0;
        // from_chars() skips no blanks and stops at the first character that does not fit, so end
        // has to be the end of the word: "12x" fails, as does a number too large for an int.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            fail("a number, got '" + text + "'");
        return value;
    }

    std::string_view m_line;
    int m_number;
    std::size_t m_at = 0;
};

TextMark text_mark(LineReader& reader)
{
    TextMark mark;
    mark.row = reader.number();
    mark.column = reader.number();
    if (mark.row < 1 || mark.row > 25 || mark.column < 1 || mark.column > 80)
        reader.fail("a row 1-25 and a column 1-80");
    mark.text = reader.quoted();
    return mark;
}

} // namespace

Profile parse_profile(std::string_view text)
{
    Profile profile;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        bool quoted = false;
        // Counts a # as a comment only outside quotes, so that a prompt may contain one.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line = line.substr(0, i); // a comment runs to the end of the line
                break;
            }
        }
        LineReader reader(line, number);
        std::string directive = reader.word();
        // Blank and comment lines are skipped after number was raised, so messages give the line's
        // true place in the text.
        if (directive.empty()) continue;
        if (directive == "keys") {
            // Adds to what earlier lines gave: keys "ab" and then keys "cd" make "abcd".
            profile.answer_keys += reader.quoted();
        } else if (directive == "prompt") {
            profile.prompts.push_back(text_mark(reader));
        } else if (directive == "exit") {
            ExitPrompt exit{text_mark(reader), 0};
            // Read as a word, so a blank cannot be an exit key.
            std::string key = reader.word();
            if (key.size() != 1) reader.fail("one exit key");
            exit.key = key[0];
            profile.exits.push_back(exit);
        } else if (directive == "entry") {
            Entry entry;
            entry.rows = reader.list();
            entry.columns = reader.span();
            profile.entries.push_back(entry);
        } else if (directive == "fixed") {
            profile.fixed.push_back(reader.rect());
        } else if (directive == "area") {
            TextArea area;
            area.rows = reader.span();
            area.columns = reader.span();
            profile.areas.push_back(area);
        } else if (directive == "writes") {
            Writes writes;
            writes.row = reader.number();
            writes.columns = reader.span();
            profile.writes.push_back(writes);
        } else if (directive == "picture") {
            profile.pictures.push_back(reader.rect());
        } else {
            reader.fail("keys, prompt, exit, entry, fixed, area, writes or picture, got '" + directive + "'");
        }
        // Refuses words left after the last value, so that a surplus number is not silently
        // ignored.
        reader.end();
    }
    return profile;
}

} // namespace drills::soak
