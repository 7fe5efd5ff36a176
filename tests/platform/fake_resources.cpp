// A few made-up pictures and help pages, encoded here, standing in for the program's resources
// so the platform tests know every pixel they look at.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/embedded.h"
#include "platform/picture.h"

namespace {

void putLe32(std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 0; s < 32; s += 8) v.push_back(static_cast<unsigned char>(x >> s));
}

// An opaque RGB picture in the program's embedded picture form (resources/picture.h).
std::vector<unsigned char> encodePicture(int w, int h, const std::vector<uint32_t>& rgbPixels) {
    std::vector<unsigned char> out(kPictureMagic, kPictureMagic + 4);
    putLe32(out, static_cast<uint32_t>(w));
    putLe32(out, static_cast<uint32_t>(h));
    putLe32(out, 0);
    for (int i = 0; i < w * h; ++i) putLe32(out, 0xFF000000u | rgbPixels[static_cast<size_t>(i)]);
    return out;
}

struct Table {
    std::vector<unsigned char> picture, pictureDouble, oneSize, icon, iconDouble, glass;
    std::string contents, topic22, topic31;
    std::vector<EmbeddedResource> entries;
    Table() {
        // 5 x 4 red with one blue pixel at (1, 1)
        std::vector<uint32_t> px(20, 0xFF0000);
        px[6] = 0x0000FF;
        picture = encodePicture(5, 4, px);
        // Its double-size drawing (for a pixel ratio of 2) tells itself apart: the upper left
        // pixel of each 2 x 2 block is green, yellow in the block of (1, 1); the rest is red.
        std::vector<uint32_t> px2(10 * 8, 0xFF0000);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) px2[static_cast<size_t>(2 * y * 10 + 2 * x)] = 0x00FF00;
        px2[2 * 10 + 2] = 0xFFFF00;
        pictureDouble = encodePicture(10, 8, px2);
        oneSize = encodePicture(3, 2, std::vector<uint32_t>(6, 0xFF00FF));
        // 2 x 1: half-transparent blue (premultiplied), then opaque blue
        glass = encodePicture(2, 1, {0, 0});
        const uint32_t glassPixels[2] = {0x80000080u, 0xFF0000FFu};
        for (int i = 0; i < 2; ++i)
            for (int b = 0; b < 4; ++b)
                glass[kPictureHeaderSize + 4 * i + b] =
                    static_cast<unsigned char>(glassPixels[i] >> (8 * b));
        icon = encodePicture(32, 32, std::vector<uint32_t>(32 * 32, 0x00FF00));
        iconDouble = encodePicture(64, 64, std::vector<uint32_t>(64 * 64, 0x0000FF));
        contents =
            "<html><body><h1>Contents</h1><p><a "
            "href=\"topic22.html\">Scoring</a></p></body></html>";
        topic22 = "<html><body><h1>Scoring</h1><p>Three ones score a thousand.</p></body></html>";
        topic31 = "<html><body><h1>For the New Player</h1></body></html>";
        auto text = [](const std::string& s) {
            return reinterpret_cast<const unsigned char*>(s.data());
        };
        entries = {
            {"BITMAP", "TestPic", picture.data(), picture.size()},
            {"ICON", "Quorvan", icon.data(), icon.size()},
            {"HELP", "contents.html", text(contents), contents.size()},
            {"HELP", "topic22.html", text(topic22), topic22.size()},
            {"HELP", "topic31.html", text(topic31), topic31.size()},
            {"BITMAP", "TestPic@2x", pictureDouble.data(), pictureDouble.size()},
            {"BITMAP", "OneSizePic", oneSize.data(), oneSize.size()},
            {"BITMAP", "GlassPic", glass.data(), glass.size()},
            {"ICON", "Quorvan@2x", iconDouble.data(), iconDouble.size()},
        };
    }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

void installFakeResources() {
    plat::setEmbeddedResources(table().entries.data(), table().entries.size());
}
