// The series-parallel drill's circuits in words, for a screen reader: the battery and each
// resistor by its place, with what its label says, and how they are connected.
#pragma once

#include <array>
#include <string>

#include "drills/common/lettering.h"
#include "drills/trelvin/bank.h"

namespace drills::trelvin {

// Problem n's circuit (1-10), read with the label texts it letters.
std::string describe_circuit(int n, const std::array<FontLabel, label_slots>& labels);

} // namespace drills::trelvin
