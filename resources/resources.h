// The dialog templates, the menu and the accelerator table of the program, as data.
#pragma once

#include "platform/embedded.h"
#include "platform/platform.h"

// By template name, case-insensitive ("NewGame", "GameSounds", "SELECTDICE", "NextPlayer",
// "GameResults", "Awards", "GameScore", "GameChat"); null when there is none.
const plat::DialogTemplate* findDialogTemplate(const char* name);
// The menu "Quorvan" and accelerator table 108; null for another name or id.
const plat::MenuTemplate* findMenu(const char* name);
const plat::AcceleratorTable* findAccelerators(int id);

// The generated pictures, sounds and help pages (built into resources_data).
const EmbeddedResource* programResources(size_t* count);
// Hands them to the platform; the program and its tests call this once at start-up.
void installProgramResources();
