// The process's environment and a settings location of a test's own, the same way on every
// system the tests run on: POSIX, and Windows (under Wine), where the store is the registry.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testenv {

// Sets or removes an environment variable of this process.
inline void setEnvVar(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void unsetEnvVar(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");  // an empty value removes the variable there
#else
    unsetenv(name);
#endif
}

// Sets a variable only when it is not set already (a test run may choose it).
inline void setEnvDefault(const char* name, const char* value) {
    if (!std::getenv(name)) setEnvVar(name, value);
}

// Points QUORVANE_SETTINGS at a location for the object's life, then back at what it was.
class SettingsOverride {
public:
    explicit SettingsOverride(const std::string& location) {
        const char* was = std::getenv("QUORVANE_SETTINGS");
        hadOne_ = was != nullptr;
        if (was) old_ = was;
        setEnvVar("QUORVANE_SETTINGS", location.c_str());
    }
    ~SettingsOverride() {
        if (hadOne_)
            setEnvVar("QUORVANE_SETTINGS", old_.c_str());
        else
            unsetEnvVar("QUORVANE_SETTINGS");
    }
    SettingsOverride(const SettingsOverride&) = delete;
    SettingsOverride& operator=(const SettingsOverride&) = delete;

private:
    bool hadOne_ = false;
    std::string old_;
};

// A settings location for QUORVANE_SETTINGS that nothing has written yet, named after tag: a
// file in the temporary directory (removed first), or on Windows a registry key below
// HKEY_CURRENT_USER that no earlier run used.
inline std::string freshSettings(const std::string& tag) {
    std::random_device rd;
    const std::string unique = tag + "-" + std::to_string(rd()) + std::to_string(rd());
#ifdef _WIN32
    return "Software\\QuorvaneTests\\" + unique;
#else
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qd-" + unique + ".ini");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return file.string();
#endif
}

// A settings location where every write fails, made from one freshSettings gave: below a
// plain file, or on Windows a key whose name is longer than the registry allows.
inline std::string unwritableSettings(const std::string& fresh) {
#ifdef _WIN32
    return fresh + "\\" + std::string(300, 'k');
#else
    std::ofstream(fresh) << "a plain file\n";
    return fresh + "/below/quorvane.ini";
#endif
}

// Removes what a test stored at a location freshSettings gave. The registry keys of the
// Windows tests stay in the build's own Wine prefix, which nothing else reads.
inline void removeSettings(const std::string& location) {
#ifndef _WIN32
    std::error_code ec;
    std::filesystem::remove(location, ec);
    std::filesystem::remove(location + ".lck", ec);
#else
    (void)location;
#endif
}

}  // namespace testenv
