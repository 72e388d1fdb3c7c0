// SDL2 window, keyboard and clock for the desktop. The shown page is scaled (PictureScale)
// into the largest centred 4:3 box of the window's own surface: the 350 lines fill the height
// of a 4:3 screen, circles stay round and every row looks as thick as the next. The caret of a
// line input blinks over that picture; only its cell is redrawn, so it costs next to nothing.
#include "services/backends/desktop/desktop_backend.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "services/backends/desktop/window_manager.h"

namespace drills {

namespace {

constexpr int window_width = 960; // the resizable window's size when not full screen
constexpr int window_height = 720;
constexpr double caret_half_period = 2.0 / 15; // on, then off: 3.75 blinks a second
constexpr int caret_first_row = 12;            // the caret's two pixel rows at the cell's bottom
constexpr int caret_rows = 2;

bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// SDL's video drivers for the displays the environment names, in SDL's own order.
std::string display_drivers()
{
    std::string drivers;
    if (named("DISPLAY")) drivers = "x11";
    if (named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

std::string no_answer_reason()
{
    std::string reason;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (named(variable))
            reason += (reason.empty() ? "" : ", ") + std::string(variable) + "=" + std::getenv(variable);
    return "the display server does not answer (" + reason + ")";
}

using SignalHandler = void (*)(int);
SignalHandler terminate_handler = nullptr; // SDL's, which turns SIGINT and SIGTERM into its quit event

void hang_up_as_terminate(int)
{
    terminate_handler(SIGTERM);
}

// A closed terminal (SIGHUP) ends the drill as SIGTERM does, through SDL's quit event and the
// clean way out, not by the signal's default action. A hang-up ignored from the start (nohup)
// stays ignored, and where SDL handles no SIGTERM the hang-up keeps its default as well.
void end_on_hang_up()
{
    struct sigaction hang_up {};
    struct sigaction terminate {};
    if (sigaction(SIGHUP, nullptr, &hang_up) != 0 || hang_up.sa_handler != SIG_DFL) return;
    if (sigaction(SIGTERM, nullptr, &terminate) != 0 || (terminate.sa_flags & SA_SIGINFO) ||
        terminate.sa_handler == SIG_DFL || terminate.sa_handler == SIG_IGN)
        return;
    terminate_handler = terminate.sa_handler;
    hang_up = {};
    hang_up.sa_handler = hang_up_as_terminate;
    sigemptyset(&hang_up.sa_mask);
    sigaction(SIGHUP, &hang_up, nullptr);
}

void stop_ending_on_hang_up()
{
    if (terminate_handler) signal(SIGHUP, SIG_DFL);
    terminate_handler = nullptr;
}

// The drills take only plain ASCII keys, so this process is spared what serves other input.
void leave_out_what_plain_keys_do_not_need()
{
    // libX11's input method would parse the locale's 512 KB Compose table: an empty one instead.
    if (!std::getenv("XCOMPOSEFILE")) setenv("XCOMPOSEFILE", "/dev/null", 0);
    // With no session bus named, SDL's D-Bus client would fork dbus-launch to start one, in vain.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// A new window surface is fresh shared memory: its pages are made at once, not one fault at
// a time as the first picture is scaled into it (where the kernel can, from Linux 5.14).
void populate(const SDL_Surface& surface)
{
#ifdef MADV_POPULATE_WRITE
    auto start = reinterpret_cast<std::uintptr_t>(surface.pixels);
    auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::uintptr_t from = start & ~(page - 1);
    std::size_t length = start + std::size_t(surface.pitch) * std::size_t(surface.h) - from;
    madvise(reinterpret_cast<void*>(from), length, MADV_POPULATE_WRITE);
#else
    (void)surface;
#endif
}

void print_first_frame_time()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first frame presented at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec);
}

} // namespace

SDL_Rect picture_box(int width, int height)
{
    SDL_Rect box{};
    if (std::int64_t(width) * 3 >= std::int64_t(height) * 4) {
        box.h = height;
        box.w = height * 4 / 3;
    } else {
        box.w = width;
        box.h = width * 3 / 4;
    }
    box.x = (width - box.w) / 2;
    box.y = (height - box.h) / 2;
    return box;
}

DesktopBackend::DesktopBackend(const std::string& program_name, const std::string& title)
    : m_picture(std::size_t(screen_width) * screen_height), m_speaker(program_name)
{
    // The window's own surface on the plain X11 framebuffer: one thread and a few megabytes,
    // where OpenGL under a software GL costs some 100 MB. SDL's environment variables still win.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // Left to itself SDL falls back to an invisible offscreen window when no display answers,
    // so unless a driver was asked for, only the drivers of the displays named are tried.
    bool chosen = named("SDL_VIDEODRIVER");
    if (!chosen) {
        std::string drivers = display_drivers();
        if (drivers.empty()) throw WindowError("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    leave_out_what_plain_keys_do_not_need();
    let_pass_errors_of_a_gone_window();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowError(chosen ? SDL_GetError() : no_answer_reason());
    end_on_hang_up();

    // Hidden until it is full screen, which takes the window manager's help where there is one.
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                                window_height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (m_window) {
        // Before showing: on a shown window SDL enforces the minimum by a resize it waits for.
        SDL_SetWindowMinimumSize(m_window, 160, 120);
        m_window_manager = has_window_manager(m_window);
        set_full_screen(true);
        SDL_ShowWindow(m_window);
        SDL_PumpEvents(); // the size the window manager gave, before the surface is made for it
    }
    if (!m_window || !SDL_GetWindowSurface(m_window)) {
        std::string why = SDL_GetError();
        if (m_window) SDL_DestroyWindow(m_window);
        throw WindowError(why);
    }
    watch_for_window_gone(m_window);
    SDL_StartTextInput();
    // The drills read only the keyboard; dropping the rest keeps the queue to what matters.
    for (Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                        SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION})
        SDL_EventState(type, SDL_IGNORE);
    SDL_PumpEvents();
    m_initial_caps_lock = m_caps_lock = (SDL_GetModState() & KMOD_CAPS) != 0;
    const char* trace = std::getenv("DRILLS_TRACE_FIRST_FRAME");
    m_trace_first_frame = trace && *trace;
}

DesktopBackend::SdlSession::~SdlSession()
{
    // A sound device still being closed (its driver stalls) keeps the audio subsystem: then only
    // the video goes, and the process's end takes the audio with it instead of waiting for it.
    stop_ending_on_hang_up(); // before SDL lets go of its own signal handlers
    // A window another client destroyed is left as it is: SDL would first hide it and wait
    // for the X server to report it unmapped, which never comes for a window that is gone.
    if (window_gone(nullptr)) return;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
        SDL_Quit();
    else
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopBackend::on_display_lost(void (*lost)())
{
    on_x_connection_lost(m_window, lost);
}

DesktopBackend::~DesktopBackend()
{
    SDL_FreeSurface(m_staging);
    if (!window_gone(nullptr)) SDL_DestroyWindow(m_window); // see ~SdlSession
}

void DesktopBackend::present(const Frame& frame)
{
    m_page = frame.page;
    m_palette = frame.palette;
    m_have_frame = true;
    show();
    if (m_trace_first_frame) {
        m_trace_first_frame = false;
        print_first_frame_time();
    }
}

void DesktopBackend::show()
{
    m_show_again = false;
    if (!m_have_frame) return; // a new window shows black until the first picture by itself
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface && surface != m_surface) populate(*surface);
    m_surface = surface;
    if (!m_surface) return;
    m_box = picture_box(m_surface->w, m_surface->h);
    // Black beside and above the box; the box itself is drawn over whole.
    Uint32 black = SDL_MapRGB(m_surface->format, 0, 0, 0);
    int right = m_box.x + m_box.w;
    int bottom = m_box.y + m_box.h;
    SDL_Rect bars[] = {{0, 0, m_surface->w, m_box.y},
                       {0, bottom, m_surface->w, m_surface->h - bottom},
                       {0, m_box.y, m_box.x, m_box.h},
                       {right, m_box.y, m_surface->w - right, m_box.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(m_surface, &bar, black);
    if (!m_scale || m_scale->box_width() != m_box.w || m_scale->box_height() != m_box.h)
        m_scale.emplace(m_box.w, m_box.h);

    // Where the window's pixels are not 32 bits, the box is drawn in 32 bits and blitted.
    bool direct = m_surface->format->BytesPerPixel == 4;
    if (!direct && (!m_staging || m_staging->w != m_box.w || m_staging->h != m_box.h)) {
        SDL_FreeSurface(m_staging);
        m_staging = SDL_CreateRGBSurfaceWithFormat(0, m_box.w, m_box.h, 32, SDL_PIXELFORMAT_XRGB8888);
    }
    if (direct && m_staging) {
        SDL_FreeSurface(m_staging);
        m_staging = nullptr;
    }
    if (direct || m_staging) {
        const SDL_PixelFormat* format = direct ? m_surface->format : m_staging->format;
        for (int attribute = 0; attribute < 16; ++attribute) {
            std::uint32_t rgb = colour_rgb(m_palette[std::size_t(attribute)] & 63);
            m_colours[std::size_t(attribute)] =
                SDL_MapRGB(format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb));
        }
        for (std::size_t i = 0; i < m_page.size(); ++i) m_picture[i] = m_colours[m_page[i] & 15];
        if (m_caret_on) paint_caret(true);
        draw_box_area({0, 0, m_box.w, m_box.h});
    }
    SDL_UpdateWindowSurface(m_window);
}

void DesktopBackend::draw_box_area(BoxArea area)
{
    if (m_staging) {
        m_scale->scale(m_picture.data(), static_cast<std::uint32_t*>(m_staging->pixels), m_staging->pitch / 4,
                       area);
        SDL_Rect from{area.x, area.y, area.width, area.height};
        SDL_Rect to{m_box.x + area.x, m_box.y + area.y, area.width, area.height};
        SDL_BlitSurface(m_staging, &from, m_surface, &to);
        return;
    }
    auto* row =
        static_cast<std::uint8_t*>(m_surface->pixels) + std::size_t(m_box.y) * std::size_t(m_surface->pitch);
    m_scale->scale(m_picture.data(), reinterpret_cast<std::uint32_t*>(row) + m_box.x, m_surface->pitch / 4,
                   area);
}

void DesktopBackend::show_area(int x, int y, int width, int height)
{
    if (!m_have_frame || !m_scale) return;
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (m_show_again || surface != m_surface || !surface ||
        picture_box(surface->w, surface->h).w != m_box.w) {
        show(); // the window changed: everything again
        return;
    }
    BoxArea area = m_scale->reach(x, y, width, height);
    if (area.width <= 0 || area.height <= 0) return;
    draw_box_area(area);
    SDL_Rect rect{m_box.x + area.x, m_box.y + area.y, area.width, area.height};
    SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
}

void DesktopBackend::paint_caret(bool on)
{
    if (!m_caret || !m_have_frame) return;
    int left = (m_caret->column - 1) * cell_width;
    int top = (m_caret->row - 1) * cell_height + caret_first_row;
    for (int y = top; y < top + caret_rows; ++y)
        for (int x = left; x < left + cell_width; ++x) {
            std::size_t i = std::size_t(pixel_index(x, y));
            m_picture[i] = m_colours[std::size_t(on ? m_caret->attribute & 15 : m_page[i] & 15)];
        }
}

void DesktopBackend::set_caret(std::optional<Caret> caret)
{
    if (caret == m_caret) return;
    if (m_caret && m_caret_on) {
        paint_caret(false);
        show_caret_area();
    }
    m_caret = caret;
    m_caret_on = false;
    if (!m_caret) return;
    // Each move shows the caret at once, then it blinks.
    m_caret->row = std::clamp(m_caret->row, 1, text_rows);
    m_caret->column = std::clamp(m_caret->column, 1, text_columns);
    m_caret_on = true;
    m_next_blink = monotonic_seconds() + caret_half_period;
    paint_caret(true);
    show_caret_area();
}

void DesktopBackend::blink()
{
    if (!m_caret) return;
    double now = monotonic_seconds();
    if (now < m_next_blink) return;
    m_caret_on = !m_caret_on;
    m_next_blink += caret_half_period;
    if (m_next_blink <= now) m_next_blink = now + caret_half_period; // after a long step of the drill
    paint_caret(m_caret_on);
    show_caret_area();
}

void DesktopBackend::show_caret_area()
{
    show_area((m_caret->column - 1) * cell_width, (m_caret->row - 1) * cell_height + caret_first_row,
              cell_width, caret_rows);
}

std::optional<KeyEvent> DesktopBackend::wait_event(double deadline, WaitKind)
{
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (window_gone(nullptr)) throw StopRun{"window gone"};
        if (m_show_again) show();
        blink();
        if (!m_keys.empty()) {
            KeyEvent key = m_keys.front();
            m_keys.pop_front();
            return key;
        }
        m_speaker.idle();
        double now = monotonic_seconds();
        if (now >= deadline) return std::nullopt;
        double wake = std::min(deadline, m_speaker.next_idle_check());
        if (m_caret) wake = std::min(wake, m_next_blink); // the only other wake-up of a line wait
        int timeout = -1;
        if (std::isfinite(wake))
            timeout = int(std::clamp(std::ceil((wake - now) * 1000), 1.0, double(INT_MAX)));
        if (SDL_WaitEventTimeout(&event, timeout)) handle(event);
    }
}

void DesktopBackend::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: throw StopRun{"quit"};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw StopRun{"window closed"};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            show_pointer_in_a_window();
            m_show_again = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED: m_show_again = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_caps_lock = (SDL_GetModState() & KMOD_CAPS) != 0; break;
        default: break;
        }
        break;
    case SDL_SYSWMEVENT:
        if (window_gone(&event)) throw StopRun{"window gone"};
        break;
    case SDL_KEYDOWN: handle_key(event.key); break;
    case SDL_TEXTINPUT: handle_text(event.text.text); break;
    default: break;
    }
}

void DesktopBackend::handle_key(const SDL_KeyboardEvent& key)
{
    using Kind = KeyEvent::Kind;
    SDL_Keycode code = key.keysym.sym;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        if (!key.repeat) set_full_screen(!m_full_screen);
        return;
    }
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: m_keys.push_back({Kind::enter}); break;
    case SDLK_BACKSPACE: m_keys.push_back({Kind::backspace}); break;
    case SDLK_ESCAPE: m_keys.push_back({Kind::escape}); break;
    case SDLK_TAB: m_keys.push_back({Kind::tab}); break;
    case SDLK_F1: m_keys.push_back({Kind::f1}); break;
    case SDLK_CAPSLOCK:
        if (key.repeat) break;
        m_caps_lock = !m_caps_lock;
        m_keys.push_back({Kind::caps_lock});
        break;
    default: break;
    }
}

void DesktopBackend::handle_text(const char* text)
{
    // Letters arrive with the host's Caps Lock applied; undo it, the services apply their own.
    for (const char* c = text; *c; ++c) {
        unsigned char code = static_cast<unsigned char>(*c);
        if (code < 32 || code > 126) continue;
        char character = *c;
        if (m_caps_lock && std::isalpha(code))
            character = char(std::isupper(code) ? std::tolower(code) : std::toupper(code));
        m_keys.push_back({KeyEvent::Kind::character, character});
    }
}

void DesktopBackend::set_full_screen(bool on)
{
    if (m_window_manager) {
        // The window manager's own property, set before the window is mapped, maps it full
        // screen at once; SDL's request would map it as a window first and then wait for the
        // change. SDL's way stays for the displays that are not X11.
        if (!ask_window_manager_full_screen(m_window, on))
            SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else {
        // SDL's full screen would size the surface for the display while the window kept its
        // size. With no window manager the X server grants the window's own moves and sizes
        // at once, and SDL learns the size it got: the window covers the display by itself.
        SDL_Rect bounds{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width, window_height};
        if (on) SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &bounds);
        SDL_SetWindowSize(m_window, bounds.w, bounds.h);
        SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
    }
    m_full_screen = on;
    show_pointer_in_a_window();
    m_show_again = true;
}

void DesktopBackend::show_pointer_in_a_window()
{
    // The drills take no mouse input: full screen, the pointer would only stand in the way.
    SDL_ShowCursor(m_full_screen ? SDL_DISABLE : SDL_ENABLE);
}

double DesktopBackend::seconds_since_midnight()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec * 1e-9;
}

} // namespace drills
