// What the tests and the child runs of the test program agree on.
#pragma once

#include "settings/settings.h"

constexpr const char* raceKeyPath = "Software\\Veltrix Software\\Quorvane Dice\\Race";

// The key each value of the table lives in.
inline SettingsKey keyOfValue(SettingValue v) {
    return v >= HighScoreName && v <= BiggestBustValue ? AwardsKey : MainKey;
}

// Inside a mount namespace with a tiny file system mounted at dir: fills it up, checks that a
// write fails, reports it and leaves the old file whole; 0 when all held.
int fullDiskScenario(const char* dir);
