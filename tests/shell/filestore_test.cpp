// The settings file's own problem: a file kept aside because it was damaged is told in one
// warning box at the first chance after the start-up writes, naming where it was kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boxes.h"
#include "platform/testing.h"
#include "program/shell.h"
#include "settings/settings.h"
#include "support/testenv.h"

TEST(StoreProblemBox, DamagedFileIsToldOnceAfterTheStartUpWrites) {
    // A folder of its own, for the file and the damaged copy kept beside it.
    const std::filesystem::path dir = testenv::freshSettings("shell-damaged");
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "quorvane.ini").string();
    const testenv::SettingsOverride settings(file);
    plat::testForgetStoreProblems();
    std::vector<std::string> boxes;
    recordBoxes(boxes);

    { std::ofstream(file) << "not settings\n"; }
    TellStoreProblem();
    EXPECT_TRUE(boxes.empty()) << "nothing to tell yet";
    ASSERT_EQ(WriteSetting(MainKey, Build, "1027"), 1);
    TellStoreProblem();
    TellStoreProblem();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Warning!|", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(file + ".damaged-"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("|warning"), std::string::npos);

    plat::setMessageBoxHook(nullptr);
    plat::testForgetStoreProblems();
    std::filesystem::remove_all(dir);
}
