// The store tests' entry point. Given a mode, the program acts as the second process a test
// needs (a racing writer, a fresh reader, the identity inside a namespace) instead of testing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "child_modes.h"
#include "core/game.h"
#include "net/identity.h"
#include "platform/platform.h"
#include "platform/posix/filestore.h"
#include "settings/settings.h"

namespace {

int runWriter(const char* tag, int count) {
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        std::string name = std::string(tag) + "-" + std::to_string(i);
        std::string text = std::string("value of ") + name;
        if (!plat::storeWrite(raceKeyPath, name.c_str(), text.c_str())) ++failed;
    }
    return failed == 0 ? 0 : 1;
}

// Takes the writers' lock, says so, and holds it until killed.
int holdLock() {
    plat::filestore::Lock lock;
    if (!lock.acquire(plat::storePath(), 5000)) return 1;
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;) pause();
}

// Writes "<round>-<n>" for n = 0, 1, ... until killed.
int writeForever(const char* round) {
    for (long n = 0;; ++n) {
        std::string text = std::string(round) + "-" + std::to_string(n);
        plat::storeWrite(raceKeyPath, "Counter", text.c_str());
    }
}

int dumpSettings() {
    for (int v = 0; v < SettingValueCount; ++v) {
        SettingValue value = static_cast<SettingValue>(v);
        char text[256];
        int n = ReadSetting(keyOfValue(value), value, text, sizeof text, "<default>");
        std::printf("%s\t%d\t%s\n", settingValueName(value), n, text);
    }
    return 0;
}

int printIdentity() {
    int result = GetMyMachineInfo();
    FindMyAddress();
    std::printf("result=%d\nname=%s\naddr=%s\n", result, localMachineName, localAddressText);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--writer") == 0)
        return runWriter(argv[2], std::atoi(argv[3]));
    if (argc == 2 && std::strcmp(argv[1], "--dump-settings") == 0) return dumpSettings();
    if (argc == 2 && std::strcmp(argv[1], "--hold-lock") == 0) return holdLock();
    if (argc == 3 && std::strcmp(argv[1], "--write-forever") == 0) return writeForever(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--full-disk") == 0) return fullDiskScenario(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--identity") == 0) return printIdentity();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
