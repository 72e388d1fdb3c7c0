// Answer entry with three tries: the typed form, the key form and the wrong-try feedback.
#include "drills/common/answer_entry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "drills/common/prompts.h"
#include "services/display.h"
#include "services/results/results.h"
#include "services/text/number_text.h"

namespace drills {
namespace {

// Both the set given to read_line and the test of what comes back; it holds no sign, so an entry
// of -5 is refused.
constexpr std::string_view typed_characters = ".0123456789";
constexpr std::string_view equation_keys = "123456789";
constexpr std::array<std::string_view, 3> try_messages{"TRY AGAIN", "LAST CHANCE", "INCORRECT"};
constexpr std::array<std::string_view, 2> try_announcements{"Try again.", "Last chance."};
constexpr std::string_view right_announcement = "Right.";
constexpr std::string_view typed_refusal =
    "Not a value: type the answer as a number, in digits and a decimal point, with no unit.";
constexpr std::string_view equation_refusal = "Not an equation: press the number of one in the list, 1 to 9.";
constexpr std::array<std::string_view, 4> ordinals{"1st", "2nd", "3rd", "4th"};

constexpr int typed_entry_width = 5; // the least a refused or wrong typed entry is blanked by
constexpr int key_echo_width = 2;    // the blank and the digit of an echoed key
constexpr int key_prompt_column = 2;
constexpr int panel_last_column = 75; // the last column the text panel's clearing box covers whole
constexpr int graded_tries = 3;
constexpr double message_seconds = 2;

constexpr std::string_view wrong_try_tune_text = "T200 O1 L4 C. P16 L8D L4 E-C";

// The column that centres a question of this length: (80 - length) / 2 - 1, halves to even.
int centred_column(std::size_t length)
{
    // Thirty-one characters give 23.5 and so column 24, while 33 give 22.5 and so column 22. A
    // question longer than 76 characters would give a column below 1.
    return int(std::nearbyint((double(text_columns) - double(length)) * 0.5 - 1));
}

std::string blanks(int count)
{
    return std::string(std::size_t(std::max(count, 0)), ' ');
}

} // namespace

void wrong_try_tune(Display& display)
{
    display.play_tune("MB");
    display.play_tune(wrong_try_tune_text);
}

AnswerSettings typed_answer_settings()
{
    AnswerSettings settings;
    settings.wrong_try_sound = wrong_try_tune;
    settings.message_row_offset = 2;
    settings.message_column = 35;
    settings.erase_column = 35;
    settings.erase_width = 30;
    settings.prompt_attribute = 8;
    settings.answer_attribute = 1;
    settings.last_entry_column = panel_last_column;
    return settings;
}

void AnswerEntry::play(const AnswerSound& sound)
{
    // An empty sound_on counts as on. The tests come before the calls because calling an empty
    // std::function throws.
    if (sound && (!m_settings.sound_on || m_settings.sound_on())) sound(m_display);
}

void AnswerEntry::report(QuestionPlace place, const AnswerResult& result, std::string answer,
                         std::string expected, bool keys)
{
    // A missed question arrives with try_number 4, one past the loop's end, and is recorded as 3.
    m_display.report_question({place.problem, place.question, std::min(result.try_number, graded_tries),
                               result.right, std::move(answer), std::move(expected), keys});
}

// A settled question is shown and left at once. Otherwise the loop runs until an entry is right or
// three have been graded; a refused entry goes round again without touching try_number.
AnswerResult AnswerEntry::ask_typed_answer(std::string_view question, std::string_view expected,
                                           int question_row, QuestionPlace place)
{
    const int question_column = centred_column(question.size());
    int try_number = 1;
    int entry_row = 0;
    int entry_column = 0;
    std::string answer; // the last graded one
    // Outcomes are taken from the front, one a question, so settle must list them in the order the
    // questions are asked.
    if (!m_settled.empty()) {
        bool right = m_settled.front();
        m_settled.pop_front();
        m_display.set_colour(m_settings.prompt_attribute);
        m_display.move_cursor(question_row, question_column);
        m_display.print_text(question);
        m_display.set_colour(m_settings.answer_attribute);
        if (right) {
            m_display.print_text(expected);
            // The stored outcome tells only right or missed, so a settled right answer returns try
            // 1 even if it took more.
            return {true, 1};
        }
        m_display.move_cursor(m_display.cursor_row(), m_display.cursor_column() + 1);
        m_display.print_text(expected, LineEnd::line_end);
        return {false, graded_tries + 1};
    }
    auto blank_entry = [&](std::size_t length) {
        // All of the echo, never less than the usual five columns, and never into the next row.
        int width = std::max(int(length), typed_entry_width);
        m_display.move_cursor(entry_row, entry_column);
        // With the entry at column 70, at most 11 blanks are printed, reaching column 80; a
        // two-character entry at column 40 gets five.
        m_display.print_text(blanks(std::min(width, text_columns - entry_column + 1)));
    };
    while (try_number <= graded_tries) {
        m_display.set_colour(m_settings.prompt_attribute);
        m_display.move_cursor(question_row, question_column);
        m_display.print_text(question);
        // The entry starts wherever the question ends, so its place is read back after printing,
        // before blank_entry can use it.
        entry_row = m_display.cursor_row();
        entry_column = m_display.cursor_column();

        m_display.set_colour(m_settings.answer_attribute);
        std::string entry = m_display.read_line("", m_settings.last_entry_column, {typed_characters});
        // An empty entry holds no refused character, so it passes and is graded like any other
        // text.
        if (entry.find_first_not_of(typed_characters) != std::string::npos) {
            refuse(m_display, typed_refusal);
            blank_entry(entry.size());
            continue;
        }
        answer = entry;
        // The text must match exactly: where .5 is expected, 0.5 or .50 is a wrong try.
        if (answer == expected) {
            m_display.announce(right_announcement);
            play(m_settings.right_try_sound);
            report(place, {true, try_number}, answer, std::string(expected), false);
            return {true, try_number};
        }
        show_wrong_try(try_number, question_row, utf8_of_pc_text(expected));
        // Comes after the message's pause, so the wrong entry stays in view while the message
        // shows.
        blank_entry(answer.size());
        ++try_number;
    }
    m_display.move_cursor(entry_row, entry_column + 1);
    m_display.set_colour(m_settings.answer_attribute);
    m_display.print_text(expected, LineEnd::line_end);
    // Here try_number is 4 and answer holds the third wrong entry.
    report(place, {false, try_number}, answer, std::string(expected), false);
    return {false, try_number};
}

AnswerResult AnswerEntry::ask_equation_number(int step_number, int required_equation, int entry_row,
                                              int problem)
{
    // Only the prompt's wording is clamped: step 6 reads 4th but is still reported as question 6.
    std::string_view ordinal = ordinals[std::size_t(std::clamp(step_number, 1, int(ordinals.size())) - 1)];
    int try_number = 1;
    int echo_column = 0;
    char key = 0; // the last graded one
    const QuestionPlace place{problem, step_number};
    const std::string expected = std::to_string(required_equation);
    auto print_prompt = [&] {
        m_display.set_colour(m_settings.prompt_attribute);
        m_display.move_cursor(entry_row, key_prompt_column);
        m_display.print_text("ENTER NUMBER OF ");
        m_display.print_text(ordinal);
        m_display.print_text(" EQUATION ");
    };
    if (!m_settled.empty()) {
        bool right = m_settled.front();
        m_settled.pop_front();
        // Makes one character of the number, which therefore has to be a single digit.
        char shown = char('0' + required_equation);
        if (!m_settled_keys.empty()) {
            // Kept even for a missed step, so that the string again holds one digit a step when
            // the next live key is added.
            m_graded_keys += m_settled_keys.front();
            if (right) shown = m_settled_keys.front(); // 1 and 4 stand in for each other
            // Dropped whether shown or not, to stay in step with m_settled: for a right then a
            // missed step with keys 42, the first shows 4 and the second shows the required
            // number.
            m_settled_keys.erase(0, 1);
        } else {
            m_graded_keys += shown;
        }
        print_prompt();
        m_display.set_colour(m_settings.answer_attribute);
        m_display.print_number(shown - '0');
        m_display.print_text("   ");
        return {right, right ? 1 : graded_tries + 1};
    }
    while (try_number <= graded_tries) {
        print_prompt();
        echo_column = m_display.cursor_column();

        key = m_display.wait_key({equation_keys});
        // A whole number, so that a lone "-" or "." shows as 0 like any other refused key.
        int value = int(std::lround(text_to_number(std::string_view(&key, 1))));
        m_display.set_colour(m_settings.answer_attribute);
        m_display.print_number(value);
        m_display.print_text("   ");
        if (equation_keys.find(key) == std::string_view::npos) {
            refuse(m_display, equation_refusal);
            m_display.move_cursor(entry_row, echo_column);
            m_display.print_text(blanks(key_echo_width));
            continue;
        }
        bool one_for_four = (value == 1 && required_equation == 4) || (value == 4 && required_equation == 1);
        if (value == required_equation || one_for_four) {
            m_display.announce(right_announcement);
            // The key pressed is stored, not the required number, so 1 given for 4 is shown as 1
            // on resuming. It is stored before the report so that the display's state already
            // includes this step.
            m_display.set_own_state(m_graded_keys += key);
            report(place, {true, try_number}, std::string(1, key), expected, true);
            return {true, try_number};
        }
        // The wrong digit stays on the screen until the next key's echo, or the answer after the
        // third miss, overprints it.
        show_wrong_try(try_number, entry_row, "equation " + expected);
        ++try_number;
    }
    m_display.move_cursor(entry_row, echo_column);
    m_display.set_colour(m_settings.answer_attribute);
    m_display.print_number(required_equation);
    m_display.print_text("   ");
    // Only the third wrong key is added, as earlier tries would break the one digit a step that
    // settle relies on.
    m_display.set_own_state(m_graded_keys += key);
    report(place, {false, try_number}, std::string(1, key), expected, true);
    return {false, try_number};
}

// With an offset of 2, a question on row 10 has its message on row 12.
void AnswerEntry::show_wrong_try(int try_number, int row, std::string_view shown_answer)
{
    show_wrong_try(try_number, row + m_settings.message_row_offset, m_settings.message_column,
                   m_settings.erase_column, m_settings.erase_width, shown_answer);
}

void AnswerEntry::show_wrong_try(int try_number, int message_row, int message_column, int erase_column,
                                 int erase_width, std::string_view shown_answer)
{
    play(m_settings.wrong_try_sound);
    m_display.move_cursor(message_row, message_column);
    std::size_t message = std::size_t(std::clamp(try_number, 1, graded_tries) - 1);
    m_display.print_text(try_messages[message], LineEnd::line_end);
    // Index 2 lies past the two announcements, and so the third miss names the answer.
    m_display.announce(message < try_announcements.size()
                           ? std::string(try_announcements[message])
                           : "Wrong: the answer is " + std::string(shown_answer) + ".",
                       Urgency::assertive);
    m_display.pause_seconds(message_seconds);
    m_display.move_cursor(message_row, erase_column);
    m_display.print_text(blanks(erase_width));
}

} // namespace drills
