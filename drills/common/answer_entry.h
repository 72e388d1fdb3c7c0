// Answer entry with three tries, shared by the drills that grade typed numbers or equation keys.
// A refused character or key beeps and costs no try; each wrong try gets a sound, a message
// ("TRY AGAIN", "LAST CHANCE", "INCORRECT") for two seconds, and after the third the answer.
// Each try's outcome is also announced for a screen reader. The drills differ only in their
// AnswerSettings.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/screen/screen.h"

namespace drills {

class Display;

using AnswerSound = std::function<void(Display&)>; // empty: no sound

struct AnswerSettings {
    AnswerSound wrong_try_sound;                          // each wrong try, before its message
    AnswerSound right_try_sound;                          // a right answer
    std::function<bool()> sound_on = [] { return true; }; // asked just before either sound; off skips it
    int message_row_offset = 0;                           // message row: question or entry row + this
    int message_column = 0;                               // where the message starts
    int erase_column = 0;                                 // where the blanks that remove it start
    int erase_width = 0;                                  // how many blanks
    int prompt_attribute = 0;                             // the question, or the key form's prompt
    int answer_attribute = 0;                             // the entry or echo, the message, the answer shown
    int last_entry_column = text_columns;                 // typed form: no entry character past this column
};

// "MB", then the wrong-try tune "T200 O1 L4 C. P16 L8D L4 E-C"; it plays on while the message shows.
void wrong_try_tune(Display& display);

// The typed form of the two circuit drills that use it: question in 8, entry, message and
// answer in 1, the message two rows below the question at column 35 and erased by 30 blanks,
// entries to column 75, and the wrong-try tune; no right-try sound.
AnswerSettings typed_answer_settings();

// Which question of the drill's bank is asked, for its results record.
struct QuestionPlace {
    int problem = 0;
    int question = 1;
};

struct AnswerResult {
    bool right = false;
    int try_number = 1; // the try that was right, or 4 after three wrong ones
};

class AnswerEntry {
  public:
    AnswerEntry(Display& display, AnswerSettings settings)
        : m_display(display), m_settings(std::move(settings))
    {
    }

    // Prints the question centred on question_row and reads a number typed after it, compared
    // with expected as text. After three misses the expected text stands one column right of
    // where the entry began. Reports the outcome as the question at place.
    AnswerResult ask_typed_answer(std::string_view question, std::string_view expected, int question_row,
                                  QuestionPlace place);

    // "ENTER NUMBER OF 1st EQUATION " on entry_row and one digit key 1-9, echoed from column 31;
    // equations 1 and 4 stand in for each other. Leaves the cursor three blanks after the number.
    // Reports the outcome as question step_number of problem. The keys graded so far by this
    // entry, one digit a step, are the display's own state for a resume state (see settle).
    AnswerResult ask_equation_number(int step_number, int required_equation, int entry_row, int problem);

    // The next questions asked are settled already (a resumed round goes on in the middle of a
    // problem): each is shown as it stood when graded, right (the expected answer where it was
    // typed, or for an equation number the key that answered it, from keys where it holds one)
    // or missed (the expected answer shown after three tries), without asking, a sound or a
    // report.
    void settle(const std::vector<bool>& outcomes, std::string_view keys = {})
    {
        m_settled.insert(m_settled.end(), outcomes.begin(), outcomes.end());
        m_settled_keys.append(keys);
    }

    // The sound, the message of try_number for two seconds, then erase_width blanks. The try's
    // outcome is announced with the message: "Try again.", "Last chance.", and after the third
    // "Wrong: the answer is " and the answer as the drill then shows it (UTF-8).
    void show_wrong_try(int try_number, int message_row, int message_column, int erase_column,
                        int erase_width, std::string_view shown_answer);

  private:
    void play(const AnswerSound& sound);
    void report(QuestionPlace place, const AnswerResult& result, std::string answer, std::string expected,
                bool keys);
    void show_wrong_try(int try_number, int row, std::string_view shown_answer);

    Display& m_display;
    AnswerSettings m_settings;
    std::deque<bool> m_settled;
    std::string m_settled_keys; // the keys that answered them, where known
    std::string m_graded_keys;  // the equation keys graded by this entry, settled ones included
};

} // namespace drills
