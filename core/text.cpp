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
    if (written < 0) dst[0] = '\0';  // an encoding error leaves an empty field, never garbage
}
