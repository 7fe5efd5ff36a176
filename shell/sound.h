// Game sounds by event code, gated by the sound switch and the level of the current seat's kind.
#pragma once

#include <cstddef>

// Finds the twelve embedded sounds (the switch and the levels are settings: settings/settings.h).
void LoadGameSounds();
// Sounds found at start-up; released when the main window goes.
void FreeGameSounds();
// Test seam: every sound goes through here.
extern void (*playWaveFn)(const unsigned char* data, size_t size);
void PlayGameSound(int code);
// The resource id played for an event code, or 0 for a code without a sound.
int soundResourceFor(int code);
