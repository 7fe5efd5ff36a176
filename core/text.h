// Bounded copies and formats into the game's fixed-size text fields.
#pragma once

#include <cstddef>

// Copies at most size-1 bytes of src and terminates; a null src gives "".
void copyText(char* dst, size_t size, const char* src);
// printf-style into dst, cut to size-1 bytes and terminated. The format is always a literal.
void formatText(char* dst, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
