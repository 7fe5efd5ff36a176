// The award records in the settings store: loading, saving and the per-holder check entries.
#pragma once

void loadAwards();
void saveAwards();
void writeAwardCheck(int index, const char* holder);
// The key name a holder's check entry is stored under: the name with every character that could
// reach another key (a separator, '%', a leading '.') encoded, so every name round-trips.
void awardHolderKeyName(const char* holder, char* out, int size);
