#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "services/drill_options.h"

using drills::DrillOptionError;
using drills::DrillOptions;
using drills::parse_drill_arguments;
using drills::parse_drill_query;

namespace {

DrillOptions parse(std::string_view drill, std::vector<std::string_view> arguments)
{
    return parse_drill_arguments(drill, arguments);
}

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

    DrillOptions both = parse("pellatch", {"--band-names", "--results", "-"});
    EXPECT_EQ(both.results_file.value_or(""), "-");
    EXPECT_TRUE(both.band_names);

    EXPECT_FALSE(none.student);
    EXPECT_EQ(parse("vodrick", {"--student", "Doe, Jane"}).student.value_or(""), "Doe, Jane");
    EXPECT_EQ(parse("vodrick", {"--student", ""}).student.value_or("none"), ""); // named, as no one
}

TEST(DrillOptions, RefusesInOneLineWhatTheDrillDoesNotTake)
{
    struct Case {
        std::string_view drill;
        std::vector<std::string_view> arguments;
        std::string message;
    };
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

TEST(DrillOptions, APageTakesItsOptionsFromTheQueryAndLeavesTheRest)
{
    std::vector<std::string> ignored;
    EXPECT_TRUE(parse_drill_query("pellatch", "?band-names", ignored).band_names);
    EXPECT_TRUE(parse_drill_query("pellatch", "?lang=en&band-names=1&", ignored).band_names);
    EXPECT_FALSE(parse_drill_query("trelvin", "?band-names", ignored).band_names);
    EXPECT_FALSE(parse_drill_query("quastor", "?results=x.csv", ignored).results_file); // no files in a page
    EXPECT_FALSE(parse_drill_query("pellatch", "", ignored).band_names);
    EXPECT_EQ(ignored, (std::vector<std::string>{"lang", "band-names", "results"}));
}
