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

// "7,500 point game": the target the game is played to, its thousands grouped as the usual
// targets are written.
void formatTarget(char* out, size_t size, int32_t target) {
    char digits[16];
    const long long value = target;
    formatText(digits, sizeof digits, "%lld", value < 0 ? -value : value);
    char grouped[24];
    const size_t n = std::strlen(digits);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) grouped[k++] = ',';
        grouped[k++] = digits[i];
    }
    grouped[k] = '\0';
    formatText(out, size, "%s%s point game", value < 0 ? "-" : "", grouped);
}

void setHeaderTexts(plat::WindowHandle w) {
    char target[40];
    formatTarget(target, sizeof target, gameOptions.targetScore);
    plat::setItemText(w, ID_TARGET, target);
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
    if (scoreBoardWindow && mainWindow) {
        // Just beside the main window's frame, level with its top, whatever frame the window
        // manager draws; the template's place overlaps a frame wider than a pixel.
        const plat::Rect main = plat::frameRect(mainWindow);
        const plat::Rect board = plat::windowRect(scoreBoardWindow);
        plat::moveWindow(scoreBoardWindow, main.right, main.top, board.right - board.left,
                         board.bottom - board.top, false);
    }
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
            // The board has no close box, but a window manager may close it all the same (some
            // offer a close on every window, and Alt+F4 asks for one): it is hidden, as the
            // Score command would, and that command shows it again.
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                plat::showWindow(dlg, plat::SHOW_HIDE);
                if (dlg == scoreBoardWindow) scoreBoardVisible = 0;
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
