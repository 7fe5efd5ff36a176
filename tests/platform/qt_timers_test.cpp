// How the Qt backend schedules window timers: timers whose periods are multiples of one another
// tick in the same wake-ups of the program, however far apart they were started.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/platform.h"

using namespace plat;

namespace {

using Clock = std::chrono::steady_clock;

struct Tick {
    int id;
    Clock::time_point at;
};
std::vector<Tick> ticks;

intptr_t TickProc(WindowHandle, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_TIMER) ticks.push_back({static_cast<int>(wParam), Clock::now()});
    return 0;
}

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A main window and a dialog of its, both counting their ticks, with no tick seen yet.
class QtTimers : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowSpec spec{"Quorvan", "Timers",       20,      30,      200,
                            200,       rgb(0, 128, 0), nullptr, nullptr, TickProc};
        main = createMainWindow(spec);
        ASSERT_NE(main, nullptr);
        other = createEmptyDialog(main, TickProc);
        ASSERT_NE(other, nullptr);
        ticks.clear();
    }
    void TearDown() override {
        if (other && isWindow(other)) destroyWindow(other);
        if (main) destroyWindow(main);
        processPendingMessages();
    }
    WindowHandle main = nullptr;
    WindowHandle other = nullptr;
};

}  // namespace

TEST_F(QtTimers, ASlowTimerTicksInTheWakeUpsOfAFastOne) {
    // The slow timer starts 15 ms into the fast one's period: alone it would wake the program
    // 15 ms after each fast tick.
    ASSERT_TRUE(setTimer(main, 1, 40));
    processPendingMessages(15);
    ASSERT_TRUE(setTimer(other, 7, 320));
    int slow = 0;
    for (int i = 0; i < 400 && slow < 4; ++i) {
        processPendingMessages(10);
        slow = 0;
        for (const Tick& t : ticks) slow += t.id == 7;
    }
    killTimer(main, 1);
    killTimer(other, 7);
    ASSERT_GE(slow, 4);
    // Each tick of the slow timer comes with a tick of the fast one, in the same wake-up.
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i].id != 7) continue;
        double nearest = 1e9;
        for (const Tick& t : ticks)
            if (t.id == 1) nearest = std::min(nearest, std::abs(msBetween(t.at, ticks[i].at)));
        EXPECT_LT(nearest, 3.0) << "slow tick " << i << " woke the program on its own";
    }
}

TEST_F(QtTimers, ATimerOfADestroyedWindowNeverTicksAgain) {
    ASSERT_TRUE(setTimer(main, 1, 10));
    ASSERT_TRUE(setTimer(other, 2, 10));
    destroyWindow(other);
    for (int i = 0; i < 100 && ticks.size() < 5; ++i) processPendingMessages(10);
    killTimer(main, 1);
    EXPECT_GE(ticks.size(), 5u);
    for (const Tick& t : ticks) EXPECT_EQ(t.id, 1);
}

// A period that divides half a second keeps to multiples of itself on the monotonic clock, where
// the toolkit's coarse timers (a blinking caret) tick, whenever the timer was started.
TEST_F(QtTimers, APeriodDividingHalfASecondTicksOnMultiplesOfItself) {
    ASSERT_TRUE(setTimer(main, 1, 50));
    processPendingMessages(7);
    ASSERT_TRUE(setTimer(main, 2, 50));
    processPendingMessages(23);
    ASSERT_TRUE(setTimer(main, 3, 50));
    for (int i = 0; i < 200 && ticks.size() < 30; ++i) processPendingMessages(10);
    killTimer(main, 1);
    killTimer(main, 2);
    killTimer(main, 3);
    for (int id = 1; id <= 3; ++id) {
        std::vector<long> offsets;
        for (const Tick& t : ticks)
            if (t.id == id)
                offsets.push_back(
                    std::chrono::duration_cast<std::chrono::milliseconds>(t.at.time_since_epoch())
                        .count() %
                    50);
        ASSERT_GE(offsets.size(), 5u) << "timer " << id;
        std::sort(offsets.begin(), offsets.end());
        // Late by a little, the time the program takes to get to them, never early.
        EXPECT_LT(offsets[offsets.size() / 2], 10) << "timer " << id << " keeps a phase of its own";
    }
}
