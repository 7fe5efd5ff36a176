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

namespace plat {

namespace {

struct WaveImage {
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned bits = 0;
    const unsigned char* frames = nullptr;
    size_t frameCount = 0;
};

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Every length is checked against the bytes actually there before anything is read through it:
// an image could be damaged or truncated, and a declared size is never trusted.
bool parseWave(const unsigned char* data, size_t size, WaveImage& w) {
    if (!data || size < 12) return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    uint32_t riffSize = le32(data + 4);
    if (riffSize < 4 || riffSize > size - 8) return false;
    size_t end = 8 + static_cast<size_t>(riffSize);

    bool haveFormat = false;
    size_t pos = 12;
    while (end - pos >= 8) {
        const unsigned char* chunk = data + pos;
        uint32_t length = le32(chunk + 4);
        if (length > end - pos - 8) return false;
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            unsigned tag = le16(body);
            w.channels = le16(body + 2);
            w.rate = le32(body + 4);
            unsigned blockAlign = le16(body + 12);
            w.bits = le16(body + 14);
            if (tag != 1) return false;
            if (w.channels != 1 && w.channels != 2) return false;
            if (w.bits != 8 && w.bits != 16) return false;
            if (w.rate < 1000 || w.rate > 192000) return false;
            if (blockAlign != w.channels * w.bits / 8) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            size_t frameBytes = w.channels * w.bits / 8;
            w.frames = body;
            w.frameCount = length / frameBytes;
            return true;
        }
        // Chunks are padded to an even length.
        size_t advance = 8 + static_cast<size_t>(length) + (length & 1);
        if (advance > end - pos) return false;
        pos += advance;
    }
    return false;
}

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
