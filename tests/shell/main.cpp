// Entry point of the shell tests: one toolkit application for every test of the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    installProgramResources();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no windows, and must work without a display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Each test process gets a settings file of its own, since CTest runs them side by side.
    const std::string settings =
        (std::filesystem::temp_directory_path() / ("qd-shell-" + std::to_string(getpid()) + ".ini"))
            .string();
    std::filesystem::remove(settings);
    setenv("QUORVANE_SETTINGS", settings.c_str(), 1);
    if (!plat::init(argc, argv)) return 1;
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove(settings);
    return result;
}
