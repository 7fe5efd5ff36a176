// Helpers shared by the store tests: a private settings file per test, and runs of this test
// program as a second process (for writers that race and readers that start fresh).
#pragma once

#include <filesystem>
#include <string>

#include "support/testenv.h"

// Sets or removes an environment variable of this process, on every system.
using testenv::setEnvVar;
using testenv::unsetEnvVar;

// A directory of its own with QUORVANE_SETTINGS pointing at a file inside (on Windows, at a
// registry key of the same name below HKEY_CURRENT_USER); the directory is removed afterwards.
class TempSettings {
public:
    TempSettings();
    // The directory made under base instead of the temporary directory.
    explicit TempSettings(const std::filesystem::path& base);
    ~TempSettings();
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;
    const std::filesystem::path& dir() const { return dir_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path file_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);
// A shell word for text.
std::string shellQuoted(const std::string& text);
// This test program, to run as a child with one of the modes main() understands.
std::string selfPath();
// Runs a shell command; its exit status (-1 when it could not run).
int runShell(const std::string& command);
