// How the Qt backend hands a window's pixels to an X display: over the connection, so that a
// repaint of pixels handed over before (a blinking caret) waits for no reply of the display;
// and how its threads share one heap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sanitizer.h"
#include "platform/testing.h"

using namespace plat;

namespace {

constexpr bool kOwnAllocator = kAddressSanitizer;

std::string variable() {
    const char* v = std::getenv("QT_XCB_NO_MITSHM");
    return v ? v : "<unset>";
}

}  // namespace

TEST(QtUploads, InitTurnsSharedMemoryOffAndKeepsAValueTheProcessSet) {
    // init ran before the tests, with the variable unset (the tests are run without it).
    EXPECT_EQ(variable(), "1");

    struct Case {
        const char* before;  // nullptr: unset
        const char* after;
    };
    const Case cases[] = {{nullptr, "1"}, {"0", "0"}, {"", ""}, {"1", "1"}, {"yes", "yes"}};
    for (const Case& c : cases) {
        if (c.before)
            ASSERT_EQ(setenv("QT_XCB_NO_MITSHM", c.before, 1), 0);
        else
            ASSERT_EQ(unsetenv("QT_XCB_NO_MITSHM"), 0);
        preferSocketWindowUploads();
        EXPECT_EQ(variable(), c.after) << "set before: " << (c.before ? c.before : "<unset>");
    }
    ASSERT_EQ(setenv("QT_XCB_NO_MITSHM", "1", 1), 0);
}

// init made every thread allocate from the main thread's heap, the one that grows at the program
// break: a thread's blocks, small and large, lie below the break, where a heap of a thread's own
// would be mapped elsewhere. (The address sanitizer's allocator keeps blocks its own way.)
TEST(QtHeaps, AThreadAllocatesFromTheMainThreadsHeap) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the GNU C library's allocator only";
#else
    if (kOwnAllocator) GTEST_SKIP() << "the GNU C library's allocator only";
    extern char end;  // the end of the program's data, where the main thread's heap begins
    struct Case {
        size_t bytes;
        int threadsAtOnce;
    };
    // Below the size the allocator maps on its own; several threads allocating together.
    const Case cases[] = {{16, 1}, {4000, 1}, {64, 4}, {60000, 3}};
    for (const Case& c : cases) {
        std::vector<uintptr_t> blocks(static_cast<size_t>(c.threadsAtOnce));
        std::vector<std::thread> threads;
        std::atomic<int> ready{0};
        for (int i = 0; i < c.threadsAtOnce; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                while (ready.load() < c.threadsAtOnce) std::this_thread::yield();
                void* p = std::malloc(c.bytes);
                blocks[static_cast<size_t>(i)] = reinterpret_cast<uintptr_t>(p);
                std::free(p);
            });
        for (std::thread& t : threads) t.join();
        const uintptr_t heapBegin = reinterpret_cast<uintptr_t>(&end);
        const uintptr_t programBreak = reinterpret_cast<uintptr_t>(sbrk(0));
        for (uintptr_t b : blocks) {
            EXPECT_GE(b, heapBegin) << c.bytes << " bytes, " << c.threadsAtOnce << " threads";
            EXPECT_LT(b, programBreak) << c.bytes << " bytes, " << c.threadsAtOnce << " threads";
        }
    }
#endif
}
