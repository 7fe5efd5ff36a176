// What the network code needs of the platform beside its sockets, for the fuzz build that has no
// toolkit: an error box, answered Ignore, and a pause that does not wait.
#include "platform/platform.h"

namespace plat {
int messageBox(WindowHandle, const char*, const char*, unsigned) {
    return ID_IGNORE;
}
void sleepMs(int) {}
}  // namespace plat
