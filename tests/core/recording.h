// Hooks for core tests that record what the engine asked for, and a fixture that starts every
// test from the program-start records with a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/awards.h"
#include "core/computer.h"
#include "core/engine.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/layout.h"
#include "core/random.h"
#include "core/results.h"
#include "core/soundevents.h"
#include "core/text.h"

// Runs the game core without a window. recordingHooks fills the engine's hook table with small
// functions that write what they are given into one Recorder, and CoreTest owns that Recorder and
// drives the engine. The hooks use the recorder pointer unchecked, so SetUp sets it before
// installing them and TearDown takes the hooks out before clearing it. startLocalGame seats the
// players, opens play and then drops what the opening recorded, so a test sees its own events. The
// throw and click helpers go in through doRoll and selectDieAt.
struct Recorder {
    std::vector<int> sounds;
    std::vector<std::pair<int, int>> mails;    // type, toOthers
    std::vector<std::string> statusLines;      // statusText at every drawStatusLine
    std::vector<std::string> nextPlayerTexts;  // caption | line1 | line2 at every showNextPlayer
    int scoreNumbers[5] = {-1, -1, -1, -1, -1};
    int gameOvers = 0;
    int gameFinishedAtGameOver = -1;  // gameFinished as the game-over message is sent
    int playButtons = -1;
    int dieStyle = -1;
    int awardSaves = 0;
    std::vector<std::pair<int, std::string>> awardChecks;
    int mailResult = 1;
    bool closeNextPlayer = true;  // the dialog's OK: play resumes as in a local game

    int soundCount(int code) const {
        int n = 0;
        for (int s : sounds) n += s == code ? 1 : 0;
        return n;
    }
};

// The hook lambdas capture nothing, so this pointer is how they find the running test's Recorder.
// It is null outside SetUp to TearDown.
inline Recorder* recorder = nullptr;

// Entries not assigned here stay null from the value-initialization; installHooks turns those into
// no-ops.
inline GameHooks recordingHooks() {
    GameHooks h{};
    h.drawStatusLine = [] { recorder->statusLines.emplace_back(statusText); };
    h.drawScoreNumber = [](int line, int value) {
        if (line >= 0 && line < 5) recorder->scoreNumbers[line] = value;
    };
    h.drawScoreNumbers = [] {
        const TurnState& t = turnState;
        // The order is the line number used by drawScoreNumber: 0 throw, 1 set, 2 banked, 3 the
        // player's score, 4 standing total. currentSeat indexes the table directly, so it must
        // name a real seat.
        const int values[5] = {t.rollPoints, t.setPoints, t.bankedPoints,
                               players[currentSeat].score, t.standingTotal};
        for (int i = 0; i < 5; ++i) recorder->scoreNumbers[i] = values[i];
    };
    h.loadDieFaces = [](int style) { recorder->dieStyle = style; };
    h.setPlayButtons = [](int enabled) { recorder->playButtons = enabled; };
    h.playSound = [](int code) { recorder->sounds.push_back(code); };
    h.showNextPlayer = [] {
        recorder->nextPlayerTexts.push_back(std::string(nextPlayerCaption) + " | " +
                                            nextPlayerLine1 + " | " + nextPlayerLine2);
        // The dialog is closed from inside the hook, so play has resumed before the engine gets
        // control back. A test that needs the dialog to stay open clears closeNextPlayer first.
        if (recorder->closeNextPlayer) nextPlayerClosed();
    };
    h.gameOver = [] {
        ++recorder->gameOvers;
        recorder->gameFinishedAtGameOver = gameFinished;
    };
    h.saveAwards = [] { ++recorder->awardSaves; };
    h.writeAwardCheck = [](int index, const char* holder) {
        recorder->awardChecks.emplace_back(index, holder);
    };
    h.sendBoardMail = [](int type, int toOthers) {
        recorder->mails.emplace_back(type, toOthers);
        return recorder->mailResult;
    };
    return h;
}

class CoreTest : public ::testing::Test {
protected:
    Recorder rec;

    void SetUp() override {
        initGameRecords();
        recorder = &rec;
        installHooks(recordingHooks());
        seedRandom(20240611u);
    }
    void TearDown() override {
        resetHooks();
        recorder = nullptr;
    }

    // A local game of the given seats (all at this machine), opened with seat 0 to play.
    void startLocalGame(std::vector<std::pair<const char*, PlayerKind>> seats) {
        seatCount = static_cast<int32_t>(seats.size());
        computerCount = 0;
        for (size_t i = 0; i < seats.size(); ++i) {
            copyText(players[i].name, NAME_SIZE, seats[i].first);
            players[i].kind = seats[i].second;
            computerCount += seats[i].second == Computer ? 1 : 0;
        }
        // Set when no seat is a person: two computers in two seats give 1, one computer in two
        // seats gives 0.
        computersOnly = computerCount == seatCount ? 1 : 0;
        runsGame = 1;
        startPlay();
        clearRecords();
    }

    // Drops the event lists and awardSaves but keeps gameOvers, scoreNumbers and the other single
    // values, so a test that plays several games must zero gameOvers itself.
    void clearRecords() {
        rec.sounds.clear();
        rec.mails.clear();
        rec.statusLines.clear();
        rec.nextPlayerTexts.clear();
        rec.awardChecks.clear();
        rec.awardSaves = 0;
    }

    // Applies a throw of exactly these faces, as the Roll command would after drawing them.
    static int rollFaces(std::vector<int> faces) {
        DiceArea& r = turnState.rolledDice;
        r = DiceArea{};
        for (size_t i = 0; i < faces.size() && i < 6; ++i) r.dice[i] = faces[i];
        r.count = static_cast<int32_t>(faces.size());
        return doRoll();
    }

    // Aims 10 pixels in from the slot's top left corner, inside a die: slot 5 spans 343 to 407 by
    // default, so the click lands at x 353.
    static int clickRoll(int slot) {
        return selectDieAt(static_cast<int16_t>(rollAreaSlots[slot].left + 10),
                           static_cast<int16_t>(rollAreaSlots[slot].top + 10));
    }
    static int clickHold(int slot) {
        return selectDieAt(static_cast<int16_t>(holdAreaSlots[slot].left + 10),
                           static_cast<int16_t>(holdAreaSlots[slot].top + 10));
    }
    static int rightClickRoll(int slot) {
        // The flag is global and outlives the click, so it is cleared again or the next plain
        // click would count as a select-all.
        selectAllClick = 1;
        int moved = clickRoll(slot);
        selectAllClick = 0;
        return moved;
    }
    static int rightClickHold(int slot) {
        selectAllClick = 1;
        int moved = clickHold(slot);
        selectAllClick = 0;
        return moved;
    }

    // Slots without a face stay 0: {5, 3} gives dice 5, 3, 0, 0, 0, 0 and count 2. Pass at most
    // six faces.
    static DiceArea area(std::vector<int> faces) {
        DiceArea a{};
        for (size_t i = 0; i < faces.size() && i < 6; ++i) a.dice[i] = faces[i];
        a.count = static_cast<int32_t>(faces.size());
        return a;
    }

    std::string lastStatus() const { return rec.statusLines.empty() ? "" : rec.statusLines.back(); }
};
