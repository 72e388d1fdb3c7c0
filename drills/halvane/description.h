// The voltmeter drill's picture in words, for a screen reader: the two scales, the range
// switch, and where the pointer stands on the printed scale the range is read on, as a sighted
// student sees it (the numbered mark it passed, the small divisions past it and the tenths of
// the next), so that turning that into volts is still the student's work.
#pragma once

#include <string>

#include "drills/halvane/reading.h"

namespace drills::halvane {

std::string describe_meter_face(); // the face alone, before any pointer
// The face with the range label and the pointer at pointer_pos (0-600).
std::string describe_meter(const RangeEntry& range, const RangeSettings& settings, int pointer_pos);
// Where the pointer stands on one scale: "exactly on the 20 mark of the 0 to 50 scale", or
// "3 small divisions past the 20 mark of the 0 to 50 scale, and about 4 tenths of the next", or
// "past the 20 mark of the 0 to 50 scale by about 3 tenths of a small division".
std::string pointer_place(Scale scale, int pointer_pos);

} // namespace drills::halvane
