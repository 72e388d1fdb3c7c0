// The desktop backend: an SDL2 window that shows the picture in the largest centred 4:3 box,
// with a blinking caret while a line is read, keys from SDL's text and key events, and the
// speaker. Every wait blocks in SDL_WaitEventTimeout up to its deadline (or the caret's next
// blink), so a drill waiting for a key uses no CPU.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/backend.h"
#include "services/backends/desktop/clock.h"
#include "services/backends/desktop/picture_scale.h"
#include "services/backends/desktop/speaker.h"

namespace drills {

// There is no display to open a window on; what() says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DesktopBackend final : public Backend {
  public:
    // The program's name goes in its messages; the window's class is the program's name too
    // (SDL takes it from the executable), so a taskbar finds the menu entry. Throws WindowError.
    DesktopBackend(const std::string& program_name, const std::string& title);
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
    void set_caret(std::optional<Caret> caret) override;
    void set_title(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }
    // A lost connection to the display (its server ended, the program killed off it) calls
    // lost, which must end the process: nothing of the window can be used again.
    void on_display_lost(void (*lost)());

  private:
    void handle(const SDL_Event& event); // queues key events; throws StopRun
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_text(const char* text);
    void show();                                         // the last frame into the 4:3 box, letterboxed
    void show_area(int x, int y, int width, int height); // picture pixels redrawn on their own
    void draw_box_area(BoxArea area);                    // scaled into the window's surface, not yet updated
    void paint_caret(bool on);     // the caret's two pixel rows in the picture, on or off
    void show_caret_area();        // the box pixels of the caret's rows, redrawn and sent
    void blink();                  // the caret on or off when its time has come
    void set_full_screen(bool on); // full screen, or the 960 x 720 window
    void show_pointer_in_a_window();

    struct SdlSession {
        ~SdlSession();
    } m_sdl; // first member, so SDL shuts down after everything else has let go of it
    SDL_Window* m_window = nullptr;
    bool m_window_manager = true; // one carries out SDL's full screen; without, the backend does
    bool m_full_screen = false;
    SDL_Surface* m_surface = nullptr;    // the window's, valid until its size changes
    SDL_Surface* m_staging = nullptr;    // the box in 32 bits, where the window's pixels are not
    std::optional<PictureScale> m_scale; // for the box of the window's present size
    SDL_Rect m_box{};
    Page m_page{};
    Palette m_palette{};
    std::vector<std::uint32_t> m_picture;      // the frame and the caret, in the drawing surface's format
    std::array<std::uint32_t, 16> m_colours{}; // the palette in that format
    bool m_have_frame = false;
    std::optional<Caret> m_caret;
    bool m_caret_on = false;
    double m_next_blink = 0;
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
