// The series-circuit drill's picture in words, for a screen reader: the loop of battery,
// ammeter and three resistors, the values lettered on it, its voltmeters and its fault.
#pragma once

#include <string>

#include "drills/vodrick/bank.h"

namespace drills::vodrick {

// The bare circuit shown with the instructions.
std::string describe_bare_circuit();
// The circuit of a problem, from its row: each given value, "unknown" where it shows "?" or a
// name (ET), the meters, the fault, and the quantity to find.
std::string describe_circuit(const CircuitRow& row);

} // namespace drills::vodrick
