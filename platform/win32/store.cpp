// The settings store of the Win32 backend: string values in the registry under the per-user
// root HKEY_CURRENT_USER, with the key paths and value names the program gives.
#include <algorithm>
#include <cstdlib>

#include "platform/win32/private.h"

namespace plat {

namespace {

// The program's bytes are stored as they are, one character each (U+0000 to U+00FF), so every
// text reads back byte for byte as the settings file gives it, whatever its encoding; ASCII is
// the same either way. A value with characters beyond U+00FF was written by something else in
// Unicode and reads as UTF-8.
std::wstring storedText(const char* bytes) {
    std::wstring out;
    for (const char* p = bytes; p && *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

std::string programText(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c > 0xFF) return narrow(text.c_str(), static_cast<int>(text.size()));
        out += static_cast<char>(static_cast<unsigned char>(c));
    }
    return out;
}

// A stored text longer than this is not the program's: it reads as missing.
constexpr DWORD kMaxValueBytes = 64 * 1024;

// $QUORVANE_SETTINGS names a key below HKEY_CURRENT_USER that stands in for the root, so each
// test has a registry of its own.
std::wstring rootPrefix() {
    const char* over = std::getenv("QUORVANE_SETTINGS");
    if (!over || !*over) return {};
    std::wstring p = storedText(over);
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    return p.empty() ? p : p + L"\\";
}

// Backslash-separated components, none empty: a path that would land elsewhere is refused.
bool validPath(const char* keyPath) {
    if (!keyPath || !*keyPath) return false;
    const std::string p = keyPath;
    if (p.front() == '\\' || p.back() == '\\' || p.find("\\\\") != std::string::npos) return false;
    return p.size() < 240;
}

std::wstring fullPath(const char* keyPath) {
    return rootPrefix() + storedText(keyPath);
}

// The first failed write of the run, for the player to be told once.
std::string& pendingProblem() {
    static std::string p;
    return p;
}
bool problemTold = false;

// Names the key the program tried to write (the test root included), as the file store names
// its file.
void noteWriteFailure(const char* keyPath, LONG code) {
    if (problemTold || !pendingProblem().empty()) return;
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string why = text ? narrow(text) : std::string("error ") + std::to_string(code);
    if (text) LocalFree(text);
    while (!why.empty() &&
           (why.back() == '\n' || why.back() == '\r' || why.back() == ' ' || why.back() == '.'))
        why.pop_back();
    pendingProblem() = "The settings could not be saved in \"" + storePath() +
                       programText(storedText(keyPath)) + "\" (" + why +
                       "). The game goes on, but changes to the settings and records are not kept.";
}

}  // namespace

bool storeProblem(std::string& message) {
    if (problemTold || pendingProblem().empty()) return false;
    problemTold = true;
    message = pendingProblem();
    return true;
}

void testForgetStoreProblems() {
    pendingProblem().clear();
    problemTold = false;
}

std::string storePath() {
    return narrow((L"HKEY_CURRENT_USER\\" + rootPrefix()).c_str());
}

bool storeRead(const char* keyPath, const char* valueName, std::string& out) {
    if (!validPath(keyPath) || !valueName) return false;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, fullPath(keyPath).c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    const std::wstring name = storedText(valueName);
    DWORD type = 0, bytes = 0;
    bool ok =
        RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && bytes <= kMaxValueBytes;
    std::wstring text;
    if (ok) {
        text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        ok = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(text.data()), &got) == ERROR_SUCCESS;
        // A value need not be stored with its terminator: cut at the first NUL or at its end.
        text.resize(std::min<size_t>(got / sizeof(wchar_t), text.size()));
        const size_t nul = text.find(L'\0');
        if (nul != std::wstring::npos) text.resize(nul);
    }
    RegCloseKey(key);
    if (!ok) return false;
    out = programText(text);
    return true;
}

bool storeWrite(const char* keyPath, const char* valueName, const char* text) {
    if (!validPath(keyPath) || !valueName || !text) return false;
    HKEY key;
    const LONG made = RegCreateKeyExW(HKEY_CURRENT_USER, fullPath(keyPath).c_str(), 0, nullptr, 0,
                                      KEY_SET_VALUE, nullptr, &key, nullptr);
    if (made != ERROR_SUCCESS) {
        noteWriteFailure(keyPath, made);
        return false;
    }
    const std::wstring value = storedText(text);
    // One value is written whole or not at all: the registry needs no temporary file.
    const LONG r = RegSetValueExW(key, storedText(valueName).c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    const bool flushed = RegCloseKey(key) == ERROR_SUCCESS;
    if (r != ERROR_SUCCESS) noteWriteFailure(keyPath, r);
    return r == ERROR_SUCCESS && flushed;
}

bool storeKeyExists(const char* keyPath) {
    if (!validPath(keyPath)) return false;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, fullPath(keyPath).c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    DWORD subkeys = 0, values = 0;
    const bool ok = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                     &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    // As in the file store: a key is there when it holds something.
    return ok && (subkeys > 0 || values > 0);
}

}  // namespace plat
