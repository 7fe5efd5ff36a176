// Finds the generated pictures, sounds and help pages by type and name.
#include "resources/gen/embedded_table.h"

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names are looked up the way the program's resource names always were: case does not matter.
bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (lowerAscii(*a) != lowerAscii(*b)) return false;
    }
    return *a == *b;
}

}  // namespace

const EmbeddedResource* findEmbeddedResource(const char* type, const char* name) {
    if (!type || !name) return nullptr;
    for (size_t i = 0; i < qdEmbeddedCount; ++i) {
        const EmbeddedResource& r = qdEmbeddedTable[i];
        if (sameText(r.type, type) && sameText(r.name, name)) return &r;
    }
    return nullptr;
}

const EmbeddedResource* embeddedResources(size_t* count) {
    if (count) *count = qdEmbeddedCount;
    return qdEmbeddedTable;
}
