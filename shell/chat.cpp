// The chat window of a network game: created hidden at start-up, destroyed for good by its close
// command.
#include <cstdint>

#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/dialogs.h"

namespace {
using namespace GameChatIds;
}

plat::WindowHandle CreateChatWindow() {
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    chatWindow = t ? plat::createDialog(*t, mainWindow, ChatDlgProc) : nullptr;
    return chatWindow;
}

intptr_t ChatDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            return 1;
        case plat::MSG_COMMAND:
            if (wParam == ID_SEND) {
                // Lines travel only once network play exists; until then Send just takes the line.
                plat::setItemText(dlg, ID_CHAT_LINE, "");
                return 1;
            }
            return 0;
        case plat::MSG_SYSCOMMAND:
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                plat::destroyWindow(dlg);
                chatWindow = nullptr;
                return 1;
            }
            return 0;
        case plat::MSG_DESTROY:
            if (chatWindow == dlg) chatWindow = nullptr;
            return 0;
        default:
            return 0;
    }
}

void AddChatLine(const char* line) {
    if (chatWindow && line) plat::listAdd(chatWindow, ID_CHAT_LIST, line);
}
