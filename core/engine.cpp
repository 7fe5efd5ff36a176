// The turn engine: the rules of a turn from the first throw to the stay or the bust, and the
// passing of the turn from seat to seat.
#include "core/engine.h"

#include "core/awards.h"
#include "core/computer.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/layout.h"
#include "core/random.h"
#include "core/scoring.h"
#include "core/soundevents.h"
#include "core/text.h"

// Dice and points move through the shared turnState as a turn goes on. throwDice fills rolledDice,
// an accepted roll copies it to the roll area, clicks move dice between the roll and hold areas,
// and the next accepted roll sets the held dice aside. acceptThrow and acceptStay check the rules
// and change the state, while doRoll and doStay add the texts, the bust and the passing of the
// turn. Points reach a player's score only in acceptStay. throwDice must run before doRoll, which
// shows whatever rolledDice holds.
int32_t selectAllClick = 0;

namespace {
// Names are printed with "%.19s" everywhere: a row that came in mail may lack its terminator.
PlayerEntry& seat(int index) {
    // Any index outside the table falls back to row 0, so the reference is always to a real row.
    if (index < 0 || index >= MAX_SEATS) index = 0;
    return players[index];
}
// Seat 0 stands in while no seat has the turn, so a text always has a name.
PlayerEntry& current() {
    PlayerEntry* p = currentPlayer();
    return p != nullptr ? *p : players[0];
}

int nextSeatIndex() {
    // Wraps to seat 0 after the last seat in play, and also when no seat has the turn. startPlay
    // relies on this by setting currentSeat one past the last seat before it passes the turn.
    if (currentSeat < 0 || currentSeat + 1 >= seatsInPlay()) return 0;
    return currentSeat + 1;
}

void setStatus(const char* text) {
    if (hooksShowTexts()) copyText(statusText, STATUS_SIZE, text);
    gameHooks.drawStatusLine();
}

void refuse(const char* text) {
    // A refusal stays silent unless the seat with the turn is played here, so other screens keep
    // their status text.
    if (!currentSeatIsHere()) return;
    setStatus(text);
    gameHooks.playSound(SOUND_REFUSED);
}

void sendIfNetwork(int type) {
    if (networkGame) gameHooks.sendBoardMail(type, 0);
}

void redrawPlayAreas() {
    gameHooks.drawRollArea();
    gameHooks.drawHoldArea();
}

// Strictly inside the row's box, then strictly inside one slot; -1 for the gaps between dice.
bool inRowBox(const BoardRect (&slots)[6], int x, int y) {
    return x > slots[0].left && x < slots[5].right && y > slots[0].top && y < slots[0].bottom;
}
int slotAt(const BoardRect (&slots)[6], int x) {
    // The first slot that holds x, found without a branch on every slot.
    int hit = -1;
    // Running from slot 5 down lets a lower slot overwrite a higher one, which is what makes the
    // result the first match.
    for (int i = 5; i >= 0; --i) hit = x > slots[i].left && x < slots[i].right ? i : hit;
    return hit;
}

void moveDie(DiceArea& from, DiceArea& to, int slot) {
    // Areas that came in mail may break the one-die-per-column rule; never drop a die on another.
    if (from.dice[slot] == 0 || to.dice[slot] != 0) return;
    // A die keeps its column when it changes area, so the same slot index finds it again on the
    // way back. The two counts must change together with the slots, because diceToThrow and the
    // hot dice test read the counts and not the dice.
    to.dice[slot] = from.dice[slot];
    from.dice[slot] = 0;
    --from.count;
    ++to.count;
}

// moveDie for every slot of from that shows the face v, worked out for all six slots at once.
void moveFaceDice(DiceArea& from, DiceArea& to, int v) {
    int moved = 0;
    for (int i = 0; i < 6; ++i) {
        // Without the test of v, a face of 0 would match the empty slots and count them as moved
        // dice.
        const bool move = from.dice[i] == v && v != 0 && to.dice[i] == 0;
        to.dice[i] = move ? from.dice[i] : to.dice[i];
        from.dice[i] = move ? 0 : from.dice[i];
        moved += move ? 1 : 0;
    }
    from.count -= moved;
    to.count += moved;
}

void announceUp() {
    if (hooksShowTexts()) formatText(statusText, STATUS_SIZE, "%.19s you are up.", current().name);
    gameHooks.drawStatusLine();
}

void fillNextUp(const char* line1Format, const char* line2Format) {
    // Must run before passTurn: the caption names the seat after the current one, while both lines
    // speak of the player whose turn is ending and of that turn's turnPoints.
    formatText(nextPlayerCaption, STATUS_SIZE, "Next up %.19s", seat(nextSeatIndex()).name);
    formatText(nextPlayerLine1, STATUS_SIZE, line1Format, current().name);
    formatText(nextPlayerLine2, STATUS_SIZE, line2Format, static_cast<int>(turnState.turnPoints));
}

// Every seat has finished: the game is over until "Play Again" clears the flag (resetGame), so
// every other way out of the results ends the program.
void endOfGame() {
    gameFinished = 1;
    gameHooks.gameOver();
}

void bigThrowSounds() {
    // The dice by face, a byte each (face index f in byte f), counted in a register: empty slots
    // and faces out of range count nowhere.
    uint64_t counts = 0;
    for (int v : turnState.rollArea.dice) {
        // An empty slot wraps from 0 to the largest unsigned value and fails the range test below.
        // Six dice give a byte at most 6, so no count carries into its neighbour; three 5's, for
        // example, leave 3 in byte 4.
        const unsigned index = static_cast<unsigned>(v) - 1u;
        counts += index < 6u ? uint64_t{1} << (8 * index) : 0u;
    }
    auto of = [counts](int faceIndex) {
        return static_cast<int>((counts >> (8 * faceIndex)) & 0xffu);
    };
    const int32_t rp = turnState.rollPoints;
    if (rp == 5000 || rp == 4500) {
        // Four 1's are enough, while 3's to 6's need five. Many 2's have no test of their own and
        // count only through the roll's points.
        gameHooks.playSound(SOUND_TOP_THROW);
    } else if (of(0) >= 4 || of(2) >= 5 || of(3) >= 5 || of(4) >= 5 || of(5) >= 5 || rp >= 4000) {
        gameHooks.playSound(SOUND_BIG_THROW);
    }
}

void bust() {
    TurnState& t = turnState;
    gameHooks.playSound(SOUND_BUST);
    if (t.rollArea.count == 6 && beatScore <= 500) {
        gameHooks.playSound(SOUND_SIX_DICE_BUST);
    } else if (beatScore > 500) {
        gameHooks.playSound(SOUND_FINAL_ROUND_BUST);
    }
    if (hooksShowTexts())
        formatText(statusText, STATUS_SIZE, "Sorry %.19s you busted!", current().name);
    gameHooks.drawStatusLine();

    gameHooks.drawScoreNumber(0, 0);
    t.rollPoints = 0;
    gameHooks.drawScoreNumber(1, 0);
    t.setPoints = 0;
    gameHooks.drawScoreNumber(2, 0);
    t.bankedPoints = 0;
    gameHooks.drawScoreNumber(3, current().score);
    gameHooks.drawScoreNumber(4, current().score);

    // turnPoints still holds what acceptThrow stored before the throw, the points that were at
    // risk, so clearing the three point fields above does not lose the size of the bust.
    if (testAward(AWARD_BIGGEST_BUST, t.turnPoints)) gameHooks.playSound(SOUND_AWARD);

    if (beatScore > 500 && currentPlayer() != nullptr) finalTotals[currentSeat] = t.standingTotal;

    if (!allSeatsFinished() && !computersOnly) {
        gameHooks.updateScoreBoard();
        fillNextUp("%.19s has busted,", "and has lost %d points.");
        gameHooks.showNextPlayer();
    }

    if (allSeatsFinished()) {
        endOfGame();
        return;
    }
    // Everything above speaks of the player who busted; from here current() is the next player, so
    // the scores drawn and the standing total below are the new seat's.
    passTurn();
    gameHooks.drawDiceAreas();
    gameHooks.drawScoreNumber(3, current().score);
    gameHooks.drawScoreNumber(4, current().score);
    t.standingTotal = current().score;
    announceUp();
}

void throwTaken() {
    const TurnState& t = turnState;
    const PlayerEntry& p = current();
    const int32_t standing = t.standingTotal;
    if (!hooksShowTexts()) return;  // nobody would read the text
    if (standing < 500) {
        formatText(statusText, STATUS_SIZE, "%.19s you need 500 points to stay.", p.name);
    } else if (beatScore > 500) {
        // A stay needs strictly more than beatScore, and the text counts in steps of 50. With
        // beatScore 10000 and a standing total of 9800 it asks for 250; at 10050 need is 0 and the
        // lead is shown as 50.
        int32_t need = beatScore + 50 - standing;
        if (need > 0) {
            formatText(statusText, STATUS_SIZE, "%.19s you need %d more points to take the lead.",
                       p.name, static_cast<int>(need));
        } else {
            formatText(statusText, STATUS_SIZE, "%.19s you're in the lead by %d points.", p.name,
                       static_cast<int>(standing - beatScore));
        }
    } else {
        int risk = static_cast<int>(t.rollPoints + t.setPoints + t.bankedPoints);
        if (currentSeatIsHere()) {
            formatText(statusText, STATUS_SIZE, "If you roll again, you will be risking %d points.",
                       risk);
        } else {
            formatText(statusText, STATUS_SIZE, "If %.19s rolls again, %d points will be at risk.",
                       p.name, risk);
        }
    }
    gameHooks.drawStatusLine();
}
}  // namespace

int selectDieAt(int16_t x, int16_t y) {
    TurnState& t = turnState;
    if (inRowBox(rollAreaSlots, x, y)) {
        int hit = slotAt(rollAreaSlots, x);
        // In this mode a click anywhere in the row's box counts, even in a gap between dice, and
        // the call returns 1 whether or not a die moved.
        if (selectAllClick) {
            for (int i = 0; i < 6; ++i) moveDie(t.rollArea, t.holdArea, i);
            sendIfNetwork(NMT_HOLD);
            redrawPlayAreas();
            return 1;
        }
        if (hit >= 0 && t.rollArea.dice[hit] >= 1 && t.rollArea.dice[hit] <= 6) {
            const int v = t.rollArea.dice[hit];
            int same = 0;
            // Under the twos rule same stays 0 for a 2, so 2's are moved one at a time even when
            // three or more lie in the row.
            if (!(gameOptions.twosRule && v == 2)) {
                for (int d : t.rollArea.dice) same += d == v ? 1 : 0;
            }
            // Clicking one 4 in a throw of 4 4 4 1 holds all three 4's, whereas a pair moves only
            // the clicked die. Taking dice back from the hold area below has no such grouping.
            if (same >= 3) {
                moveFaceDice(t.rollArea, t.holdArea, v);
            } else {
                moveDie(t.rollArea, t.holdArea, hit);
            }
            sendIfNetwork(NMT_HOLD);
            redrawPlayAreas();
            return 1;
        }
    }
    if (inRowBox(holdAreaSlots, x, y)) {
        int hit = slotAt(holdAreaSlots, x);
        bool moved = false;
        if (selectAllClick) {
            for (int i = 0; i < 6; ++i) moveDie(t.holdArea, t.rollArea, i);
            moved = true;
        } else if (hit >= 0 && t.holdArea.dice[hit] != 0) {
            moveDie(t.holdArea, t.rollArea, hit);
            moved = true;
        }
        if (moved) {
            sendIfNetwork(NMT_UNHOLD);
            redrawPlayAreas();
            return 1;
        }
    }
    return 0;
}

int diceToThrow() {
    const int held = turnState.holdArea.count + turnState.setAside.count;
    // Six dice held or set aside are hot dice, and all six are thrown again. Otherwise the rest
    // are thrown: two held and one set aside leave three. The clamp below covers counts that add
    // up to more than six.
    if (held == 6) return 6;
    int n = 6 - held;
    return n < 0 ? 0 : (n > 6 ? 6 : n);
}

void throwDice(int n) {
    if (n < 0) n = 0;
    if (n > 6) n = 6;
    DiceArea& r = turnState.rolledDice;
    // The dice fill slots 0 to n-1 with no gaps, which the computer's planner relies on when it
    // reads a fresh throw.
    for (int i = 0; i < 6; ++i) r.dice[i] = i < n ? randomFace() : 0;
    r.count = n;
}

void setAsideHeldDice() {
    TurnState& t = turnState;
    // Worked out without a branch on each die: a die with no room in the row (a row that came
    // in mail may be full, or hold a nonsense count) goes to a spare slot and is dropped.
    int32_t spare = 0;
    int n = t.setAside.count;
    int taken = 0;
    for (int i = 0; i < 6; ++i) {
        const int32_t d = t.holdArea.dice[i];
        const int held = d != 0;
        // The unsigned comparison rejects a negative count as well as one of 6 or more. With four
        // dice already set aside, two held dice go to slots 4 and 5 and the count ends at 6.
        const int put = held & (static_cast<unsigned>(n) < 6u);
        int32_t* slot = put ? &t.setAside.dice[put ? n : 0] : &spare;
        *slot = d;
        n += put;
        taken += held;
        t.holdArea.dice[i] = 0;
    }
    t.setAside.count = n;
    // Every held die leaves the hold count, including one dropped for lack of room, because its
    // slot has been emptied too.
    t.holdArea.count -= taken;
    gameHooks.drawHoldArea();
    gameHooks.drawSetAsideArea();
}

void showThrow() {
    TurnState& t = turnState;
    // The old dice are cleared and drawn away before the new throw appears. This also wipes the
    // hold area, so acceptThrow must set the held dice aside first.
    t.rollArea = DiceArea{};
    t.holdArea = DiceArea{};
    gameHooks.drawRollArea();
    t.rollArea = t.rolledDice;
    if (t.rollArea.count < 0 || t.rollArea.count > 6) t.rollArea.count = 0;
    gameHooks.playSound(SOUND_DICE_THROWN);
    gameHooks.drawRollArea();
}

int acceptThrow() {
    TurnState& t = turnState;
    // The first throw of a set has nothing to hold yet, so both refusals apply only once
    // setRollNumber is above 0. They return before the dice are moved or any points are added.
    if (t.holdArea.count == 0 && t.setRollNumber > 0) {
        refuse("YOU CAN'T ROLL: There are no dice in HOLD area!");
        return 0;
    }
    const int32_t h = scoreDice(t.holdArea, 1);
    if (h <= 0 && t.setRollNumber > 0) {
        refuse("YOU CAN'T ROLL: Non-scoring dice in HOLD area!");
        return 0;
    }
    const int32_t score = current().score;
    gameHooks.drawScoreNumber(0, 0);
    gameHooks.drawScoreNumber(1, h + t.setPoints);
    gameHooks.drawScoreNumber(4, h + t.setPoints + t.bankedPoints + score);
    // Records what a bust on this throw would cost, before the new dice are scored. With 100 held,
    // 200 in the set and 1000 banked it is 1300, the figure bust() reports and offers for the
    // award.
    t.turnPoints = h + t.setPoints + t.bankedPoints;
    setStatus(" ");

    if (t.setRollNumber > 0) {
        setAsideHeldDice();
        // Added only after the drawing above, which already counts h on top of setPoints.
        t.setPoints += h;
        if (t.setAside.count > 5) {  // hot dice: bank the set and throw all six again
            t.bankedPoints += t.setPoints;
            t.setPoints = 0;
            resetSet();
        }
    }
    showThrow();
    ++t.setRollNumber;
    ++t.turnRollCount;
    t.rollPoints = scoreDice(t.rollArea, 0);
    // Read after the new dice are scored. On a bust the standing total is not raised, and doRoll
    // hands over to bust(); the throw still counts as taken, so the result is 1.
    if (t.bustFlag == 0) {
        t.standingTotal = score + t.bankedPoints + t.rollPoints + t.setPoints;
        gameHooks.drawScoreNumbers();
    }
    return 1;
}

int doRoll() {
    int taken = acceptThrow();
    if (taken) {
        if (turnState.bustFlag == 1) {
            bust();
        } else {
            throwTaken();
        }
    }
    // Runs whether or not the throw was taken, as it always has.
    bigThrowSounds();
    return taken;
}

int acceptStay() {
    TurnState& t = turnState;
    if (t.rollArea.count == 0 && t.holdArea.count == 0) {
        refuse("YOU CAN'T STAY: You have to roll first!");
        return 0;
    }
    // At the opening value of 500 an equal total is enough, but once beatScore is higher the total
    // must exceed it: against 10000, a total of 10000 is refused.
    const bool allowed = (beatScore == 500 && t.standingTotal >= 500) ||
                         (beatScore > 500 && t.standingTotal > beatScore);
    if (!allowed) {
        if (currentSeatIsHere()) {
            formatText(statusText, STATUS_SIZE,
                       "YOU CAN'T STAY: You need more than %d points to stay!",
                       static_cast<int>(beatScore));
            gameHooks.drawStatusLine();
            gameHooks.playSound(SOUND_REFUSED);
        }
        return 0;
    }
    PlayerEntry& p = current();
    // Taken before p.score is overwritten below, as is the Breakout test, which needs the old
    // score of 0 to recognise a player's first points.
    t.turnPoints = t.standingTotal - p.score;

    int awarded = 0;
    if (beatScore == 500 && p.score == 0) {
        awarded |= testAward(AWARD_BREAKOUT, t.standingTotal);
    } else if (beatScore > 500) {
        awarded |= testAward(AWARD_HIGH_SCORE, t.standingTotal);
    }
    awarded |= testAward(AWARD_SINGLE_TURN, t.turnPoints);
    awarded |= testAward(AWARD_MOST_ROLLS, t.turnRollCount);
    // Repeats the final-round test above harmlessly: testAward ignores an equal value, and the |=
    // keeps the first result.
    awarded |= testAward(AWARD_HIGH_SCORE, t.standingTotal);

    p.score = t.standingTotal;
    if (p.score >= gameOptions.targetScore) {
        // The first player to reach the target only raises beatScore. With a target of 10000 and a
        // stay at 10200, later players must pass 10200, and one who does counts as coming from
        // behind.
        if (beatScore >= gameOptions.targetScore) {
            gameHooks.playSound(SOUND_LEADER_OVERTAKEN);
            awarded |= testAward(AWARD_COME_FROM_BEHIND, t.turnPoints);
        } else {
            gameHooks.playSound(SOUND_TARGET_REACHED);
        }
        beatScore = p.score;
        if (currentPlayer() != nullptr) finalTotals[currentSeat] = p.score;
    }
    if (awarded) gameHooks.playSound(SOUND_AWARD);
    return 1;
}

int doStay() {
    if (!acceptStay()) return 0;
    if (hooksShowTexts())
        formatText(statusText, STATUS_SIZE, "%.19s has decided to stay gaining %d points.",
                   current().name, static_cast<int>(turnState.turnPoints));
    gameHooks.drawStatusLine();
    gameHooks.updateScoreBoard();

    // Tested before the next-player window and passTurn, so the last stay of the game goes
    // straight to the results.
    if (allSeatsFinished()) {
        endOfGame();
        return 1;
    }
    if (!computersOnly) {
        fillNextUp("%.19s has decided to stay,",
                   "and is now %d points closer to winning the game.");
        gameHooks.showNextPlayer();
    }
    passTurn();
    gameHooks.drawDiceAreas();
    gameHooks.drawScoreNumber(0, 0);
    gameHooks.drawScoreNumber(1, 0);
    gameHooks.drawScoreNumber(2, 0);
    gameHooks.drawScoreNumber(3, current().score);
    gameHooks.drawScoreNumber(4, current().score);
    if (playEnabled) {
        announceUp();
    } else {
        setStatus("Waiting for other players.");
    }
    return 1;
}

void passTurn() {
    resetTurn();
    currentSeat = nextSeatIndex();
    gameFinished = allSeatsFinished();
    const PlayerEntry& p = current();
    if (gameFinished == 0) {
        // Whatever an earlier turn left queued is stale, so a computer turn always starts with
        // exactly one roll action, however often the turn is passed to it.
        clearComputerQueue();
        if (p.kind == Computer) queueComputerRoll();
        gameHooks.loadDieFaces(p.diceStyle);
    }
    // The buttons are enabled only for a human seat played here; computer seats act through the
    // queue instead.
    gameHooks.setPlayButtons(currentSeatIsHere() && p.kind != Computer ? 1 : 0);
    gameHooks.drawNamePlate();
}

// Each round draws rows until it meets one not yet taken, so every player lands in exactly one
// place. Rows are gathered in a separate array because copying in place would overwrite players
// still to be moved. currentSeat is not adjusted.
void shuffleSeats() {
    const int n = seatsInPlay();
    for (int round = 0; round < 2; ++round) {
        PlayerEntry shuffled[MAX_SEATS];
        bool taken[MAX_SEATS] = {false, false, false, false, false, false};
        for (int p = 0; p < n; ++p) {
            int row = randomBelow(n);
            while (taken[row]) row = randomBelow(n);
            taken[row] = true;
            shuffled[p] = players[row];
        }
        for (int p = 0; p < n; ++p) players[p] = shuffled[p];
    }
}

void startPlay() {
    resetGame();
    currentSeat = seatsInPlay();
    passTurn();
    announceUp();
    copyText(nextPlayerCaption, STATUS_SIZE, "Welcome to Quorvane Dice!");
    formatText(nextPlayerLine1, STATUS_SIZE, "%.19s you are up.", seat(0).name);
    copyText(nextPlayerLine2, STATUS_SIZE, "Press Ok to begin the game.");
    if (!computersOnly) {
        gameHooks.showNextPlayer();
    } else {
        // No window is shown when only computers play, so the game is marked as in progress here;
        // computerTick does nothing until it is.
        gameInProgress = 1;
    }
    clearComputerQueue();
    announceUp();
    gameHooks.drawBoard();
    // passTurn may already have queued a roll, so the queue is emptied above and filled again
    // here, leaving a single opening roll.
    if (current().kind == Computer) queueComputerRoll();
}

int rollCommand() {
    if (!playEnabled) return 1;
    if (currentSeatIsHere() && runsGame) {
        throwDice(diceToThrow());
        // In a network game the throw is mailed and doRoll is not called here, unlike
        // computerTick, which mails with 1 and then plays the roll itself. The result is 0 only
        // when sending fails; a command that does not apply returns 1.
        if (networkGame) return gameHooks.sendBoardMail(NMT_ROLLED, 0) ? 1 : 0;
        doRoll();
        return 1;
    }
    // A client throws no dice itself and only mails its wish to roll.
    if (currentSeatIsHere() && isClient) return gameHooks.sendBoardMail(NMT_ROLL, 0) ? 1 : 0;
    return 1;
}

int stayCommand() {
    if (!playEnabled) return 1;
    if (currentSeatIsHere() && runsGame) {
        // Follows the same split as rollCommand: a network game mails the stay, a local game
        // carries it out at once, and a client below mails a request. A stay refused by doStay
        // still returns 1.
        if (networkGame) return gameHooks.sendBoardMail(NMT_STAYED, 0) ? 1 : 0;
        doStay();
        return 1;
    }
    if (currentSeatIsHere() && isClient) return gameHooks.sendBoardMail(NMT_STAY, 0) ? 1 : 0;
    return 1;
}
