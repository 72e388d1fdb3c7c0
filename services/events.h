// The plain values that cross the platform seam: key events in, tones out, and why the
// services are waiting. The tune and square-wave code use them without the seam itself.
#pragma once

#include <string_view>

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

// The keys a key wait or a line input acts on, for an on-screen keypad. The drill states the
// characters (or any key) beside its prompt; the services add the rest. Nothing stated (no
// characters, not any key): a keypad offers every key.
struct WaitKeys {
    std::string_view
        characters;       // taken as they arrive, Caps Lock applied; a line also takes Enter and Backspace
    bool any_key = false; // any key at all goes on ("PRESS ANY KEY")
    bool function_key = false; // F1 runs the drill's handler (the services fill this in)
    bool caps_lock = false;    // the services' Caps Lock is on: a letter is typed in the other case
};

inline constexpr WaitKeys any_key{{}, true};

enum class SoundKind { note, tone, beep };

// A square wave of hz for seconds; hz 0 is a rest.
struct Tone {
    double hz = 0;
    double seconds = 0;
    SoundKind kind = SoundKind::tone;
};

} // namespace drills
