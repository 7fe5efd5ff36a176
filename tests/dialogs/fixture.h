// The dialog tests' fixture: fresh settings, reset game records, a bare main window, and
// hooks that answer modal dialogs and message boxes by script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/awards.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/text.h"
#include "net/hooks.h"
#include "net/mail.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/dialogs.h"
#include "support/testenv.h"

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

// Each test fills scripts with a function keyed by dialog name, then calls the program's own
// dialog routine. SetUp installs hooks that run the matching script while that dialog is open, and
// message boxes land in boxes instead of waiting for a user. Expectations are checked inside the
// script or after the routine returns.
class DialogTest : public ::testing::Test {
protected:
    using DialogScript = std::function<void(plat::WindowHandle)>;

    void SetUp() override {
        settingsFile = testenv::freshSettings("dialogs");
        testenv::setEnvVar("QUORVANE_SETTINGS", settingsFile.c_str());

        initGameRecords();
        resetHooks();
        resetNetHooks();
        // The awards are globals that outlive a test, so holder, value and flash state all go back
        // to their defaults.
        for (int i = 0; i < AWARD_COUNT; ++i) {
            copyText(awards[i].holder, sizeof awards[i].holder, defaultAwardHolder);
            awards[i].value = awardDefaults[i];
            awards[i].flashCountdown = 0;
        }
        firstNewGame = 1;
        lastPickedStyle = 0;
        newGameDialog = nullptr;
        scoreBoardVisible = 1;
        awardsVisible = 0;
        networkAvailable = 1;
        scoreBoardWindow = awardsWindow = chatWindow = nullptr;

        plat::MainWindowSpec spec{
            "QuorvanTest", "Quorvane Dice",      0,       0,       414,
            474,           plat::rgb(0, 128, 0), nullptr, nullptr, &DialogTest::mainProc};
        mainWindow = plat::createMainWindow(spec);
        ASSERT_NE(mainWindow, nullptr);
        // The flag is static and shared by all tests, so a window destroyed by the previous test
        // would otherwise still count here.
        mainDestroyed = false;

        plat::setModalHook([this](plat::WindowHandle dlg, const char* name) {
            auto it = scripts.find(name ? name : "");
            if (it == scripts.end() || !it->second) {
                // A dialog nobody expected ends at once, so no test can hang on it.
                unexpectedDialogs.push_back(name ? name : "");
                plat::endDialog(dlg, -2);
                return;
            }
            it->second(dlg);
        });
        plat::setMessageBoxHook([this](const char* text, const char* caption, unsigned flags) {
            boxes.push_back({text ? text : "", caption ? caption : "", flags});
            // The low four bits of the flags name the button set. A yes/no box gets yesNoAnswer,
            // which is No unless the test changes it, and other sets get OK.
            if ((flags & 0xF) == plat::MsgBox::YesNo) return yesNoAnswer;
            return static_cast<int>(plat::ID_OK);
        });
    }

    void TearDown() override {
        plat::setModalHook(nullptr);
        plat::setMessageBoxHook(nullptr);
        // A test may already have closed one of these windows, so the handle is checked before it
        // is destroyed and cleared either way.
        for (plat::WindowHandle* w : {&scoreBoardWindow, &awardsWindow, &chatWindow}) {
            if (*w && plat::isWindow(*w)) plat::destroyWindow(*w);
            *w = nullptr;
        }
        if (mainWindow && plat::isWindow(mainWindow)) plat::destroyWindow(mainWindow);
        mainWindow = nullptr;
        resetHooks();
        resetNetHooks();
        testenv::removeSettings(settingsFile);
    }

    // The toolkit takes a plain function with no object, which is why this is static and reports
    // through a static flag.
    static intptr_t mainProc(plat::WindowHandle, unsigned msg, intptr_t, intptr_t) {
        if (msg == plat::MSG_DESTROY) mainDestroyed = true;
        return 0;
    }

    // The stored text of a main-key value, or "<none>" when nothing is stored.
    static std::string stored(SettingValue value) {
        char buffer[100];
        if (ReadSetting(MainKey, value, buffer, sizeof buffer, "<none>") == 0) return "<none>";
        return buffer;
    }

    // Ends the dialog if it still exists, so a script can call it after a step that may already
    // have closed it.
    static void endWith(plat::WindowHandle dlg, intptr_t result) {
        if (plat::isWindow(dlg)) plat::endDialog(dlg, result);
    }

    std::string settingsFile;
    std::map<std::string, DialogScript> scripts;
    std::vector<std::string> unexpectedDialogs;
    std::vector<ShownBox> boxes;
    int yesNoAnswer = plat::ID_NO;
    static inline bool mainDestroyed = false;
};
