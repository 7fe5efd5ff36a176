// Pictures, sounds and help pages embedded in the program. The program hands its table to the
// platform once at start-up; the platform's pictures, icons and help pages are looked up in it.
#pragma once

#include <cstddef>

struct EmbeddedResource {
    // "BITMAP" and "ICON" (raw pixel pictures, see platform/picture.h), "SOUND" (RIFF WAVE),
    // "HELP" (HTML)
    const char* type;
    const char* name;  // as the program asks for it; looked up case-insensitively
    const unsigned char* data;
    size_t size;
};

namespace plat {
// Installs the table of count resources (which must live as long as the program) for every
// later look-up; before any call, and with a null table, nothing is found.
void setEmbeddedResources(const EmbeddedResource* table, size_t count);
}  // namespace plat

// Null when the installed table holds no such resource (type and name without regard to case).
const EmbeddedResource* findEmbeddedResource(const char* type, const char* name);
// Every installed resource, for tests and tools.
const EmbeddedResource* embeddedResources(size_t* count);
