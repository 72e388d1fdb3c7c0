// What the drills announce and report for a screen reader beside the picture's description:
// each try's outcome, the entry as it is typed, the sound switch, colour blocks by name, and
// where the voltmeter's pointer stands on its printed scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drills/bramlin/bank.h"
#include "drills/bramlin/bramlin.h"
#include "drills/halvane/description.h"
#include "drills/halvane/halvane.h"
#include "drills/pellatch/pellatch.h"
#include "drills/trelvin/trelvin.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

struct Said final : Recorder {
    void announced(std::string_view text, bool assertive) override
    {
        announcements.push_back((assertive ? "! " : "") + std::string(text));
    }
    void entry_changed(std::string_view text) override { entries.emplace_back(text); }
    void sound_switch_changed(bool on) override { switches.push_back(on); }
    std::vector<std::string> announcements; // an assertive one starts with "! "
    std::vector<std::string> entries;
    std::vector<bool> switches;
};

template <class Drill>
struct Heard {
    explicit Heard(std::string_view keys, double clock = 43200) : run(keys, clock), drill(run.display())
    {
        run.display().add_recorder(said);
        run.run([this](Display&) { drill.run(); });
    }
    DrillRun run;
    Said said;
    Drill drill;
};

TEST(Announcements, ThreeTriesSayEachOutcomeAndTheAnswerAfterTheLast)
{
    // The first question of the first problem, missed three times, then right.
    int n = Heard<Bramlin>(" ").drill.deck.current();
    const bramlin::Question& question = bramlin::problems[std::size_t(n - 1)].questions[0];
    std::string expected(question.expected);

    Heard<Bramlin> missed(" {Enter}{Enter}{Enter}");
    EXPECT_EQ(missed.said.announcements,
              (std::vector<std::string>{"! Try again.", "! Last chance.",
                                        "! Wrong: the answer is " + expected + "."}));

    Heard<Bramlin> right(" {Enter}" + expected + "{Enter}");
    EXPECT_EQ(right.said.announcements, (std::vector<std::string>{"! Try again.", "Right."}));
}

TEST(Announcements, TheEntryIsReportedAsItIsTyped)
{
    Heard<Trelvin> typed(" 1.{Backspace}5{Enter}");
    // From the empty line at the start, each character typed or taken back, then the next try's line.
    EXPECT_EQ(typed.said.entries, (std::vector<std::string>{"", "1", "1.", "1", "15", ""}));
}

TEST(Announcements, TheSoundSwitchIsReportedAtItsStartAndEachFlip)
{
    EXPECT_EQ(Heard<Trelvin>(" {F1}{Enter}{F1}").said.switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Heard<Halvane>("{F1} ").said.switches, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Heard<Bramlin>(" ").said.switches.empty()); // no switch, nothing reported
}

TEST(Announcements, ColourBlocksOfATypedColourCodeReadAsTheirNames)
{
    // 1, 9, 0: brown, white, black; no standard value starts 1, 9, so the verdict is INCORRECT.
    Heard<Pellatch> mode_2("2190");
    std::string row = mode_2.run.display().reader_text()[12];
    EXPECT_EQ(row.substr(row.find_first_not_of(' ')), "brown  white  black  INCORRECT");
    EXPECT_TRUE(mode_2.said.announcements.back().starts_with("! Wrong: the colour code is "))
        << mode_2.said.announcements.back();
    // The screen text itself still shows the blocks.
    EXPECT_EQ(mode_2.run.text(13, 31, 12), "██  ██  ██  ");
}

TEST(Announcements, AClearedScreenHasNoDescription)
{
    Heard<Trelvin> left(" {Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}n", 0);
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
    const Case cases[] = {
        {Scale::upper_0_50, 0, "exactly on the 0 mark of the 0 to 50 scale"},
        {Scale::upper_0_50, 300, "exactly 5 small divisions past the 20 mark of the 0 to 50 scale"},
        {Scale::upper_0_50, 246, "past the 20 mark of the 0 to 50 scale by about half of a small division"},
        {Scale::upper_0_50, 278,
         "3 small divisions past the 20 mark of the 0 to 50 scale, and about a quarter of the next"},
        {Scale::upper_0_50, 600, "exactly on the 50 mark of the 0 to 50 scale"},
        {Scale::lower_0_15, 300,
         "2 small divisions past the 7 mark of the 0 to 15 scale, and about half of the next"},
        {Scale::lower_0_15, 41,
         "past the 1 mark of the 0 to 15 scale by about a quarter of a small division"},
        {Scale::upper_0_50, 241, "just past the 20 mark of the 0 to 50 scale"},
        {Scale::upper_0_50, 469,
         "9 small divisions past the 30 mark of the 0 to 50 scale, and a little more"},
        {Scale::lower_0_15, 599,
         "4 small divisions past the 14 mark of the 0 to 15 scale, and almost all of the next"},
        {Scale::lower_0_15, 600, "exactly on the 15 mark of the 0 to 15 scale"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(halvane::pointer_place(test.scale, test.pointer_pos), test.place) << test.pointer_pos;
}

} // namespace
} // namespace drills::testing
