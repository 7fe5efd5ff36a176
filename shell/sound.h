// Game sounds by event code, gated by the sound switch and the level of the current seat's kind.
#pragma once

#include <cstdint>

extern int32_t soundsOn;
extern int32_t soundLevelLocal;
extern int32_t soundLevelComputer;
extern int32_t soundLevelNetwork;

// Finds the twelve embedded sounds; reads the switch and levels from the settings store.
void LoadGameSounds();
void ReadSoundSettings();
void PlayGameSound(int code);
// The resource id played for an event code, or 0 for a code without a sound.
int soundResourceFor(int code);
