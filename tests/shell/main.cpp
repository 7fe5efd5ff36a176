// Entry point of the shell tests: one toolkit application for every test of the process.
#include <gtest/gtest.h>

#include <string>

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
    // Each test process gets settings of its own, since CTest runs them side by side.
    const std::string settings = testenv::freshSettings("shell");
    testenv::setEnvVar("QUORVANE_SETTINGS", settings.c_str());
    if (!plat::init(argc, argv)) return 1;
    const int result = RUN_ALL_TESTS();
    testenv::removeSettings(settings);
    return result;
}
