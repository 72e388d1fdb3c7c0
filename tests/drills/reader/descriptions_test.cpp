// What every drill says for a screen reader, from a scripted run: the description of its first
// problem's picture holds the values that problem's data has, and a wrong try is announced.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drills/bramlin/bank.h"
#include "drills/bramlin/bramlin.h"
#include "drills/bramlin/description.h"
#include "drills/halvane/bank.h"
#include "drills/halvane/halvane.h"
#include "drills/pellatch/pellatch.h"
#include "drills/quastor/quastor.h"
#include "drills/trelvin/bank.h"
#include "drills/trelvin/description.h"
#include "drills/trelvin/trelvin.h"
#include "drills/vodrick/bank.h"
#include "drills/vodrick/description.h"
#include "drills/vodrick/vodrick.h"
#include "services/results/results.h"
#include "tests/drills/drill_run.h"

namespace drills::testing {
namespace {

// What a screen reader is told during a run.
struct Heard final : Recorder {
    void picture_described(std::string_view text) override { descriptions.emplace_back(text); }
    // The conditional picks one of the two vectors itself, not a copy, so the text is added to the
    // member.
    void announced(std::string_view text, bool assertive) override
    {
        (assertive ? assertive_announcements : polite_announcements).emplace_back(text);
    }
    void entry_changed(std::string_view text) override { entries.emplace_back(text); }
    void sound_switch_changed(bool on) override { switches.push_back(on); }
    // The first description holding every fragment, or the last one.
    std::string holding(const std::vector<std::string>& fragments) const
    {
        // The picture may be described more than once in a run, so one description has to hold all
        // the fragments together; fragments spread over several do not count.
        for (const std::string& description : descriptions)
            if (std::all_of(fragments.begin(), fragments.end(), [&](const std::string& fragment) {
                    return description.find(fragment) != std::string::npos;
                }))
                return description;
        // With no full match the caller still gets a real description, so its own search can name
        // the fragment that is missing. If nothing was described it gets an empty string, in which
        // every fragment is missing.
        return descriptions.empty() ? "" : descriptions.back();
    }

    // Kept in order of arrival, which is what makes "first" and "last" in holding() mean anything.
    std::vector<std::string> descriptions;
    // Kept apart so that the front of the assertive list is the verdict on the wrong try, whatever
    // was said politely before it.
    std::vector<std::string> assertive_announcements, polite_announcements, entries;
    std::vector<bool> switches;
};

// The label as the description reads it: "R3-15V" is R3, labelled 15V.
std::vector<std::string> trelvin_label_words(std::string_view label)
{
    // The descriptions are UTF-8, so the label is converted before it is cut up and searched for.
    std::string text = utf8_of_pc_text(label);
    std::size_t dash = text.find('-');
    // Only labels starting with R are split at the dash; others that contain one are kept whole by
    // the last return. The comma after the name stops R1 from matching a longer name.
    if (text.starts_with("R") && dash != std::string::npos)
        return {text.substr(0, dash) + ", ", "labelled " + text.substr(dash + 1)};
    // A bare name such as "R3" has no value to read out, and the description must say so instead
    // of leaving it silent.
    if (text.starts_with("R") && text.size() == 2) return {text + ", ", "no value shown"};
    return {"labelled " + text};
}

std::vector<std::string> trelvin_fragments(int n)
{
    // Expected in every circuit of this bank, whatever its labels are.
    std::vector<std::string> fragments{"Series-parallel circuit."};
    // Rows whose slot is not positive put nothing on the picture and are passed over, as they are
    // where the bank test fills its label array.
    for (const trelvin::LabelRow& label : trelvin::problems[std::size_t(n - 1)].labels)
        if (label.slot > 0)
            for (std::string& words : trelvin_label_words(label.text)) fragments.push_back(words);
    return fragments;
}

std::vector<std::string> bramlin_fragments(int n)
{
    const bramlin::Problem& problem = bramlin::problems[std::size_t(n - 1)];
    std::vector<std::string> fragments;
    // The space before and the colon after tie the match to the start of that branch's own entry,
    // so a mention of R1 elsewhere does not satisfy it.
    for (int branch = 1; branch <= problem.size; ++branch)
        fragments.push_back(" R" + std::to_string(branch) + ": ");
    for (const bramlin::Label& label : problem.labels) {
        // Which slots are drawn depends on the number of branches: three for each branch from 1
        // up, slot 13, and one for each branch from 14 up. A circuit of two branches shows 1 to 6,
        // 13, 14 and 15; labels in its other slots are not expected in the description.
        bool shown = (label.slot >= 1 && label.slot <= 3 * problem.size) || label.slot == 13 ||
                     (label.slot >= 14 && label.slot < 14 + problem.size);
        if (shown) fragments.push_back(": " + utf8_of_pc_text(label.text));
    }
    return fragments;
}

std::vector<std::string> vodrick_fragments(int n)
{
    const vodrick::CircuitRow& row = vodrick::circuits[std::size_t(n - 1)];
    // A question mark in the data is expected in words, since the bare sign may not be spoken. Any
    // other text is expected as it stands.
    auto value = [](std::string_view text) {
        return text == "?" ? std::string("unknown (?)") : std::string(text);
    };
    // These four are expected for every circuit, while R2 and the meters below may be empty in a
    // row and are then left out.
    std::vector<std::string> fragments{"Battery: " + value(row.battery), "R1 = " + value(row.r1),
                                       "R3 = " + value(row.r3), "To find: " + std::string(row.find)};
    if (!row.r2.empty()) fragments.push_back("R2 = " + value(row.r2));
    for (std::string_view reading : row.meter_readings)
        if (!reading.empty()) fragments.push_back("reads " + std::string(reading));
    return fragments;
}

// In the order of the resistor colour code, so the index is the digit: 4 is yellow. The cases
// below index it with band_1 - 1 and band_2 - 1, but with E - 2 for the third band.
constexpr std::string_view colour_names[] = {"black", "brown", "red",    "orange", "yellow",
                                             "green", "blue",  "violet", "grey",   "white"};

// One drill's script and what it must lead to. The expected fragments cannot be written down
// beforehand, because the problem is known only from the drill once it has run.
struct DrillCase {
    std::string name;
    std::string keys; // to the first problem and a wrong try there
    // Runs the drill; gives the fragments its first problem's description must hold.
    std::function<std::vector<std::string>(DrillRun& run)> drill;
    std::string wrong_try_announcement; // the first assertive announcement, or its start
};

// Wraps a function on one drill type into the common signature of DrillCase, so that drills of
// unrelated types can share a table.
template <class Drill>
std::function<std::vector<std::string>(DrillRun&)>
run_drill(std::function<std::vector<std::string>(const Drill&)> fragments)
{
    // fragments is captured by value, because the parameter is gone by the time the returned
    // function is called.
    return [fragments](DrillRun& run) {
        auto drill = std::make_unique<Drill>(run.display());
        run.run([&](Display&) { drill->run(); });
        // Asked after the run, while the drill still exists: its current problem is the one the
        // script stopped at.
        return fragments(*drill);
    };
}

const std::vector<DrillCase>& drill_cases()
{
    // Built on the first call and kept, so the reference returned stays valid for the rest of the
    // program.
    static const std::vector<DrillCase> cases{
        {"trelvin", " {Enter}",
         run_drill<Trelvin>([](const Trelvin& d) { return trelvin_fragments(d.problem_order.current()); }),
         "Try again."},
        {"bramlin", " {Enter}",
         run_drill<Bramlin>([](const Bramlin& d) { return bramlin_fragments(d.deck.current()); }),
         "Try again."},
        {"vodrick", " 3",
         run_drill<Vodrick>([](const Vodrick& d) { return vodrick_fragments(d.deck.current()); }),
         "Try again."},
        {"quastor", " {Enter}", run_drill<Quastor>([](const Quastor&) {
             // By the end of this script the picture is the face, so the sentence does not depend
             // on the problem, and the same words are announced.
             return std::vector<std::string>{"A frowning face: wrong."};
         }),
         "A frowning face: wrong."},
        {"halvane", " 99999{Enter}", run_drill<Halvane>([](const Halvane& d) {
             const halvane::RangeSettings& settings = halvane::range_settings[std::size_t(d.range_no - 1)];
             bool upper = settings.scale == halvane::Scale::upper_0_50;
             std::string range = number_to_text(d.range_table[std::size_t(d.range_no - 1)].full_scale);
             // The last numbered mark at or below the pointer. The division has to come before the
             // multiplication: 278 on the upper scale gives 278 / 120 * 10 = 20, where 278 * 10 /
             // 120 would give 23. On the lower scale the marks are one unit apart, so 278 / 40 = 6
             // is the mark itself.
             int mark = upper ? d.pointer_pos / 120 * 10 : d.pointer_pos / 40;
             std::string scale = upper ? "the 0 to 50 scale" : "the 0 to 15 scale";
             return std::vector<std::string>{"The range switch shows " + range.substr(1) +
                                                 " VOLT RANGE, read on " + scale,
                                             "the " + std::to_string(mark) + " mark of " + scale};
         }),
         "A frowning face: wrong."},
        {"pellatch", "1{Enter}", run_drill<Pellatch>([](const Pellatch& d) {
             return std::vector<std::string>{"The resistor to read: bands " +
                                             std::string(colour_names[d.band_1 - 1]) + ", " +
                                             std::string(colour_names[d.band_2 - 1]) + " and " +
                                             std::string(colour_names[d.E - 2]) + "."};
         }),
         "Wrong: the answer is "},
        {"pellatch mode 2", "2000", run_drill<Pellatch>([](const Pellatch& d) {
             return std::vector<std::string>{"The resistor of R = " + std::to_string(d.R) + " Ω: bands " +
                                             std::string(colour_names[d.band_1 - 1]) + ", " +
                                             std::string(colour_names[d.band_2 - 1]) + " and " +
                                             std::string(colour_names[d.E - 2]) + "."};
         }),
         "Wrong: the colour code is "},
    };
    return cases;
}

TEST(DrillDescriptions, FirstProblemsPictureHoldsItsValuesAndAWrongTryIsAnnounced)
{
    // Seven cases at four clocks make 28 runs. Other clocks can bring up other first problems, so
    // more of the data is tried than with one.
    for (const DrillCase& test : drill_cases())
        for (double clock : {0.0, 1234.0, 43200.0, 70001.0}) {
            SCOPED_TRACE(test.name + " at clock " + std::to_string(clock));
            DrillRun run(test.keys, clock);
            Heard heard;
            // Must come before test.drill(run), which both builds and runs the drill.
            run.display().add_recorder(heard);
            std::vector<std::string> fragments = test.drill(run);
            // The scripts reach the first problem only, so any description of the run is of it.
            const std::string description = heard.holding(fragments);
            for (const std::string& fragment : fragments)
                EXPECT_NE(description.find(fragment), std::string::npos)
                    << fragment << "\nin: " << description;
            // Guards front() below. Being an ASSERT, it also ends the test, so later cases are not
            // tried after it fails.
            ASSERT_FALSE(heard.assertive_announcements.empty());
            // Only the start is compared, because the pellatch announcements go on with an answer
            // that depends on the problem.
            EXPECT_TRUE(heard.assertive_announcements.front().starts_with(test.wrong_try_announcement))
                << heard.assertive_announcements.front();
        }
}

// Calls the describing functions directly, with no run, so circuits that no script happens to
// reach are covered too.
TEST(DrillDescriptions, EveryCircuitOfTheBanksIsReadWithAllItsLabels)
{
    for (int n = 1; n <= 10; ++n) {
        // describe_circuit wants the labels placed by slot, while the bank lists them as rows with
        // slots counted from 1. Slots without a row keep an empty label.
        std::array<FontLabel, trelvin::label_slots> labels{};
        for (const trelvin::LabelRow& label : trelvin::problems[std::size_t(n - 1)].labels)
            if (label.slot > 0) labels[std::size_t(label.slot - 1)].text = label.text;
        std::string description = trelvin::describe_circuit(n, labels);
        for (const std::string& fragment : trelvin_fragments(n))
            EXPECT_NE(description.find(fragment), std::string::npos) << "trelvin " << n << ": " << fragment;
        // The opening words "Series-parallel circuit." do not contain "in parallel", so this is
        // met only by the part that says how the resistors are joined.
        EXPECT_NE(description.find("in parallel"), std::string::npos) << "trelvin " << n;
    }
    for (int n = 1; n <= 16; ++n) {
        std::string description = bramlin::describe_circuit(bramlin::problems[std::size_t(n - 1)]);
        for (const std::string& fragment : bramlin_fragments(n))
            EXPECT_NE(description.find(fragment), std::string::npos) << "bramlin " << n << ": " << fragment;
    }
    // The fragments come from the same row as the description, so a value changed in the bank
    // needs no change here.
    for (int n = 1; n <= vodrick::problem_count; ++n) {
        std::string description = vodrick::describe_circuit(vodrick::circuits[std::size_t(n - 1)]);
        for (const std::string& fragment : vodrick_fragments(n))
            EXPECT_NE(description.find(fragment), std::string::npos) << "vodrick " << n << ": " << fragment;
    }
}

TEST(DrillDescriptions, UnknownsAreNamedAsSuch)
{
    // bramlin problem 4 asks for I2, lettered between branches 1 and 2; vodrick problem 2 for ET.
    std::string parallel = bramlin::describe_circuit(bramlin::problems[3]);
    // The whole sentence is compared, so the place on the wire, the letter and the word for a
    // missing value are all fixed.
    EXPECT_NE(parallel.find("On the top wire, between branches 1 and 2: I2, unknown."), std::string::npos)
        << parallel;
    EXPECT_NE(parallel.find("R2: no value shown."), std::string::npos) << parallel;
    // Searches the whole text, so even a passing mention of a third branch fails.
    EXPECT_EQ(parallel.find("R3"), std::string::npos) << parallel; // a two-branch circuit
    // Problem 2 is at index 1, as the bank counts from 0.
    std::string series = vodrick::describe_circuit(vodrick::circuits[1]);
    EXPECT_NE(series.find("Battery: ET, unknown."), std::string::npos) << series;
    EXPECT_NE(series.find("The ammeter reads .35 A."), std::string::npos) << series;
}

} // namespace
} // namespace drills::testing
