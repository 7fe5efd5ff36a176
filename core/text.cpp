// Bounded copies and formats into the game's fixed-size text fields.
#include "core/text.h"

#include <cstdarg>
#include <cstdio>

void copyText(char* dst, size_t size, const char* src) {
    if (dst == nullptr || size == 0) return;
    size_t i = 0;
    if (src != nullptr) {
        for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
    }
    dst[i] = '\0';
}

namespace {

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
    if (formatPlain(out, format, args)) {
        out.finish();
    } else {
        const int written = std::vsnprintf(dst, size, format, again);
        if (written < 0) dst[0] = '\0';  // an encoding error leaves an empty field, never garbage
    }
    va_end(again);
    va_end(args);
}
