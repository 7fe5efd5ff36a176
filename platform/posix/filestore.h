// The settings file on a POSIX file system: reads that parse the file in memory, writes that
// replace it whole through a checked temporary file under a kernel lock, damaged files kept
// aside, and what went wrong kept for the player to be told once.
#pragma once

#include <string>

namespace plat::filestore {

// Longest file the store reads; the settings with a check entry for every name that ever held a
// record stay far below it.
constexpr long long maxFileBytes = 4 * 1024 * 1024;
// Longest a write waits for another copy of the game to finish its own.
constexpr int defaultLockWaitMs = 10000;

// Reads the value of a decoded key (see ini::storedKey); false when the file is missing,
// damaged or not a regular file, or holds no such value. Never changes anything on disk.
bool read(const std::string& path, const std::string& key, std::string& out);
// Whether the file holds a value under the decoded group (the top level: whether it is good).
bool groupExists(const std::string& path, const std::string& group);
// Sets one value: under the lock, re-reads the file, keeps a damaged one aside, and replaces the
// file with the whole new text. False, with the old file untouched, when anything fails.
bool write(const std::string& path, const std::string& key, const char* text,
           int lockWaitMs = defaultLockWaitMs);

// What the player should hear about: the first damaged file set aside and the first failed write
// of this run, as one message. True once, with the message; false before anything went wrong and
// ever after.
bool takeProblem(std::string& message);
// Forgets what was found and told (tests run many cases in one process).
void forgetProblems();

// The lock every writer takes: a kernel lock on "<file>.lck", a file that is never removed, so a
// writer that dies releases it at once.
class Lock {
public:
    Lock() = default;
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    // Waits at most waitMs; false (errno set) when the lock cannot be had or opened.
    bool acquire(const std::string& path, int waitMs);
    void release();

private:
    int fd_ = -1;
};

}  // namespace plat::filestore
