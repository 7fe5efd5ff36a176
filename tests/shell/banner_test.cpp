// The title banner and About box: one banner at a time, "Continue" only in the About box, Escape
// does not close it, and a title too wide for the desktop still gives a window that fits.
#include "shell/banner/banner.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "shell/app.h"

namespace {

intptr_t quietProc(plat::WindowHandle, unsigned, intptr_t, intptr_t) {
    return 0;
}

class BannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::MainWindowSpec spec{
            "QuorvanBanner",      "Quorvane Dice", 0,       0,        414, 474,
            plat::rgb(0, 128, 0), nullptr,         nullptr, quietProc};
        mainWindow = plat::createMainWindow(spec);
        ASSERT_NE(mainWindow, nullptr);
        hookCalls = 0;
    }
    void TearDown() override {
        CloseBanner();
        plat::setModalHook(nullptr);
        plat::destroyWindow(mainWindow);
        mainWindow = nullptr;
    }
    static inline int hookCalls = 0;
};

}  // namespace

TEST_F(BannerTest, AboutBoxClosesOnContinueButNotOnEscape) {
    static bool openAfterEscape = false;
    static bool hasContinue = false;
    static std::string continueText;
    plat::setModalHook([](plat::WindowHandle dlg, const char*) {
        ++hookCalls;
        plat::WindowHandle button = plat::dialogItem(dlg, ABOUT_CONTINUE);
        hasContinue = button != nullptr && plat::isVisible(button);
        if (button) continueText = plat::windowText(button);
        plat::sendMessage(dlg, plat::MSG_COMMAND, plat::ID_CANCEL);
        plat::processPendingMessages(0);
        openAfterEscape = plat::isWindow(dlg) && plat::isVisible(dlg);
        plat::sendMessage(dlg, plat::MSG_COMMAND, 1);
    });
    EXPECT_EQ(ShowAboutBox(1), 0);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_TRUE(hasContinue);
    EXPECT_EQ(continueText, "Continue");
    EXPECT_TRUE(openAfterEscape);
    // and again, once it has closed
    EXPECT_EQ(ShowAboutBox(1), 0);
    EXPECT_EQ(hookCalls, 2);
}

TEST_F(BannerTest, OneBannerAtATime) {
    plat::setModalHook([](plat::WindowHandle dlg, const char*) {
        ++hookCalls;
        plat::endDialog(dlg, 1);
    });
    ASSERT_EQ(ShowAboutBox(0), 1);
    ASSERT_NE(bannerWindow, nullptr);
    EXPECT_EQ(plat::dialogItem(bannerWindow, ABOUT_CONTINUE),
              nullptr);  // no button on the start-up banner
    // Refused while the start-up banner is up, and answered with the banner that is.
    EXPECT_EQ(ShowAboutBox(1), 1);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(ShowAboutBox(0), 1);
    CloseBanner();
    EXPECT_EQ(bannerWindow, nullptr);
    EXPECT_EQ(ShowBanner(mainWindow, nullptr, nullptr, "body", 0), 0);  // no title, no banner
    EXPECT_EQ(bannerWindow, nullptr);
}

TEST_F(BannerTest, LaidOutCentredAndWithinTheDesktop) {
    const std::string wide(400, 'W');
    ASSERT_EQ(ShowBanner(mainWindow, nullptr, wide.c_str(), "short body", 0), 1);
    plat::processPendingMessages(0);
    const plat::Rect desk = plat::desktopRect();
    const plat::Rect r = plat::windowRect(bannerWindow);
    EXPECT_LE(r.right - r.left, desk.right - desk.left);
    EXPECT_GE(r.left, desk.left);
    CloseBanner();

    ASSERT_EQ(ShowAboutBox(0), 1);
    plat::processPendingMessages(0);
    const plat::Rect about = plat::windowRect(bannerWindow);
    EXPECT_NEAR((about.left + about.right) / 2, desk.right / 2, 2);
    EXPECT_NEAR((about.top + about.bottom) / 2, desk.bottom / 2, 2);
    EXPECT_GT(about.right - about.left, 100);
}

// The start-up pause handles no messages: the banner is painted in full once before it, and the
// paint its showing asked for does not come on top.
TEST_F(BannerTest, StartupBannerIsPaintedOnce) {
    const int before = bannerPaints;
    ShowTitleBanner(0);
    EXPECT_EQ(bannerWindow, nullptr);
    plat::processPendingMessages(0);
    EXPECT_EQ(bannerPaints - before, 1);
}
