// The feedback face drawn below a graded answer, with its right-answer tune and its
// wrong-answer warble. Both sounds obey the drill's sound switch; the face is always drawn.
#pragma once

#include <string_view>

namespace drills {

class Display;

inline constexpr std::string_view happy_tune_text = "L4<<<T255MNA-8>C8E-8MSA-MNP16E-8A-1P4";

// What the face means, in words: "A smiling face: right." or "A frowning face: wrong."
std::string_view face_meaning(bool right);

// Light-red head at (320,260) with white eyes; a smile and happy_tune when right, else a
// frown and warble. sound_on is read after the drawing, just before the sound starts. The
// face's meaning is announced as it is drawn (assertive when wrong); the caller's picture
// description says it too (face_meaning).
void show_face(Display& display, bool right, const bool& sound_on);
void happy_tune(Display& display, const bool& sound_on); // plays happy_tune_text when sound_on
// When sound_on: switches tunes and tones to background playing for the rest of the run
// ("MB"), then queues 30 rounds of 3000, 1000 and 2000 Hz tones (0.08, 0.06, 0.05 ticks).
void warble(Display& display, const bool& sound_on);

} // namespace drills
