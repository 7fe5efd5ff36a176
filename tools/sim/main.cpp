// Self-play simulator: plays computer-only games through the real turn engine and computer queue,
// one queued action per tick, and prints speed and the shape of the games.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/computer.h"
#include "core/engine.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/random.h"
#include "core/results.h"
#include "core/soundevents.h"
#include "core/text.h"

namespace {
struct Options {
    long games = 1000;
    int seats = 2;
    int target = 10000;
    int twos = 1;
    uint32_t seed = 1;
};

// Counters fed by the few hooks the simulator needs; every other hook stays a no-op.
int gameOverSeen = 0;
long turnsPassed = 0;
long busts = 0;

void onGameOver() {
    gameOverSeen = 1;
}
void onButtons(int) {
    ++turnsPassed;
}  // called once by every change of turn
void onSound(int code) {
    if (code == SOUND_BUST) ++busts;
}

int usage() {
    std::fprintf(stderr,
                 "usage: qd-sim [--games N] [--seats K (1..6)] [--target T] [--twos 0|1] "
                 "[--seed S]\n");
    return 2;
}

bool parseLong(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

int parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) return 0;
        long v = 0;
        const char* a = argv[i];
        const char* value = argv[++i];
        if (std::strcmp(a, "--games") == 0 && parseLong(value, 1, 100000000, &v)) {
            o->games = v;
        } else if (std::strcmp(a, "--seats") == 0 && parseLong(value, 1, MAX_SEATS, &v)) {
            o->seats = static_cast<int>(v);
        } else if (std::strcmp(a, "--target") == 0 && parseLong(value, 500, 1000000, &v)) {
            o->target = static_cast<int>(v);
        } else if (std::strcmp(a, "--twos") == 0 && parseLong(value, 0, 1, &v)) {
            o->twos = static_cast<int>(v);
        } else if (std::strcmp(a, "--seed") == 0 && parseLong(value, 0, 4294967295L, &v)) {
            o->seed = static_cast<uint32_t>(v);
        } else {
            return 0;
        }
    }
    return 1;
}

void setUpGame(const Options& o) {
    initGameRecords();
    seatCount = o.seats;
    computerCount = o.seats;
    computersOnly = 1;
    runsGame = 1;
    gameOptions.targetScore = o.target;
    gameOptions.twosRule = o.twos;
    for (int i = 0; i < o.seats; ++i) {
        players[i].kind = Computer;
        formatText(players[i].name, NAME_SIZE, "Computer %d", i + 1);
    }
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, &o)) return usage();

    GameHooks hooks{};
    hooks.gameOver = onGameOver;
    hooks.setPlayButtons = onButtons;
    hooks.playSound = onSound;
    installHooks(hooks);
    seedRandom(o.seed);

    std::vector<long> wins(static_cast<size_t>(o.seats), 0);
    long long points = 0;
    long stuck = 0;
    // A game of even the most timid players ends long before this many actions.
    const long tickLimit = 50L * 1000 * 1000;

    const auto start = std::chrono::steady_clock::now();
    for (long g = 0; g < o.games; ++g) {
        setUpGame(o);
        gameOverSeen = 0;
        startPlay();
        --turnsPassed;  // the opening hand-over to seat 0 is not a turn played
        long ticks = 0;
        while (!gameOverSeen && ticks < tickLimit) {
            if (computerActionCount <= 0) break;  // nothing left to do: the queue ran dry
            computerTick();
            ++ticks;
        }
        if (!gameOverSeen) {
            ++stuck;
            continue;
        }
        ++turnsPassed;  // the last turn ends the game without a hand-over
        chooseWinner();
        ++wins[static_cast<size_t>(winnerSeat)];
        for (int i = 0; i < o.seats; ++i) points += players[i].score;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const long played = o.games - stuck;
    std::printf("games: %ld  seats: %d  target: %d  two's rule: %s  seed: %u\n", o.games, o.seats,
                o.target, o.twos ? "on" : "off", o.seed);
    std::printf("games per second: %.0f\n", seconds > 0 ? o.games / seconds : 0.0);
    if (played > 0 && turnsPassed > 0) {
        std::printf("mean turns per game: %.2f\n", static_cast<double>(turnsPassed) / played);
        std::printf("mean points per turn: %.1f\n", static_cast<double>(points) / turnsPassed);
        std::printf("bust rate: %.3f\n", static_cast<double>(busts) / turnsPassed);
    }
    for (int i = 0; i < o.seats; ++i) {
        std::printf("wins seat %d: %ld\n", i, wins[static_cast<size_t>(i)]);
    }
    if (stuck > 0) {
        std::printf("games that did not finish: %ld\n", stuck);
        return 1;
    }
    return 0;
}
