// Random play: taps, drags, waits, alert answers and the back key on the virtual clock, with a
// finger now and then held down across timers and scene changes and buttons pressed while a
// scene changes. It fails on a crash, a thrown error, or a broken invariant of the state, the
// screen or the save store. Quitting through the back key relaunches on the same data folder.
// The suite plays it for a while from each start; `make soak` plays it for as long as asked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/game.h"

namespace ostrel::testing {

// What a start makes of a game just launched to its title; none: a new game from the title.
using Prepare = std::function<void(Game&)>;

struct RandomStart {
    std::string name;
    Prepare prepare;
};

// A new game, as a player finds it.
RandomStart newGameStart();
// A game well under way: every key, both lower floors lit, the drug event over, a few items in
// the bag, starting in the hall.
RandomStart underWayStart();
// Near the end of the game, where the timed events are: room 16's gate with its fire, room 9's
// socket with the last crystal in hand (its quake) and room 17's finale.
std::vector<RandomStart> upperFloorStarts();
// Every start above, in that order.
std::vector<RandomStart> everyStart();

// Plays at random for `minutes` of virtual time from what `prepare` makes of a launched game.
void randomPlay(const Prepare& prepare, unsigned seed, double minutes);

}  // namespace ostrel::testing
