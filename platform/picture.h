// The form in which the program's pictures are embedded: raw pixels behind a small header, so
// loading one is wrapping memory that is already there instead of decoding it.
#pragma once

#include <cstddef>
#include <cstdint>

// Layout (every number little-endian):
//   bytes  0..3   the magic "QDPX"
//   bytes  4..7   width in pixels, 1 .. kPictureMaxSide
//   bytes  8..11  height in pixels, 1 .. kPictureMaxSide
//   bytes 12..15  zero
//   then width x height pixels, rows top to bottom without padding. Each pixel is a 32-bit
//   premultiplied-alpha value 0xAARRGGBB stored lowest byte first (B, G, R, A): the memory
//   layout of QImage::Format_ARGB32_Premultiplied on a little-endian machine.
// The generator aligns each picture to 16 bytes, so the pixels can be used where they lie.
constexpr size_t kPictureHeaderSize = 16;
constexpr uint32_t kPictureMaxSide = 4096;
constexpr unsigned char kPictureMagic[4] = {'Q', 'D', 'P', 'X'};
// Every bitmap and the window icon come a second time, drawn at twice the size for screens of
// pixel ratio 2, under the name of the first with this suffix ("White_Die_1@2x"). The program
// asks for the first name; the platform shows the second where the screen has the pixels.
constexpr char kDoubleSizeSuffix[] = "@2x";

struct PictureView {
    int width = 0;
    int height = 0;
    const unsigned char* pixels = nullptr;  // width * height * 4 bytes
};

inline uint32_t pictureLe32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// 1 and the picture's size and pixels when data holds exactly one well-formed picture, else 0
// and an empty view: a wrong magic, a side of 0 or beyond the limit, or a size that does not
// match the pixels the header promises.
inline int parsePicture(const unsigned char* data, size_t size, PictureView& out) {
    out = PictureView{};
    if (!data || size < kPictureHeaderSize) return 0;
    for (int i = 0; i < 4; ++i)
        if (data[i] != kPictureMagic[i]) return 0;
    const uint32_t w = pictureLe32(data + 4), h = pictureLe32(data + 8);
    if (w == 0 || h == 0 || w > kPictureMaxSide || h > kPictureMaxSide) return 0;
    if (pictureLe32(data + 12) != 0) return 0;
    if (size - kPictureHeaderSize != size_t(w) * size_t(h) * 4u) return 0;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels = data + kPictureHeaderSize;
    return 1;
}
