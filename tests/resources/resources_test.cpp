// Checks that every picture, sound and help page the program asks for is embedded and sound:
// picture sizes and pixels, the picture parser's refusals, WAVE format and length, help links,
// and the lookup rules.
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/embedded.h"
#include "platform/picture.h"

namespace {

// The program's own table, handed to the platform before any test looks a resource up.
[[maybe_unused]] const bool resourcesInstalled = (installProgramResources(), true);

// One picture the tests expect in the table: type and name are the lookup key, width and height
// the exact size in pixels.
struct PictureCase {
    std::string type;
    std::string name;
    int width;
    int height;
};

// Builds the expectations shared by the picture tests that walk the table. Lookup ignores case, so
// RED_DIE_6 and Red_Die_6 lead to the same entry and both spellings are checked. The list holds 94
// single-size bitmaps, the same 94 doubled and 3 icons, 191 in all.
std::vector<PictureCase> programPictures() {
    std::vector<PictureCase> out;
    const char* styles[9] = {"White", "Red",  "Blue",   "Green",   "Purple",
                             "Black", "Grey", "RedLED", "GreenLED"};
    for (const char* s : styles) {
        for (int face = 1; face <= 6; ++face)
            out.push_back({"BITMAP", std::string(s) + "_Die_" + std::to_string(face), 64, 64});
        std::string small = s;
        // The cast to unsigned char is needed because toupper is undefined for a negative char.
        for (char& c : small) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out.push_back({"BITMAP", small + "_DIE_SM", 19, 19});
        // The dice style dialog asks for face 6 in capitals.
        out.push_back({"BITMAP", small + "_DIE_6", 64, 64});
    }
    for (const char* p : {"DieRoll", "DieHold", "DieHeld"}) out.push_back({"BITMAP", p, 64, 64});
    for (int d = 0; d <= 9; ++d) out.push_back({"BITMAP", "Score" + std::to_string(d), 18, 26});
    out.push_back({"BITMAP", "ScoreEmpty", 86, 26});
    out.push_back({"BITMAP", "ScoreBoard", 400, 146});
    for (int i = 1; i <= 5; ++i)
        out.push_back({"BITMAP", "ScoreLine" + std::to_string(i), 310, 26});
    out.push_back({"BITMAP", "MsgWin", 414, 32});
    out.push_back({"BITMAP", "MsgName", 130, 24});
    // Each again at twice the size for screens of pixel ratio 2.
    const size_t single = out.size();
    // The count is taken before the loop because each push_back makes the list longer; testing
    // against out.size() would double the doubled entries again and never end.
    for (size_t i = 0; i < single; ++i)
        out.push_back(
            {"BITMAP", out[i].name + kDoubleSizeSuffix, 2 * out[i].width, 2 * out[i].height});
    // The icons come after the doubling loop, so their double size is listed by hand and Quorvan64
    // is not expected to have one.
    out.push_back({"ICON", "Quorvan", 32, 32});
    out.push_back({"ICON", std::string("Quorvan") + kDoubleSizeSuffix, 64, 64});
    out.push_back({"ICON", "Quorvan64", 64, 64});
    return out;
}

// Puts the bytes together by shifting, so neither the alignment of p nor the byte order of the
// machine matters. Each byte is widened first, since shifting an int by 24 could reach the sign
// bit. The bytes 22 56 00 00 in hex give 0x5622, which is 22050.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

TEST(Pictures, EveryPictureTheProgramLoadsHasItsSize) {
    for (const PictureCase& c : programPictures()) {
        SCOPED_TRACE(c.name);
        const EmbeddedResource* r = findEmbeddedResource(c.type.c_str(), c.name.c_str());
        ASSERT_NE(r, nullptr);
        PictureView v;
        // A fatal check, because the size comparisons below mean nothing once parsing has failed.
        ASSERT_EQ(parsePicture(r->data, r->size, v), 1);
        EXPECT_EQ(v.width, c.width);
        EXPECT_EQ(v.height, c.height);
        // The view must point into the embedded data just past the header, not at a copy.
        EXPECT_EQ(v.pixels, r->data + kPictureHeaderSize);
        // The program uses the pixels where they lie, as 32-bit words.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r->data) % 16, 0u);
    }
}

// Premultiplied: no colour channel above its alpha. The board pictures are opaque; only the
// icons may have transparent corners.
TEST(Pictures, PixelsArePremultipliedAndBoardPicturesOpaque) {
    for (const PictureCase& c : programPictures()) {
        SCOPED_TRACE(c.name);
        const EmbeddedResource* r = findEmbeddedResource(c.type.c_str(), c.name.c_str());
        ASSERT_NE(r, nullptr);
        PictureView v;
        ASSERT_EQ(parsePicture(r->data, r->size, v), 1);
        // Bad pixels are counted and checked once per picture; a check per pixel could print
        // 58,400 failures for the 400 x 146 board alone.
        int overAlpha = 0, seeThrough = 0;
        for (size_t i = 0; i < size_t(v.width) * size_t(v.height); ++i) {
            const unsigned char* p = v.pixels + 4 * i;  // B, G, R, A
            // With alpha 128 a channel of 200 counts as wrong, while an opaque pixel passes with
            // any colour.
            if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) ++overAlpha;
            if (p[3] != 255) ++seeThrough;
        }
        EXPECT_EQ(overAlpha, 0);
        if (c.type == "BITMAP") {
            EXPECT_EQ(seeThrough, 0);
        }
    }
}

// A double-size picture is the same drawing as its original: shrunk to half (each 2 x 2 block
// averaged), its channels stay within a small distance of the original's on average, which a
// drawing shifted by a pixel or drawn at another scale does not manage. (Text is hinted
// differently at each size, so single pixels may differ a lot.)
TEST(Pictures, DoubleSizePicturesShrinkToTheirOriginals) {
    for (const PictureCase& c : programPictures()) {
        const std::string suffix = kDoubleSizeSuffix;
        // The length test must come first: the sizes are unsigned, so for a name shorter than the
        // suffix the subtraction would wrap. Using <= also leaves out a name that is nothing but
        // the suffix.
        if (c.name.size() <= suffix.size() ||
            c.name.compare(c.name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string original = c.name.substr(0, c.name.size() - suffix.size());
        SCOPED_TRACE(c.name);
        const EmbeddedResource* big = findEmbeddedResource(c.type.c_str(), c.name.c_str());
        const EmbeddedResource* small = findEmbeddedResource(c.type.c_str(), original.c_str());
        ASSERT_NE(big, nullptr);
        ASSERT_NE(small, nullptr);
        PictureView b, s;
        ASSERT_EQ(parsePicture(big->data, big->size, b), 1);
        ASSERT_EQ(parsePicture(small->data, small->size, s), 1);
        // The loops below index the big picture by the small one's size, so these two checks keep
        // every read within its pixels.
        ASSERT_EQ(b.width, 2 * s.width);
        ASSERT_EQ(b.height, 2 * s.height);
        double total = 0;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                for (int ch = 0; ch < 4; ++ch) {
                    int sum = 0;
                    // Sums one channel over the block that covers small pixel (x, y): for x = 3, y
                    // = 1 that is columns 6 and 7 of rows 2 and 3.
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += b.pixels[4 * ((2 * y + dy) * b.width + 2 * x + dx) + ch];
                    // The division drops the remainder, so a block of 10, 10, 11 and 12 sums to 43
                    // and averages to 10. This can lower an average by up to 0.75.
                    const int d = std::abs(sum / 4 - s.pixels[4 * (y * s.width + x) + ch]);
                    total += d;
                }
            }
        }
        // The mean runs over all four channels. Where alpha is equal throughout, it adds nothing,
        // so the three colours may differ by just under 4.67 on average before the limit of 3.5 is
        // reached.
        const double mean = total / (4.0 * s.width * s.height);
        EXPECT_LT(mean, 3.5);
    }
}

// Makes a picture with a valid magic, then width, height and a zero word, then filler bytes. The
// filler length is given separately from the sides so that a caller can make the two disagree.
std::vector<unsigned char> pictureData(uint32_t w, uint32_t h, size_t pixelBytes) {
    std::vector<unsigned char> d = {'Q', 'D', 'P', 'X'};
    // Writes each word lowest byte first: a width of 4096 becomes 00 10 00 00 in hex.
    for (uint32_t x : {w, h, 0u})
        for (int s = 0; s < 32; s += 8) d.push_back(static_cast<unsigned char>(x >> s));
    d.resize(d.size() + pixelBytes, 0x7F);
    return d;
}

TEST(Pictures, ParserAcceptsExactlyWellFormedData) {
    struct Case {
        const char* what;
        std::vector<unsigned char> data;
        int ok;
    };
    // A pixel takes 4 bytes, so 2 x 3 needs exactly 24 and both 20 and 25 are refused. The huge
    // sides need 2^34 bytes, which is 0 in 32 bits and would then match their empty pixel data.
    std::vector<Case> cases = {
        {"2 x 3", pictureData(2, 3, 24), 1},
        {"1 x 1", pictureData(1, 1, 4), 1},
        {"largest side", pictureData(kPictureMaxSide, 1, kPictureMaxSide * 4), 1},
        {"one pixel short", pictureData(2, 3, 20), 0},
        {"one byte long", pictureData(2, 3, 25), 0},
        {"zero width", pictureData(0, 3, 0), 0},
        {"zero height", pictureData(3, 0, 0), 0},
        {"side beyond the limit", pictureData(kPictureMaxSide + 1, 1, (kPictureMaxSide + 1) * 4),
         0},
        // Sides whose product would wrap a 32-bit size.
        {"huge sides", pictureData(0x10000, 0x10000, 0), 0},
        {"header only", std::vector<unsigned char>(kPictureHeaderSize, 0), 0},
        {"shorter than a header", {'Q', 'D', 'P', 'X', 1, 0, 0, 0}, 0},
        {"empty", {}, 0},
    };
    // The length is right for 2 x 2, so only the changed magic can cause the refusal.
    std::vector<unsigned char> badMagic = pictureData(2, 2, 16);
    badMagic[3] = 'Y';
    cases.push_back({"wrong magic", badMagic, 0});
    std::vector<unsigned char> reserved = pictureData(2, 2, 16);
    // Byte 12 is the first byte of the fourth header word, after the magic, width and height.
    reserved[12] = 1;
    cases.push_back({"reserved word set", reserved, 0});
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Padded to 64 bytes so that the file is longer than a header and is not refused merely for
    // being short.
    png.resize(64, 0);
    cases.push_back({"a PNG file", png, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureView v;
        // A value no case produces, so the zero expected after a refusal must have been written by
        // the parser.
        v.width = 99;
        EXPECT_EQ(parsePicture(c.data.empty() ? nullptr : c.data.data(), c.data.size(), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v.pixels, c.data.data() + kPictureHeaderSize);
            EXPECT_EQ(size_t(v.width) * size_t(v.height) * 4, c.data.size() - kPictureHeaderSize);
        } else {
            EXPECT_EQ(v.width, 0);
            EXPECT_EQ(v.height, 0);
            EXPECT_EQ(v.pixels, nullptr);
        }
    }
    PictureView v;
    const std::vector<unsigned char> good = pictureData(2, 3, 24);
    // The size given decides, not the bytes behind the pointer: well-formed data passed with size
    // 0 is refused.
    EXPECT_EQ(parsePicture(good.data(), 0, v), 0);
}

// A sound's lookup name and its expected playing time, which the length test allows to be off by 5
// percent.
struct SoundCase {
    const char* name;
    double seconds;
};

// The numbering skips 511, and the lookup test for unknown names expects that one to be missing.
const SoundCase kSounds[12] = {{"501", 2.12}, {"502", 1.95}, {"503", 1.55}, {"504", 0.59},
                               {"505", 0.43}, {"506", 0.94}, {"507", 2.87}, {"508", 0.82},
                               {"509", 0.78}, {"510", 2.90}, {"512", 2.24}, {"513", 0.60}};

// What parseWave found. The samples pointer leads into the caller's data and is not owned;
// dataSize counts bytes, not samples.
struct Wave {
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0, byteRate = 0;
    const unsigned char* samples = nullptr;
    uint32_t dataSize = 0;
};

// Walks the chunks the way a player does; false for anything a player would refuse.
bool parseWave(const unsigned char* d, size_t size, Wave& w) {
    // The size test comes first so that the two comparisons and the length read below stay within
    // the data.
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF length leaves out the first 8 bytes, so a 1000-byte file must state 992. Data cut
    // short or with extra bytes at the end fails here.
    if (le32(d + 4) != size - 8) return false;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        uint32_t len = le32(d + pos + 4);
        // Written as a subtraction, which the loop condition keeps from going below zero; adding a
        // huge length to pos could wrap instead.
        if (len > size - pos - 8) return false;
        const unsigned char* body = d + pos + 8;
        // A format chunk under 16 bytes is passed over like an unknown one, so haveFmt stays false
        // and the data chunk then fails.
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && len >= 16) {
            w.format = le16(body);
            w.channels = le16(body + 2);
            w.rate = le32(body + 4);
            w.byteRate = le32(body + 8);
            w.blockAlign = le16(body + 12);
            w.bits = le16(body + 14);
            haveFmt = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            w.samples = body;
            w.dataSize = len;
            // The walk ends at the first data chunk, so the format chunk must come before it.
            return haveFmt;
        }
        // Chunks start on even offsets: a body of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    return false;
}

// Besides the format of each sound, this fixes the mix: exactly one of the twelve is 16-bit, and
// that one runs at 22050.
TEST(Sounds, EverySoundIsPcmMonoWaveOfItsLength) {
    int sixteenBit = 0;
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        const EmbeddedResource* r = findEmbeddedResource("SOUND", c.name);
        ASSERT_NE(r, nullptr);
        Wave w;
        ASSERT_TRUE(parseWave(r->data, r->size, w));
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        if (w.bits == 16) {
            ++sixteenBit;
            EXPECT_EQ(w.rate, 22050u);
        } else {
            EXPECT_EQ(w.bits, 8);
            EXPECT_TRUE(w.rate == 11025 || w.rate == 22050) << w.rate;
        }
        EXPECT_EQ(w.blockAlign, w.bits / 8);
        EXPECT_EQ(w.byteRate, w.rate * w.blockAlign);
        // Stops before the division below could divide by zero.
        ASSERT_GT(w.blockAlign, 0);
        // Bytes become whole samples, then seconds: 17199 bytes of 8-bit sound at 22050 a second
        // last 0.78 s.
        double seconds = static_cast<double>(w.dataSize / w.blockAlign) / w.rate;
        EXPECT_NEAR(seconds, c.seconds, c.seconds * 0.05);
    }
    EXPECT_EQ(sixteenBit, 1);
}

// No sample at full scale, and the first and last samples at rest, so nothing clips or clicks.
TEST(Sounds, NoClippingAndSilentEnds) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        const EmbeddedResource* r = findEmbeddedResource("SOUND", c.name);
        ASSERT_NE(r, nullptr);
        Wave w;
        ASSERT_TRUE(parseWave(r->data, r->size, w));
        size_t n = w.dataSize / w.blockAlign;
        // Also guarantees that the front and back read below exist.
        ASSERT_GT(n, 100u);
        std::vector<double> v(n);
        // Brings both widths to the range -1 to 1. Samples of 8 bits are unsigned with rest at
        // 128, so 0 becomes -1; those of 16 bits are signed, so 16384 becomes 0.5.
        for (size_t i = 0; i < n; ++i)
            v[i] = w.bits == 8 ? (w.samples[i] - 128) / 128.0
                               : static_cast<int16_t>(le16(w.samples + 2 * i)) / 32768.0;
        double peak = 0;
        for (double x : v) peak = std::max(peak, std::abs(x));
        // In 8 bits this allows samples from 3 to 253, as 125 / 128 is about 0.977 and 126 / 128
        // about 0.984.
        EXPECT_LT(peak, 0.98);
        EXPECT_GT(peak, 0.3) << "too quiet to hear";
        // In 8 bits an end may lie at most 2 steps from 128, since 3 / 128 is already above 0.02.
        EXPECT_LT(std::abs(v.front()), 0.02);
        EXPECT_LT(std::abs(v.back()), 0.02);
    }
}

// Copies a page by its stored size, with no terminator needed. A missing page gives an empty
// string, which the title test refuses and which yields no links.
std::string helpPage(const char* name) {
    const EmbeddedResource* r = findEmbeddedResource("HELP", name);
    return r ? std::string(reinterpret_cast<const char*>(r->data), r->size) : std::string();
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every href target, without its #fragment; links that leave the help (a scheme) are skipped.
std::vector<std::string> relativeLinks(const std::string& html) {
    std::vector<std::string> out;
    // Only the search uses the lower-case copy. It has the same length, so its positions also fit
    // html, from which the targets are cut with their case kept.
    std::string low = lower(html);
    for (size_t pos = low.find("href="); pos != std::string::npos;
         pos = low.find("href=", pos + 5)) {
        size_t start = pos + 5;
        if (start >= html.size()) break;
        char quote = html[start];
        if (quote != '"' && quote != '\'') {
            // The marker goes out as if it were a target; no page has that name, so the link test
            // fails and shows it.
            out.push_back("<unquoted link>");
            continue;
        }
        size_t end = html.find(quote, start + 1);
        if (end == std::string::npos) {
            out.push_back("<unterminated link>");
            break;
        }
        std::string target = html.substr(start + 1, end - start - 1);
        if (target.find(':') != std::string::npos) continue;
        // topic22.html#rules becomes topic22.html, and a link within the page such as #top becomes
        // empty and is dropped. Without a # the whole target stays.
        target = target.substr(0, target.find('#'));
        if (!target.empty()) out.push_back(target);
    }
    return out;
}

const char* kHelpPages[] = {"contents.html", "topic31.html", "topic22.html", "topic28.html",
                            "topic26.html",  "keys.html",    "network.html"};

TEST(Help, TopicPagesExistWithTitles) {
    for (const char* name : kHelpPages) {
        SCOPED_TRACE(name);
        std::string page = helpPage(name);
        ASSERT_FALSE(page.empty());
        EXPECT_NE(lower(page).find("<title>"), std::string::npos);
        // The closing tag shows that the page was not cut off.
        EXPECT_NE(lower(page).find("</html>"), std::string::npos);
    }
}

// Walks the whole table instead of kHelpPages, so the links of a help page missing from that list
// are checked too.
TEST(Help, EveryRelativeLinkLeadsToAnEmbeddedPage) {
    size_t count = 0;
    const EmbeddedResource* all = embeddedResources(&count);
    int pages = 0;
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(all[i].type, "HELP") != 0) continue;
        ++pages;
        std::string page(reinterpret_cast<const char*>(all[i].data), all[i].size);
        for (const std::string& link : relativeLinks(page)) {
            SCOPED_TRACE(std::string(all[i].name) + " -> " + link);
            EXPECT_NE(findEmbeddedResource("HELP", link.c_str()), nullptr);
        }
    }
    // Keeps the test from passing with no pages looked at; 7 is the length of kHelpPages.
    EXPECT_GE(pages, 7);
}

// Targets are lowered before they go into the set, so they match the lower-case names in
// kHelpPages however the link is written. The set holds a name once even if it is linked several
// times.
TEST(Help, ContentsLinksToEveryOtherPage) {
    std::set<std::string> linked;
    for (const std::string& link : relativeLinks(helpPage("contents.html")))
        linked.insert(lower(link));
    for (const char* name : kHelpPages) {
        if (std::strcmp(name, "contents.html") != 0) {
            EXPECT_EQ(linked.count(name), 1u) << name;
        }
    }
}

// Compares addresses, so each spelling must lead to the very same table entry, not just to equal
// data.
TEST(Lookup, NamesAreCaseInsensitive) {
    const EmbeddedResource* a = findEmbeddedResource("BITMAP", "White_Die_1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(findEmbeddedResource("BITMAP", "WHITE_DIE_1"), a);
    EXPECT_EQ(findEmbeddedResource("BITMAP", "white_die_1"), a);
    EXPECT_EQ(findEmbeddedResource("HELP", "TOPIC22.HTML"),
              findEmbeddedResource("HELP", "topic22.html"));
    EXPECT_EQ(findEmbeddedResource("ICON", "quorvan"), findEmbeddedResource("ICON", "Quorvan"));
}

// Type and name must both match in full: White_Die_ is only the start of a real name, White_Die_1x
// runs past one, and 501 exists as a sound but not as a bitmap.
TEST(Lookup, UnknownNamesGiveNull) {
    const char* cases[][2] = {{"BITMAP", "White_Die_7"},  {"BITMAP", "White_Die_"},
                              {"BITMAP", "White_Die_1x"}, {"BITMAP", ""},
                              {"SOUND", "511"},           {"SOUND", "White_Die_1"},
                              {"HELP", "missing.html"},   {"BITMAP", "501"},
                              {"", "White_Die_1"}};
    for (auto& c : cases)
        EXPECT_EQ(findEmbeddedResource(c[0], c[1]), nullptr) << c[0] << " " << c[1];
    EXPECT_EQ(findEmbeddedResource(nullptr, "White_Die_1"), nullptr);
    EXPECT_EQ(findEmbeddedResource("BITMAP", nullptr), nullptr);
}

TEST(Lookup, TableNamesAreUniqueAndNonEmpty) {
    size_t count = 0;
    const EmbeddedResource* all = embeddedResources(&count);
    ASSERT_NE(all, nullptr);
    EXPECT_GE(count, 100u);
    std::set<std::string> seen;
    for (size_t i = 0; i < count; ++i) {
        EXPECT_GT(all[i].size, 0u) << all[i].name;
        // The key joins type and name in lower case, because two names differing only in case
        // would clash in the lookup. The same name under two types is allowed.
        EXPECT_TRUE(seen.insert(lower(std::string(all[i].type) + "/" + all[i].name)).second)
            << all[i].name;
        // Each entry must be found at its own address, so none can be hidden behind another.
        EXPECT_EQ(findEmbeddedResource(all[i].type, all[i].name), &all[i]);
    }
}

}  // namespace
