// Linked into every Windows test program: its exit waits until no thread of the process is still
// being set up. Wine 8 kills a process that ends while one of its threads is in its first steps
// with SIGSEGV, after the tests passed; GoogleTest starts such a thread the first time a test
// keeps a per-thread record (a SCOPED_TRACE, a failure), to watch the test's thread end, so a test
// that ends within a millisecond of that lost its process now and then.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

#include <cstdlib>

namespace {

// Threads that have run their set-up (the program's own thread included) less those that ended:
// a thread reaches the program's thread callback once the system has set it up.
volatile LONG threadsSetUp = 1;

void NTAPI threadCallback(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) InterlockedIncrement(&threadsSetUp);
    if (reason == DLL_THREAD_DETACH) InterlockedDecrement(&threadsSetUp);
}

// The threads of this process the system lists, those in their first steps among them.
LONG threadsListed() {
    HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (all == INVALID_HANDLE_VALUE) return 0;
    const DWORD self = GetCurrentProcessId();
    LONG n = 0;
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    for (BOOL more = Thread32First(all, &t); more; more = Thread32Next(all, &t))
        if (t.th32OwnerProcessID == self) ++n;
    CloseHandle(all);
    return n;
}

void waitForThreadSetUp() {
    // A thread takes well under a millisecond to set up; the bound is for a thread the system
    // started without calling back, which would otherwise hold the exit up for ever.
    for (int i = 0; i < 500 && threadsListed() > threadsSetUp; ++i) Sleep(1);
}

[[maybe_unused]] const bool registered = std::atexit(waitForThreadSetUp) == 0;

}  // namespace

int qdThreadsSetUp() {
    return static_cast<int>(threadsSetUp);
}

// The image's thread callbacks are the pointers the linker gathers between the runtime's .CRT$XLA
// and .CRT$XLZ.
extern "C" __attribute__((section(".CRT$XLM"), used)) const PIMAGE_TLS_CALLBACK qdThreadCallback =
    threadCallback;
