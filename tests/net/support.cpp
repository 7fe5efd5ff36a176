// What the mail code reads of the program's start-up, here without the main window.
#include <cstdint>

int32_t networkAvailable = 1;
