// Plays the game's RIFF WAVE images from memory on ALSA, to the end before returning; silent and
// immediate when the machine has no sound device or the image is not one we accept.
#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "platform/wave.h"

namespace plat {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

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

void playWave(const unsigned char* data, size_t size) {
    WaveImage w;
    if (!parseWave(data, size, w) || w.frameCount == 0) return;

    static bool quiet = false;
    if (!quiet) {
        snd_lib_error_set_handler(quietAlsa);
        quiet = true;
    }

    // Opened non-blocking, so that a missing or busy device answers at once; the writes wait
    // with bounded polls instead, and the whole sound may take at most its length and a margin,
    // so a device that stops consuming never freezes the game.
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    snd_pcm_format_t format = w.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, w.channels, w.rate, 1,
                           100000) < 0) {
        snd_pcm_close(pcm);
        return;
    }

    const long long lengthMs = static_cast<long long>(w.frameCount) * 1000 / w.rate;
    const long long deadline = nowMs() + lengthMs + 2000;
    const size_t frameBytes = w.channels * w.bits / 8;
    const unsigned char* p = w.frames;
    size_t left = w.frameCount;
    int failures = 0;
    while (left > 0 && nowMs() < deadline) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, p, left);
        if (n == -EAGAIN) {
            snd_pcm_wait(pcm, 100);
            continue;
        }
        if (n < 0) {
            if (++failures > 4 || snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) break;
            continue;
        }
        p += static_cast<size_t>(n) * frameBytes;
        left -= static_cast<size_t>(n);
    }

    if (left == 0) {
        int r = snd_pcm_drain(pcm);
        if (r == -EAGAIN) {
            while (snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING && nowMs() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    snd_pcm_close(pcm);
}

}  // namespace plat
