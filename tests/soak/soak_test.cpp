// The soak's checks catch what they are for: a drill that ends without its exit key or goes
// on after it, text left where the drill writes nothing, a line input over leftovers, a fixed
// part that changes, a key wait at no prompt; and its descriptions read as they should.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "drills/pellatch/pellatch.h"
#include "services/display.h"
#include "services/options/drill_options.h"
#include "tests/drills/command_fixture.h"
#include "tools/soak/profile.h"
#include "tools/soak/soak.h"

using namespace drills;
using namespace drills::soak;

namespace {

// Runs small drills with known faults through soak_run and looks for the expected words in the
// failure it reports, then checks key scripts, the replay command and the description parser. Most
// runs use small_drill with this description, whose rows and columns must stay in step with what
// the drill draws. run_small sets the shared fault switches, parses both texts and hands back the
// failure, empty for a good run. The replay test runs a real drill twice, here and through the
// printed command, and compares how the two end.
constexpr const char* description = R"soak(
keys "YN"            # answer keys
exit 22 30 "ANOTHER PROBLEM (Y/N)" N
prompt 5 10 "TYPE A WORD"
entry 6 10-40
fixed 0 0 639 13
area 2-25 1-80
writes 5 10-30
writes 6 10-40
writes 22 30-50
)soak";

// A small drill shaped like the real ones: a fixed title row, a word typed on row 6, the
// prompt, and faults switched on by name.
struct Faults {
    bool ends_on_any_key = false;
    bool ignores_exit_key = false;
    // Prints the word's first letter on row 12, a row the description has no "writes" line for.
    bool leaves_leftover = false;
    bool keeps_old_entry = false;
    bool redraws_title = false;
};
// The drill takes nothing but a display, so its switches reach it through this variable. run_small
// sets it anew before each run, and no fault carries over.
Faults faults;

void small_drill(Display& display)
{
    display.open_screen(0, 0);
    display.set_colour(15);
    display.move_cursor(1, 1);
    display.print_text("SMALL DRILL");
    for (int problem = 1;; ++problem) {
        display.move_cursor(5, 10);
        display.print_text("TYPE A WORD");
        display.move_cursor(6, 10);
        std::string word = display.read_line("");
        if (!faults.keeps_old_entry) {
            display.move_cursor(6, 10);
            // 31 blanks cover columns 10 to 40, the whole entry in the description, so the next
            // line input starts on an empty field.
            display.print_text(std::string(31, ' '));
        }
        if (faults.leaves_leftover) {
            display.move_cursor(12, 1);
            display.print_text(word.substr(0, 1));
        }
        // Waits for the second problem, so that the title has already been on screen unchanged
        // when it changes.
        if (faults.redraws_title && problem == 2) {
            display.move_cursor(1, 1);
            display.print_text("SMALL DRILL 2");
        }
        // Any key other than Y or N beeps and asks again, unless a fault is switched on.
        for (;;) {
            display.move_cursor(22, 30);
            display.print_text("ANOTHER PROBLEM (Y/N)");
            char key = display.wait_key();
            if ((key == 'N' && !faults.ignores_exit_key) || (faults.ends_on_any_key && key != 'Y')) {
                // Clearing comes before the return because a drill that ends with text on the
                // screen is itself a failure.
                display.clear_screen();
                return;
            }
            if (key == 'Y') break;
            display.beep();
        }
        // The box starts at y 84, below six rows of 14 pixels, so it leaves row 6 alone. That is
        // how an old entry survives to the next problem under keeps_old_entry.
        display.draw_line(0, 84, 639, 349, 0, LineShape::filled_box); // rows 7-25
    }
}

std::string run_small(const std::string& keys, Faults with = {})
{
    faults = with;
    return soak_run(small_drill, parse_profile(description), parse_key_script(keys), 0).failure;
}

} // namespace

TEST(Soak, ASoundRunPassesAndEndsThroughItsExitKey)
{
    // The x and F1 are wrong keys at the prompt and must be harmless; Y leads to a second word,
    // and N ends the drill.
    EXPECT_EQ(run_small("abc{Enter}x{F1}Y{Wait 2}de{Enter}N"), "");
    EXPECT_EQ(run_small("abc{Enter}Y"), ""); // keys ran out at a prompt: fine
}

TEST(Soak, CatchesEachFault)
{
    struct Case {
        const char* keys;
        Faults faults;
        const char* found;
    };
    // Each script goes just far enough to show its fault: a kept entry needs a second line input,
    // and a leftover on row 12 shows within the first problem.
    const Case cases[] = {
        {"abc{Enter}x", {.ends_on_any_key = true}, "the drill ended without its exit key"},
        {"abc{Enter}NY", {.ignores_exit_key = true}, "the exit key 'N' did not end the drill"},
        {"abc{Enter}Y",
         {.leaves_leftover = true},
         "leftover 'a' at row 12, column 1, where the drill writes nothing"},
        {"abcdef{Enter}Yxy{Enter}",
         {.keeps_old_entry = true},
         "a line input at row 6, column 10 over leftover 'a'"},
        {"abc{Enter}Yd{Enter}Ye{Enter}", {.redraws_title = true}, "the fixed part (0,0)-(639,13) changed"},
    };
    for (const Case& c : cases) {
        std::string failure = run_small(c.keys, c.faults);
        EXPECT_NE(failure.find(c.found), std::string::npos) << c.keys << ": " << failure;
    }
}

TEST(Soak, AKeyWaitAtNoPromptAndALineInputAtNoEntryFail)
{
    auto stray = [](Display& display) {
        display.open_screen(0, 0);
        display.move_cursor(9, 9);
        // The "?" is printed at column 9, so the input itself begins at column 10, the column
        // named in the message.
        display.read_line("?");
    };
    EXPECT_NE(soak_run(stray, parse_profile("entry 6 10-40"), parse_key_script("a"), 0)
                  .failure.find("a line input at row 9, column 10, at none of the drill's entries"),
              std::string::npos);
    auto silent = [](Display& display) {
        display.open_screen(0, 0);
        display.wait_key();
    };
    EXPECT_NE(soak_run(silent, parse_profile("prompt 5 10 \"TYPE A WORD\""), parse_key_script("a"), 0)
                  .failure.find("a key wait at none of the drill's prompts"),
              std::string::npos);
}

TEST(Soak, WithoutADescriptionAnEndMustComeAtAKeyWaitOnACleanScreen)
{
    // This drill clears its screen, so ending after a line input is the one thing wrong with it.
    // The next one does end at a key wait but leaves text behind.
    auto ends_in_a_line = [](Display& display) {
        display.open_screen(0, 0);
        display.read_line("");
        display.clear_screen();
    };
    EXPECT_NE(soak_run(ends_in_a_line, {}, parse_key_script("a{Enter}"), 0)
                  .failure.find("other than at a key wait"),
              std::string::npos);
    auto leaves_text = [](Display& display) {
        display.open_screen(0, 0);
        display.wait_key();
        display.print_text("BYE");
    };
    EXPECT_NE(soak_run(leaves_text, {}, parse_key_script("a"), 0).failure.find("without clearing the screen"),
              std::string::npos);
}

TEST(Soak, RandomKeysReplayAsTheSameScript)
{
    // The seed is fixed, so each run tests the same 3000 keys.
    std::mt19937_64 random(7);
    auto keys = random_keys(random, 3000, parse_profile(description));
    ASSERT_EQ(keys.size(), 3000u);
    auto again = parse_key_script(key_script_text(keys));
    ASSERT_EQ(again.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(again[i].event.kind, keys[i].event.kind) << i;
        EXPECT_EQ(again[i].event.character, keys[i].event.character) << i;
        // Only the presence of a wait is compared, not its length.
        EXPECT_EQ(again[i].wait.has_value(), keys[i].wait.has_value()) << i;
    }
}

class SoakReplay : public drills::testing::FolderTest {};

// What a failing run prints to show it again runs as printed (in a shell, from anywhere: a
// key file whose path needs quoting, a clock at the end of the day) and replays the same run.
TEST_F(SoakReplay, ThePrintedCommandReplaysTheRun)
{
    std::ifstream description_file(std::string(SOURCE_DIR) + "/drills/pellatch/soak.txt");
    std::stringstream description_text;
    description_text << description_file.rdbuf();
    Profile profile = parse_profile(description_text.str());
    std::filesystem::create_directories(folder / "it's here");
    for (double clock : {0.0, 43210.0, 86399.0}) {
        // Each clock gives its own seed (1, 43211 and 86400), so the three runs press different
        // keys.
        std::mt19937_64 random(std::uint64_t(clock) + 1);
        auto keys = random_keys(random, 600, profile);
        RunReport report =
            soak_run([](Display& display) { run_pellatch(display, {}); }, profile, keys, clock);
        std::string key_file = (folder / "it's here" / "pellatch.keys").string();
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the command reads it.
        std::ofstream(key_file) << key_script_text(keys);
        std::string command = replay_command(DRILL_REPLAY, "pellatch", clock, key_file);
        drills::testing::Command replayed = drills::testing::run_command("cd / && " + command);
        EXPECT_EQ(replayed.status, 0) << command << "\n" << replayed.output;
        std::string output = replayed.output;
        // The search starts before the final newline, or it would find that one and leave an empty
        // line. With no earlier newline, npos + 1 wraps to 0 and the whole output is taken.
        std::string last_line = output.substr(output.rfind('\n', output.size() - 2) + 1);
        EXPECT_TRUE(last_line.starts_with(report.ending + " after ")) << command << "\n" << output;
    }
}

TEST(SoakDescription, NamesTheLineItCannotRead)
{
    try {
        parse_profile("keys \"12\"\nprompt 3 x \"A\"\n");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "soak description, line 2: expected a number, got 'x'");
    }
    // A # inside quotes belongs to the text, and only the one outside starts a comment. The list
    // 12,14,16 gives one entry three rows that share columns 5 to 76.
    Profile profile =
        parse_profile("exit 22 30 \"#1 (Y/N)\" N # the # in the text stays\nentry 12,14,16 5-76\n");
    ASSERT_EQ(profile.exits.size(), 1u);
    EXPECT_EQ(profile.exits[0].prompt.text, "#1 (Y/N)");
    EXPECT_EQ(profile.exits[0].key, 'N');
    EXPECT_EQ(profile.entries[0].rows, (std::vector<int>{12, 14, 16}));
    EXPECT_EQ(profile.entries[0].columns.last, 76);
}
