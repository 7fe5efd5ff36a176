// What the settings store does when the file or the disk turns against it: hostile and damaged
// files, a full disk, a file-size limit, writers killed at random moments, a lock left by a
// killed writer, and what the player is told.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_modes.h"
#include "platform/platform.h"
#include "platform/posix/filestore.h"
#include "platform/posix/inifile.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

const char* const mainKey = "Software\\Veltrix Software\\Quorvane Dice";
const std::string goodFile = "[Software]\nVeltrix%20Software\\Quorvane%20Dice\\Game=5000\n";

std::string read(const char* key, const char* name) {
    std::string out;
    return plat::storeRead(key, name, out) ? out : std::string("<missing>");
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

std::vector<fs::path> keptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("quorvane.ini.damaged-", 0) == 0)
            found.push_back(e.path());
    return found;
}

int leftoverTemps(const fs::path& dir) {
    int n = 0;
    for (const std::string& name : namesIn(dir))
        if (name.find(".tmp-") != std::string::npos) ++n;
    return n;
}

std::string problem() {
    std::string message;
    return plat::storeProblem(message) ? message : std::string("<none>");
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// This program run with the given arguments; its output on a pipe when asked for.
pid_t spawnSelf(const std::vector<std::string>& args, int* output = nullptr) {
    int fds[2] = {-1, -1};
    if (output && pipe(fds) != 0) return -1;
    std::string self = selfPath();
    pid_t pid = fork();
    if (pid == 0) {
        if (output) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(self.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    if (output) {
        close(fds[1]);
        *output = fds[0];
    }
    return pid;
}

void killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
}

std::string nestedVariant(const char* opening) {
    std::string v = std::string("Veltrix%20Software\\Quorvane%20Dice\\Server=") + opening;
    for (int i = 0; i < 60000; ++i) v += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    return v + ")\n";
}

}  // namespace

// Files found in place of the settings: each reads as defaults (never blocking, never followed,
// never parsed beyond text), and the first write keeps it aside exactly as it was, writes a
// fresh file and has the player told where the kept copy is.
TEST(StoreSafety, HostileFilesStartOnDefaultsAndAreKeptAsTheyWere) {
    std::string junk(64 * 1024, '\0');
    unsigned state = 12345;
    for (char& c : junk) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> make;
        // Checks the kept copy (or for a link, also what it points at).
        std::function<void(const fs::path& kept, const fs::path& file)> check;
    };
    auto bytes = [](std::string content) {
        return Case{"", [content](const fs::path& f) { writeFile(f, content); },
                    [content](const fs::path& kept, const fs::path&) {
                        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
                        EXPECT_EQ(readFile(kept), content);
                    }};
    };
    auto named = [](const char* what, Case c) {
        c.what = what;
        return c;
    };
    auto linkTo = [](fs::path target, std::string targetContent) {
        return Case{"",
                    [target, targetContent](const fs::path& f) {
                        if (!targetContent.empty())
                            writeFile(f.parent_path() / target, targetContent);
                        fs::create_symlink(target, f);
                    },
                    [target, targetContent](const fs::path& kept, const fs::path& file) {
                        ASSERT_TRUE(fs::is_symlink(kept));
                        EXPECT_EQ(fs::read_symlink(kept), target);
                        if (!targetContent.empty()) {
                            EXPECT_EQ(readFile(file.parent_path() / target), targetContent)
                                << "what the link points at is never written";
                        }
                    }};
    };
    const Case cases[] = {
        named("empty", bytes("")),
        named("cut in the middle of a line",
              bytes(goodFile + "Veltrix%20Software\\Quorvane%20Dice\\Server=ho")),
        named("a line that is no key", bytes(goodFile + "stray\n")),
        named("a section never closed", bytes("[Software\n" + goodFile)),
        named("junk with NUL bytes", bytes(junk + "\n" + goodFile)),
        named("a NUL byte in a value", bytes(goodFile + std::string("X=a\0b\n", 6))),
        named("nested variants", bytes(goodFile + nestedVariant("@Variant("))),
        named("nested variants, escaped", bytes(goodFile + nestedVariant("\\x40Variant("))),
        named("a variant in a list", bytes(goodFile + "X=a, @Variant(\\0\\0\\0\\x2)\n")),
        named("a picture", bytes(goodFile + "X=@Rect(0 0 10 10)\n")),
        named("larger than any settings", bytes(goodFile + std::string(5 * 1024 * 1024, ';'))),
        {"a directory",
         [](const fs::path& f) {
             fs::create_directory(f);
             writeFile(f / "inside", "kept");
         },
         [](const fs::path& kept, const fs::path&) {
             EXPECT_TRUE(fs::is_directory(kept));
             EXPECT_EQ(readFile(kept / "inside"), "kept");
         }},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
         [](const fs::path& kept, const fs::path&) { EXPECT_TRUE(fs::is_fifo(kept)); }},
        named("a link to settings elsewhere", linkTo("elsewhere.ini", goodFile)),
        named("a link to an endless device", linkTo("/dev/zero", "")),
        named("a link to nothing", linkTo("missing.ini", "")),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::filestore::forgetProblems();
        TempSettings t;
        c.make(t.file());
        EXPECT_EQ(read(mainKey, "Game"), "<missing>");
        EXPECT_EQ(read(mainKey, "Game"), "<missing>");
        EXPECT_FALSE(plat::storeKeyExists("Software"));
        EXPECT_TRUE(keptCopies(t.dir()).empty()) << "reading never moves the file";
        EXPECT_EQ(problem(), "<none>") << "nothing is set aside before a write";

        EXPECT_TRUE(plat::storeWrite(mainKey, "Server", "host")) << "the write is made";
        EXPECT_EQ(read(mainKey, "Server"), "host");
        EXPECT_EQ(read(mainKey, "Game"), "<missing>");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.file())));
        auto kept = keptCopies(t.dir());
        ASSERT_EQ(kept.size(), 1u);
        c.check(kept[0], t.file());
        std::string told = problem();
        EXPECT_TRUE(contains(told, t.file().string())) << told;
        EXPECT_TRUE(contains(told, kept[0].string())) << told;
        EXPECT_EQ(problem(), "<none>") << "told once";
    }
    plat::filestore::forgetProblems();
}

// A byte-order mark, as some editors put at the start, is no damage.
TEST(StoreSafety, ByteOrderMarkIsSkipped) {
    plat::filestore::forgetProblems();
    TempSettings t;
    writeFile(t.file(), "\xEF\xBB\xBF" + goodFile);
    EXPECT_EQ(read(mainKey, "Game"), "5000");
    ASSERT_TRUE(plat::storeWrite(mainKey, "Server", "host"));
    EXPECT_EQ(read(mainKey, "Game"), "5000");
    EXPECT_TRUE(keptCopies(t.dir()).empty());
    EXPECT_EQ(problem(), "<none>");
}

// A damaged file and a failed write in one run make one message, told once; what fails after
// that is not told again.
TEST(StoreSafety, ProblemsAreToldOnceAndTogether) {
    plat::filestore::forgetProblems();
    TempSettings t;
    writeFile(t.file(), "junk\n");
    ASSERT_TRUE(plat::storeWrite(mainKey, "Game", "5000"));
    // A folder that cannot be made: a plain file stands where it should be.
    writeFile(t.dir() / "plain", "");
    std::string blocked = (t.dir() / "plain" / "quorvane.ini").string();
    setenv("QUORVANE_SETTINGS", blocked.c_str(), 1);
    EXPECT_FALSE(plat::storeWrite(mainKey, "Game", "10000"));
    std::string told = problem();
    EXPECT_TRUE(contains(told, "kept as")) << told;
    EXPECT_TRUE(contains(told, blocked)) << told;
    EXPECT_TRUE(contains(told, "Not a directory")) << told;
    EXPECT_FALSE(plat::storeWrite(mainKey, "Game", "10000"));
    EXPECT_EQ(problem(), "<none>");
    plat::filestore::forgetProblems();
}

// A disk with no room left: a tiny file system of its own, mounted in a private mount
// namespace, filled to the last byte.
TEST(StoreSafety, FullDiskLeavesTheOldFileAndIsReported) {
    TempSettings t;
    fs::path mountPoint = t.dir() / "disk";
    fs::create_directory(mountPoint);
    const std::string dir = shellQuoted(mountPoint.string());
    std::string prefix;
    for (const char* candidate : {"unshare -m", "unshare -rm"}) {
        if (runShell(std::string(candidate) + " sh -c " +
                     shellQuoted("mount -t tmpfs -o size=64k qd-full " + dir) +
                     " >/dev/null 2>&1") == 0) {
            prefix = candidate;
            break;
        }
    }
    if (prefix.empty()) GTEST_SKIP() << "mount namespaces are not available here";
    std::string script = "mount -t tmpfs -o size=64k qd-full " + dir + " && exec " +
                         shellQuoted(selfPath()) + " --full-disk " + dir;
    EXPECT_EQ(runShell(prefix + " sh -c " + shellQuoted(script)), 0);
}

int fullDiskScenario(const char* dir) {
    std::string file = std::string(dir) + "/quorvane.ini";
    setenv("QUORVANE_SETTINGS", file.c_str(), 1);
    int failures = 0;
    auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "full disk: %s\n", what);
            ++failures;
        }
    };
    for (int i = 0; i < 40; ++i) {
        std::string name = "Record " + std::to_string(i);
        expect(plat::storeWrite(mainKey, name.c_str(), "a record worth keeping"), "setting up");
    }
    const std::string before = readFile(file);
    {
        int fd = open((std::string(dir) + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, "f", 1) > 0) {
        }
        close(fd);
    }
    expect(!plat::storeWrite(mainKey, "Server", std::string(3000, 'x').c_str()),
           "the write is reported as failed");
    expect(readFile(file) == before, "the old file is whole");
    expect(read(mainKey, "Record 39") == "a record worth keeping", "the old values read");
    expect(leftoverTemps(dir) == 0, "no temporary file is left");
    std::string told = problem();
    expect(contains(told, "No space left on device") && contains(told, file), told.c_str());
    return failures == 0 ? 0 : 1;
}

// Past a file-size limit the write fails instead of cutting the file, and the program lives on.
TEST(StoreSafety, FileSizeLimitLeavesTheOldFileAndIsReported) {
    TempSettings t;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(plat::storeWrite(mainKey, ("Record " + std::to_string(i)).c_str(), "kept"));
    const std::string before = readFile(t.file());
    pid_t pid = fork();
    if (pid == 0) {
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = before.size() + 64;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        plat::filestore::forgetProblems();
        bool wrote = plat::storeWrite(mainKey, "Server", std::string(4096, 'x').c_str());
        std::string told = problem();
        bool ok = !wrote && readFile(t.file()) == before && leftoverTemps(t.dir()) == 0 &&
                  contains(told, "File too large");
        if (!ok) std::fprintf(stderr, "wrote=%d told=%s\n", wrote, told.c_str());
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the limit's signal must not end the program";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(t.file()), before);
}

// Writers killed at random moments: the file always holds the old or the new value and all the
// others, and the next write clears whatever a killed writer left.
TEST(StoreSafety, KilledWritersLeaveOldOrNewValuesAndNothingBehind) {
    TempSettings t;
    // A file of some size, so that a write takes long enough to be hit in its middle.
    std::string content = "[Software]\nVeltrix%20Software\\Quorvane%20Dice\\Game=10000\n";
    for (int i = 0; i < 1500; ++i)
        content += "Veltrix%20Software\\Quorvane%20Dice\\Pad%20" + std::to_string(i) + "=" +
                   std::string(40, 'p') + "\n";
    writeFile(t.file(), content);
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> pause(5, 60);
    std::string last = read(raceKeyPath, "Counter");
    int leftoversSeen = 0;
    for (int round = 0; round < 60; ++round) {
        std::string tag = "R" + std::to_string(round);
        pid_t pid = spawnSelf({"--write-forever", tag});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        killAndReap(pid);
        std::string now = read(raceKeyPath, "Counter");
        EXPECT_TRUE(now == last || now.rfind(tag + "-", 0) == 0) << now << " after " << last;
        EXPECT_EQ(read(mainKey, "Game"), "10000");
        EXPECT_EQ(read(mainKey, "Pad 1499"), std::string(40, 'p'));
        EXPECT_TRUE(keptCopies(t.dir()).empty());
        leftoversSeen += leftoverTemps(t.dir()) > 0;
        last = now;
    }
    std::printf("kills that left a temporary file behind: %d of 60\n", leftoversSeen);
    ASSERT_EQ(runShell(shellQuoted(selfPath()) + " --writer W 1"), 0);
    std::vector<std::string> names = namesIn(t.dir());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"quorvane.ini", "quorvane.ini.lck"}));
}

// The lock dies with the writer that held it: a writer killed while holding it, and the markers
// earlier versions left behind, cost the next writer no wait at all.
TEST(StoreSafety, LockOfAKilledWriterCostsNoWait) {
    TempSettings t;
    const std::string path = t.file().string();
    ASSERT_TRUE(plat::storeWrite(mainKey, "Game", "10000"));
    writeFile(path + ".writing", "99999\nquorvane\nhost\n");
    writeFile(path + ".lock", "");
    int output = -1;
    pid_t holder = spawnSelf({"--hold-lock"}, &output);
    ASSERT_GT(holder, 0);
    char said[16] = {};
    ASSERT_GT(::read(output, said, sizeof said - 1), 0);
    close(output);
    ASSERT_STREQ(said, "locked\n");
    const std::string key = plat::ini::storedKey(mainKey, "Game");
    EXPECT_FALSE(plat::filestore::write(path, key, "5000", 0)) << "the live lock is seen";
    killAndReap(holder);
    EXPECT_TRUE(plat::filestore::write(path, key, "20000", 0));
    EXPECT_EQ(read(mainKey, "Game"), "20000");
    plat::filestore::forgetProblems();
}
