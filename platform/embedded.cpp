// The table of embedded resources the program installs, and the look-up in it: the same for
// every backend.
#include "platform/embedded.h"

#include "platform/names.h"
#include "platform/platform.h"

namespace {
// Keeps a borrowed pointer and length that setEmbeddedResources replaces and the look-ups scan
// from the front; nothing is copied, so results point into the caller's table.
const EmbeddedResource* installedTable = nullptr;
size_t installedCount = 0;
}  // namespace

namespace plat {
void setEmbeddedResources(const EmbeddedResource* table, size_t count) {
    installedTable = table;
    // A null table forces the count to 0, so the search loop never indexes it.
    installedCount = table ? count : 0;
}
}  // namespace plat

const EmbeddedResource* findEmbeddedResource(const char* type, const char* name) {
    if (!type || !name) return nullptr;
    for (size_t i = 0; i < installedCount; ++i) {
        const EmbeddedResource& r = installedTable[i];
        // The first match wins: after "Dice", an entry "DICE" of the same type is not reached.
        if (sameResourceName(r.type, type) && sameResourceName(r.name, name)) return &r;
    }
    return nullptr;
}

const EmbeddedResource* embeddedResources(size_t* count) {
    if (count) *count = installedCount;
    return installedTable;
}

namespace plat {
const unsigned char* resourceData(const char* type, const char* name, size_t* size) {
    if (size) *size = 0;
    if (!type || !name) return nullptr;
    const EmbeddedResource* r = findEmbeddedResource(type, name);
    // An entry with null data counts as missing, and size keeps the 0 set above.
    if (!r || !r->data) return nullptr;
    if (size) *size = r->size;
    return r->data;
}
}  // namespace plat
