// Square waves through an SDL audio device, opened on the first tone and closed after a
// second of silence. The foreground waits count what the callback has consumed, not the
// wall clock, so a device that starts late makes them wait for it; one that stops playing
// is given up and the sound goes on silently on the clock.
#include "services/backends/desktop/speaker.h"

#include "services/backends/desktop/clock.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "services/backend.h"

namespace drills {

namespace {

constexpr int buffer_frames = 1024;    // the device's buffer, at most this many frames
constexpr double close_after = 1.0;    // seconds of silence before the device is closed
constexpr double stall_after = 1.0;    // seconds without a callback while sound is due
constexpr double close_wait = 0.2;     // the longest a new tone waits for the last device to close
constexpr double reap_interval = 0.05; // how often a device being closed is looked at
constexpr double reap_for = 3.0;       // for how long after its close began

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

Speaker::Speaker(std::string program_name) : m_program_name(std::move(program_name)) {}

Speaker::~Speaker()
{
    close_device();
    // A healthy device closes within a buffer's time; a stalled one is left to the process's end.
    double until = monotonic_seconds() + close_wait;
    while (!reap_closed_devices() && monotonic_seconds() < until) SDL_Delay(2);
}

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
    double now = monotonic_seconds();
    if (m_device == 0) {
        // A device being closed is looked for again soon, so that the audio subsystem is let go
        // of; one that is still closing after a few seconds is left until something else wakes us.
        bool closing_recently = !m_closing.empty() && now - m_closed_at < reap_for;
        return closing_recently ? now + reap_interval : forever;
    }
    SDL_LockAudioDevice(m_device);
    bool drained = m_wave.pending_frames() == 0;
    double quiet_from = drained ? std::max(m_played_until, m_opened_at) : now + pending_locked(now);
    SDL_UnlockAudioDevice(m_device);
    return quiet_from + close_after;
}

void Speaker::idle()
{
    if (m_device != 0 && monotonic_seconds() >= next_idle_check()) close_device();
    reap_closed_devices();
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
    // Drivers are not made to open one device while another is closing, so the last close
    // goes first; it takes a buffer's time unless the driver stalls, and then there is no sound.
    double until = monotonic_seconds() + close_wait;
    while (!reap_closed_devices()) {
        if (monotonic_seconds() >= until) {
            SDL_SetError("the sound device did not close");
            return false;
        }
        SDL_Delay(2);
    }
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
    // Paused, the device never calls fill again, so nothing of this speaker is used after this.
    SDL_PauseAudioDevice(m_device, 1);
    auto closed = std::make_shared<std::atomic<bool>>(false);
    std::thread([device = m_device, closed] {
        SDL_CloseAudioDevice(device); // waits for SDL's audio thread, as long as its driver holds it
        closed->store(true);
    }).detach();
    m_closing.push_back(std::move(closed));
    m_closed_at = monotonic_seconds();
    m_device = 0;
}

bool Speaker::reap_closed_devices()
{
    // Each device opened took the audio subsystem once; this thread gives it back once closed.
    std::erase_if(m_closing, [](const auto& closed) {
        if (!closed->load()) return false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return true;
    });
    return m_closing.empty();
}

void Speaker::go_silent(const std::string& why)
{
    close_device();
    m_silent = true;
    std::fprintf(stderr, "%s: no sound (%s); going on in silence\n", m_program_name.c_str(), why.c_str());
}

} // namespace drills
