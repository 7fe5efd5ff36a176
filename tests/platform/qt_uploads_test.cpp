// How the Qt backend hands a window's pixels to an X display: over the connection, so that a
// repaint of pixels handed over before (a blinking caret) waits for no reply of the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/testing.h"

using namespace plat;

namespace {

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
