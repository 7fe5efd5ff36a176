// This machine's name and address as the network game knows them.
#pragma once

extern char localAddressText[20];  // dotted IPv4, "###.###.###.###" until found
// Fills localMachineName ("\\host"); 1 on success. The address is left to FindMyAddress.
int GetMyMachineInfo();
// Fills localAddressText with the first IPv4 address of an adapter that is up, or
// "###.###.###.###" when there is none. Asking the adapters is the slow half of the identity, so
// the start-up does it once the main window has painted: only the New Game dialog and a join
// read the address.
void FindMyAddress();
// The machine name a host name gives: "\\" and the host name up to its first '.', cut to fit the
// 20-byte name fields (19 characters in all). Empty when the host name is empty.
void machineNameFromHost(const char* hostName, char* out, int size);
