// The game's sounds: found once among the embedded resources, then played by event code when
// the sound switch and the level of the current seat's kind allow it.
#include "shell/sound.h"

#include "core/game.h"
#include "core/soundevents.h"
#include "platform/embedded.h"
#include "settings/settings.h"
#include "shell/app.h"

// Turns game event codes into sounds. Start-up looks each resource up once and keeps a pointer to
// its bytes; an event code is later mapped to a resource id, the id to its table entry, and the
// bytes go out through playWaveFn. Until LoadGameSounds has run, and again after FreeGameSounds,
// the entries are null and requests end in silence.
void (*playWaveFn)(const unsigned char*, size_t) = plat::playWave;

namespace {

constexpr int SOUND_COUNT = 12;
// The order the sounds are looked up in at start-up.
constexpr int loadOrder[SOUND_COUNT] = {501, 502, 503, 507, 504, 505, 506, 508, 509, 510, 512, 513};

struct LoadedSound {
    const unsigned char* data;
    size_t size;
};
// Entry i belongs to the id at loadOrder[i], so loading and lookup must go through the same array.
LoadedSound soundResources[SOUND_COUNT] = {};

// Gives null both for an id not in loadOrder and for one whose resource was not found, so callers
// need a single test.
const LoadedSound* loadedSound(int resourceId) {
    for (int i = 0; i < SOUND_COUNT; ++i)
        if (loadOrder[i] == resourceId)
            return soundResources[i].data ? &soundResources[i] : nullptr;
    return nullptr;
}

}  // namespace

void LoadGameSounds() {
    for (int i = 0; i < SOUND_COUNT; ++i) {
        char name[8];
        // Resource names are the id's three decimal digits: 507 gives 507 / 100 = 5, 507 / 10 % 10
        // = 0 and 507 % 10 = 7, hence "507".
        name[0] = static_cast<char>('0' + loadOrder[i] / 100);
        name[1] = static_cast<char>('0' + loadOrder[i] / 10 % 10);
        name[2] = static_cast<char>('0' + loadOrder[i] % 10);
        name[3] = '\0';
        const EmbeddedResource* r = findEmbeddedResource("SOUND", name);
        soundResources[i] = r ? LoadedSound{r->data, r->size} : LoadedSound{nullptr, 0};
    }
}

// Only forgets the pointers; the bytes belong to the embedded resources and are not freed here.
void FreeGameSounds() {
    for (auto& s : soundResources) s = LoadedSound{nullptr, 0};
}

int soundResourceFor(int code) {
    switch (code) {
        case SOUND_DICE_THROWN:
            return 501;
        case SOUND_BUST:
            return 504;
        case SOUND_TARGET_REACHED:
            return 503;
        case SOUND_FINAL_ROUND_BUST:
            return 502;
        case SOUND_TOP_THROW:
            return 506;
        case SOUND_SIX_DICE_BUST:
            return 505;
        case SOUND_LEADER_OVERTAKEN:
            return 507;
        case SOUND_FAREWELL:
            return 508;
        case SOUND_REFUSED:
            return 509;
        case SOUND_AWARD:
            return 512;
        case SOUND_BIG_THROW:
            return 510;
        case SOUND_PLAYER_JOINED:
            return 513;
        default:
            return 0;
    }
}

void PlayGameSound(int code) {
    if (mainWindow && plat::isMinimized(mainWindow)) return;
    if (!soundsOn) return;
    int32_t level = 1;
    // Between turns the seat index can stand one past the table; that counts as "no kind".
    if (const PlayerEntry* p = currentPlayer()) {
        switch (p->kind) {
            case Local:
                level = soundLevelLocal;
                break;
            case Computer:
                level = soundLevelComputer;
                break;
            case Remote:
                level = soundLevelNetwork;
                break;
            default:
                break;
        }
    }
    // A level of 0 mutes just the throw and the farewell; a bust, for one, still plays at level 0.
    if ((code == SOUND_DICE_THROWN || code == SOUND_FAREWELL) && level == 0) return;
    const int id = soundResourceFor(code);
    if (!id) return;
    const LoadedSound* s = loadedSound(id);
    if (!s) return;
    playWaveFn(s->data, s->size);
}
