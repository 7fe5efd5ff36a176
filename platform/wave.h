// The RIFF WAVE images the program plays: a defensive parser shared by the backends, so a
// damaged or truncated image is refused the same way everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plat {

struct WaveImage {
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned bits = 0;
    const unsigned char* frames = nullptr;
    size_t frameCount = 0;
};

inline uint32_t waveLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline unsigned waveLe16(const unsigned char* p) {
    return static_cast<unsigned>(p[0] | (p[1] << 8));
}

// PCM, 8-bit unsigned or 16-bit signed, mono or stereo. Every length is checked against the
// bytes actually there before anything is read through it; a declared size is never trusted.
inline bool parseWave(const unsigned char* data, size_t size, WaveImage& w) {
    w = WaveImage{};
    if (!data || size < 12) return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    const uint32_t riffSize = waveLe32(data + 4);
    if (riffSize < 4 || riffSize > size - 8) return false;
    const size_t end = 8 + static_cast<size_t>(riffSize);
    bool haveFormat = false;
    size_t pos = 12;
    while (end - pos >= 8) {
        const unsigned char* chunk = data + pos;
        const uint32_t length = waveLe32(chunk + 4);
        if (length > end - pos - 8) return false;
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            const unsigned tag = waveLe16(body);
            w.channels = waveLe16(body + 2);
            w.rate = waveLe32(body + 4);
            const unsigned blockAlign = waveLe16(body + 12);
            w.bits = waveLe16(body + 14);
            if (tag != 1) return false;
            if (w.channels != 1 && w.channels != 2) return false;
            if (w.bits != 8 && w.bits != 16) return false;
            if (w.rate < 1000 || w.rate > 192000) return false;
            if (blockAlign != w.channels * w.bits / 8) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            const size_t frameBytes = w.channels * w.bits / 8;
            w.frames = body;
            w.frameCount = length / frameBytes;
            return true;
        }
        // Chunks are padded to an even length.
        const size_t advance = 8 + static_cast<size_t>(length) + (length & 1);
        if (advance > end - pos) return false;
        pos += advance;
    }
    return false;
}

}  // namespace plat
