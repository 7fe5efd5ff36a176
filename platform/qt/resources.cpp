// The look-up of the resources embedded in the program (pictures, sounds, help pages) by type
// and name.
#include "platform/embedded.h"
#include "platform/platform.h"

namespace plat {

const unsigned char* resourceData(const char* type, const char* name, size_t* size) {
    if (size) *size = 0;
    if (!type || !name) return nullptr;
    const EmbeddedResource* r = findEmbeddedResource(type, name);
    if (!r || !r->data) return nullptr;
    if (size) *size = r->size;
    return r->data;
}

}  // namespace plat
