// Pictures, sounds and help pages made by our own generator and embedded in the program.
#pragma once

#include <cstddef>

struct EmbeddedResource {
    // "BITMAP" and "ICON" (raw pixel pictures, see resources/picture.h), "SOUND" (RIFF WAVE),
    // "HELP" (HTML)
    const char* type;
    const char* name;  // as the program asks for it; looked up case-insensitively
    const unsigned char* data;
    size_t size;
};

// Null when the program holds no such resource.
const EmbeddedResource* findEmbeddedResource(const char* type, const char* name);
// Every embedded resource, for tests and tools.
const EmbeddedResource* embeddedResources(size_t* count);
