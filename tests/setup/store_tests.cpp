// The platform settings store: paths, byte-exact values, names that cannot escape their key,
// damaged files, and two running copies writing at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "child_modes.h"
#include "platform/platform.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

std::string read(const char* key, const char* name) {
    std::string out;
    return plat::storeRead(key, name, out) ? out : std::string("<missing>");
}

std::vector<fs::path> damagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("quorvane.ini.damaged", 0) == 0)
            found.push_back(e.path());
    return found;
}

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        if (had_) value_ = v;
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string value_;
};

}  // namespace

TEST(StorePath, OverrideThenXdgThenHome) {
    EnvGuard a("QUORVANE_SETTINGS"), b("XDG_CONFIG_HOME"), c("HOME");
    setenv("QUORVANE_SETTINGS", "/tmp/x/own.ini", 1);
    EXPECT_EQ(plat::storePath(), "/tmp/x/own.ini");
    unsetenv("QUORVANE_SETTINGS");
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(plat::storePath(), "/tmp/xdg/Quorvane Dice/quorvane.ini");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/orvo", 1);
    EXPECT_EQ(plat::storePath(), "/home/orvo/.config/Quorvane Dice/quorvane.ini");
}

TEST(Store, MissingFileKeyAndValueReadAsAbsent) {
    TempSettings t;
    std::string out = "untouched";
    EXPECT_FALSE(plat::storeRead("Software\\A", "v", out));
    EXPECT_FALSE(plat::storeKeyExists("Software\\A"));
    ASSERT_TRUE(plat::storeWrite("Software\\A", "v", "1"));
    EXPECT_FALSE(plat::storeRead("Software\\A", "w", out));
    EXPECT_FALSE(plat::storeRead("Software\\B", "v", out));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(plat::storeKeyExists("Software\\A"));
    EXPECT_TRUE(plat::storeKeyExists("Software"));
    EXPECT_FALSE(plat::storeKeyExists("Software\\B"));
}

TEST(Store, CreatesTheFolderOfTheFile) {
    TempSettings t;
    std::string nested = (t.dir() / "Quorvane Dice" / "quorvane.ini").string();
    setenv("QUORVANE_SETTINGS", nested.c_str(), 1);
    ASSERT_TRUE(plat::storeWrite("K", "v", "1"));
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(read("K", "v"), "1");
}

TEST(Store, ValuesComeBackByteForByte) {
    TempSettings t;
    const std::vector<std::string> texts = {
        "",
        "0",
        "Player1",
        " leading and trailing ",
        "a,b,c",
        "semi;colon",
        "\"quoted\"",
        "@ByteArray(x)",
        "@",
        "back\\slash/slash",
        "line\nbreak\ttab",
        "J\xc3\xb6rg",
        "\xff\xfe not utf-8",
        "=equals=",
        "[section]",
        "#hash",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string name = "v" + std::to_string(i);
        ASSERT_TRUE(plat::storeWrite("Software\\Bytes", name.c_str(), texts[i].c_str())) << i;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string name = "v" + std::to_string(i);
        EXPECT_EQ(read("Software\\Bytes", name.c_str()), texts[i]) << i;
    }
}

// Every pair names its own value: separators, dots and '%' inside a component or a value name
// never reach another key.
TEST(Store, NamesCannotReachAnotherKey) {
    TempSettings t;
    struct Case {
        const char* key;
        const char* name;
    };
    const Case cases[] = {
        {"Top", "a\\b"},       {"Top\\a", "b"},  {"Top", "a/b"},    {"Top/a", "b"},
        {"Top\\..", "b"},      {"Top", "..\\b"}, {"Top\\%5C", "b"}, {"Top\\\\", "b"},
        {"Top", ""},           {"Top\\", "b"},   {"Top", "%"},      {"Top", "%25"},
        {"Top\\General", "b"}, {"Top", "b"},     {"", "b"},         {"Top\\x\x01y", "b"},
        {"Top\\x\xffy", "b"},  {"Top", " b "},
    };
    int n = 0;
    for (const Case& c : cases)
        ASSERT_TRUE(plat::storeWrite(c.key, c.name, ("value " + std::to_string(n++)).c_str()));
    n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(read(c.key, c.name), "value " + std::to_string(n++)) << c.key << " / " << c.name;
    EXPECT_FALSE(plat::storeKeyExists("Top\\a\\b"));
    EXPECT_FALSE(plat::storeKeyExists("b"));
}

TEST(Store, DamagedFileReadsAsDefaultsAndIsKeptAside) {
    TempSettings t;
    ASSERT_TRUE(plat::storeWrite("Software\\A", "kept", "1"));
    const std::string garbage = "[Software\nno equals sign here\n\x01\x02\x03[[[\n";
    writeFile(t.file(), garbage);

    std::string out;
    EXPECT_FALSE(plat::storeRead("Software\\A", "kept", out));
    EXPECT_FALSE(plat::storeRead("Software\\A", "kept", out)) << "a second read must see it too";
    EXPECT_TRUE(damagedCopies(t.dir()).empty()) << "reading never moves the file";

    ASSERT_TRUE(plat::storeWrite("Software\\A", "fresh", "2"));
    auto copies = damagedCopies(t.dir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), garbage);
    EXPECT_EQ(read("Software\\A", "fresh"), "2");
    EXPECT_EQ(read("Software\\A", "kept"), "<missing>");

    // A second damaged file in the same second is kept too, beside the first.
    writeFile(t.file(), garbage + "again");
    ASSERT_TRUE(plat::storeWrite("Software\\A", "fresh", "3"));
    copies = damagedCopies(t.dir());
    ASSERT_EQ(copies.size(), 2u);
    std::set<std::string> contents = {readFile(copies[0]), readFile(copies[1])};
    EXPECT_TRUE(contents.count(garbage));
    EXPECT_TRUE(contents.count(garbage + "again"));
    EXPECT_EQ(read("Software\\A", "fresh"), "3");
}

TEST(Store, UnreadableFileReadsAsDefaults) {
    TempSettings t;
    fs::create_directory(t.file());  // a folder where the file should be cannot be read
    std::string out;
    EXPECT_FALSE(plat::storeRead("Software\\A", "v", out));
    ASSERT_TRUE(plat::storeWrite("Software\\A", "v", "1"));
    EXPECT_EQ(read("Software\\A", "v"), "1");
    EXPECT_EQ(damagedCopies(t.dir()).size(), 1u);
}

TEST(Store, ReadSeesWriteOfAnotherProcess) {
    TempSettings t;
    ASSERT_TRUE(plat::storeWrite(raceKeyPath, "W-0", "mine"));
    EXPECT_EQ(read(raceKeyPath, "W-0"), "mine");
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(runShell(shellQuoted(selfPath()) + " --writer W 1"), 0);
        EXPECT_EQ(read(raceKeyPath, "W-0"), "value of W-0");
        ASSERT_TRUE(
            plat::storeWrite(raceKeyPath, "W-0", "mine-again!!"));  // same length as the child's
        EXPECT_EQ(read(raceKeyPath, "W-0"), "mine-again!!");
    }
}

// Several copies of the game writing at once: each write re-reads the file under the lock, so
// nothing another copy wrote is lost, and none waits long enough to give up.
TEST(Store, FourWritersAtOnceLoseNothing) {
    TempSettings t;
    ASSERT_TRUE(plat::storeWrite("Software\\Veltrix Software\\Quorvane Dice", "Game", "10000"));
    const int count = 150;
    const char* const tags[] = {"A", "B", "C", "D"};
    std::string self = shellQuoted(selfPath());
    std::string cmd = "(ok=0; pids=; ";
    for (const char* tag : tags)
        cmd += self + " --writer " + tag + " " + std::to_string(count) + " & pids=\"$pids $!\"; ";
    cmd += "for p in $pids; do wait $p || ok=1; done; exit $ok)";
    ASSERT_EQ(runShell(cmd), 0);
    for (const char* tag : tags) {
        for (int i = 0; i < count; ++i) {
            std::string name = std::string(tag) + "-" + std::to_string(i);
            EXPECT_EQ(read(raceKeyPath, name.c_str()), "value of " + name);
        }
    }
    EXPECT_EQ(read("Software\\Veltrix Software\\Quorvane Dice", "Game"), "10000");
    EXPECT_TRUE(damagedCopies(t.dir()).empty());
}

// A copy of the game run by a user who may not write the settings: its writes fail at once and
// change nothing, and it still reads what is stored.
TEST(Store, UserWhoMayNotWriteReadsAndFailsQuietly) {
    if (runShell("[ \"$(id -u)\" = 0 ] && command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // Everything the other user needs sits under /tmp, which every user may enter, whatever the
    // folders above the checkout (and so this program) allow.
    TempSettings t("/tmp");
    TempSettings bin("/tmp");
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    fs::path program = bin.dir() / "store-tests";
    ASSERT_TRUE(fs::copy_file(selfPath(), program));
    fs::permissions(program, open);
    fs::permissions(bin.dir(), open);
    setenv("QUORVANE_SETTINGS", t.file().c_str(), 1);

    ASSERT_TRUE(plat::storeWrite(raceKeyPath, "W-0", "stored"));
    fs::permissions(t.dir(), open);
    const std::string before = readFile(t.file());
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    EXPECT_EQ(runShell(asNobody + shellQuoted(program.string()) + " --writer W 3"), 1);
    EXPECT_EQ(readFile(t.file()), before);
    fs::path out = bin.dir() / "dump.txt";
    fs::permissions(bin.dir(), fs::perms::all);
    ASSERT_EQ(runShell(asNobody + "sh -c " +
                       shellQuoted(shellQuoted(program.string()) + " --dump-settings > " +
                                   shellQuoted(out.string()))),
              0);
    std::string dump = readFile(out);
    EXPECT_NE(dump.find("SoundsLocal\t0\t<default>"), std::string::npos) << dump;
    for (const auto& e : fs::directory_iterator(t.dir())) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "quorvane.ini" || name == "quorvane.ini.lck") << name;
    }

    // A file this user may not read, in a folder of its own: not damage, so it stays where it
    // is, and the write fails instead of replacing what it could not see.
    ASSERT_EQ(chown(t.dir().c_str(), 65534, 65534), 0);
    fs::remove(t.file().string() + ".lck");
    fs::permissions(t.file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(runShell(asNobody + shellQuoted(program.string()) + " --writer W 1"), 1);
    EXPECT_EQ(readFile(t.file()), before);
    for (const auto& e : fs::directory_iterator(t.dir()))
        EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos);
}
