// The desktop backend: an SDL2 window that shows the picture in the largest centred 4:3 box,
// keys from SDL's text and key events, and the speaker. Every wait blocks in
// SDL_WaitEventTimeout up to its deadline, so a drill waiting for a key uses no CPU.
#pragma once

#include <SDL.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/backend.h"
#include "services/backends/desktop/speaker.h"

namespace drills {

// There is no display to open a window on; what() says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DesktopBackend final : public Backend {
public:
    explicit DesktopBackend(const std::string& title); // throws WindowError
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    void present(const Frame& frame) override;
    std::optional<KeyEvent> wait_event(double deadline, WaitKind why) override;
    double now() override { return monotonic_seconds(); }
    double seconds_since_midnight() override;
    void queue_tone(const Tone& tone) override { m_speaker.queue(tone); }
    double sound_pending() override { return m_speaker.pending(); }
    bool host_caps_lock() override { return m_initial_caps_lock; }

private:
    void handle(const SDL_Event& event); // queues key events; throws StopRun
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_text(const char* text);
    void show();                         // the last frame into the 4:3 box, letterboxed
    void toggle_full_screen();

    struct SdlSession {
        ~SdlSession() { SDL_Quit(); }
    } m_sdl; // first member, so SDL shuts down after everything else has let go of it
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<std::uint8_t> m_rgba;
    bool m_have_frame = false;
    bool m_show_again = false; // exposed or resized: show the last frame once the events are read
    std::deque<KeyEvent> m_keys;
    bool m_initial_caps_lock = false;
    bool m_caps_lock = false; // the host's Caps Lock as the events so far have left it
    Speaker m_speaker;
    bool m_trace_first_frame = false;
};

// The largest centred 4:3 box in an output of width x height pixels.
SDL_Rect picture_box(int width, int height);

} // namespace drills
