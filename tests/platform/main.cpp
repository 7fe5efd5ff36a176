// Starts the toolkit once for every platform test.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

// The made-up table of fake_resources.cpp.
void installFakeResources();

int main(int argc, char** argv) {
    installFakeResources();
    // Listing the tests (as the build does to register them) needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    testing::InitGoogleTest(&argc, argv);
    if (!plat::init(argc, argv) && !listing) {
        ADD_FAILURE() << "no display: run with QT_QPA_PLATFORM=offscreen";
        return 1;
    }
    return RUN_ALL_TESTS();
}
