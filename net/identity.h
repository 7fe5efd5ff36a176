// This machine's name and address as the network game knows them.
#pragma once

extern char localAddressText[20];  // dotted IPv4, "###.###.###.###" until found
// Fills localMachineName ("\\host") and localAddressText; 1 on success.
int GetMyMachineInfo();
// The machine name a host name gives: "\\" and the host name up to its first '.', cut to fit the
// 20-byte name fields (19 characters in all). Empty when the host name is empty.
void machineNameFromHost(const char* hostName, char* out, int size);
