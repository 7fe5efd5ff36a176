// Bounded copies and formats into the game's fixed-size text fields. Texts are UTF-8: a copy or
// a format cut to its field ends before a character it cannot hold whole.
#pragma once

#include <cstddef>

// Copies at most size-1 bytes of src and terminates; a null src gives "".
void copyText(char* dst, size_t size, const char* src);
// printf-style into dst, cut to size-1 bytes and terminated. The format is always a literal.
void formatText(char* dst, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The length of the first n bytes of text shortened so that no character is cut in half.
size_t utf8Boundary(const char* text, size_t n);
// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isUtf8(const char* text);
// Each byte of src read as a Latin-1 character, written as UTF-8, cut like copyText.
void latin1ToUtf8(char* dst, size_t size, const char* src);
