// The program's twelve sounds, synthesised from tones, bells and filtered noise and written as
// RIFF WAVE files (PCM mono). Everything is computed from fixed seeds, so every build makes the
// same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "gen.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Track {
    int rate;
    std::vector<double> s;
    Track(int r, double seconds) : rate(r), s(static_cast<size_t>(std::lround(seconds * r)), 0.0) {}
    size_t index(double t) const { return static_cast<size_t>(std::max(0.0, t) * rate); }
};

// A small fixed generator: the sounds must not change with the runtime's random numbers.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double next() {  // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
    double range(double lo, double hi) { return lo + (next() + 1.0) / 2.0 * (hi - lo); }
};

// Attack and release of a note, shaped as raised cosines so no note starts or stops with a click.
double envelope(double t, double dur, double attack, double release) {
    if (t < 0 || t > dur) return 0;
    double a = attack > 0 && t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
    double r =
        release > 0 && t > dur - release ? 0.5 - 0.5 * std::cos(kPi * (dur - t) / release) : 1.0;
    return a * r;
}

using Curve = std::function<double(double)>;                  // of the time within the note
using Spectrum = std::function<double(int, double, double)>;  // harmonic, time, frequency

// One voice made of harmonics up to the Nyquist limit: pitch, loudness and tone colour may all
// change over the note.
void addVoice(Track& tr, double t0, double dur, const Curve& freq, const Curve& amp,
              const Spectrum& weight) {
    size_t a = tr.index(t0), b = std::min(tr.s.size(), tr.index(t0 + dur));
    double phase = 0;
    for (size_t i = a; i < b; ++i) {
        double t = static_cast<double>(i) / tr.rate - t0;
        double f = freq(t);
        phase += 2 * kPi * f / tr.rate;
        double g = amp(t);
        if (g == 0) continue;
        double v = 0, norm = 0;
        for (int k = 1; k * f < tr.rate * 0.45 && k <= 40; ++k) {
            double w = weight(k, t, f);
            v += w * std::sin(k * phase);
            norm += w;
        }
        if (norm > 0) tr.s[i] += g * v / std::max(norm, 1.0);
    }
}

// A brass-like note: the upper harmonics open up with the attack, as a player's lip does.
void addBrass(Track& tr, double t0, double dur, double f, double amp, double vibrato = 0) {
    addVoice(
        tr, t0, dur,
        [=](double t) {
            return f * (1 + vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.25));
        },
        [=](double t) { return amp * envelope(t, dur, 0.03, std::min(0.12, dur * 0.4)); },
        [=](int k, double t, double) {
            double open = 1.5 + 3.5 * std::min(1.0, t / 0.06);
            return std::exp(-(k - 1) / open);
        });
}

// A bell or chime: inharmonic partials, each dying away at its own rate.
void addBell(Track& tr, double t0, double f, double amp, double decay, double length) {
    const double ratio[5] = {1.0, 2.0, 2.76, 5.40, 8.93};
    const double level[5] = {1.0, 0.45, 0.32, 0.16, 0.08};
    size_t a = tr.index(t0), b = std::min(tr.s.size(), tr.index(t0 + length));
    for (size_t i = a; i < b; ++i) {
        double t = static_cast<double>(i) / tr.rate - t0;
        double strike = std::min(1.0, t / 0.002);
        double tail = envelope(t, length, 0, std::min(0.05, length * 0.3));
        double v = 0;
        for (int p = 0; p < 5; ++p) {
            double fp = f * ratio[p];
            if (fp > tr.rate * 0.45) continue;
            v += level[p] * std::exp(-t * (1 + p * 0.8) / decay) * std::sin(2 * kPi * fp * t);
        }
        tr.s[i] += amp * strike * tail * v / 2.0;
    }
}

// A click of a die against the cup or the table: a short noise burst and the ring of the die.
void addClick(Track& tr, Noise& rnd, double t0, double amp, double ring, double thump) {
    const double len = 0.04;
    size_t a = tr.index(t0), b = std::min(tr.s.size(), tr.index(t0 + len));
    double lp = 0, prev = 0;
    double f1 = rnd.range(1400, 3200), f2 = rnd.range(600, 1100);
    for (size_t i = a; i < b; ++i) {
        double t = static_cast<double>(i) / tr.rate - t0;
        double n = rnd.next();
        lp += 0.35 * (n - lp);
        double hp = lp - prev;  // a crude high-pass keeps the burst crisp
        prev = lp;
        double burst = hp * std::exp(-t / 0.0016) * 2.2;
        double tone = ring * std::sin(2 * kPi * f1 * t) * std::exp(-t / 0.006) +
                      ring * 0.6 * std::sin(2 * kPi * f2 * t) * std::exp(-t / 0.009) +
                      thump * std::sin(2 * kPi * 190 * t) * std::exp(-t / 0.014);
        tr.s[i] += amp * std::min(1.0, t / 0.0004) * (burst + tone);
    }
}

// Scales to a peak well below full scale and fades the ends, then encodes. A drive above 0
// squeezes the peaks first, for sounds made of sharp clicks that would otherwise play too softly.
std::vector<unsigned char> finish(Track& tr, int bits, double drive = 0) {
    double peak = 0;
    if (drive > 0) {
        for (double v : tr.s) peak = std::max(peak, std::fabs(v));
        if (peak > 0)
            for (double& v : tr.s) v = std::tanh(drive * v / peak);
        peak = 0;
    }
    for (double v : tr.s) peak = std::max(peak, std::fabs(v));
    const double gain = peak > 0 ? 0.88 / peak : 0;
    const size_t fadeIn = static_cast<size_t>(tr.rate * 0.004),
                 fadeOut = static_cast<size_t>(tr.rate * 0.015);
    const size_t n = tr.s.size();
    for (size_t i = 0; i < n; ++i) {
        double g = gain;
        if (i < fadeIn) g *= static_cast<double>(i) / fadeIn;
        if (i + fadeOut >= n) g *= static_cast<double>(n - 1 - i) / fadeOut;
        tr.s[i] *= g;
    }

    const uint32_t bytesPerSample = bits / 8;
    const uint32_t dataSize = static_cast<uint32_t>(n * bytesPerSample);
    const uint32_t pad = dataSize & 1;  // RIFF chunks are padded to an even length
    std::vector<unsigned char> w;
    w.reserve(44 + dataSize + pad);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        w.push_back(static_cast<unsigned char>(v));
        w.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(t[i]));
    };
    tag("RIFF");
    u32(4 + 8 + 16 + 8 + dataSize + pad);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(tr.rate));
    u32(static_cast<uint32_t>(tr.rate) * bytesPerSample);
    u16(bytesPerSample);
    u16(static_cast<uint32_t>(bits));
    tag("data");
    u32(dataSize);
    for (double v : tr.s) {
        if (bits == 8) {
            long q = std::lround(128.0 + v * 127.0);
            w.push_back(static_cast<unsigned char>(std::clamp(q, 0L, 255L)));
        } else {
            long q = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
            u16(static_cast<uint32_t>(q) & 0xFFFF);
        }
    }
    if (pad) w.push_back(128);
    return w;
}

double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}
// Note numbers relative to A4.
enum {
    C4 = -9,
    D4 = -7,
    Eb4 = -6,
    E4 = -5,
    F4 = -4,
    G4 = -2,
    A4 = 0,
    Bb4 = 1,
    C5 = 3,
    D5 = 5,
    E5 = 7,
    G5 = 10,
    A5 = 12,
    C6 = 15,
    E6 = 19,
    G6 = 22,
    C7 = 27,
    E7 = 31
};

// 501: the dice shaken in the cup, then thrown, bouncing and tumbling to rest on the table.
std::vector<unsigned char> diceRoll() {
    Track tr(22050, 2.12);
    Noise rnd(501);
    // In the cup: dense, muffled clicks in a shaking rhythm.
    for (double t = 0.02; t < 0.86; t += rnd.range(0.008, 0.03)) {
        double shake = 0.55 + 0.45 * std::fabs(std::sin(2 * kPi * 3.2 * t));
        addClick(tr, rnd, t, 0.35 * shake * rnd.range(0.5, 1.0), 0.25, 0.1);
    }
    // On the table: each die bounces with shrinking gaps and force, then rolls with small ticks.
    for (int die = 0; die < 5; ++die) {
        double t = 0.92 + rnd.range(0, 0.08);
        double gap = rnd.range(0.15, 0.24), force = rnd.range(0.8, 1.0);
        while (force > 0.1 && t < 2.0) {
            addClick(tr, rnd, t, force, 0.9, 0.6);
            t += gap;
            gap *= rnd.range(0.7, 0.85);
            force *= rnd.range(0.6, 0.75);
        }
        for (int k = 0; k < 12 && t < 2.0; ++k) {
            addClick(tr, rnd, t, 0.1 * rnd.range(0.5, 1.0) * (1.0 - k / 14.0), 0.7, 0.1);
            t += rnd.range(0.025, 0.06);
        }
    }
    return finish(tr, 8, 3.0);
}

// 504: a bust, a falling "wah-wah" of a muted horn.
std::vector<unsigned char> bust() {
    Track tr(11025, 0.59);
    auto wah = [&](double t0, double dur, double f0, double f1) {
        addVoice(
            tr, t0, dur, [=](double t) { return f0 + (f1 - f0) * (t / dur); },
            [=](double t) { return envelope(t, dur, 0.025, 0.08); },
            [=](int k, double t, double) {
                double open =
                    1.0 +
                    4.0 * std::sin(kPi * std::min(1.0, t / dur));  // the mute opens and closes
                return std::exp(-(k - 1) / open) / std::sqrt(static_cast<double>(k));
            });
    };
    wah(0.0, 0.26, note(Bb4 - 12), note(A4 - 12));
    wah(0.27, 0.32, note(A4 - 12) * 0.96, note(F4 - 12));
    return finish(tr, 8);
}

// 505: an extra groan when all six dice came up empty.
std::vector<unsigned char> groan() {
    Track tr(11025, 0.43);
    addVoice(
        tr, 0.0, 0.43, [](double t) { return 150 - 55 * t / 0.43 + 4 * std::sin(2 * kPi * 7 * t); },
        [](double t) { return envelope(t, 0.43, 0.05, 0.15); },
        [](int k, double, double f) {
            double kf = k * f;  // an "oh" vowel
            return (1.0 / k) * (0.4 + 1.5 * std::exp(-std::pow((kf - 450) / 160, 2)) +
                                0.7 * std::exp(-std::pow((kf - 850) / 200, 2)));
        });
    return finish(tr, 8);
}

// 502: a bust in the final round, a sad trombone phrase sliding down.
std::vector<unsigned char> finalBust() {
    Track tr(22050, 1.95);
    const int steps[3] = {G4 - 12, F4 - 12 + 1, F4 - 12};
    double t = 0.02;
    for (int s : steps) {
        addBrass(tr, t, 0.36, note(s), 0.8);
        t += 0.38;
    }
    addVoice(
        tr, t, 1.95 - t - 0.02,
        [](double u) {
            return note(E4 - 12) * (1 - 0.04 * u) * (1 + 0.012 * std::sin(2 * kPi * 5 * u));
        },
        [=](double u) { return 0.85 * envelope(u, 1.95 - t - 0.02, 0.03, 0.35); },
        [](int k, double u, double) {
            return std::exp(-(k - 1) / (1.5 + 3.0 * std::exp(-u * 1.5)));
        });
    return finish(tr, 8);
}

// 503: reaching the target first, a bright rising fanfare.
std::vector<unsigned char> fanfare() {
    Track tr(22050, 1.55);
    addBrass(tr, 0.02, 0.13, note(C5), 0.7);
    addBrass(tr, 0.16, 0.13, note(E5), 0.7);
    addBrass(tr, 0.30, 0.13, note(G5), 0.7);
    addBrass(tr, 0.44, 1.08, note(C6), 0.8, 0.006);
    addBrass(tr, 0.44, 1.08, note(G5), 0.4);
    addBrass(tr, 0.44, 1.08, note(E5), 0.35);
    addBrass(tr, 0.44, 1.08, note(C5), 0.35);
    return finish(tr, 8);
}

// 506: a 4500 or 5000 throw, a quick sparkling run of chimes.
std::vector<unsigned char> sparkle() {
    Track tr(22050, 0.94);
    const int run[7] = {C6, E6, G6, C7, E7, C7, E7};
    for (int i = 0; i < 7; ++i)
        addBell(tr, 0.01 + i * 0.07, note(run[i]), i < 5 ? 0.6 : 0.35, 0.18, 0.93 - i * 0.07);
    Noise rnd(506);
    for (int i = 0; i < 24; ++i)
        addBell(tr, rnd.range(0.05, 0.6), note(E7) * rnd.range(1.0, 1.6), 0.08, 0.05, 0.3);
    return finish(tr, 8);
}

// 507: overtaking the leader in the final round, the longer triumphant fanfare with a drum roll
// under its last chord. The one 16-bit sound: its long ringing chord shows 8-bit hiss the most.
std::vector<unsigned char> triumph() {
    Track tr(22050, 2.87);
    struct N {
        double t, d;
        int n;
    };
    const N tune[6] = {{0.02, 0.14, G4}, {0.18, 0.14, C5}, {0.34, 0.14, E5},
                       {0.50, 0.34, G5}, {0.88, 0.14, E5}, {1.04, 0.14, G5}};
    for (const N& n : tune) addBrass(tr, n.t, n.d, note(n.n), 0.75);
    const double end = 2.85 - 1.20;
    addBrass(tr, 1.20, end, note(C6), 0.8, 0.007);
    addBrass(tr, 1.20, end, note(G5), 0.45, 0.005);
    addBrass(tr, 1.20, end, note(E5), 0.4);
    addBrass(tr, 1.20, end, note(C4), 0.45);
    Noise rnd(507);
    for (double t = 1.2; t < 2.6; t += 0.045)
        addClick(tr, rnd, t, 0.12 * (1.0 - (t - 1.2) / 1.6), 0.0, 1.0);
    return finish(tr, 16);
}

// 508: farewell, a gentle falling phrase of soft chimes.
std::vector<unsigned char> farewell() {
    Track tr(22050, 0.82);
    addBell(tr, 0.01, note(G5), 0.5, 0.35, 0.8);
    addBell(tr, 0.20, note(E5), 0.5, 0.35, 0.61);
    addBell(tr, 0.40, note(C5), 0.6, 0.45, 0.41);
    addVoice(
        tr, 0.40, 0.41, [](double) { return note(C4); },
        [](double t) { return 0.25 * envelope(t, 0.41, 0.05, 0.3); },
        [](int k, double, double) { return k == 1 ? 1.0 : 0.0; });
    return finish(tr, 8);
}

// 509: a refused action, two short buzzes.
std::vector<unsigned char> refusal() {
    Track tr(11025, 0.78);
    for (double t0 : {0.02, 0.42}) {
        for (double f : {110.0, 116.5}) {  // two close pitches beat against each other
            addVoice(
                tr, t0, 0.32, [=](double) { return f; },
                [](double t) { return 0.5 * envelope(t, 0.32, 0.01, 0.04); },
                [](int k, double, double) { return k % 2 ? 1.0 / k : 0.0; });
        }
    }
    return finish(tr, 8);
}

// 510: a big throw, a crowd's cheer swelling up.
std::vector<unsigned char> cheer() {
    Track tr(22050, 2.90);
    Noise rnd(510);
    auto swell = [](double t) {
        return t < 1.7 ? std::pow(t / 1.7, 1.6)
                       : (t < 2.2 ? 1.0 : std::max(0.0, 1.0 - (t - 2.2) / 0.68));
    };
    for (int v = 0; v < 36; ++v) {
        double start = rnd.range(0.0, 0.7), dur = 2.88 - start;
        double base = rnd.range(170, 420), rise = rnd.range(0.15, 0.45), vib = rnd.range(4, 7),
               ph = rnd.range(0, 6);
        double vowel = rnd.range(600, 800);
        addVoice(
            tr, start, dur,
            [=](double t) {
                return base * (1 + rise * std::min(1.0, t / 1.5)) *
                       (1 + 0.02 * std::sin(2 * kPi * vib * t + ph));
            },
            [=](double t) { return 0.12 * swell(t + start) * envelope(t, dur, 0.2, 0.3); },
            [=](int k, double, double f) {
                double kf = k * f;  // an open "ah"
                return (1.0 / k) * (0.3 + 2.0 * std::exp(-std::pow((kf - vowel) / 180, 2)) +
                                    1.2 * std::exp(-std::pow((kf - 1200) / 250, 2)));
            });
    }
    // Breath of the crowd and scattered claps.
    double lp = 0, lp2 = 0;
    for (size_t i = 0; i < tr.s.size(); ++i) {
        double t = static_cast<double>(i) / tr.rate;
        lp += 0.3 * (rnd.next() - lp);
        lp2 += 0.05 * (lp - lp2);
        tr.s[i] += 0.5 * (lp - lp2) * swell(t);
    }
    for (double t = 0.9; t < 2.7; t += rnd.range(0.015, 0.06))
        addClick(tr, rnd, t, 0.25 * swell(t), 0.0, 0.0);
    return finish(tr, 8);
}

// 512: a new award record, a rising arpeggio of chimes that rings on.
std::vector<unsigned char> record() {
    Track tr(22050, 2.24);
    const int arp[6] = {C5, E5, G5, C6, E6, G6};
    for (int i = 0; i < 6; ++i)
        addBell(tr, 0.01 + i * 0.12, note(arp[i]), 0.55, 0.6, 2.22 - i * 0.12);
    addBell(tr, 0.85, note(C6), 0.4, 0.8, 1.37);
    addBell(tr, 0.85, note(C5), 0.4, 0.8, 1.37);
    return finish(tr, 8);
}

// 513: a player joined, the two notes of a doorbell.
std::vector<unsigned char> doorbell() {
    Track tr(11025, 0.60);
    addBell(tr, 0.01, note(E5), 0.7, 0.3, 0.58);
    addBell(tr, 0.26, note(C5), 0.8, 0.35, 0.33);
    return finish(tr, 8);
}

}  // namespace

std::vector<GenSound> makeSounds() {
    return {
        {"501", diceRoll()}, {"502", finalBust()}, {"503", fanfare()}, {"504", bust()},
        {"505", groan()},    {"506", sparkle()},   {"507", triumph()}, {"508", farewell()},
        {"509", refusal()},  {"510", cheer()},     {"512", record()},  {"513", doorbell()},
    };
}
