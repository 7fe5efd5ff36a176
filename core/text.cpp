// Bounded copies and formats into the game's fixed-size text fields.
#include "core/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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

// Appends to a bounded field, counting what does not fit as vsnprintf would.
struct Output {
    char* dst;
    size_t size;
    size_t used = 0;
    void put(char c) {
        if (used + 1 < size) dst[used] = c;
        ++used;
    }
    void finish() { dst[used < size ? used : size - 1] = '\0'; }
};

void putUnsigned(Output& out, unsigned long long v, unsigned base) {
    char digits[24];
    int n = 0;
    do {
        const unsigned d = static_cast<unsigned>(v % base);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= base;
    } while (v != 0);
    while (n > 0) out.put(digits[--n]);
}

// The conversions the game's texts use: %d, %i, %u, %x, %c, %s, %.Ns and %%. Returns false at
// anything else (flags, widths, length modifiers, a null string), so that the library's
// formatter handles the whole text instead.
bool formatPlain(Output& out, const char* format, va_list args) {
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        ++p;
        long precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9' && precision < 100000)
                precision = precision * 10 + (*p++ - '0');
            if (*p != 's') return false;
        }
        switch (*p) {
            case '%':
                out.put('%');
                break;
            case 'd':
            case 'i': {
                const int v = va_arg(args, int);
                unsigned long long magnitude = static_cast<unsigned long long>(v);
                if (v < 0) {
                    out.put('-');
                    magnitude = 0ull - static_cast<unsigned long long>(static_cast<long long>(v));
                }
                putUnsigned(out, magnitude, 10);
                break;
            }
            case 'u':
                putUnsigned(out, va_arg(args, unsigned), 10);
                break;
            case 'x':
                putUnsigned(out, va_arg(args, unsigned), 16);
                break;
            case 'c':
                out.put(static_cast<char>(va_arg(args, int)));
                break;
            case 's': {
                const char* s = va_arg(args, const char*);
                if (s == nullptr) return false;
                for (long i = 0; s[i] != '\0' && (precision < 0 || i < precision); ++i)
                    out.put(s[i]);
                break;
            }
            default:
                return false;
        }
    }
    return true;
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
        // memchr reads no further than the terminator it finds, so a short source in a large
        // field is safe; size - 1 characters at most fit.
        const void* end = std::memchr(src, '\0', size - 1);
        i = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - src) : size - 1;
        std::memmove(dst, src, i);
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
    // The engine formats a status text at nearly every step of a turn: the plain conversions are
    // done here, several times faster than the library's formatter, with the same result.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    Output out{dst, size};
    size_t written = 0;
    bool failed = false;
    if (formatPlain(out, format, args)) {
        out.finish();
        written = out.used;
    } else {
        const int n = std::vsnprintf(dst, size, format, again);
        failed = n < 0;
        written = failed ? 0 : static_cast<size_t>(n);
    }
    va_end(again);
    va_end(args);
    if (failed) {
        dst[0] = '\0';  // an encoding error leaves an empty field, never garbage
    } else if (written >= size) {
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
