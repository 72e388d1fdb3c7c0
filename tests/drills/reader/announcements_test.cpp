// What the drills announce and report for a screen reader beside the picture's description:
// each try's outcome, each refused entry or key, the entry as it is typed, the sound switch, colour blocks by
// name, and where the voltmeter's pointer stands on its printed scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "drills/bramlin/bank.h"
#include "drills/bramlin/bramlin.h"
#include "drills/halvane/description.h"
#include "drills/halvane/halvane.h"
#include "drills/halvane/reading.h"
#include "drills/pellatch/pellatch.h"
#include "drills/quastor/quastor.h"
#include "drills/trelvin/trelvin.h"
#include "drills/vodrick/vodrick.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

// Runs the drills on scripted keys and compares what they tell a screen reader with the exact
// words expected. Heard builds a run and a drill on that run's display, adds Said to the display
// as a recorder, and only then runs the drill, so the tests find everything already collected once
// construction returns. Said keeps its reports in order of arrival, and several tests rely on the
// first, the last or the whole sequence. The PointerPlace tests need no run: they call the halvane
// functions directly and check the wording against the pointer arithmetic.
struct Said final : Recorder {
    void announced(std::string_view text, bool assertive) override
    {
        // The text is copied into a string of its own, so the list does not depend on the caller's
        // buffer after the call. The prefix lets one comparison check both the words and how
        // urgently they were said.
        announcements.push_back((assertive ? "! " : "") + std::string(text));
    }
    // emplace_back is needed here: string's constructor from a string_view is explicit, so
    // push_back(text) would not compile.
    void entry_changed(std::string_view text) override { entries.emplace_back(text); }
    void sound_switch_changed(bool on) override { switches.push_back(on); }
    std::vector<std::string> announcements; // an assertive one starts with "! "
    std::vector<std::string> entries;
    std::vector<bool> switches;
};

// One scripted run of any drill that is built from a display and has run(). The script is played
// inside the constructor, so a temporary Heard is enough when a test wants a single value from it.
template <class Drill>
struct Heard {
    explicit Heard(std::string_view keys, double clock = 43200) : run(keys, clock), drill(run.display())
    {
        // The recorder has to be added before the drill runs, or the first picture and the sound
        // switch's starting state would be missed.
        run.display().add_recorder(said);
        run.run([this](Display&) { drill.run(); });
    }
    // The order of these members matters: they are initialised as declared, and drill is built
    // from run.display(), so run has to come first.
    DrillRun run;
    Said said;
    Drill drill;
};

TEST(Announcements, ThreeTriesSayEachOutcomeAndTheAnswerAfterTheLast)
{
    // The first question of the first problem, missed three times, then right.
    int n = Heard<Bramlin>(" ").drill.deck.current();
    // Problem numbers count from 1 and the bank from 0. The number comes from a separate run,
    // which fits the runs below only because all of them use the same default clock.
    const bramlin::Question& question = bramlin::problems[std::size_t(n - 1)].questions[0];
    std::string expected(question.expected);

    const std::string circuit = "A new circuit of " +
                                std::to_string(bramlin::problems[std::size_t(n - 1)].size) +
                                " branches is on the screen.";

    // An empty entry counts as a try, so three Enters use up all three. The last one gives the
    // answer in place of another prompt.
    Heard<Bramlin> missed(" {Enter}{Enter}{Enter}");
    EXPECT_EQ(missed.said.announcements,
              (std::vector<std::string>{circuit, "! Try again.", "! Last chance.",
                                        "! Wrong: the answer is " + expected + "."}));

    // "Right." carries no "! ": a right answer is announced politely, while each miss is
    // assertive.
    Heard<Bramlin> right(" {Enter}" + expected + "{Enter}");
    EXPECT_EQ(right.said.announcements, (std::vector<std::string>{circuit, "! Try again.", "Right."}));
}

// After the keys before, the refused ones: one beep, what the wait takes said at once, and the
// screen as it was before them.
template <class Drill>
void expect_refused(std::string_view before, std::string_view refused, std::string_view words)
{
    // The helper is called for many scripts, so the trace names the keys that a failure belongs
    // to.
    SCOPED_TRACE(std::string(before) + std::string(refused));
    // Both runs have the same clock and the same keys up to the refused ones, so any difference
    // between them comes from the refusal alone.
    Heard<Drill> asked(before);
    Heard<Drill> refusal(std::string(before) + std::string(refused));
    EXPECT_EQ(refusal.run.beeps(), asked.run.beeps() + 1);
    // Being one longer than the other list also proves this one is not empty, which back() on the
    // next line needs.
    ASSERT_EQ(refusal.said.announcements.size(), asked.said.announcements.size() + 1);
    EXPECT_EQ(refusal.said.announcements.back(), "! " + std::string(words));
    EXPECT_EQ(refusal.run.ending, asked.run.ending);
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // pages.
    EXPECT_TRUE(refusal.run.page() == asked.run.page()) << "the screen changed";
}

// Typed values are refused at Enter, so those scripts end with it; single-key questions refuse the
// key as it is pressed.
TEST(Announcements, EachRefusalIsSaidInTheWordsOfWhatIsAsked)
{
    const std::string typed =
        "Not a value: type the answer as a number, in digits and a decimal point, with no unit.";
    expect_refused<Trelvin>(" ", "x{Enter}", typed);
    // Each character of "1-2" can occur in a number, so it is the entry as a whole that has to be
    // refused.
    expect_refused<Bramlin>(" ", "1-2{Enter}", typed);
    expect_refused<Vodrick>(" ", "x", "Not an equation: press the number of one in the list, 1 to 9.");
    expect_refused<Quastor>(
        " ", "700x{Enter}",
        "Not a value: type it in digits, with a decimal point, a minus or E for a power of "
        "ten, and no unit.");
    expect_refused<Halvane>(" ", "-5{Enter}",
                            "Not a reading: type the volts in digits and a decimal point, with no unit.");
    // The reading 5 is answered first to reach the prompt after it, where only 1 and 2 are taken.
    expect_refused<Halvane>(" 5{Enter}", "3", "Not taken: press 1 or 2.");
    expect_refused<Pellatch>("", "4", "Not taken: press 1, 2 or 3.");
    expect_refused<Pellatch>("1", "1 2{Enter}",
                             "Not a resistance: type the ohms in digits only, with no unit.");
    // Nine empty entries bring the drill to its question about another problem.
    expect_refused<Trelvin>(" {Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", "x",
                            "Not taken: press Y for another problem or N to stop.");
}

TEST(Announcements, ANewProblemsPictureIsSaidInAFewWordsAsItIsDrawn)
{
    // The first problem of each drill with a picture of its own, and of the next one after it.
    struct Case {
        // Hides the drill's type, so that cases for different drills fit in one array.
        std::function<std::vector<std::string>(std::string_view)> said;
        std::string first_keys;
        std::string next_keys;
        std::string words;
    };
    // The null pointer only carries the drill's type for the template parameter to be deduced
    // from; it is not dereferenced.
    auto said = []<class Drill>(Drill*) {
        return [](std::string_view keys) { return Heard<Drill>(keys).said.announcements; };
    };
    const Case cases[] = {
        {said((Trelvin*)nullptr), " ", " {Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}y",
         "A new circuit is on the screen."},
        {said((Vodrick*)nullptr), " ", "", "A new circuit is on the screen."},
        {said((Halvane*)nullptr), " ", " 5{Enter}1", "A new range and pointer are on the meter."},
        {said((Pellatch*)nullptr), "1", "11{Enter}1", "A new resistor is on the screen."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.words);
        std::vector<std::string> first = test.said(test.first_keys);
        // back() on an empty vector is undefined, so the test stops here if nothing was said.
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.back(), test.words);
        // Vodrick gives no keys for a second problem, so only its first picture is checked.
        if (test.next_keys.empty()) continue;
        std::vector<std::string> next = test.said(test.next_keys);
        // Once for each picture. They are counted because the verdict on the answer is announced
        // between the two.
        EXPECT_EQ(std::count(next.begin(), next.end(), test.words), 2);
    }
}

TEST(Announcements, TheEntryIsReportedAsItIsTyped)
{
    // The Backspace makes the line shrink once: the whole entry is reported after each key, not
    // the one character that changed.
    Heard<Trelvin> typed(" 1.{Backspace}5{Enter}");
    // From the empty line at the start, each character typed or taken back, then the next try's line.
    EXPECT_EQ(typed.said.entries, (std::vector<std::string>{"", "1", "1.", "1", "15", ""}));
}

TEST(Announcements, TheSoundSwitchIsReportedAtItsStartAndEachFlip)
{
    // The list opens with the starting state, on, and each F1 adds the new one. The Enter between
    // them shows that a try in between reports nothing.
    EXPECT_EQ(Heard<Trelvin>(" {F1}{Enter}{F1}").said.switches, (std::vector<bool>{true, false, true}));
    // Here F1 comes before the key that leaves the first screen, so the switch must already work
    // there.
    EXPECT_EQ(Heard<Halvane>("{F1} ").said.switches, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Heard<Bramlin>(" ").said.switches.empty()); // no switch, nothing reported
}

TEST(Announcements, ColourBlocksOfATypedColourCodeReadAsTheirNames)
{
    // 1, 9, 0: brown, white, black; no standard value starts 1, 9, so the verdict is INCORRECT.
    Heard<Pellatch> mode_2("2190");
    // In "2190" the 2 picks the mode and 1, 9, 0 are the three colours.
    std::string row = mode_2.run.display().reader_text()[12];
    // Leading spaces are dropped so that the column does not matter, but the words must run to the
    // end of the row. On a blank row substr throws, which fails the test.
    EXPECT_EQ(row.substr(row.find_first_not_of(' ')), "brown  white  black  INCORRECT");
    EXPECT_TRUE(mode_2.said.announcements.back().starts_with("! Wrong: the colour code is "))
        << mode_2.said.announcements.back();
    // The screen text itself still shows the blocks.
    EXPECT_EQ(mode_2.run.text(13, 31, 12), "██  ██  ██  ");
}

TEST(Announcements, AClearedScreenHasNoDescription)
{
    Heard<Trelvin> left(" {Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}n", 0);
    // Shows that the n really ended the drill, so the empty description below is that of a
    // finished run.
    EXPECT_EQ(left.run.ending, "ended");
    EXPECT_EQ(left.run.display().picture_description(), "");
}

TEST(PointerPlace, ReadsTheMarkPassedAndTheSmallDivisionsPastIt)
{
    using halvane::Scale;
    struct Case {
        Scale scale;
        int pointer_pos;
        const char* place;
    };
    // The scale is 600 positions long. On 0 to 50 a mark is 120 positions and a small division 12:
    // 278 is 38 past the 20 mark, which is 3 divisions and 2 of 12 positions, about 2 tenths. On 0
    // to 15 a mark is 40 and a division 8: 599 is 39 past the 14 mark, 4 divisions and 7 of 8,
    // about 9 tenths.
    const Case cases[] = {
        {Scale::upper_0_50, 0, "exactly on the 0 mark of the 0 to 50 scale"},
        {Scale::upper_0_50, 300, "exactly 5 small divisions past the 20 mark of the 0 to 50 scale"},
        {Scale::upper_0_50, 246,
         "past the 20 mark of the 0 to 50 scale by about 5 tenths of a small division"},
        {Scale::upper_0_50, 278,
         "3 small divisions past the 20 mark of the 0 to 50 scale, and about 2 tenths of the next"},
        {Scale::upper_0_50, 600, "exactly on the 50 mark of the 0 to 50 scale"},
        {Scale::lower_0_15, 300,
         "2 small divisions past the 7 mark of the 0 to 15 scale, and about 5 tenths of the next"},
        {Scale::lower_0_15, 41, "past the 1 mark of the 0 to 15 scale by about 1 tenth of a small division"},
        {Scale::upper_0_50, 241,
         "past the 20 mark of the 0 to 50 scale by about 1 tenth of a small division"},
        {Scale::upper_0_50, 469,
         "9 small divisions past the 30 mark of the 0 to 50 scale, and about 1 tenth of the next"},
        {Scale::lower_0_15, 599,
         "4 small divisions past the 14 mark of the 0 to 15 scale, and about 9 tenths of the next"},
        {Scale::lower_0_15, 600, "exactly on the 15 mark of the 0 to 15 scale"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(halvane::pointer_place(test.scale, test.pointer_pos), test.place) << test.pointer_pos;
}

// A student who has only the description: the mark, the small divisions and the tenths it
// names, turned into volts on the range and typed to the places asked (rounded, or cut short).
// On every range and at every pointer position that reading is accepted.
double reading_from_words(const std::string& place, const halvane::RangeEntry& range, halvane::Scale scale)
{
    // The matches point into place, so they are valid only as long as that string is.
    std::smatch words;
    // Groups: 1 whole small divisions, 2 the mark, 3 the end of the scale, 4 tenths after whole
    // divisions, 5 tenths with no whole division before them. "3 small divisions past the 20 mark
    // of the 0 to 50 scale, and about 2 tenths of the next" gives 3, 20, 50 and 2.
    const std::regex grammar(R"(^(?:exactly )?(?:(\d+) small divisions? )?(?:past|on) the (\d+) mark of )"
                             R"(the 0 to (\d+) scale(?:, and about (\d) tenths? of the next| by about )"
                             R"((\d) tenths? of a small division)?$)");
    // ASSERT macros need a void function, so the failure is added by hand and -1 stands for no
    // reading.
    if (!std::regex_match(place, words, grammar)) {
        ADD_FAILURE() << "not read: " << place;
        return -1;
    }
    const int scale_end = std::stoi(words[3]);
    EXPECT_EQ(scale_end, scale == halvane::Scale::upper_0_50 ? 50 : 15);
    // What one small division is worth in the scale's own units: ten to a mark on 0 to 50, five to
    // a mark on 0 to 15.
    const double units_a_division = scale_end == 50 ? 1 : 0.2;
    // At most one of the two groups matches; when the pointer is exactly on a mark or division
    // neither does, and the text is empty.
    const std::string tenths = words[4].matched ? words[4].str() : words[5].str();
    const double divisions =
        (words[1].matched ? std::stoi(words[1]) : 0) + (tenths.empty() ? 0 : std::stoi(tenths) / 10.0);
    // With 3 divisions and 2 tenths past 20 on the 0 to 50 scale this is 23.2 / 50, or .464 of
    // full scale.
    return range.full_scale * (std::stoi(words[2]) + divisions * units_a_division) / scale_end;
}

TEST(PointerPlace, AReadingFromTheWordsAloneIsAcceptedOnEveryRangeAtEveryPosition)
{
    const halvane::RangeTable table = halvane::read_range_table(halvane::range_table_text);
    for (int range_no = 1; range_no <= halvane::range_count; ++range_no) {
        const halvane::RangeEntry& range = table[std::size_t(range_no - 1)];
        const halvane::RangeSettings& settings = halvane::range_settings[std::size_t(range_no - 1)];
        // Multiplying by this moves the last decimal place asked for into the units, where round
        // and floor can work on it.
        const double place_value = std::pow(10.0, range.places);
        // Counts rejected values, so one position can add two. Only the first three are printed in
        // full; the check after the loop gives the total for the range.
        int missed = 0;
        for (int p = 0; p <= 600; ++p) {
            const double volts =
                reading_from_words(halvane::pointer_place(settings.scale, p), range, settings.scale);
            const halvane::Reading reading = halvane::work_out_reading(range, settings, p);
            // The 1e-9 keeps floor from losing a digit when a product lands just under a whole
            // number: .29 * 100 is 28.999999999999996 in a double and would be cut to 28.
            for (double typed : {std::round(volts * place_value) / place_value,
                                 std::floor(volts * place_value + 1e-9) / place_value})
                if (!halvane::is_within_tolerance(typed, reading, range.places) && ++missed <= 3)
                    ADD_FAILURE() << range.full_scale << " V range, pointer at " << p << ": "
                                  << halvane::pointer_place(settings.scale, p) << " read as " << typed
                                  << ", expected " << reading.X << " ± " << reading.T;
        }
        EXPECT_EQ(missed, 0) << range.full_scale << " V range";
    }
}

} // namespace
} // namespace drills::testing
