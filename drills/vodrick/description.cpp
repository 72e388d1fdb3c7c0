/*
 * Turns a row of the problem table into one paragraph of UTF-8 text that says what the picture
 * shows. The paragraph starts with the fixed sentence about the loop, which also serves alone for
 * the bare circuit, and then adds the lettered values, the meters, the fault and the quantity to
 * find. Everything comes from the row passed in, so the text does not depend on what has been
 * drawn.
 */
#include "drills/vodrick/description.h"

#include <array>

#include "services/results/results.h"

namespace drills::vodrick {

namespace {

constexpr std::string_view loop_text =
    "Series circuit: a battery, an ammeter and three resistors, R1 at the top, R2 at the right and R3 at "
    "the bottom, in one loop.";

// A lettered value, or that it is the unknown: "?" or a letter name such as ET.
std::string value_text(std::string_view value)
{
    if (value == "?") return "unknown (?)";
    // A capital in front marks a name, not a number: "ET" becomes "ET, unknown", while "2.2K" and
    // ".35" start with a digit or a point and pass unchanged.
    if (!value.empty() && value.front() >= 'A' && value.front() <= 'Z')
        return utf8_of_pc_text(value) + ", unknown";
    return utf8_of_pc_text(value);
}

std::string_view trimmed(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Indexed like meter_readings, whose order is E1, E3, E2-3, so R3 comes second.
constexpr std::array<std::string_view, 3> meter_places{" A voltmeter across R1 reads ",
                                                       " A voltmeter across R3 reads ",
                                                       " A voltmeter across R2 and R3 together reads "};

std::string_view fault_text(Fault fault)
{
    switch (fault) {
    case Fault::none: return "";
    case Fault::r2_shorted: return " A wire is drawn across R2: R2 is shorted.";
    case Fault::r2_open: return " R2 is gone, with its label: the right wire is open.";
    case Fault::r2_and_r3_shorted:
        return " A wire is drawn from the bottom-left corner to the top-right corner: R2 and R3 are shorted.";
    case Fault::r2_battery: return " In place of R2, a second battery of 8V, opposing the first.";
    }
    return "";
}

} // namespace

std::string describe_bare_circuit()
{
    return std::string(loop_text);
}

std::string describe_circuit(const CircuitRow& row)
{
    std::string text(loop_text);
    text += " Battery: " + value_text(row.battery) + ".";
    text += " R1 = " + value_text(row.r1) + ".";
    // R2 has no value when it is open or replaced by a battery; the fault sentence then tells what
    // became of it.
    if (!row.r2.empty()) text += " R2 = " + value_text(row.r2) + ".";
    text += " R3 = " + value_text(row.r3) + ".";
    // A row without a current holds three blanks, which trim to nothing.
    std::string_view current = trimmed(row.current);
    text += current.empty() ? " The ammeter shows no reading."
                            : " The ammeter reads " + value_text(current) + " A.";
    for (std::size_t meter = 0; meter < row.meter_readings.size(); ++meter)
        if (!row.meter_readings[meter].empty())
            text += std::string(meter_places[meter]) + utf8_of_pc_text(row.meter_readings[meter]) + ".";
    text += fault_text(row.fault);
    text += " To find: " + utf8_of_pc_text(row.find) + ".";
    return text;
}

} // namespace drills::vodrick
