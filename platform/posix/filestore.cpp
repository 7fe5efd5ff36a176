// The settings file on a POSIX file system. Every byte read is parsed by our own format code
// (inifile.cpp) into text; a write builds the whole new file in memory and replaces the old one
// only once every byte of the new one is known to be on disk.
#include "platform/posix/filestore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "platform/posix/inifile.h"

namespace plat::filestore {

namespace {

// Damaged: what stands at the path is no settings file the game can use, and a write keeps it
// aside. Unreadable: the file could not be read just now (no permission, no file handles left, a
// read error); it is left alone and a write fails rather than replace what it could not see.
enum class FileState { Missing, Good, Damaged, Unreadable };

// Errors of open that tell what stands at the path (a link, a device without a reader, a
// folder) rather than what the system could not do just now.
bool saysWhatTheFileIs(int error) {
    return error == ELOOP || error == ENXIO || error == EISDIR;
}

struct Loaded {
    std::string bytes;
    ini::Document doc;
    mode_t mode = 0;
};

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only a regular file of a plausible size is read, and a link is never followed: a pipe would
// block the game, a device or a giant would take its time and memory, and a link may point at
// anything.
FileState load(const std::string& path, Loaded& into) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return FileState::Missing;
    if (fd < 0) return saysWhatTheFileIs(errno) ? FileState::Damaged : FileState::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxFileBytes) {
        ::close(fd);
        return FileState::Damaged;
    }
    into.mode = st.st_mode & 07777;
    into.bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    int failed = 0;
    while (got < into.bytes.size()) {
        ssize_t n = ::read(fd, &into.bytes[got], into.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed) {
        errno = failed;
        return FileState::Unreadable;
    }
    // A file that changed size while read was being rewritten in place, which the game never
    // does.
    if (got != static_cast<size_t>(st.st_size)) return FileState::Damaged;
    into.bytes.resize(got);
    return ini::parse(into.bytes, into.doc) == ini::ParseResult::Good ? FileState::Good
                                                                      : FileState::Damaged;
}

// ---------------------------------------------------------------------------------------------
// What the player is told

std::mutex problemMutex;
std::string damagedNote;
std::string writeNote;
bool told = false;

void noteDamaged(const std::string& path, const std::string& kept) {
    std::lock_guard<std::mutex> g(problemMutex);
    if (!damagedNote.empty() || told) return;
    damagedNote =
        "The settings file \"" + path +
        "\" could not be read: it was damaged or not a plain file. It has been kept as \"" + kept +
        "\", and the game goes on with the default settings and records.";
}

void noteWriteFailed(const std::string& path, int error) {
    std::lock_guard<std::mutex> g(problemMutex);
    if (!writeNote.empty() || told) return;
    std::string reason = error == EWOULDBLOCK ? std::string("another copy of the game kept it busy")
                                              : std::string(std::strerror(error));
    writeNote = "The settings could not be saved in \"" + path + "\" (" + reason +
                "). The game goes on, but changes to the settings and records are not kept.";
}

// ---------------------------------------------------------------------------------------------
// Writing

// Missing folders are made, for this user only.
bool makeFolders(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
    if (errno != ENOENT) return false;
    std::string parent = dirOf(dir);
    if (parent != dir && !makeFolders(parent)) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// A damaged file, or whatever stands in its place, is kept under a name never used before. The
// link itself is moved, never what it points at.
bool keepAside(const std::string& path, std::string& kept) {
    std::time_t now = std::time(nullptr);
    struct tm local;
    char stamp[32] = "0";
    if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".damaged-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            kept = target;
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without the no-replace rename: look first, then rename.
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {
            kept = target;
            return true;
        }
        return false;
    }
    errno = EEXIST;
    return false;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Past a file-size limit the kernel would end the program with a signal; held back, the limit
// shows as a failed write instead, and the signal is taken before the mask is restored.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~FileSizeSignalHeld() {
        sigset_t pending;
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) &&
            !sigismember(&old_, SIGXFSZ)) {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGXFSZ);
            struct timespec zero = {0, 0};
            int saved = errno;
            while (::sigtimedwait(&set, nullptr, &zero) == SIGXFSZ) {
            }
            errno = saved;
        }
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

private:
    sigset_t old_;
};

unsigned tempCounter = 0;

// The new text goes to a temporary file beside the old one, is checked and flushed to disk, and
// only then takes the old file's name; the folder is flushed so the new name lasts too.
bool replaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string dir = dirOf(path);
    std::string temp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter);
    FileSizeSignalHeld held;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st;
    bool ok = (mode == 0 || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) &&
              ::fstat(fd, &st) == 0 &&
              (st.st_size == static_cast<off_t>(bytes.size()) || (errno = EIO, false)) &&
              ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        int r = ::fsync(dfd);
        saved = errno;
        ::close(dfd);
        // Some file systems cannot flush a folder; only a real error counts.
        if (r != 0 && saved != EINVAL && saved != EROFS) {
            errno = saved;
            return false;
        }
    }
    return true;
}

// Temporary files of writers that were killed before they finished. Called under the lock, when
// no other writer has one in progress.
std::set<std::string> cleanedFolders;

void removeLeftovers(const std::string& path) {
    std::string dir = dirOf(path);
    if (!cleanedFolders.insert(path).second) return;
    std::string prefix = baseOf(path) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (struct dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        std::string leftover = dir + "/" + e->d_name;
        struct stat st;
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(leftover.c_str());
    }
    ::closedir(d);
}

long long nowMs() {
    struct timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Lock::~Lock() {
    release();
}

void Lock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

bool Lock::acquire(const std::string& path, int waitMs) {
    release();
    std::string name = path + ".lck";
    // Never through a link, and never waiting on a pipe someone put in its place.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | flags);
    if (fd < 0) return false;
    long long deadline = nowMs() + (waitMs > 0 ? waitMs : 0);
    unsigned seed = static_cast<unsigned>(::getpid());
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return true;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || nowMs() >= deadline) {
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        // Short, uneven naps: the holder is done within milliseconds, and copies that wait
        // together do not wake in step.
        seed = seed * 1103515245u + 12345u;
        struct timespec nap = {0, static_cast<long>(500000 + (seed >> 8) % 2000000)};
        ::nanosleep(&nap, nullptr);
    }
}

bool read(const std::string& path, const std::string& key, std::string& out) {
    Loaded file;
    if (load(path, file) != FileState::Good) return false;
    return ini::lookup(file.doc, key, out);
}

bool groupExists(const std::string& path, const std::string& group) {
    Loaded file;
    if (load(path, file) != FileState::Good) return false;
    return ini::hasGroup(file.doc, group);
}

bool write(const std::string& path, const std::string& key, const char* text, int lockWaitMs) {
    if (!makeFolders(dirOf(path))) {
        noteWriteFailed(path, errno);
        return false;
    }
    Lock lock;
    if (!lock.acquire(path, lockWaitMs)) {
        noteWriteFailed(path, errno);
        return false;
    }
    removeLeftovers(path);
    // Read again under the lock: what another copy wrote a moment ago is kept.
    Loaded file;
    FileState state = load(path, file);
    if (state == FileState::Unreadable) {
        noteWriteFailed(path, errno);
        return false;
    }
    if (state == FileState::Damaged) {
        std::string kept;
        if (!keepAside(path, kept)) {
            noteWriteFailed(path, errno);
            return false;
        }
        noteDamaged(path, kept);
        file = Loaded();
    }
    std::string bytes = ini::serialise(file.doc, key, text ? text : "");
    if (!replaceFile(path, bytes, file.mode)) {
        noteWriteFailed(path, errno);
        return false;
    }
    return true;
}

bool takeProblem(std::string& message) {
    std::lock_guard<std::mutex> g(problemMutex);
    if (told || (damagedNote.empty() && writeNote.empty())) return false;
    message = damagedNote;
    if (!damagedNote.empty() && !writeNote.empty()) message += "\n\n";
    message += writeNote;
    told = true;
    return true;
}

void forgetProblems() {
    std::lock_guard<std::mutex> g(problemMutex);
    damagedNote.clear();
    writeNote.clear();
    told = false;
    cleanedFolders.clear();
}

}  // namespace plat::filestore
