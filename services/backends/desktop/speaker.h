// The desktop's speaker: tones synthesised by SquareWave and played through an SDL audio
// device. The device is open only while there is sound, because an open device wakes the
// process even when it plays silence. Without a usable device the same timing runs on the
// clock, in silence. The drill's thread never waits on the device: a device is closed on a
// thread of its own, since closing waits for SDL's audio thread, which a stalled driver holds.
// SDL's audio subsystem is the speaker's while one of its devices is open or being closed.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "services/sound/square_wave.h"

namespace drills {

class Speaker {
  public:
    explicit Speaker(std::string program_name);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void queue(const Tone& tone); // plays after everything queued before it
    double pending();             // seconds until everything queued has left the speaker
    double next_idle_check();     // monotonic second at which idle() has work to do; forever when none
    void idle();                  // closes the device after a second of silence

  private:
    static void fill(void* self, Uint8* stream, int bytes); // the audio thread's callback
    bool open_device();
    void close_device();        // pauses the device and closes it on another thread
    bool reap_closed_devices(); // true when no device is still being closed
    void go_silent(const std::string& why);
    double pending_locked(double now) const;

    std::string m_program_name;
    SDL_AudioDeviceID m_device = 0;
    bool m_silent = false;     // no usable device: the sound's time is counted on the clock
    double m_silent_until = 0; // end of the silent sound, monotonic seconds
    double m_opened_at = 0;
    double m_closed_at = 0; // when the last close began
    std::vector<std::shared_ptr<std::atomic<bool>>>
        m_closing; // one flag a device being closed, set when closed
    int m_buffer_frames = 0;

    // Shared with the audio thread, under SDL_LockAudioDevice.
    SquareWave m_wave;
    double m_played_until = 0; // when the last sample rendered so far leaves the speaker
    double m_last_fill = -1;   // when the callback last ran; -1 before its first run
};

} // namespace drills
