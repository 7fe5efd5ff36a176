// What the mail code needs of the program outside core and net, for the fuzz build that has no
// toolkit: the network is up, and an error box is answered Ignore.
#include <cstdint>

#include "platform/platform.h"

int32_t networkAvailable = 1;

namespace plat {
int messageBox(WindowHandle, const char*, const char*, unsigned) {
    return ID_IGNORE;
}
}  // namespace plat
