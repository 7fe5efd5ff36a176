// Bounded copies and formats into the game's fixed-size text fields.
#include "core/text.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes of the character a lead byte opens; 0 for a byte that opens none.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

size_t utf8Boundary(const char* text, size_t n) {
    if (text == nullptr || n == 0) return 0;
    // The last character's lead byte is at most three bytes back.
    size_t start = n;
    while (start > 0 && n - start < 3 &&
           isContinuation(static_cast<unsigned char>(text[start - 1])))
        --start;
    if (start == 0) return n;
    const size_t lead = start - 1;
    const size_t need = sequenceLength(static_cast<unsigned char>(text[lead]));
    return need > 1 && n - lead < need ? lead : n;
}

bool isUtf8(const char* text) {
    if (text == nullptr) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const size_t need = sequenceLength(*p);
        if (need == 0) return false;
        for (size_t i = 1; i < need; ++i)
            if (!isContinuation(p[i])) return false;
        // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
        if (need == 3 && ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] > 0x9F)))
            return false;
        if (need == 4 && ((p[0] == 0xF0 && p[1] < 0x90) || (p[0] == 0xF4 && p[1] > 0x8F)))
            return false;
        p += need;
    }
    return true;
}

void copyText(char* dst, size_t size, const char* src) {
    if (dst == nullptr || size == 0) return;
    size_t i = 0;
    if (src != nullptr) {
        for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
        if (src[i] != '\0') i = utf8Boundary(dst, i);
    }
    dst[i] = '\0';
}

void formatText(char* dst, size_t size, const char* format, ...) {
    if (dst == nullptr || size == 0) return;
    if (format == nullptr) {
        dst[0] = '\0';
        return;
    }
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(dst, size, format, args);
    va_end(args);
    if (written < 0) {
        dst[0] = '\0';  // an encoding error leaves an empty field, never garbage
    } else if (static_cast<size_t>(written) >= size) {
        dst[utf8Boundary(dst, size - 1)] = '\0';
    }
}

void latin1ToUtf8(char* dst, size_t size, const char* src) {
    if (dst == nullptr || size == 0) return;
    size_t n = 0;
    for (const char* p = src ? src : ""; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const size_t need = c < 0x80 ? 1 : 2;
        if (n + need > size - 1) break;
        if (need == 1) {
            dst[n++] = static_cast<char>(c);
        } else {
            dst[n++] = static_cast<char>(0xC0 | (c >> 6));
            dst[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    dst[n] = '\0';
}
