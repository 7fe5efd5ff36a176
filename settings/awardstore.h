// The award records in the settings store: loading, saving and the per-holder check entries.
#pragma once

void loadAwards();
void saveAwards();
void writeAwardCheck(int index, const char* holder);
// The key name a holder's check entry is stored under: the name with every character that could
// reach another key (a separator, '%', a leading '.') encoded, so every name round-trips.
void awardHolderKeyName(const char* holder, char* out, int size);
// The holder name a key name stands for; 1 when key is an encoding awardHolderKeyName produces
// and the name fits out (size bytes), else 0 with out empty.
int awardHolderNameFromKey(const char* key, char* out, int size);
