// The plain values that cross the platform seam: key events in, tones out, and why the
// services are waiting. The tune and square-wave code use them without the seam itself.
#pragma once

namespace drills {

// Why the services are waiting: recorders and the scripted keyboard need to know.
enum class WaitKind { key, line, pause, sound, poll };

// One key press. Characters arrive as typed with the host's Caps Lock off (letter case
// follows Shift only); the services apply their own Caps Lock on top.
struct KeyEvent {
    enum class Kind { character, enter, backspace, escape, tab, f1, caps_lock };
    Kind kind = Kind::character;
    char character = 0; // printable ASCII, for Kind::character
};

enum class SoundKind { note, tone, beep };

// A square wave of hz for seconds; hz 0 is a rest.
struct Tone {
    double hz = 0;
    double seconds = 0;
    SoundKind kind = SoundKind::tone;
};

} // namespace drills
