// The chat window of a network game: created hidden at start-up, destroyed for good by its close
// command.
#include <cstdint>

#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/dialogs.h"

void (*chatSendHook)(const char* typed) = nullptr;

namespace {
using namespace GameChatIds;
// Lines kept in the list; a line beyond them pushes out the oldest.
constexpr int MAX_CHAT_INDEX = 200;
}  // namespace

plat::WindowHandle CreateChatWindow() {
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    chatWindow = t ? plat::createDialog(*t, mainWindow, ChatDlgProc) : nullptr;
    return chatWindow;
}

intptr_t ChatDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            // The typing line has the focus whenever the window shows, so the list never shows
            // a focus frame on its newest line on one machine and not on another.
            plat::setFocus(plat::dialogItem(dlg, ID_CHAT_LINE));
            return 0;
        case plat::MSG_COMMAND:
            if (wParam == ID_SEND) {
                // The line is not listed here: it comes back like everybody's, once, from the host.
                char typed[80];
                plat::itemText(dlg, ID_CHAT_LINE, typed, sizeof typed);
                plat::setItemText(dlg, ID_CHAT_LINE, "");
                if (chatSendHook) chatSendHook(typed);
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
    if (!chatWindow || !line) return;
    plat::showWindow(chatWindow, plat::SHOW_NORMAL);
    int index = plat::listAdd(chatWindow, ID_CHAT_LIST, line);
    if (index == plat::LIST_ERRSPACE) {
        plat::listDelete(chatWindow, ID_CHAT_LIST, 0);
        plat::listDelete(chatWindow, ID_CHAT_LIST, 0);
        index = plat::listAdd(chatWindow, ID_CHAT_LIST, line);
        if (index == plat::LIST_ERRSPACE) {
            plat::listReset(chatWindow, ID_CHAT_LIST);
            ShowError("ERROR", "Unable to add chat message\nPlease try again.");
        }
        return;
    }
    if (index == plat::LIST_ERR) return;
    plat::listSetCaret(chatWindow, ID_CHAT_LIST, index);
    if (index > MAX_CHAT_INDEX) plat::listDelete(chatWindow, ID_CHAT_LIST, 0);
}
