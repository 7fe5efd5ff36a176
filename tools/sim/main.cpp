// Self-play simulator: plays computer-only games through the real turn engine and computer queue,
// one queued action per tick, and prints speed, the shape of the games and a digest of every
// action and throw, so that two builds can be shown to play the same games for a seed.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/computer.h"
#include "core/engine.h"
#include "core/expert.h"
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
    const char* logPath = nullptr;
    const char* outPath = nullptr;  // the report to a file instead of standard output
    int32_t levels[MAX_SEATS] = {0, 0, 0, 0, 0, 0};  // ComputerLevel by seat
};

// FNV-1a over the game log's events, taken a 32-bit value at a time: integer arithmetic only, so
// the digest is the same on every machine and compiler.
struct Digest {
    uint64_t h = 14695981039346656037ull;
    void add(int32_t v) {
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
    }
};

// A busting throw is gone from the table once the turn has passed; the bust sound keeps it.
DiceArea bustThrow{};

// One tick of the game log: who acted, the action, and after a throw the dice and their points.
void logTick(Digest& d, std::FILE* log, int seat, int32_t action) {
    d.add(seat);
    d.add(action);
    if (action == CA_ROLL) {
        const DiceArea& thrown = turnState.bustFlag ? bustThrow : turnState.rollArea;
        for (int32_t face : thrown.dice) d.add(face);
        d.add(turnState.bustFlag);
        d.add(turnState.rollPoints);
    } else if (action == CA_STAY) {
        d.add(turnState.turnPoints);
    }
    if (log == nullptr) return;
    if (action == CA_ROLL) {
        const DiceArea& r = turnState.bustFlag ? bustThrow : turnState.rollArea;
        std::fprintf(log, "%d roll %d%d%d%d%d%d %s %d\n", seat, r.dice[0], r.dice[1], r.dice[2],
                     r.dice[3], r.dice[4], r.dice[5], turnState.bustFlag ? "bust" : "scores",
                     turnState.rollPoints);
    } else if (action == CA_STAY) {
        std::fprintf(log, "%d stay %d\n", seat, turnState.turnPoints);
    } else if (action >= CA_CLICK0 && action <= CA_CLICK0 + 5) {
        std::fprintf(log, "%d hold slot %d\n", seat, action - CA_CLICK0);
    }
}

// Counters fed by the few hooks the simulator needs; every other hook stays a no-op.
int gameOverSeen = 0;
long turnsPassed = 0;
long busts = 0;
long seatTurns[MAX_SEATS] = {0, 0, 0, 0, 0, 0};

void onGameOver() {
    gameOverSeen = 1;
}
// Called once by every change of turn, after the turn has passed to the new seat.
void onButtons(int) {
    ++turnsPassed;
    if (currentPlayer() != nullptr) ++seatTurns[currentSeat];
}
void onSound(int code) {
    if (code == SOUND_BUST) {
        ++busts;
        bustThrow = turnState.rollArea;
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: qd-sim [--games N] [--seats K (1..6)] [--target T] [--twos 0|1] "
                 "[--seed S] [--levels L] [--log FILE] [--out FILE]\n"
                 "  L: one letter per seat, s standard or e expert (seats beyond L: standard)\n");
    return 2;
}

// A whole decimal number within [low, high]; 64 bits wide on every platform, so the seeds up to
// 2^32 - 1 parse where long has 32 bits.
bool parseNumber(const char* text, int64_t low, int64_t high, int64_t* out) {
    const char* end = text + std::strlen(text);
    int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || ptr != end || ptr == text || v < low || v > high) return false;
    *out = v;
    return true;
}

struct NumberOption {
    const char* name;
    int64_t low;
    int64_t high;
    void (*set)(Options*, int64_t);
};
const NumberOption numberOptions[] = {
    {"--games", 1, 100000000, [](Options* o, int64_t v) { o->games = static_cast<long>(v); }},
    {"--seats", 1, MAX_SEATS, [](Options* o, int64_t v) { o->seats = static_cast<int>(v); }},
    {"--target", 500, 1000000, [](Options* o, int64_t v) { o->target = static_cast<int>(v); }},
    {"--twos", 0, 1, [](Options* o, int64_t v) { o->twos = static_cast<int>(v); }},
    {"--seed", 0, UINT32_MAX, [](Options* o, int64_t v) { o->seed = static_cast<uint32_t>(v); }},
};

bool parseLevels(const char* text, int32_t* levels) {
    const size_t n = std::strlen(text);
    if (n < 1 || n > MAX_SEATS) return false;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == 's')
            levels[i] = StandardLevel;
        else if (text[i] == 'e')
            levels[i] = ExpertLevel;
        else
            return false;
    }
    return true;
}

int parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "qd-sim: %s needs a value\n", a);
            return 0;
        }
        const char* value = argv[++i];
        if (std::strcmp(a, "--log") == 0) {
            o->logPath = value;
            continue;
        }
        if (std::strcmp(a, "--out") == 0) {
            o->outPath = value;
            continue;
        }
        if (std::strcmp(a, "--levels") == 0) {
            if (!parseLevels(value, o->levels)) {
                std::fprintf(stderr, "qd-sim: --levels takes one s or e per seat, not \"%s\"\n",
                             value);
                return 0;
            }
            continue;
        }
        const NumberOption* option = nullptr;
        for (const NumberOption& n : numberOptions) {
            if (std::strcmp(a, n.name) == 0) option = &n;
        }
        if (option == nullptr) {
            std::fprintf(stderr, "qd-sim: unknown option %s\n", a);
            return 0;
        }
        int64_t v = 0;
        if (!parseNumber(value, option->low, option->high, &v)) {
            std::fprintf(stderr, "qd-sim: %s takes a whole number from %lld to %lld, not \"%s\"\n",
                         a, static_cast<long long>(option->low),
                         static_cast<long long>(option->high), value);
            return 0;
        }
        option->set(o, v);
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
    leaveUnreadTextsUnformatted(1);  // nothing here draws or prints a status text
    seedRandom(o.seed);
    std::FILE* log = nullptr;
    if (o.logPath != nullptr) {
        log = std::fopen(o.logPath, "w");
        if (log == nullptr) {
            std::fprintf(stderr, "qd-sim: cannot write %s\n", o.logPath);
            return 2;
        }
    }
    Digest digest;

    std::vector<long> wins(static_cast<size_t>(o.seats), 0);
    std::vector<long long> seatPoints(static_cast<size_t>(o.seats), 0);
    long long points = 0;
    bool anyExpert = false;
    for (int i = 0; i < o.seats; ++i) anyExpert = anyExpert || o.levels[i] == ExpertLevel;
    if (anyExpert) prepareExpert();  // the tables are built once, outside the timed games
    long stuck = 0;
    // A game of even the most timid players ends long before this many actions.
    const long tickLimit = 50L * 1000 * 1000;

    const auto start = std::chrono::steady_clock::now();
    for (long g = 0; g < o.games; ++g) {
        setUpGame(o);
        gameOverSeen = 0;
        startPlay();
        if (log) std::fprintf(log, "game %ld\n", g + 1);
        // The game's start gives every seat this machine's level; the simulator's are per seat.
        for (int i = 0; i < o.seats; ++i) computerLevels[i] = o.levels[i];
        --turnsPassed;  // the opening hand-over to seat 0 is not a turn played
        long ticks = 0;
        while (!gameOverSeen && ticks < tickLimit) {
            if (computerActionCount <= 0) break;  // nothing left to do: the queue ran dry
            const int seat = currentSeat;
            const int32_t action = computerActions[0];
            computerTick();
            logTick(digest, log, seat, action);
            ++ticks;
        }
        if (!gameOverSeen) {
            ++stuck;
            continue;
        }
        ++turnsPassed;  // the last turn ends the game without a hand-over
        chooseWinner();
        ++wins[static_cast<size_t>(winnerSeat)];
        for (int i = 0; i < o.seats; ++i) {
            points += players[i].score;
            seatPoints[static_cast<size_t>(i)] += players[i].score;
            digest.add(players[i].score);
        }
        digest.add(winnerSeat);
        if (log) std::fprintf(log, "winner %d\n", winnerSeat);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Written in binary mode, so the report has the same bytes on every system.
    std::FILE* out = o.outPath ? std::fopen(o.outPath, "wb") : stdout;
    if (!out) {
        std::fprintf(stderr, "qd-sim: cannot write %s\n", o.outPath);
        return 2;
    }
    const long played = o.games - stuck;
    std::fprintf(out, "games: %ld  seats: %d  target: %d  two's rule: %s  seed: %u\n", o.games,
                 o.seats, o.target, o.twos ? "on" : "off", o.seed);
    std::fprintf(out, "games per second: %.0f\n", seconds > 0 ? o.games / seconds : 0.0);
    if (played > 0 && turnsPassed > 0) {
        std::fprintf(out, "mean turns per game: %.2f\n", static_cast<double>(turnsPassed) / played);
        std::fprintf(out, "mean points per turn: %.1f\n",
                     static_cast<double>(points) / turnsPassed);
        std::fprintf(out, "bust rate: %.3f\n", static_cast<double>(busts) / turnsPassed);
    }
    for (int i = 0; i < o.seats; ++i) {
        std::fprintf(out, "wins seat %d: %ld\n", i, wins[static_cast<size_t>(i)]);
    }
    // Per seat: its level, the points it banked per turn it played, and its share of the wins.
    for (int i = 0; i < o.seats; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double perTurn =
            seatTurns[i] > 0 ? static_cast<double>(seatPoints[k]) / seatTurns[i] : 0.0;
        std::fprintf(out, "seat %d (%s): mean points per turn %.1f, wins %ld (%.2f %%)\n", i,
                     o.levels[i] == ExpertLevel ? "expert" : "standard", perTurn, wins[k],
                     played > 0 ? 100.0 * wins[k] / played : 0.0);
    }
    std::fprintf(out, "game log digest: %016llx\n", static_cast<unsigned long long>(digest.h));
    if (log != nullptr && (std::ferror(log) != 0) | (std::fclose(log) != 0)) {
        std::fprintf(stderr, "qd-sim: cannot write %s\n", o.logPath);
        return 2;
    }
    if (stuck > 0) std::fprintf(out, "games that did not finish: %ld\n", stuck);
    if (out != stdout && (std::ferror(out) != 0) | (std::fclose(out) != 0)) {
        std::fprintf(stderr, "qd-sim: cannot write %s\n", o.outPath);
        return 2;
    }
    return stuck > 0 ? 1 : 0;
}
