// A few made-up pictures and help pages, encoded here, standing in for the program's resources
// so the platform tests know every pixel they look at.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/embedded.h"

namespace {

uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

void chunk(std::vector<unsigned char>& png, const char* type,
           const std::vector<unsigned char>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// An RGB picture as PNG with stored (uncompressed) deflate blocks.
std::vector<unsigned char> encodePng(int w, int h, const std::vector<uint32_t>& rgbPixels) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = rgbPixels[static_cast<size_t>(y * w + x)];
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos),
                 raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

struct Table {
    std::vector<unsigned char> picture, icon;
    std::string contents, topic22, topic31;
    std::vector<EmbeddedResource> entries;
    Table() {
        // 5 x 4 red with one blue pixel at (1, 1)
        std::vector<uint32_t> px(20, 0xFF0000);
        px[6] = 0x0000FF;
        picture = encodePng(5, 4, px);
        icon = encodePng(32, 32, std::vector<uint32_t>(32 * 32, 0x00FF00));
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
        };
    }
};

Table& table() {
    static Table t;
    return t;
}

bool sameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

}  // namespace

const EmbeddedResource* findEmbeddedResource(const char* type, const char* name) {
    if (!type || !name) return nullptr;
    for (const EmbeddedResource& r : table().entries)
        if (std::strcmp(r.type, type) == 0 && sameName(r.name, name)) return &r;
    return nullptr;
}

const EmbeddedResource* embeddedResources(size_t* count) {
    if (count) *count = table().entries.size();
    return table().entries.data();
}
