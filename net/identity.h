// This machine's name and address as the network game knows them.
#pragma once

extern char localAddressText[20];  // dotted IPv4, "###.###.###.###" until found
// Fills localMachineName ("\\host") and localAddressText; 1 on success.
int GetMyMachineInfo();
