// Plays the game's RIFF WAVE images from memory on ALSA, to the end before returning; silent and
// immediate when the machine has no sound device or the image is not one we accept.
// The ALSA library is loaded with the first sound played: a run that plays none (sounds off, a
// game of computers) never maps it, and the start-up does not wait for it.
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "platform/posix/embeddedpages.h"
#include "platform/wave.h"

namespace plat {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The entry points of the ALSA library this file uses.
struct Alsa {
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_wait) wait = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_state) state = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
};

template <typename F>
bool resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

// The library, loaded once; null when it is not installed or lacks an entry point, and then
// every sound is silent, as on a machine without a sound device.
const Alsa* alsa() {
    static const Alsa* loaded = []() -> const Alsa* {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Alsa a;
        const bool complete = resolve(library, "snd_lib_error_set_handler", a.setErrorHandler) &&
                              resolve(library, "snd_pcm_open", a.open) &&
                              resolve(library, "snd_pcm_set_params", a.setParams) &&
                              resolve(library, "snd_pcm_writei", a.writei) &&
                              resolve(library, "snd_pcm_wait", a.wait) &&
                              resolve(library, "snd_pcm_recover", a.recover) &&
                              resolve(library, "snd_pcm_drain", a.drain) &&
                              resolve(library, "snd_pcm_state", a.state) &&
                              resolve(library, "snd_pcm_close", a.close);
        if (!complete) {
            dlclose(library);
            return nullptr;
        }
        a.setErrorHandler(quietAlsa);
        return &a;
    }();
    return loaded;
}

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int wavDurationMs(const unsigned char* data, size_t size) {
    WaveImage w;
    if (!parseWave(data, size, w)) return -1;
    return static_cast<int>(static_cast<unsigned long long>(w.frameCount) * 1000 / w.rate);
}

namespace {

void playImage(const unsigned char* data, size_t size) {
    WaveImage w;
    if (!parseWave(data, size, w) || w.frameCount == 0) return;

    const Alsa* const lib = alsa();
    if (!lib) return;

    // Opened non-blocking, so that a missing or busy device answers at once; the writes wait
    // with bounded polls instead, and the whole sound may take at most its length and a margin,
    // so a device that stops consuming never freezes the game.
    snd_pcm_t* pcm = nullptr;
    if (lib->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    snd_pcm_format_t format = w.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (lib->setParams(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, w.channels, w.rate, 1, 100000) <
        0) {
        lib->close(pcm);
        return;
    }

    const long long lengthMs = static_cast<long long>(w.frameCount) * 1000 / w.rate;
    const long long deadline = nowMs() + lengthMs + 2000;
    const size_t frameBytes = w.channels * w.bits / 8;
    const unsigned char* p = w.frames;
    size_t left = w.frameCount;
    int failures = 0;
    while (left > 0 && nowMs() < deadline) {
        snd_pcm_sframes_t n = lib->writei(pcm, p, left);
        if (n == -EAGAIN) {
            lib->wait(pcm, 100);
            continue;
        }
        if (n < 0) {
            if (++failures > 4 || lib->recover(pcm, static_cast<int>(n), 1) < 0) break;
            continue;
        }
        p += static_cast<size_t>(n) * frameBytes;
        left -= static_cast<size_t>(n);
    }

    if (left == 0) {
        int r = lib->drain(pcm);
        if (r == -EAGAIN) {
            while (lib->state(pcm) == SND_PCM_STATE_DRAINING && nowMs() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    lib->close(pcm);
}

}  // namespace

void playWave(const unsigned char* data, size_t size) {
    playImage(data, size);
    // An embedded sound is played where it lies; its pages go once it has been played.
    releaseEmbeddedPages();
}

}  // namespace plat
