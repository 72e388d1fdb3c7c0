// The pictures of the series-circuit drill: the equation list around the panel, the circuit
// loop with its ammeter, the three voltmeters and the four drawn faults of R2 and R3.
#pragma once

#include <string_view>

#include "drills/vodrick/bank.h"

namespace drills {
class Display;
}

namespace drills::vodrick {

void draw_equation_list(Display& display); // rows 2-10, left and right of the panel
void draw_circuit_panel(Display& display); // the empty panel in its attribute
void draw_circuit_loop(Display& display);  // wires, battery, zigzags and ammeter, no labels
// A voltmeter with its leads, showing reading lettered in the meter attribute.
void draw_meter(Display& display, Meter meter, std::string_view reading);
void draw_fault(Display& display, Fault fault); // over R2 (and R3); nothing for Fault::none

} // namespace drills::vodrick
