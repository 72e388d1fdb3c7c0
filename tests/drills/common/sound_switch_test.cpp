// The F1 sound switch: F1 flips the drill's own flag in any wait, is never taken as a key,
// and changes nothing on screen.
#include "drills/common/sound_switch.h"

#include <gtest/gtest.h>
#include <string>

#include "services/backends/headless/headless.h"
#include "services/display.h"

namespace drills {
namespace {

// The installed switch keeps acting on this object's own sound_on during later waits, so the flag
// has to live as long as the display is used. The backend is declared before the display because
// members are built in that order and the display is built on it.
struct SwitchedDisplay {
    explicit SwitchedDisplay(std::string_view keys)
        : backend(HeadlessOptions{43200, parse_key_script(keys), 3600})
    {
        display.open_screen(0, 0);
        install_sound_switch(display, sound_on);
    }
    HeadlessBackend backend;
    Display display{backend};
    bool sound_on = true;
};

TEST(SoundSwitch, ToggleFlipsTheFlag)
{
    bool sound_on = true;
    toggle_sound(sound_on);
    EXPECT_FALSE(sound_on);
    toggle_sound(sound_on);
    EXPECT_TRUE(sound_on);
}

TEST(SoundSwitch, BeforeInstallationF1DoesNothing)
{
    HeadlessBackend backend{HeadlessOptions{43200, parse_key_script("{F1}A"), 3600}};
    Display display{backend};
    // Even with no switch installed, F1 is swallowed by the wait and not returned as a key.
    EXPECT_EQ(display.wait_key(), 'A');
}

TEST(SoundSwitch, F1InAKeyWaitFlipsTheSwitchAndTheWaitGoesOn)
{
    SwitchedDisplay run("{F1}7");
    // A single wait uses up both scripted keys: F1 flips the flag, then 7 is returned.
    EXPECT_EQ(run.display.wait_key(), '7');
    EXPECT_FALSE(run.sound_on);
}

TEST(SoundSwitch, F1TwiceLeavesTheSwitchAsItWasWithNothingShownOrHeard)
{
    SwitchedDisplay run("{F1}{F1}7");
    run.display.print_text("SCREEN");
    // This is a copy of the page, taken before the wait, so a change made by either F1 would show
    // in the comparison.
    Page before = run.display.page(0);
    EXPECT_EQ(run.display.wait_key(), '7');
    EXPECT_TRUE(run.sound_on);
    EXPECT_TRUE(run.display.page(0) == before);
    EXPECT_TRUE(run.backend.tones().empty());
}

TEST(SoundSwitch, F1DuringALineInputKeepsTheTypedCharacters)
{
    SwitchedDisplay run("12{F1}.5{Enter}");
    run.display.move_cursor(16, 20);
    EXPECT_EQ(run.display.read_line(" "), "12.5");
    EXPECT_FALSE(run.sound_on);
}

TEST(SoundSwitch, F1DuringAPauseOrATuneFlipsTheSwitchWithoutEndingIt)
{
    SwitchedDisplay run("{Wait 0.5}{F1}");
    run.display.pause_seconds(2);
    EXPECT_FALSE(run.sound_on);
    // F1 comes at 0.5 s; a clock of at least 2 shows the pause was not cut short.
    EXPECT_GE(run.backend.now(), 2);

    SwitchedDisplay tune("{Wait 0.2}{F1}");
    // At tempo 120 a quarter lasts 240 / 120 / 4 = 0.5 s, so the four notes take 2 s and F1 at 0.2
    // s falls in the first.
    tune.display.play_tune("T120L4CDEF");
    EXPECT_FALSE(tune.sound_on);
    EXPECT_GE(tune.backend.now(), 2);
}

} // namespace
} // namespace drills
