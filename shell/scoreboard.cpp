// The score board: every seat in play with its score under the game's target and Two's Rule,
// the leading seat or seats highlighted.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/game.h"
#include "core/text.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/dialogs.h"

namespace {

using namespace GameScoreIds;
static_assert(SEAT_ROWS == MAX_SEATS, "a line of the board for every seat");

constexpr plat::Color leaderText = plat::rgb(0, 0, 191);
// The highlight sits on the colour of an active window border; a fixed light grey stands in for
// it so the board looks the same under every desktop theme.
constexpr plat::Color leaderBackground = plat::rgb(180, 180, 180);

void setHeaderTexts(plat::WindowHandle w) {
    switch (gameOptions.targetScore) {
        case 5000:
            plat::setItemText(w, ID_TARGET, "5,000 point game");
            break;
        case 10000:
            plat::setItemText(w, ID_TARGET, "10,000 point game");
            break;
        case 20000:
            plat::setItemText(w, ID_TARGET, "20,000 point game");
            break;
        default:
            break;  // an unusual target keeps whatever the line said
    }
    plat::setItemText(w, ID_TWOS,
                      gameOptions.twosRule ? "Three 2's = 0 points" : "Three 2's = 200 points");
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading decimal value of a text; a run of digits too long for a score never equals one.
long long leadingValue(const char* text) {
    long long value = 0;
    for (int i = 0; isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) return -1;
    }
    return value;
}

}  // namespace

plat::WindowHandle CreateScoreBoardWindow() {
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    scoreBoardWindow = t ? plat::createDialog(*t, mainWindow, ScoreBoardDlgProc) : nullptr;
    return scoreBoardWindow;
}

void UpdateScoreBoard() {
    if (!scoreBoardWindow) return;
    setHeaderTexts(scoreBoardWindow);
    const int seats = seatsInPlay();
    for (int i = 0; i < seats; ++i) {
        char name[NAME_SIZE];
        copyText(name, sizeof name, players[i].name);  // a name from mail may lack its end
        plat::setItemText(scoreBoardWindow, ID_NAME0 + i, name);
        plat::setItemInt(scoreBoardWindow, ID_SCORE0 + i, players[i].score);
    }
    // Whether a row is highlighted depends on every seat's score, not on its own text: a name
    // that stays the same must still be repainted when its seat gains or loses the lead.
    plat::repaintWindow(scoreBoardWindow);
}

int IsLeaderControl(plat::WindowHandle control) {
    if (!control) return 0;
    const int seats = seatsInPlay();
    int leader = 0;
    for (int i = 1; i < seats; ++i) {
        if (players[i].score > players[leader].score) leader = i;
    }
    const int32_t top = players[leader].score;
    if (top == 0) return 0;

    char text[80];
    copyText(text, sizeof text, plat::windowText(control).c_str());
    // A text opening with two digits is read as a score, so a leader called "42nd Street" has
    // only the score highlighted.
    if (isDigit(text[0]) && isDigit(text[1])) return leadingValue(text) == top ? 1 : 0;
    for (int i = 0; i < seats; ++i) {
        char name[NAME_SIZE];
        copyText(name, sizeof name, players[i].name);
        if (std::strcmp(name, text) == 0 && players[i].score == top) return 1;
    }
    return 0;
}

intptr_t ScoreBoardDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            setHeaderTexts(dlg);
            return 1;
        case plat::MSG_CTLCOLOR: {
            auto* request = reinterpret_cast<plat::ColorRequest*>(wParam);
            auto control = reinterpret_cast<plat::WindowHandle>(lParam);
            if (!request || !IsLeaderControl(control)) return 0;
            request->handled = 1;
            request->text = leaderText;
            request->background = leaderBackground;
            return 1;
        }
        case plat::MSG_COMMAND:
            return wParam == plat::ID_OK ? 1 : 0;
        case plat::MSG_SYSCOMMAND:
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                plat::destroyWindow(dlg);
                scoreBoardWindow = nullptr;
                return 1;
            }
            return 0;
        case plat::MSG_DESTROY:
            if (scoreBoardWindow == dlg) scoreBoardWindow = nullptr;
            return 0;
        default:
            return 0;
    }
}
