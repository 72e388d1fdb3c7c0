/*
 * Turns a circuit drawing into a paragraph of words for someone who cannot see the picture. A
 * constant table holds, for each of the ten circuits, the battery's place, the resistors with
 * their places, and sentences on how they connect. The describing function walks one row of that
 * table and takes the values from the labels passed in, so wording and values meet only through
 * slot numbers. A row therefore has to agree with both the drawing and the slot order of the
 * problem bank.
 */
#include "drills/trelvin/description.h"

#include <algorithm>
#include <cctype>

#include "services/results/results.h"

namespace drills::trelvin {

namespace {

// A part of a circuit drawing: its name where the picture or the questions give one, where it
// is drawn, and the label slot whose text stands beside it.
struct Part {
    std::string_view name; // empty: the picture names it by its place alone
    std::string_view place;
    // Counts from 1, as in the bank's label rows, so slot 2 is labels[1]. Slot 1 is the battery's
    // and is read directly; 0 marks an unused entry.
    int slot;
};

struct CircuitWords {
    std::string_view battery_place;
    // Reading order can differ from slot order: circuit 7 names R3 (slot 5) before R4 (slot 4). A
    // circuit with fewer than six resistors leaves the remaining entries zeroed, with slot 0.
    std::array<Part, 6> resistors; // in the order a student reads the drawing
    std::string_view connections;
};

// clang-format off
constexpr std::array<CircuitWords, 10> circuit_words{{
    {"at the left",
     {{{"R1", "in the top lead, left", 2}, {"R2", "down the middle", 3}, {"R3", "in the top lead, right", 4},
       {"R4", "at the top of the right leg", 5}, {"R5", "at the bottom of the right leg, left of a pair", 6},
       {"R6", "at the bottom of the right leg, right of the pair", 7}}},
     "R1 is in series with the battery. After it, R2 is in parallel with the path of R3, R4 and the pair "
     "in series; R5 and R6 are in parallel with each other."},
    {"at the left",
     {{{"R1", "in the top lead", 2}, {"R2", "down the middle", 3}, {"R3", "down the right side", 4}}},
     "R1 is in series with the battery. After it, R2 and R3 are in parallel with each other."},
    {"at the left",
     {{{"R1", "in the top lead, left", 2}, {"R2", "down the middle", 3}, {"R3", "in the top lead, right", 4},
       {"R4", "down the right side", 5}}},
     "R1 is in series with the battery. After it, R2 is in parallel with R3 and R4 in series."},
    {"at the left",
     {{{"R1", "down the middle", 2}, {"R2", "at the top of the right leg", 3},
       {"R3", "at the bottom of the right leg, left of a pair", 4},
       {"R4", "at the bottom of the right leg, right of the pair", 5}}},
     "R1 is straight across the battery. In parallel with it, R2 is in series with the pair R3 and R4, "
     "which are in parallel with each other."},
    {"at the left",
     {{{"R1", "in the top lead", 2}, {"R3", "down the middle", 3}, {"R4", "down the right side", 4},
       {"R2", "in the bottom lead, beside the battery", 5}}},
     "R1 and R2 are in series with the battery, R1 in the top lead and R2 in the bottom lead. Between them, "
     "R3 and R4 are in parallel with each other."},
    {"at the left",
     {{{"R1", "at the top of a column of three down the middle", 2}, {"R2", "in the middle of the column", 3},
       {"R3", "at the bottom of the column", 4},
       {"", "a resistor from the tap between R2 and R3 down to the bottom lead", 5},
       {"", "a resistor at the far right, from the tap between R1 and R2 down to the bottom lead", 6}}},
     "R1, R2 and R3 are in series across the battery. The far-right resistor is in parallel with R2 and R3 "
     "together; the other resistor is in parallel with R3."},
    {"at the left",
     {{{"R1", "in the top lead, left", 2}, {"R2", "down the middle", 3}, {"R3", "in the top lead, right", 5},
       {"R5", "down the right side", 6}, {"R4", "in the bottom lead, beside the battery", 4}}},
     "R1 and R4 are in series with the battery, R1 in the top lead and R4 in the bottom lead. Between them, "
     "R2 is in parallel with R3 and R5 in series."},
    {"at the left",
     {{{"R2", "at the top, left of a pair", 2}, {"R3", "at the top, right of the pair", 3},
       {"R4", "down the middle, under the pair", 4}, {"R5", "at the top of a side loop", 5},
       {"R6", "at the bottom of the side loop", 6}}},
     "The pair R2 and R3, in parallel with each other, is in series with the battery. After it, R4 is in "
     "parallel with the side loop of R5 and R6 in series."},
    {"at the left",
     {{{"R2", "down the first leg, beside the battery", 2}, {"R3", "in the top lead", 3},
       {"R4", "down the second leg", 4}, {"R5", "down the right side", 5}}},
     "R2 is straight across the battery. In parallel with it, R3 is in series with R4 and R5, which are in "
     "parallel with each other."},
    {"in the middle",
     {{{"R2", "down the left side", 2}, {"R3", "at the top of the right leg", 3},
       {"R4", "at the bottom of the right leg, left of a pair", 4},
       {"R5", "at the bottom of the right leg, right of the pair", 5}}},
     "R2 is across the battery on its left. On its right, also across the battery, R3 is in series with the "
     "pair R4 and R5, which are in parallel with each other."},
}};
// clang-format on

// What a resistor's label says: its value where the label is the name and a value ("R3-15V"),
// nothing for the name alone, else the label as lettered ("55V", "5 AMPS").
std::string label_words(std::string_view name, std::string_view label)
{
    std::string text = utf8_of_pc_text(label);
    // An unnamed part has an empty name, so its label counts as valueless only when it is empty
    // too.
    if (text.empty() || text == name) return ", no value shown";
    // The extra character is the hyphen: "R3-15V" for R3 loses three characters and leaves "15V".
    // Without the test for an empty name, the prefix would be a bare "-".
    if (!name.empty() && text.starts_with(std::string(name) + "-")) text.erase(0, name.size() + 1);
    return ", labelled " + text;
}

} // namespace

// With the bank's labels, circuit 2 begins "Series-parallel circuit. The battery, at the left,
// labelled ET. R1, in the top lead, labelled 7K." Only slots named in the table are read, so text
// left in a slot this problem does not use stays out of the description.
std::string describe_circuit(int n, const std::array<FontLabel, label_slots>& labels)
{
    // A number outside 1-10 takes the nearest circuit's words, 0 giving circuit 1 and 12 giving
    // circuit 10, which keeps the index inside the table.
    const CircuitWords& words = circuit_words[std::size_t(std::clamp(n, 1, 10) - 1)];
    std::string text = "Series-parallel circuit. The battery, ";
    text.append(words.battery_place).append(label_words("", labels[0].text)).append(".");
    for (const Part& part : words.resistors) {
        // Must come before the label lookup, where slot 0 would turn into a huge index.
        if (part.slot == 0) continue;
        text.append(" ");
        if (part.name.empty()) {
            // The place opens the sentence here, so its first letter is raised: "a resistor at the
            // far right" becomes "A resistor at the far right". The cast keeps a negative char
            // from reaching toupper, and front() needs a place that is not empty.
            text.append(1, char(std::toupper(static_cast<unsigned char>(part.place.front()))));
            text.append(part.place.substr(1));
        } else {
            text.append(part.name).append(", ").append(part.place);
        }
        text.append(label_words(part.name, labels[std::size_t(part.slot - 1)].text)).append(".");
    }
    return text.append(" ").append(words.connections);
}

} // namespace drills::trelvin
