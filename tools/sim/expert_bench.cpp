// Benchmark of the expert computer player, through the real turn engine and computer queue: the
// time to solve its tables, its points per turn on an opened board, the cost of one move, the
// speed of games between expert seats, and its share of wins against the standard player.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/computer.h"
#include "core/engine.h"
#include "core/expert.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/random.h"
#include "core/results.h"
#include "core/text.h"

namespace {
using Clock = std::chrono::steady_clock;

// Set by the hook and never cleared by it, so each game's loop must start by setting it to 0.
int gameOverSeen = 0;
volatile int sink = 0;  // keeps the timed moves from being optimised away
// Runs on across games and is never reset; pointsPerTurn looks only for a change in it.
long turnsStarted = 0;

void onGameOver() {
    gameOverSeen = 1;
}
void onButtons(int) {
    ++turnsStarted;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Resets the records and starts a game in which every seat is a computer. levels must hold at
// least one entry per seat.
void setUpSeats(int seats, int target, int twos, const int32_t* levels) {
    initGameRecords();
    seatCount = seats;
    computerCount = seats;
    computersOnly = 1;
    runsGame = 1;
    gameOptions.targetScore = target;
    gameOptions.twosRule = twos;
    for (int i = 0; i < seats; ++i) {
        players[i].kind = Computer;
        formatText(players[i].name, NAME_SIZE, "Computer %d", i + 1);
    }
    startPlay();
    // Must follow startPlay, which gives every seat this machine's level and would overwrite
    // these.
    for (int i = 0; i < seats; ++i) computerLevels[i] = levels[i];
}

// Turns of one seat on a board already opened (its score held at 1,000, far from the target):
// the mean points a turn banks, busts counting 0.
double pointsPerTurn(int level, int twos, long turns) {
    const int32_t levels[1] = {level};
    // With a single seat every change of turn comes back to seat 0, and the huge target keeps the
    // game from ending during the count.
    setUpSeats(1, 100000000, twos, levels);
    players[0].score = 1000;
    long long banked = 0;
    long done = 0;
    // Taken after the set-up, so the opening hand-over made by startPlay isn't counted as a turn.
    long seen = turnsStarted;
    while (done < turns) {
        computerTick();
        if (turnsStarted != seen) {
            seen = turnsStarted;
            // The score's rise above 1,000 is what the turn banked: 1,350 adds 350, and a bust
            // leaves 1,000 and adds 0. Putting the score back gives every turn the same starting
            // position.
            banked += players[0].score - 1000;
            players[0].score = 1000;
            ++done;
        }
    }
    return static_cast<double>(banked) / static_cast<double>(done);
}

// Plays games to their end; returns the seconds taken and counts seat 0's wins.
double playGames(int seats, int target, int twos, const int32_t* levels, long games,
                 long* seat0Wins) {
    // The clock also covers setting up each game and choosing its winner, so games per second
    // includes both.
    const auto start = Clock::now();
    long wins = 0;
    for (long g = 0; g < games; ++g) {
        setUpSeats(seats, target, twos, levels);
        // Cleared after the set-up, so the loop sees only an end reached by this game's own ticks.
        // The loop also stops when the action queue is empty, as there would be nothing left to
        // run.
        gameOverSeen = 0;
        while (!gameOverSeen && computerActionCount > 0) computerTick();
        // winnerSeat is read only after this call has settled it for the game just played.
        chooseWinner();
        wins += winnerSeat == 0 ? 1 : 0;
    }
    // The speed run passes null, as it needs only the time.
    if (seat0Wins) *seat0Wins = wins;
    return secondsSince(start);
}

// The cost of single expert moves, timed on positions met in expert games.
void moveCost(long samples) {
    const int32_t levels[2] = {ExpertLevel, ExpertLevel};
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(samples));
    // Plays new games until there are enough samples. The count is checked only between games, so
    // the last game may take it somewhat past the number asked for.
    while (static_cast<long>(micros.size()) < samples) {
        setUpSeats(2, 10000, 1, levels);
        gameOverSeen = 0;
        while (!gameOverSeen && computerActionCount > 0) {
            // Read before the tick, because the tick carries out the action at the front of the
            // queue.
            const bool decides = computerActions[0] == CA_ROLL;
            computerTick();
            // Only a throw that leaves a choice is timed: a bust, a finished game or an empty roll
            // area has no move to decide.
            if (!decides || gameOverSeen || turnState.bustFlag == 1 ||
                turnState.rollArea.count == 0) {
                continue;
            }
            // Copied before the clock starts, so the sample holds the choice alone.
            const DiceArea area = turnState.rollArea;
            const auto start = Clock::now();
            // An extra call made just for timing: its answer goes to sink and is not played.
            const ExpertChoice c = chooseExpertMove(area);
            micros.push_back(secondsSince(start) * 1e6);
            sink = sink + c.stay;
        }
    }
    // Sorting lets the median, percentile and maximum be read by position: with 2,000 samples they
    // are at 1000, 1980 and 1999.
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    std::printf(
        "expert move: mean %.2f us, median %.2f us, 99th percentile %.2f us, max %.2f us "
        "over %zu moves\n",
        sum / static_cast<double>(micros.size()), micros[micros.size() / 2],
        micros[micros.size() * 99 / 100], micros.back(), micros.size());
}
}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    GameHooks hooks{};
    hooks.gameOver = onGameOver;
    hooks.setPlayButtons = onButtons;
    installHooks(hooks);
    // A fixed seed, set once for the whole run: the sections draw from it in turn, so changing how
    // many turns or games one plays changes the throws of those after it.
    seedRandom(1);

    auto start = Clock::now();
    // Done before any expert seat plays, so the cost of solving the tables shows here and not in
    // the later timings.
    prepareExpert();
    std::printf("tables for both settings of the Two's Rule solved in %.2f ms\n",
                secondsSince(start) * 1e3);
    for (int twos = 1; twos >= 0; --twos) {
        std::printf(
            "solved turn, two's rule %s: %.2f points per turn opened, %.2f before the "
            "opening\n",
            twos ? "on" : "off", expertTurnValue(twos, 1), expertTurnValue(twos, 0));
    }

    for (int target : {5000, 10000, 20000}) {
        // Restarted for each target, so each figure covers that target alone.
        start = Clock::now();
        prepareExpertGame(1, target);
        std::printf("game odds for two seats to %d worked out in %.2f ms\n", target,
                    secondsSince(start) * 1e3);
    }

    const long turns = quick ? 20000 : 1000000;
    for (int twos = 1; twos >= 0; --twos) {
        const double e = pointsPerTurn(ExpertLevel, twos, turns);
        const double s = pointsPerTurn(StandardLevel, twos, turns);
        std::printf(
            "points per turn on an opened board, two's rule %s, %ld turns: expert %.1f, "
            "standard %.1f\n",
            twos ? "on" : "off", turns, e, s);
    }

    moveCost(quick ? 2000 : 200000);

    const long speedGames = quick ? 500 : 50000;
    const int32_t experts[2] = {ExpertLevel, ExpertLevel};
    const double t = playGames(2, 10000, 1, experts, speedGames, nullptr);
    std::printf("self-play, two expert seats to 10,000: %.0f games per second\n",
                static_cast<double>(speedGames) / t);

    const long matchGames = quick ? 1000 : 200000;
    // Each target is played with both seatings, so that any advantage of moving first can be told
    // apart from skill.
    for (int target : {5000, 10000}) {
        const int32_t first[2] = {ExpertLevel, StandardLevel};
        const int32_t second[2] = {StandardLevel, ExpertLevel};
        long w1 = 0, w2 = 0;
        playGames(2, target, 1, first, matchGames, &w1);
        playGames(2, target, 1, second, matchGames, &w2);
        const double moving = 100.0 * static_cast<double>(w1) / static_cast<double>(matchGames);
        // Seat 0 is the standard player in the second match, so w2 counts its wins and the expert
        // has the rest. With 1,000 games each way, w1 = 540 and w2 = 480 give 54 % moving first,
        // 52 % moving second and 53 % on average.
        const double after =
            100.0 * static_cast<double>(matchGames - w2) / static_cast<double>(matchGames);
        std::printf(
            "expert against standard to %d, %ld games each way: expert wins %.2f %% "
            "moving first, %.2f %% moving second, %.2f %% on average\n",
            target, matchGames, moving, after, (moving + after) / 2);
    }
    return 0;
}
