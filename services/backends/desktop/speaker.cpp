// Square waves through an SDL audio device, opened on the first tone and closed after a
// second of silence. The foreground waits count what the callback has consumed, not the
// wall clock, so a device that starts late makes them wait for it.
#include "services/backends/desktop/speaker.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

namespace drills {

namespace {

constexpr int buffer_frames = 1024;     // the device's buffer, at most this many frames
constexpr double close_after = 1.0;     // seconds of silence before the device is closed
constexpr double stall_after = 1.0;     // seconds without a callback while sound is due

const auto program_start = std::chrono::steady_clock::now();

void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// Where there is no sound card alsa-lib prints a screenful of its own complaints; the one
// line of go_silent says it instead. SDL loads alsa-lib itself, so it is looked up, not linked.
void quiet_alsa()
{
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set_handler(ignore_alsa_message);
    dlclose(alsa);
}

} // namespace

double monotonic_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - program_start).count();
}

Speaker::Speaker(std::string program_name) : m_program_name(std::move(program_name)) {}

Speaker::~Speaker() { close_device(); }

void Speaker::queue(const Tone& tone)
{
    double now = monotonic_seconds();
    if (!m_silent && m_device == 0 && !open_device()) go_silent(SDL_GetError());
    if (m_silent) {
        m_silent_until = std::max(m_silent_until, now) + tone.seconds;
        return;
    }
    SDL_LockAudioDevice(m_device);
    m_wave.append(tone);
    SDL_UnlockAudioDevice(m_device);
}

double Speaker::pending()
{
    double now = monotonic_seconds();
    if (m_silent) return std::max(0.0, m_silent_until - now);
    if (m_device == 0) return 0;
    SDL_LockAudioDevice(m_device);
    double seconds = pending_locked(now);
    bool stalled = m_wave.pending_frames() > 0 && now - std::max(m_last_fill, m_opened_at) > stall_after;
    SDL_UnlockAudioDevice(m_device);
    if (stalled) {
        go_silent("the sound device stopped playing");
        m_silent_until = now + seconds;
    }
    return seconds;
}

double Speaker::pending_locked(double now) const
{
    return std::max(0.0, m_played_until - now) + double(m_wave.pending_frames()) / sample_rate;
}

double Speaker::next_idle_check()
{
    if (m_device == 0) return forever;
    double now = monotonic_seconds();
    SDL_LockAudioDevice(m_device);
    bool drained = m_wave.pending_frames() == 0;
    double quiet_from = drained ? std::max(m_played_until, m_opened_at) : now + pending_locked(now);
    SDL_UnlockAudioDevice(m_device);
    return quiet_from + close_after;
}

void Speaker::idle()
{
    if (m_device != 0 && monotonic_seconds() >= next_idle_check()) close_device();
}

void Speaker::fill(void* self, Uint8* stream, int bytes)
{
    auto& speaker = *static_cast<Speaker*>(self);
    auto frames = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    std::size_t sounding = speaker.m_wave.render(reinterpret_cast<std::int16_t*>(stream), frames);
    double now = monotonic_seconds();
    speaker.m_last_fill = now;
    // This buffer starts playing once the one before it has played out.
    if (sounding > 0) speaker.m_played_until = now + double(speaker.m_buffer_frames + sounding) / sample_rate;
}

bool Speaker::open_device()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    quiet_alsa();
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = buffer_frames;
    wanted.callback = &Speaker::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return false;
    }
    m_buffer_frames = obtained.samples;
    m_opened_at = monotonic_seconds();
    m_played_until = 0;
    m_last_fill = -1;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void Speaker::close_device()
{
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::go_silent(const std::string& why)
{
    close_device();
    m_silent = true;
    std::fprintf(stderr, "%s: no sound (%s); going on in silence\n", m_program_name.c_str(), why.c_str());
}

} // namespace drills
