// Entry point of the dialog tests: one toolkit application for every test of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "resources/resources.h"
#include "support/testenv.h"

int main(int argc, char** argv) {
    installProgramResources();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no windows, and must work without a display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // The Qt backend runs its real widgets with no display; the Win32 one ignores this.
    testenv::setEnvDefault("QT_QPA_PLATFORM", "offscreen");
    if (!plat::init(argc, argv)) return 1;
    const int result = RUN_ALL_TESTS();
    // The verdict is in; the toolkit's teardown at exit is not what these tests are about.
    std::fflush(nullptr);
    std::_Exit(result);
}
