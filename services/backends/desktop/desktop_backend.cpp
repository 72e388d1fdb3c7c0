// SDL2 window, keyboard and clock for the desktop. The picture is a streaming texture of the
// shown page, stretched nearest-neighbour into the largest centred 4:3 box: the 350 lines fill
// the height of a 4:3 screen and circles stay round.
#include "services/backends/desktop/desktop_backend.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace drills {

namespace {

constexpr int window_width = 960; // the resizable window's size when not full screen
constexpr int window_height = 720;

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
        if (named(variable)) reason += (reason.empty() ? "" : ", ") + std::string(variable) + "=" + std::getenv(variable);
    return "the display server does not answer (" + reason + ")";
}

void print_first_frame_time()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first frame presented at %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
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

DesktopBackend::DesktopBackend(const std::string& title)
    : m_rgba(std::size_t(screen_width) * screen_height * 4), m_speaker(title)
{
    // SDL's software renderer and plain X11 framebuffer: one thread and a few megabytes, where
    // OpenGL under a software GL costs some 100 MB. SDL's environment variables still win.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

    // Left to itself SDL falls back to an invisible offscreen window when no display answers,
    // so unless a driver was asked for, only the drivers of the displays named are tried.
    bool chosen = named("SDL_VIDEODRIVER");
    if (!chosen) {
        std::string drivers = display_drivers();
        if (drivers.empty()) throw WindowError("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowError(chosen ? SDL_GetError() : no_answer_reason());

    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                                window_height, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    if (m_window) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, screen_width,
                                      screen_height);
    if (!m_texture) {
        std::string why = SDL_GetError();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        throw WindowError(why);
    }
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(m_window, 160, 120);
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

DesktopBackend::~DesktopBackend()
{
    SDL_DestroyTexture(m_texture);
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
}

void DesktopBackend::present(const Frame& frame)
{
    page_to_rgba(frame, m_rgba.data());
    SDL_UpdateTexture(m_texture, nullptr, m_rgba.data(), screen_width * 4);
    m_have_frame = true;
    show();
    if (m_trace_first_frame) {
        m_trace_first_frame = false;
        print_first_frame_time();
    }
}

void DesktopBackend::show()
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_have_frame) {
        SDL_Rect box = picture_box(width, height);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &box);
    }
    SDL_RenderPresent(m_renderer);
    m_show_again = false;
}

std::optional<KeyEvent> DesktopBackend::wait_event(double deadline, WaitKind)
{
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
        if (m_show_again) show();
        if (!m_keys.empty()) {
            KeyEvent key = m_keys.front();
            m_keys.pop_front();
            return key;
        }
        m_speaker.idle();
        double now = monotonic_seconds();
        if (now >= deadline) return std::nullopt;
        double wake = std::min(deadline, m_speaker.next_idle_check());
        int timeout = -1;
        if (std::isfinite(wake)) timeout = int(std::clamp(std::ceil((wake - now) * 1000), 1.0, double(INT_MAX)));
        if (SDL_WaitEventTimeout(&event, timeout)) handle(event);
    }
}

void DesktopBackend::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        throw StopRun{"quit"};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw StopRun{"window closed"};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m_show_again = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_caps_lock = (SDL_GetModState() & KMOD_CAPS) != 0;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        handle_key(event.key);
        break;
    case SDL_TEXTINPUT:
        handle_text(event.text.text);
        break;
    default:
        break;
    }
}

void DesktopBackend::handle_key(const SDL_KeyboardEvent& key)
{
    using Kind = KeyEvent::Kind;
    SDL_Keycode code = key.keysym.sym;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        if (!key.repeat) toggle_full_screen();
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

void DesktopBackend::toggle_full_screen()
{
    bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_show_again = true;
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
