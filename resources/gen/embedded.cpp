// The generated pictures, sounds and help pages as one table, for the program to hand to the
// platform at start-up.
#include "resources/gen/embedded_table.h"
#include "resources/resources.h"

const EmbeddedResource* programResources(size_t* count) {
    if (count) *count = qdEmbeddedCount;
    return qdEmbeddedTable;
}

void installProgramResources() {
    size_t count = 0;
    const EmbeddedResource* table = programResources(&count);
    plat::setEmbeddedResources(table, count);
}
