// Wave playback: images we refuse return at once without harm, a valid image with no sound
// device returns, and where ALSA plays into a file every frame arrives there.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void putId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(id[i]));
}

struct Wave {
    uint16_t tag = 1, channels = 1, bits = 8;
    uint32_t rate = 11025;
    uint32_t frames = 1103;  // a tenth of a second
    bool extraChunk = false;
};

Bytes makeWave(const Wave& w) {
    uint16_t block = static_cast<uint16_t>(w.channels * w.bits / 8);
    Bytes data;
    for (uint32_t i = 0; i < w.frames * block; ++i)
        data.push_back(static_cast<unsigned char>(128 + (i % 16)));
    Bytes b;
    putId(b, "RIFF");
    put32(b, 0);
    putId(b, "WAVE");
    if (w.extraChunk) {
        putId(b, "LIST");
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // odd length, padded
    }
    putId(b, "fmt ");
    put32(b, 16);
    put16(b, w.tag);
    put16(b, w.channels);
    put32(b, w.rate);
    put32(b, w.rate * block);
    put16(b, block);
    put16(b, w.bits);
    putId(b, "data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
    return b;
}

void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

namespace fs = std::filesystem;

// A string as ALSA's configuration syntax quotes it.
std::string alsaQuoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// A default playback device of the test's own that keeps every frame in a file: ALSA's file
// plugin over its null device, which needs no sound card, so these tests run on any machine.
// ALSA_CONFIG_PATH names the configuration while the test runs; ALSA reads its configuration
// afresh whenever that path names other files.
class SoundFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path d = fs::temp_directory_path() /
                               ("qd-sound-" + std::to_string(rd()) + std::to_string(rd()));
            std::error_code ec;
            if (fs::create_directory(d, ec)) dir_ = d;
        }
        ASSERT_FALSE(dir_.empty());
        out_ = dir_ / "sound-out.raw";
        const fs::path conf = dir_ / "alsa.conf";
        const std::string text =
            "pcm.!default {\n"
            "    type file\n"
            "    slave.pcm { type null }\n"
            "    file " +
            alsaQuoted(out_.string()) +
            "\n"
            "    format \"raw\"\n"
            "}\n";
        std::ofstream(conf) << text;
        ASSERT_EQ(fs::file_size(conf), text.size());
        const char* old = std::getenv("ALSA_CONFIG_PATH");
        hadConfig_ = old != nullptr;
        if (old) oldConfig_ = old;
        setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    }
    void TearDown() override {
        if (hadConfig_)
            setenv("ALSA_CONFIG_PATH", oldConfig_.c_str(), 1);
        else
            unsetenv("ALSA_CONFIG_PATH");
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    const fs::path& out() const { return out_; }

private:
    fs::path dir_;
    fs::path out_;
    bool hadConfig_ = false;
    std::string oldConfig_;
};

}  // namespace

TEST(WaveImage, AcceptedFormatsAndTheirLength) {
    EXPECT_EQ(plat::wavDurationMs(makeWave({}).data(), makeWave({}).size()), 100);
    Wave stereo16;
    stereo16.channels = 2;
    stereo16.bits = 16;
    stereo16.rate = 22050;
    stereo16.frames = 22050 * 2;
    Bytes b = makeWave(stereo16);
    EXPECT_EQ(plat::wavDurationMs(b.data(), b.size()), 2000);
    Wave withList;
    withList.extraChunk = true;
    b = makeWave(withList);
    EXPECT_EQ(plat::wavDurationMs(b.data(), b.size()), 100);
}

TEST(WaveImage, MalformedImagesAreRefusedWithoutHarm) {
    const Bytes good = makeWave({});
    const size_t fmtSize = 16, dataSize = 40;  // offsets of the fmt and data chunk lengths
    std::vector<std::pair<std::string, Bytes>> cases;
    cases.push_back({"empty", {}});
    for (size_t cut : {4, 11, 12, 20, 35, 43, 44, 100})
        cases.push_back(
            {"truncated at " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut)});
    Bytes b = good;
    set32(b, 4, 0xFFFFFFF0u);
    cases.push_back({"huge riff size", b});
    b = good;
    set32(b, fmtSize, 0xFFFFFFFFu);
    cases.push_back({"huge fmt size", b});
    b = good;
    set32(b, fmtSize, 8);
    cases.push_back({"short fmt", b});
    b = good;
    set32(b, dataSize, 0x7FFFFFFFu);
    cases.push_back({"huge data size", b});
    b = good;
    set32(b, dataSize, static_cast<uint32_t>(good.size()));
    cases.push_back({"data longer than the image", b});
    b = good;
    b[0] = 'X';
    cases.push_back({"not RIFF", b});
    b = good;
    b[8] = 'A';
    cases.push_back({"not WAVE", b});
    Wave w;
    w.tag = 3;
    cases.push_back({"float samples", makeWave(w)});
    w = {};
    w.bits = 24;
    cases.push_back({"24 bit", makeWave(w)});
    w = {};
    w.channels = 6;
    cases.push_back({"six channels", makeWave(w)});
    w = {};
    w.channels = 0;
    cases.push_back({"no channels", makeWave(w)});
    w = {};
    w.rate = 0;
    cases.push_back({"rate 0", makeWave(w)});
    b = good;
    b[32] = 3;  // block alignment that does not match
    cases.push_back({"bad block alignment", b});
    b = good;
    std::copy_n("junk", 4, b.begin() + 12);  // data before any format
    cases.push_back({"no fmt chunk", b});

    for (const auto& [what, bytes] : cases) {
        EXPECT_EQ(plat::wavDurationMs(bytes.data(), bytes.size()), -1) << what;
        plat::playWave(bytes.data(), bytes.size());
    }
    plat::playWave(nullptr, 100);
    EXPECT_EQ(plat::wavDurationMs(nullptr, 100), -1);
}

TEST(WaveImage, ValidImageWithoutADeviceReturns) {
    Bytes b = makeWave({});
    plat::playWave(b.data(), b.size());
    Wave w;
    w.frames = 0;
    b = makeWave(w);
    plat::playWave(b.data(), b.size());
}

TEST_F(SoundFile, ValidImagePlaysEveryFrame) {
    const fs::path& out = this->out();
    Wave w;
    w.channels = 2;
    w.bits = 16;
    w.frames = 2205;
    Bytes b = makeWave(w);
    plat::playWave(b.data(), b.size());
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(std::filesystem::file_size(out), 2205u * 4);
}

// The sound library is mapped by the first image played, not by the program's start: a refused
// image leaves it unloaded, a valid one loads it and plays every frame. Run in a fresh process,
// since an earlier test may have loaded it already.
TEST_F(SoundFile, TheLibraryIsLoadedByTheFirstSoundPlayed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path out = this->out();
    EXPECT_EXIT(
        {
            auto loaded = [] {
                return dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD) != nullptr;
            };
            int faults = loaded() ? 1 : 0;
            Bytes refused = makeWave({});
            refused[0] = 'X';
            plat::playWave(refused.data(), refused.size());
            if (loaded()) faults |= 2;
            const Bytes b = makeWave({});
            plat::playWave(b.data(), b.size());
            if (!loaded()) faults |= 4;
            std::error_code ec;
            if (fs::file_size(out, ec) != 1103u) faults |= 8;
            std::exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each image sits in a buffer of exactly its size, so a read past its end is caught by the
// sanitizer build; only whole frames that lie inside the image reach the device, and an image
// that claims more than it holds plays nothing.
TEST_F(SoundFile, OnlyFramesInsideTheImageArePlayed) {
    const fs::path& out = this->out();
    Wave stereo;
    stereo.channels = 2;
    stereo.bits = 16;
    stereo.frames = 300;
    const Bytes whole = makeWave(stereo);
    const size_t dataSize = 40;  // offset of the data chunk's length

    struct Case {
        const char* what;
        Bytes image;
        long long expectBytes;  // -1: nothing played
    };
    std::vector<Case> cases;
    Bytes b = whole;
    b.insert(b.end(), {0x55, 0x55, 0x55});  // three bytes more than whole frames
    set32(b, 4, static_cast<uint32_t>(b.size() - 8));
    set32(b, dataSize, 300 * 4 + 3);
    cases.push_back({"data ending in part of a frame", b, 300 * 4});
    Wave mono;
    mono.frames = 301;  // odd data length as the last chunk, without its pad byte
    cases.push_back({"odd last chunk without padding", makeWave(mono), 301});
    b.assign(whole.begin(), whole.end() - 100);  // image cut inside the samples
    set32(b, 4, static_cast<uint32_t>(b.size() - 8));
    cases.push_back({"data chunk longer than the image", b, -1});
    b = whole;
    set32(b, 24, 0xFFFFFFFFu);  // absurd sample rate
    cases.push_back({"absurd rate", b, -1});
    b = whole;
    set32(b, 28, 0xFFFFFFFFu);  // absurd byte rate is not needed to play
    cases.push_back({"absurd byte rate", b, 300 * 4});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(out);
        std::vector<unsigned char> exact(c.image);
        exact.shrink_to_fit();
        plat::playWave(exact.data(), exact.size());
        if (c.expectBytes < 0) {
            EXPECT_FALSE(std::filesystem::exists(out) && std::filesystem::file_size(out) > 0);
        } else {
            ASSERT_TRUE(std::filesystem::exists(out));
            EXPECT_EQ(static_cast<long long>(std::filesystem::file_size(out)), c.expectBytes);
        }
    }
}
