// Finds the generated pictures, sounds and help pages by type and name.
#include "resources/gen/embedded_table.h"
#include "resources/names.h"

const EmbeddedResource* findEmbeddedResource(const char* type, const char* name) {
    if (!type || !name) return nullptr;
    for (size_t i = 0; i < qdEmbeddedCount; ++i) {
        const EmbeddedResource& r = qdEmbeddedTable[i];
        if (sameResourceName(r.type, type) && sameResourceName(r.name, name)) return &r;
    }
    return nullptr;
}

const EmbeddedResource* embeddedResources(size_t* count) {
    if (count) *count = qdEmbeddedCount;
    return qdEmbeddedTable;
}
