// The exit of a Windows test program waits for threads still being set up
// (tests/support/wine_exit.cpp): it knows a thread is set up once the program's thread callback
// has seen it, so the callback must see every thread come and go.
#include <gtest/gtest.h>

#include <thread>

int qdThreadsSetUp();  // tests/support/wine_exit.cpp

TEST(WineExit, ThreadCallbackSeesEveryThreadComeAndGo) {
    const int before = qdThreadsSetUp();
    ASSERT_GE(before, 1);
    int seenInside = 0;
    std::thread t([&] { seenInside = qdThreadsSetUp(); });
    t.join();
    // By the time a thread runs its own code it has been set up; once it has ended it is not
    // counted any more.
    EXPECT_EQ(seenInside, before + 1);
    EXPECT_EQ(qdThreadsSetUp(), before);
}
