// The events the game asks a sound for, by the code the sound routine is given. Code 10 has no
// sound.
#pragma once

enum SoundEvent : int {
    SOUND_DICE_THROWN = 0,  // heard at the "Full Sounds" level only
    SOUND_BUST = 1,
    SOUND_TARGET_REACHED = 2,    // a stay reaches the target first
    SOUND_FINAL_ROUND_BUST = 3,  // after SOUND_BUST once a score has reached the target
    SOUND_TOP_THROW = 4,         // a throw worth exactly 4500 or 5000
    SOUND_SIX_DICE_BUST = 5,     // after SOUND_BUST when all six dice were thrown
    SOUND_LEADER_OVERTAKEN = 6,  // a stay in the final round takes the lead
    SOUND_FAREWELL = 7,          // "Done For Now"; heard at the "Full Sounds" level only
    SOUND_REFUSED = 8,           // a Roll or Stay refused at the machine that plays the seat
    SOUND_AWARD = 9,             // an award record was set
    SOUND_BIG_THROW = 11,        // many 1's, five of a kind from 3 up, or 4000 points or more
    SOUND_PLAYER_JOINED = 12,    // on the host, a player joins before the game starts
};
