// The machine's identity: how a host name becomes the machine name, and what a machine without
// any network finds (in a network and host-name namespace of its own, when we may make one).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game.h"
#include "core/text.h"
#include "net/identity.h"
#include "support.h"

namespace fs = std::filesystem;

TEST(Identity, MachineNameFitsTheNameFields) {
    const std::pair<const char*, const char*> cases[] = {
        {"box", "\\\\box"},
        {"box.lan", "\\\\box"},
        {"box.example.org", "\\\\box"},
        {"abcdefghijklmnopq", "\\\\abcdefghijklmnopq"},           // 17: fits exactly
        {"abcdefghijklmnopqrstuvwxyz", "\\\\abcdefghijklmnopq"},  // cut to 17
        {"abcdefghijklmnopqrstuvwxyz.example.org", "\\\\abcdefghijklmnopq"},
        {"", ""},
        {".hidden", ""},
    };
    for (const auto& [host, expected] : cases) {
        char name[NAME_SIZE];
        machineNameFromHost(host, name, sizeof name);
        EXPECT_STREQ(name, expected) << host;
        EXPECT_LE(std::strlen(name), 19u);
    }
    char big[64];
    machineNameFromHost("abcdefghijklmnopqrstuvwxyz", big, sizeof big);
    EXPECT_STREQ(big, "\\\\abcdefghijklmnopq") << "the name fields decide, not the buffer";
    char small[5];
    machineNameFromHost("abcdefgh", small, sizeof small);
    EXPECT_STREQ(small, "\\\\ab");
}

TEST(Identity, ThisMachineHasAName) {
    copyText(localMachineName, sizeof localMachineName, "");
    copyText(localAddressText, sizeof localAddressText, "stale");
    ASSERT_EQ(GetMyMachineInfo(), 1);
    EXPECT_EQ(std::strncmp(localMachineName, "\\\\", 2), 0);
    EXPECT_GT(std::strlen(localMachineName), 2u);
    // The name alone: the adapters are asked later, once the main window has painted.
    EXPECT_STREQ(localAddressText, "stale");
    FindMyAddress();
    EXPECT_STRNE(localAddressText, "stale");
    EXPECT_NE(std::string(localAddressText).rfind("127.", 0), 0u) << localAddressText;
}

TEST(Identity, MachineWithoutNetworkHasNoAddress) {
    if (runShell("[ \"$(id -u)\" = 0 ]") != 0) GTEST_SKIP() << "namespaces need root";
    TempSettings t;
    fs::path out = t.dir() / "identity.txt";
    std::string inner =
        "hostname quorvane-nonet.example.org && exec " + shellQuoted(selfPath()) + " --identity";
    std::string cmd = "unshare -n -u sh -c " + shellQuoted(inner) + " > " +
                      shellQuoted(out.string()) + " 2>/dev/null";
    runShell(cmd);
    std::string text = readFile(out);
    if (text.find("result=") == std::string::npos)
        GTEST_SKIP() << "no network namespace permitted here";
    EXPECT_NE(text.find("result=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("name=\\\\quorvane-nonet\n"), std::string::npos) << text;
    EXPECT_NE(text.find("addr=###.###.###.###\n"), std::string::npos) << text;
}
