// Helpers shared by the store tests: private settings files and child runs of this program.
#include "support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

TempSettings::TempSettings() : TempSettings(fs::temp_directory_path()) {}

TempSettings::TempSettings(const fs::path& base) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path d = base / ("qd-store-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(d, ec)) {
            dir_ = d;
            break;
        }
    }
    file_ = dir_ / "quorvane.ini";
#ifdef _WIN32
    // The registry store: a key of this test's own below HKEY_CURRENT_USER stands in for it.
    const std::string root = "Software\\QuorvaneTests\\" + dir_.filename().string();
    setEnvVar("QUORVANE_SETTINGS", root.c_str());
#else
    setEnvVar("QUORVANE_SETTINGS", file_.c_str());
#endif
}

TempSettings::~TempSettings() {
    unsetEnvVar("QUORVANE_SETTINGS");
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string shellQuoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

std::string selfPath() {
    return fs::read_symlink("/proc/self/exe").string();
}

int runShell(const std::string& command) {
    int status = std::system(command.c_str());
    if (status == -1) return -1;
    // std::system gives a wait status; the exit code sits in its second byte.
    return (status >> 8) & 0xFF;
}
