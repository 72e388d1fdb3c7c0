// The parallel-circuit drill's picture in words, for a screen reader: the battery and its
// branches, and each value lettered on the circuit at its place, the unknowns named as such.
#pragma once

#include <string>

#include "drills/bramlin/bank.h"

namespace drills::bramlin {

// The circuit drawn before any problem: the battery and four branches.
std::string describe_bare_circuit();
// A problem's circuit: its branches, what each label on them says, which values are unknown,
// and a resistor that shows no value.
std::string describe_circuit(const Problem& problem);

} // namespace drills::bramlin
