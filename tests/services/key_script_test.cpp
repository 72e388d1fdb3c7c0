/*
 * Checks the parser that turns a key script into a list of steps, each with an optional wait and a
 * flag for whether a key is pressed. Plain characters and names in braces become keys, while a
 * wait is held back and attached to the next key. A script that cannot be read throws
 * std::invalid_argument, with a message that quotes the bad piece and its position.
 */
#include <gtest/gtest.h>
#include <stdexcept>

#include "services/backends/headless/headless.h"

using drills::KeyEvent;
using drills::parse_key_script;
using Kind = KeyEvent::Kind;

TEST(KeyScript, CharactersNamesAndWaits)
{
    auto keys = parse_key_script("1y{Enter}{Wait 2.5}{F1}\n{Backspace}{Esc}{Tab}{CapsLock}{Wait 1}{Wait 1}Y");
    // The three waits and the line break add no entries of their own, which leaves nine keys.
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys[0].event.character, '1');
    EXPECT_EQ(keys[1].event.character, 'y');
    EXPECT_EQ(keys[2].event.kind, Kind::enter);
    // The wait written after {Enter} belongs to {F1}, the key that follows it.
    EXPECT_FALSE(keys[2].wait.has_value());
    EXPECT_EQ(keys[3].event.kind, Kind::f1);
    EXPECT_DOUBLE_EQ(*keys[3].wait, 2.5);
    EXPECT_EQ(keys[4].event.kind, Kind::backspace);
    EXPECT_EQ(keys[5].event.kind, Kind::escape);
    EXPECT_EQ(keys[6].event.kind, Kind::tab);
    EXPECT_EQ(keys[7].event.kind, Kind::caps_lock);
    EXPECT_EQ(keys[8].event.character, 'Y');
    EXPECT_DOUBLE_EQ(*keys[8].wait, 2); // waits add up
}

TEST(KeyScript, AWaitAtTheEndIsKeptWithoutAKey)
{
    auto keys = parse_key_script("1{Wait 2}{Wait 1.5}");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[0].press);
    // With no key left to carry them, the waits end up in one last step that presses nothing: 2 +
    // 1.5 = 3.5.
    EXPECT_FALSE(keys[1].press);
    EXPECT_DOUBLE_EQ(*keys[1].wait, 3.5);
}

TEST(KeyScript, TwoBracesAreTheBraceKey)
{
    // Read from the left in pairs: "{{", a, "{{", then {Enter}. The last of the three braces in a
    // row therefore opens a name.
    auto keys = parse_key_script("{{a{{{Enter}");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].event.character, '{');
    EXPECT_EQ(keys[2].event.character, '{');
    EXPECT_EQ(keys[3].event.kind, Kind::enter);
    // Writing the key back doubles the brace, so the text can be parsed again.
    EXPECT_EQ(drills::script_text(keys[0].event), "{{");
}

TEST(KeyScript, RefusesWhatItCannotRead)
{
    const std::string too_long(drills::key_script_limit + 1, 'a');
    // 1.7e308 still fits a double and 1e999 does not, but both must be refused as too long a wait.
    for (std::string bad : {"{Enter", "{Return}", "{Wait}", "{Wait x}", "{Wait -1}", "{Wait 86401}",
                            "{Wait 1.7e308}", "{Wait 1e999}", "{", "\x01", "\xC3\xA9"})
        EXPECT_THROW(parse_key_script(bad), std::invalid_argument) << bad;
    EXPECT_THROW(drills::KeyScript{too_long}, std::invalid_argument);
    // The bounds themselves are fine.
    EXPECT_DOUBLE_EQ(*parse_key_script("{Wait 86400}")[0].wait, 86400);
    // Dropping one character leaves a script of exactly the limit.
    EXPECT_NO_THROW(drills::KeyScript{std::string_view(too_long).substr(1)});
}

// A bad piece of a script is quoted on one line, at most 40 characters of it, with where it
// stands: a token of megabytes or one broken by a line break gives one short line.
TEST(KeyScript, QuotesABadTokenShortlyOnOneLineWithItsPosition)
{
    const std::string long_name(1 << 20, 'a');
    struct Case {
        std::string script;
        std::string message;
    };
    // Positions count from 1, so the brace in "12{Hyperspace}" is at 3. A cut quote is 40
    // characters with its dots: "{" + 36 + 3, or "{Wait " + 31 + 3.
    const Case cases[] = {
        {"12{Hyperspace}", "key script: unknown key {Hyperspace} at character 3"},
        {"{Ent\ner}", "key script: unknown key {Ent\\ner} at character 1"},
        {"1{" + long_name + "}", "key script: unknown key {" + std::string(36, 'a') + "... at character 2"},
        {"{Wait 1e999}",
         "key script: {Wait N} needs seconds from 0 to 86400, got {Wait 1e999} at character 1"},
        {"{Wait " + std::string(50, '9') + "}",
         "key script: {Wait N} needs seconds from 0 to 86400, got {Wait " + std::string(31, '9') +
             "... at character 1"},
        {"ab\xC3\xA9", "key script: \\xC3 is not a key on a US keyboard, at character 3"},
        {"a{Enter", "key script: '{' without '}' at character 2"},
    };
    for (const Case& c : cases) {
        try {
            parse_key_script(c.script);
            // Without this, a script that is wrongly accepted would pass, since no other check
            // would run.
            ADD_FAILURE() << "took " << c.script.substr(0, 60);
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}
