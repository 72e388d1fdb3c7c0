// The draw-string interpreter: reads the commands one by one and draws them with the raster
// operations of drawing.h. Whatever cannot be read is skipped; nothing here can fail.
#include "services/screen/draw_path.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>

#include "services/screen/drawing.h"

namespace drills {

namespace {

constexpr long long number_limit = 1'000'000; // larger counts and coordinates saturate here

class Reader {
  public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool at_end()
    {
        skip_blanks();
        return m_position >= m_text.size();
    }
    char next_letter()
    {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[m_position++])));
    }
    char peek()
    {
        skip_blanks();
        return m_position < m_text.size() ? m_text[m_position] : '\0';
    }
    bool take(char wanted)
    {
        if (peek() != wanted) return false;
        ++m_position;
        return true;
    }
    // A whole number with any number of leading signs and blanks between them. A sign with no
    // digits after it reads as nothing.
    std::optional<long long> number()
    {
        const std::size_t start = m_position;
        bool negative = false;
        for (char c = peek(); c == '+' || c == '-'; c = peek()) {
            negative ^= c == '-';
            ++m_position;
        }
        skip_blanks();
        if (m_position >= m_text.size() || !std::isdigit(static_cast<unsigned char>(m_text[m_position]))) {
            m_position = start;
            return std::nullopt;
        }
        long long value = 0;
        while (m_position < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_position])))
            value = std::min(number_limit, value * 10 + (m_text[m_position++] - '0'));
        return negative ? -value : value;
    }

  private:
    void skip_blanks()
    {
        while (m_position < m_text.size() &&
               (m_text[m_position] == ';' || std::isspace(static_cast<unsigned char>(m_text[m_position]))))
            ++m_position;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

struct Step {
    int x;
    int y;
};

std::optional<Step> direction(char letter)
{
    switch (letter) {
    case 'U': return Step{0, -1};
    case 'D': return Step{0, 1};
    case 'L': return Step{-1, 0};
    case 'R': return Step{1, 0};
    case 'E': return Step{1, -1};
    case 'F': return Step{1, 1};
    case 'G': return Step{-1, 1};
    case 'H': return Step{-1, -1};
    default: return std::nullopt;
    }
}

int clamp_position(double value)
{
    return static_cast<int>(std::clamp(value, -32768.0, 32767.0)); // pen positions are 16-bit
}

class Interpreter {
  public:
    Interpreter(Page& page, PathState& state) : m_page(page), m_state(state) {}

    void run(std::string_view commands)
    {
        Reader reader(commands);
        while (!reader.at_end()) {
            const char letter = reader.next_letter();
            if (const auto step = direction(letter)) {
                const long long count = reader.number().value_or(1);
                relative_move(static_cast<double>(step->x) * count, static_cast<double>(step->y) * count);
                continue;
            }
            switch (letter) {
            case 'B': m_blank = true; break;
            case 'N': m_return = true; break;
            case 'M': move_command(reader); break;
            case 'C':
                if (const auto value = reader.number()) m_state.attribute = static_cast<int>(*value & 15);
                break;
            case 'S':
                if (const auto value = reader.number(); value && *value >= 1 && *value <= 255)
                    m_state.scale = static_cast<int>(*value);
                break;
            case 'T':
                if (reader.take('A') || reader.take('a')) {
                    if (const auto value = reader.number(); value && *value >= -360 && *value <= 360)
                        m_state.angle = static_cast<int>(*value);
                }
                break;
            case 'P': paint_command(reader); break;
            default: break; // an unknown character, or a stray number or comma, is passed over
            }
        }
    }

  private:
    // M x,y goes to a point; a sign in front of x makes it an offset, scaled and turned like
    // the direction moves. A move without both numbers is skipped.
    void move_command(Reader& reader)
    {
        const char first = reader.peek();
        const bool relative = first == '+' || first == '-';
        const auto x = reader.number();
        if (!x || !reader.take(',')) return clear_prefixes();
        const auto y = reader.number();
        if (!y) return clear_prefixes();
        if (relative)
            relative_move(static_cast<double>(*x), static_cast<double>(*y));
        else
            move_to(clamp_position(static_cast<double>(*x)), clamp_position(static_cast<double>(*y)));
    }

    void paint_command(Reader& reader)
    {
        const auto fill = reader.number();
        if (!fill || !reader.take(',')) return;
        const auto border = reader.number();
        if (!border) return;
        fill_area(m_page, m_state.x, m_state.y, static_cast<int>(*fill & 15), static_cast<int>(*border & 15));
    }

    // An offset in units, screen y down: turned counter-clockwise as seen on the screen by the
    // TA angle, then scaled to pixels and rounded to the nearest pixel (halves away from zero).
    void relative_move(double units_x, double units_y)
    {
        double x = units_x;
        double y = units_y;
        if (m_state.angle % 360 != 0) {
            const double radians = m_state.angle * std::numbers::pi / 180;
            const double cosine = std::cos(radians);
            const double sine = std::sin(radians);
            x = units_x * cosine + units_y * sine;
            y = units_y * cosine - units_x * sine;
        }
        const double pixels_per_unit = m_state.scale / 4.0;
        move_to(clamp_position(m_state.x + std::round(x * pixels_per_unit)),
                clamp_position(m_state.y + std::round(y * pixels_per_unit)));
    }

    void move_to(int x, int y)
    {
        if (!m_blank) draw_line(m_page, m_state.x, m_state.y, x, y, m_state.attribute, LineShape::line);
        if (!m_return) {
            m_state.x = x;
            m_state.y = y;
        }
        clear_prefixes();
    }

    void clear_prefixes()
    {
        m_blank = false;
        m_return = false;
    }

    Page& m_page;
    PathState& m_state;
    bool m_blank = false;  // B: the next move only moves the pen
    bool m_return = false; // N: the next move leaves the pen where it was
};

} // namespace

void draw_path(Page& page, PathState& state, std::string_view commands)
{
    Interpreter(page, state).run(commands);
}

} // namespace drills
