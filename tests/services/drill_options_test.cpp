/*
 * Checks how a drill's options are read from two sources, command-line arguments and a page's
 * query string. The command line is strict: a bad argument throws DrillOptionError, and the tests
 * compare its message. The query is lenient: a piece it cannot take adds a text to the caller's
 * vector of warnings, and the other options are still read. The tables also fix which drill takes
 * which option, and the exact wording of both kinds of message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/options/drill_options.h"

using drills::DrillOptionError;
using drills::DrillOptions;
using drills::parse_drill_arguments;
using drills::parse_drill_query;

namespace {

// Taking the vector by value lets a test write the arguments as a braced list. The views in it
// point at string literals, so they stay valid.
DrillOptions parse(std::string_view drill, std::vector<std::string_view> arguments)
{
    return parse_drill_arguments(drill, arguments);
}

// Gives the error's message, or "taken" if the arguments were accepted. No expected message is
// "taken", so an argument accepted by mistake fails the comparison and shows up by that word.
std::string refusal(std::string_view drill, std::vector<std::string_view> arguments)
{
    try {
        parse(drill, arguments);
    } catch (const DrillOptionError& error) {
        return error.what();
    }
    return "taken";
}

} // namespace

TEST(DrillOptions, TakesEachDrillsOwnOptions)
{
    DrillOptions none = parse("quastor", {});
    EXPECT_FALSE(none.results_file);
    EXPECT_FALSE(none.band_names);

    DrillOptions results = parse("quastor", {"--results", "out.csv"});
    EXPECT_EQ(results.results_file.value_or(""), "out.csv");
    EXPECT_FALSE(results.band_names);

    // A lone "-" is a value for --results even though it begins like an option. --band-names takes
    // no value, so the --results after it is read as the next option.
    DrillOptions both = parse("pellatch", {"--band-names", "--results", "-"});
    EXPECT_EQ(both.results_file.value_or(""), "-");
    EXPECT_TRUE(both.band_names);

    EXPECT_FALSE(none.student);
    EXPECT_EQ(parse("vodrick", {"--student", "Doe, Jane"}).student.value_or(""), "Doe, Jane");
    // The fallback differs from the line above on purpose: an absent option would give "none", so
    // getting "" proves that the empty name was stored.
    EXPECT_EQ(parse("vodrick", {"--student", ""}).student.value_or("none"), ""); // named, as no one
}

TEST(DrillOptions, RefusesInOneLineWhatTheDrillDoesNotTake)
{
    struct Case {
        std::string_view drill;
        std::vector<std::string_view> arguments;
        std::string message;
    };
    // An option that belongs to another drill gets a different message from one that is unknown. A
    // repeated option is refused even when it is a plain switch, whereas in a query the last one
    // counts.
    for (const Case& c : std::vector<Case>{
             {"trelvin", {"--band-names"}, "--band-names is an option of pellatch only"},
             {"pellatch", {"--colour"}, "unknown option --colour"},
             {"pellatch", {"extra"}, "unexpected argument 'extra'"},
             {"halvane", {"--results"}, "--results needs a value (FILE)"},
             {"halvane", {"--results", "a", "--results", "b"}, "--results given twice"},
             {"pellatch", {"--band-names", "--band-names"}, "--band-names given twice"},
             {"bramlin", {"--student"}, "--student needs a value (NAME)"},
         })
        EXPECT_EQ(refusal(c.drill, c.arguments), c.message) << c.drill;
}

TEST(DrillOptions, APageTakesItsOptionsFromTheQuery)
{
    struct Case {
        std::string_view drill;
        std::string_view query;
        bool band_names;
        std::optional<double> clock;
        bool test;
        // Defaults to 0, so only the rows that expect a warning have to give a count.
        std::size_t warnings = 0;
    };
    // A query is split at '&' and empty pieces are dropped without a warning:
    // "?lang=en&band-names=1&" has one warning, for lang, and none for its trailing '&'. Names are
    // percent-decoded before they are looked up, so "band%2Dnames" is band-names. A switch without
    // '=' is on, and TRUE counts as true.
    for (const Case& c : std::vector<Case>{
             {"pellatch", "", false, {}, false},
             {"pellatch", "?band-names", true, {}, false},
             {"pellatch", "?lang=en&band-names=1&", true, {}, false, 1},
             {"pellatch", "?band-names=TRUE", true, {}, false},
             {"pellatch", "?band-names=0", false, {}, false},
             {"pellatch", "?band-names=false", false, {}, false},
             {"pellatch", "?band-names&band-names=0", false, {}, false}, // the last one counts
             {"pellatch", "?band%2Dnames", true, {}, false},
             {"trelvin", "?band-names", false, {}, false, 1},
             {"quastor", "?clock=43200&test", false, 43200, true},
             {"quastor", "?clock=0.5&test=0", false, 0.5, false},
             {"quastor", "?clock=86399.75", false, 86399.75, false},
             // A refused last value leaves the option as if it were not given.
             {"quastor", "?clock=43200&clock=99999", false, {}, false, 1},
             {"pellatch", "?band-names&band-names=yes", false, {}, false, 1},
             {"quastor", "?test&test=2", false, {}, false, 1},
         }) {
        // A new vector for each row, so that the count below belongs to this query alone.
        std::vector<std::string> warnings;
        drills::PageOptions options = parse_drill_query(c.drill, c.query, warnings);
        EXPECT_EQ(options.drill.band_names, c.band_names) << c.query;
        // Compares optionals, so a clock that was not given differs from one given as any number.
        // The expected values are exact in binary and need no tolerance.
        EXPECT_EQ(options.clock, c.clock) << c.query;
        EXPECT_EQ(options.test, c.test) << c.query;
        EXPECT_FALSE(options.drill.results_file) << c.query;
        EXPECT_EQ(warnings.size(), c.warnings) << c.query;
    }
    // Shared by the two calls below, so the final check covers both.
    std::vector<std::string> warnings;
    // In a value, '+' and %20 both become a blank and %2C a comma.
    EXPECT_EQ(parse_drill_query("vodrick", "?student=Ann+Lee%2C%20J.", warnings).drill.student.value_or(""),
              "Ann Lee, J.");
    EXPECT_FALSE(parse_drill_query("vodrick", "?clock=5", warnings).drill.student);
    EXPECT_TRUE(warnings.empty());
}

TEST(DrillOptions, APageWarnsOnceForEachNameItCannotTake)
{
    struct Case {
        std::string_view drill;
        std::string_view query;
        std::vector<std::string> warnings;
    };
    // Warnings are counted by name, not by piece: "?x&y=1&x=2&x" gives one for x and one for y,
    // and the vectors compare in order. When several values of an option are refused, the first
    // one is quoted, as 'yes' is here. "?clock" without '=' counts as an empty value. %zz is no
    // hex pair and stays as written.
    for (const Case& c : std::vector<Case>{
             {"pellatch", "?&&", {}},
             {"pellatch", "?=&=x&&", {"the page takes no option ''; ignored"}},
             {"pellatch",
              "?x&y=1&x=2&x",
              {"the page takes no option 'x'; ignored", "the page takes no option 'y'; ignored"}},
             {"quastor",
              "?results=x.csv",
              {"the page takes no option 'results'; ignored"}}, // no files in a page
             {"trelvin", "?band-names&band-names", {"'band-names' is an option of pellatch only; ignored"}},
             {"pellatch",
              "?band-names=yes&band-names=no",
              {"the page's option 'band-names' takes nothing, 1 or true (on), 0 or false (off), not 'yes'; "
               "ignored"}},
             {"halvane",
              "?clock&clock=-1&clock=1e3&clock=86400&clock=+5",
              {"the page's option 'clock' takes seconds S with 0 <= S < 86400, not ''; ignored"}},
             {"halvane", "?a+b%20c%zz", {"the page takes no option 'a b c%zz'; ignored"}},
         }) {
        std::vector<std::string> warnings;
        parse_drill_query(c.drill, c.query, warnings);
        EXPECT_EQ(warnings, c.warnings) << c.query;
    }
    // Each bad clock is tried alone, because in a joint query only the first one would show in the
    // warning. 1e3 would be in range as a number, so it is the notation that is refused. ".5"
    // fails though "0.5" is taken above, and "+5" reaches the check as " 5", since '+' decodes to
    // a blank.
    for (std::string_view clock : {"-1", "1e3", "86400", "+5", " 5", "5.5.5", ".5"}) {
        std::vector<std::string> warnings;
        EXPECT_FALSE(parse_drill_query("halvane", "?clock=" + std::string(clock), warnings).clock) << clock;
        EXPECT_EQ(warnings.size(), 1u) << clock;
    }
}

// Whatever the query holds, each warning is one line quoting at most 40 characters of a name
// or a value, escaped.
TEST(DrillOptions, APageQuotesNamesAndValuesOnOneShortLine)
{
    const std::string long_text(100000, 'x');
    struct Case {
        std::string query;
        std::string warning;
    };
    // A cut text keeps 37 characters and adds "...", which makes 40. Escaping comes after
    // percent-decoding: %0A becomes a line break and is then shown as the two characters \n, so
    // the warning stays on one line.
    for (const Case& c : std::vector<Case>{
             {"?%0Aname%0A", "the page takes no option '\\nname\\n'; ignored"},
             {"?" + long_text, "the page takes no option '" + std::string(37, 'x') + "...'; ignored"},
             {"?clock=" + long_text, "the page's option 'clock' takes seconds S with 0 <= S < 86400, not '" +
                                         std::string(37, 'x') + "...'; ignored"},
             {"?clock=1%0D%0A2%1B[31m", "the page's option 'clock' takes seconds S with 0 <= S < 86400, not "
                                        "'1\\r\\n2\\x1B[31m'; ignored"},
         }) {
        std::vector<std::string> warnings;
        parse_drill_query("halvane", c.query, warnings);
        // Compares the whole vector, so a second warning would fail too. Only the start of the
        // query is printed, as some are 100000 characters long.
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << c.query.substr(0, 60);
    }
}

TEST(DrillOptions, APageReadsAQueryOfManyNamesInOneWarningEach)
{
    std::string query = "?x";
    // Odd steps add another x, even steps a y with a new value, which makes 200000 pieces but only
    // two names. Since the y values all differ, two warnings come out only if repeats are
    // recognised by name and not by the text of the piece.
    for (int i = 1; i < 200000; ++i) query += i % 2 ? "&x" : "&y=" + std::to_string(i);
    std::vector<std::string> warnings;
    parse_drill_query("trelvin", query, warnings);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(DrillOptions, PageOnlyOptionsAreNoCommandLineOptions)
{
    // quastor takes both of these from a query, as the table further up shows, yet on the command
    // line they are as unknown as a misspelt option. For "--clock 5" the option is reported, not
    // the stray 5 after it.
    EXPECT_EQ(refusal("quastor", {"--test"}), "unknown option --test");
    EXPECT_EQ(refusal("quastor", {"--clock", "5"}), "unknown option --clock");
    // The usage text must not offer what the parser would refuse.
    EXPECT_EQ(drills::drill_options_usage("").find("--clock"), std::string::npos);
    EXPECT_EQ(drills::drill_options_usage("").find("--test"), std::string::npos);
}
