// The shell tests' message boxes: answered with OK instead of shown, and recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

// Records each box as "caption|text", with "|warning" after it when it has the warning icon.
inline void recordBoxes(std::vector<std::string>& boxes) {
    plat::setMessageBoxHook([&boxes](const char* text, const char* caption, unsigned flags) {
        boxes.push_back(std::string(caption) + "|" + text +
                        ((flags & plat::MsgBox::IconWarning) ? "|warning" : ""));
        return static_cast<int>(plat::ID_OK);
    });
}
