#include <gtest/gtest.h>
#include <stdexcept>

#include "services/backends/headless/headless.h"

using drills::KeyEvent;
using drills::parse_key_script;
using Kind = KeyEvent::Kind;

TEST(KeyScript, CharactersNamesAndWaits)
{
    auto keys = parse_key_script("1y{Enter}{Wait 2.5}{F1}\n{Backspace}{Esc}{Tab}{CapsLock}{Wait 1}{Wait 1}Y");
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys[0].event.character, '1');
    EXPECT_EQ(keys[1].event.character, 'y');
    EXPECT_EQ(keys[2].event.kind, Kind::enter);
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
    EXPECT_FALSE(keys[1].press);
    EXPECT_DOUBLE_EQ(*keys[1].wait, 3.5);
}

TEST(KeyScript, RefusesWhatItCannotRead)
{
    for (const char* bad : {"{Enter", "{Return}", "{Wait}", "{Wait x}", "{Wait -1}", "\x01", "\xC3\xA9"})
        EXPECT_THROW(parse_key_script(bad), std::invalid_argument) << bad;
}
