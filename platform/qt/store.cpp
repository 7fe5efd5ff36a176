// The settings store on a per-user INI file: string values under backslash-separated key paths,
// read afresh every time, written atomically and shared safely by several running copies.
#include <fcntl.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"

namespace plat {

namespace {

// A key component or value name becomes one QSettings key component. QSettings would read '/'
// and '\' as group separators, so those (with '%' itself and control bytes) are percent-encoded;
// the empty name gets "%", which no encoding of a real name produces. Bytes are carried as
// Latin-1 characters so that no name is altered by a text conversion.
QString encodeComponent(const char* begin, const char* end) {
    static const char hex[] = "0123456789ABCDEF";
    if (begin == end) return QStringLiteral("%");
    QByteArray out;
    for (const char* p = begin; p != end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '%' || c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return QString::fromLatin1(out);
}

QString groupOf(const char* keyPath) {
    QString group;
    if (!keyPath || !*keyPath) return group;
    const char* start = keyPath;
    for (const char* p = keyPath;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!group.isEmpty()) group += u'/';
            group += encodeComponent(start, p);
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return group;
}

QString settingsKey(const char* keyPath, const char* valueName) {
    QString group = groupOf(keyPath);
    const char* name = valueName ? valueName : "";
    QString value = encodeComponent(name, name + std::strlen(name));
    return group.isEmpty() ? value : group + u'/' + value;
}

// A value goes in as text when it is valid UTF-8 (the file stays readable) and as bytes
// otherwise, so that whatever a caller stores comes back byte for byte.
QVariant storedValue(const char* text) {
    QByteArray bytes(text ? text : "");
    QString asText = QString::fromUtf8(bytes);
    if (asText.toUtf8() == bytes) return asText;
    return bytes;
}

bool textOf(const QVariant& v, std::string& out) {
    QByteArray bytes;
    switch (v.typeId()) {
        case QMetaType::QByteArray:
            bytes = v.toByteArray();
            break;
        case QMetaType::QString:
            bytes = v.toString().toUtf8();
            break;
        case QMetaType::QStringList:
            bytes = v.toStringList().join(u',').toUtf8();
            break;
        default:
            if (!v.canConvert<QString>()) return false;
            bytes = v.toString().toUtf8();
    }
    out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

enum class FileState { Missing, Good, Damaged };

// QSettings keeps parsed files in a process-wide cache that it trusts while size and modification
// time look unchanged, and it reports a format error only on the parse that found it. A copy of
// the current bytes under a name of its own is always parsed afresh, so a read sees exactly what
// the file holds now and a damaged file is recognised every time.
//
// Only a regular file of a plausible size is read: a pipe would block the game on its first read
// and a device or a file of gigabytes would take it minutes and its memory. The settings with a
// check entry for every name that ever held a record stay far below the limit.
constexpr qint64 maxStoreFileBytes = 4 * 1024 * 1024;

// QSettings parses the sections of a file only when they are first used and reports what those
// parses find then, so every key is visited before the status can tell a sound file.
bool parsedWithoutError(QSettings& settings) {
    if (settings.status() != QSettings::NoError) return false;
    settings.allKeys();
    return settings.status() == QSettings::NoError;
}

template <typename Use>
FileState withFreshCopy(const QString& path, Use use) {
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return FileState::Missing;
    if (!info.isFile() || info.size() > maxStoreFileBytes) return FileState::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FileState::Damaged;
    QByteArray bytes = file.read(maxStoreFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxStoreFileBytes)
        return FileState::Damaged;
    file.close();

    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/quorvane-read-XXXXXX.ini"));
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        // No room for a copy: parse the file itself, accepting the cache's view of it.
        QSettings direct(path, QSettings::IniFormat);
        if (!parsedWithoutError(direct)) return FileState::Damaged;
        use(direct);
        return FileState::Good;
    }
    copy.close();
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    if (!parsedWithoutError(settings)) return FileState::Damaged;
    use(settings);
    return FileState::Good;
}

// A damaged or unreadable file is kept for the user to look at, under a name never used before.
void keepDamagedFileAside(const QString& path) {
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString base = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 0; n < 1000; ++n) {
        QString target = n == 0 ? base : base + u'-' + QString::number(n);
        if (QFileInfo::exists(target)) continue;
        if (QFile::rename(path, target)) return;
    }
    // Nothing could be renamed: the write that follows replaces the damaged file.
}

struct FileStamp {
    bool valid = false;
    struct timespec mtime = {};
};

FileStamp stampOf(const QString& path) {
    FileStamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.valid = true;
        s.mtime = st.st_mtim;
    }
    return s;
}

long long millisOf(const struct timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// QSettings merges a write into the file it read last only when size or millisecond modification
// time show a change; two versions of equal size written within one clock tick of the file system
// would look alike and a value could be lost. Every version we write therefore gets a modification
// time at least a millisecond after the version before it.
void advanceModificationTime(const QString& path, const FileStamp& before) {
    if (!before.valid) return;
    FileStamp after = stampOf(path);
    if (!after.valid || millisOf(after.mtime) > millisOf(before.mtime)) return;
    long long ms = millisOf(before.mtime) + 1;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(ms / 1000);
    times[1].tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

}  // namespace

std::string storePath() {
    const char* over = std::getenv("QUORVANE_SETTINGS");
    if (over && *over) return over;
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/Quorvane Dice/quorvane.ini";
}

bool storeRead(const char* keyPath, const char* valueName, std::string& out) {
    QString path = QFile::decodeName(storePath().c_str());
    QString key = settingsKey(keyPath, valueName);
    bool found = false;
    std::string text;
    FileState state = withFreshCopy(path, [&](QSettings& s) {
        QVariant v = s.value(key);
        if (v.isValid()) found = textOf(v, text);
    });
    if (state != FileState::Good || !found) return false;
    out = text;
    return true;
}

bool storeKeyExists(const char* keyPath) {
    QString path = QFile::decodeName(storePath().c_str());
    QString group = groupOf(keyPath);
    bool exists = false;
    FileState state = withFreshCopy(path, [&](QSettings& s) {
        if (group.isEmpty()) {
            exists = true;
            return;
        }
        s.beginGroup(group);
        exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
        s.endGroup();
    });
    return state == FileState::Good && exists;
}

bool storeWrite(const char* keyPath, const char* valueName, const char* text) {
    QString path = QFile::decodeName(storePath().c_str());
    QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return false;

    // Our own lock (QSettings takes "<file>.lock" inside sync) keeps the check for damage, the
    // renaming aside, the write and the time stamp of one copy of the game together.
    QLockFile lock(path + QStringLiteral(".writing"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) return false;

    if (withFreshCopy(path, [](QSettings&) {}) == FileState::Damaged) {
        keepDamagedFileAside(path);
        // What could not be moved aside is not opened either: a pipe or a giant would stall the
        // write just as it would a read.
        QFileInfo left(path);
        if ((left.exists() || left.isSymLink()) &&
            (!left.isFile() || left.size() > maxStoreFileBytes))
            return false;
    }

    FileStamp before = stampOf(path);
    bool ok;
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(settingsKey(keyPath, valueName), storedValue(text));
        settings.sync();
        ok = settings.status() == QSettings::NoError;
    }
    if (ok) advanceModificationTime(path, before);
    return ok;
}

}  // namespace plat
