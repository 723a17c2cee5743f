// The window's sound device. The frame thread makes each tick's sound right
// after the tick's update and hands it over here; SDL's audio thread takes
// it out in the device's callback. Between the two is a ring of frames with
// two counters, each advanced by one side only, so neither ever waits for
// the other.
//
// SDL_QueueAudio would keep such a queue for us, but it takes the device's
// lock, which the audio thread holds through each callback and the format
// conversion after it: the frame thread could then wait on the audio thread,
// on a busy machine for a whole device period, and the next frame with it.
// SDL's queue also cannot drop its oldest sound, only all of it.

#include "platform/sdl/audio.h"

#include "sound/synth.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// 10 ms a callback: short enough that the sound follows the picture
// closely, long enough that the audio thread wakes only 100 times a second.
constexpr int deviceFrames = soundRate / 100;
// The ring has room for 170 ms, far more than is ever let queue.
constexpr uint32_t ringFrames = 8192;
static_assert((ringFrames & (ringFrames - 1)) == 0, "the ring's index is a mask");
// The most sound let queue: a tick and two device periods. The newest tick
// was handed over with its frame, so its start is heard at most 20 ms plus
// the device's own buffer after the picture it belongs to. Were the device
// slower than the frames, the oldest sound beyond that is dropped, so the
// sound never falls further behind; were it faster, as the frames' ticks are
// a little longer than 30 ms, it plays silence until the next tick arrives.
constexpr uint32_t mostQueued = soundFramesPerTick + 2 * deviceFrames;

// The counters count frames since the device opened and wrap around, so
// their difference is what is queued.
struct Ring {
    std::vector<float> samples = std::vector<float>(2 * ringFrames);
    std::atomic<uint32_t> written{0}; // advanced by the frame thread
    std::atomic<uint32_t> taken{0};   // advanced by the audio thread
};

Ring ring;
SDL_AudioDeviceID device = 0;

// The callback: up to `bytes` of the oldest queued sound, silence for the
// rest.
void SDLCALL fillDevice(void* /*unused*/, Uint8* stream, int bytes) {
    const uint32_t wanted = static_cast<uint32_t>(bytes) / (2 * sizeof(float));
    const uint32_t written = ring.written.load(std::memory_order_acquire);
    uint32_t taken = ring.taken.load(std::memory_order_relaxed);
    if (written - taken > mostQueued) {
        taken = written - mostQueued;
    }
    const uint32_t count = std::min(wanted, written - taken);
    const uint32_t start = taken & (ringFrames - 1);
    const uint32_t first = std::min(count, ringFrames - start);
    std::memcpy(stream, ring.samples.data() + 2 * start, first * 2 * sizeof(float));
    std::memcpy(stream + first * 2 * sizeof(float), ring.samples.data(),
                (count - first) * 2 * sizeof(float));
    std::memset(stream + count * 2 * sizeof(float), 0,
                static_cast<size_t>(bytes) - count * 2 * sizeof(float));
    ring.taken.store(taken + count, std::memory_order_release);
}

// The sound libraries under SDL write their own complaints to standard
// error when they find no device (ALSA's, for one, eight lines on a
// machine with no sound card), where this program has nothing to say: it
// plays silently. Standard error goes to nowhere while the device opens,
// before any other thread of the program runs.
int silenceStandardError() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
    return saved;
}

void restoreStandardError(int saved) {
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

bool openDevice() {
    // The name a sound server shows for the program's stream. Set before
    // the audio starts: a driver's own thread (ALSA's, watching for devices
    // coming and going) reads SDL's hints unguarded.
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "GALLOP");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    ring.written = 0;
    ring.taken = 0;
    SDL_AudioSpec wanted{};
    wanted.freq = soundRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = deviceFrames;
    wanted.callback = fillDevice;
    // No changes allowed: SDL converts to whatever the device takes.
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

} // namespace

bool openSoundOutput() {
    const int standardError = silenceStandardError();
    const bool opened = openDevice();
    restoreStandardError(standardError);
    return opened;
}

void playSoundFrames(const float* samples, int frames) {
    if (device == 0 || frames <= 0) {
        return;
    }
    const uint32_t written = ring.written.load(std::memory_order_relaxed);
    const uint32_t room = ringFrames - (written - ring.taken.load(std::memory_order_acquire));
    // Only a device that has stopped taking sound fills the ring; what does
    // not fit is dropped.
    const uint32_t count = std::min(static_cast<uint32_t>(frames), room);
    const uint32_t start = written & (ringFrames - 1);
    const uint32_t first = std::min(count, ringFrames - start);
    std::memcpy(ring.samples.data() + 2 * start, samples, first * 2 * sizeof(float));
    std::memcpy(ring.samples.data(), samples + 2 * first, (count - first) * 2 * sizeof(float));
    ring.written.store(written + count, std::memory_order_release);
}

void closeSoundOutput() {
    if (device == 0) {
        return;
    }
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
