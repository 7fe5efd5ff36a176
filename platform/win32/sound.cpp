// Sound of the Win32 backend: the program's RIFF WAVE images played from memory, synchronously.

#include <vector>

#include "platform/wave.h"
#include "platform/win32/private.h"

namespace plat {

namespace {

// winmm is loaded when the first sound plays, not before the program starts: under Wine it
// brings the audio codec manager and COM with it, time spent before the first window otherwise.
struct WaveOut {
    decltype(&PlaySoundW) play = nullptr;
    decltype(&waveOutGetNumDevs) devices = nullptr;
};

const WaveOut& waveOut() {
    static const WaveOut w = [] {
        WaveOut out;
        HMODULE winmm = LoadLibraryW(L"winmm.dll");
        if (!bindProc(winmm, "PlaySoundW", out.play) ||
            !bindProc(winmm, "waveOutGetNumDevs", out.devices))
            out = WaveOut{};
        return out;
    }();
    return w;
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
    // Only the checked image reaches the system: a RIFF header of our own around the whole frames
    // found, so a size claimed beyond the data is never read.
    const WaveOut& wave = waveOut();
    if (!wave.play || wave.devices() == 0) return;  // no device: silent, at once
    const size_t frameBytes = w.channels * w.bits / 8;
    const size_t bytes = w.frameCount * frameBytes;
    std::vector<unsigned char> image(44 + bytes);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            image[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, unsigned v) {
        image[at] = static_cast<unsigned char>(v);
        image[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    std::memcpy(image.data(), "RIFF", 4);
    put32(4, static_cast<uint32_t>(36 + bytes));
    std::memcpy(image.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, w.channels);
    put32(24, w.rate);
    put32(28, static_cast<uint32_t>(w.rate * frameBytes));
    put16(32, static_cast<unsigned>(frameBytes));
    put16(34, w.bits);
    std::memcpy(image.data() + 36, "data", 4);
    put32(40, static_cast<uint32_t>(bytes));
    std::memcpy(image.data() + 44, w.frames, bytes);
    wave.play(reinterpret_cast<LPCWSTR>(image.data()), nullptr,
              SND_MEMORY | SND_SYNC | SND_NODEFAULT);
}

}  // namespace plat
