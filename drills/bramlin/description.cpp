/*
 * Turns a problem's size, fuse flag and labels into one run of English sentences. Both
 * descriptions open with the same text, which depends only on the number of branches; the bare
 * circuit stops there, while a problem's goes on with the fuse, the battery, the resistors and
 * then the currents. Labels are found by slot number, and a slot without one yields an empty view:
 * the battery and resistors then say that no value is shown, while a current is left out. No state
 * is kept between calls.
 */
#include "drills/bramlin/description.h"

#include <array>

#include "services/results/results.h"

namespace drills::bramlin {

namespace {

// These follow the numbering of slot_points, so branch n has its resistor value in slot 13 + n.
constexpr int battery_slot = 13;
constexpr int first_resistor_slot = 14;

// Where each current slot (1-12) stands on the circuit, as a sighted student reads it.
constexpr std::array<std::string_view, 12> current_places{
    "On the top wire, before branch 1 (the battery current)",
    "In branch 1",
    "On the bottom wire, before branch 1",
    "On the top wire, between branches 1 and 2",
    "In branch 2",
    "On the bottom wire, between branches 1 and 2",
    "On the top wire, between branches 2 and 3",
    "In branch 3",
    "On the bottom wire, between branches 2 and 3",
    "On the top wire, between branches 3 and 4",
    "In branch 4",
    "On the bottom wire, between branches 3 and 4",
};

// Indexed by the branch count itself, so 0 and 1 are fillers; a size above 4 would read past the
// end.
constexpr std::array<std::string_view, 5> branch_counts{"", "", "two", "three", "four"};

// The last branch is joined with "and", the others with a comma: size 2 gives "R1 and R2", size 4
// gives "R1, R2, R3 and R4".
std::string circuit_text(int size)
{
    std::string text = "Parallel circuit: a battery at the left and " +
                       std::string(branch_counts[std::size_t(size)]) + " branches side by side across it, R1";
    for (int branch = 2; branch <= size; ++branch)
        text += (branch == size ? " and R" : ", R") + std::to_string(branch);
    return text +
           ", from the top wire to the bottom wire. Arrows show the current along the top wire, down each "
           "branch and back along the bottom wire.";
}

// A lettered value, or that it is an unknown: a name such as IT, IC, I2 or ET.
std::string value_text(std::string_view label)
{
    // The first character decides: "IT" becomes "IT, unknown", while "45 mA" stays a value. A
    // known value in the bank must therefore begin with a digit.
    bool name = !label.empty() && label.front() >= 'A' && label.front() <= 'Z';
    return utf8_of_pc_text(label) + (name ? ", unknown" : "");
}

// Returns the first label with that slot, or an empty view if there is none.
std::string_view label_of(const Problem& problem, int slot)
{
    for (const Label& label : problem.labels)
        if (label.slot == slot) return label.text;
    return {};
}

} // namespace

std::string describe_bare_circuit()
{
    // Four, because the start-up drawing shows all the branches.
    return circuit_text(4);
}

std::string describe_circuit(const Problem& problem)
{
    std::string text = circuit_text(problem.size);
    if (problem.fuse) text += " A fuse is in the top wire between the battery and branch 1.";
    std::string_view battery = label_of(problem, battery_slot);
    text += battery.empty() ? " The battery shows no value." : " Battery: " + value_text(battery) + ".";
    for (int branch = 1; branch <= problem.size; ++branch) {
        std::string_view value = label_of(problem, first_resistor_slot + branch - 1);
        text += " R" + std::to_string(branch) + ": " +
                (value.empty() ? "no value shown" : value_text(value)) + ".";
    }
    // The current labels of the branches drawn; those of hidden branches are covered.
    for (int slot = 1; slot <= 3 * problem.size; ++slot) {
        // Each branch has three current slots, so size 2 reads slots 1 to 6 and size 3 reads 1 to
        // 9. The slot number less one picks the place.
        std::string_view value = label_of(problem, slot);
        if (value.empty()) continue;
        text.append(" ").append(current_places[std::size_t(slot - 1)]).append(": ");
        text.append(value_text(value)).append(".");
    }
    return text;
}

} // namespace drills::bramlin
