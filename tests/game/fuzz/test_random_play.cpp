// Random play from a new game, from a game under way and from the upper floors, for a while
// each (random_play.h says what it does and checks).
#include <gtest/gtest.h>

#include "random_play.h"

using namespace ostrel::testing;

TEST(RandomPlay, HalfAnHourOfRandomInputKeepsTheGameSound) {
    randomPlay(newGameStart().prepare, 20270101, 30);
}

// The rooms behind the keys get their share.
TEST(RandomPlay, HalfAnHourFromAGameUnderWay) {
    // Three runs of ten minutes: a random walk tends to stay in the first room it finds.
    for (unsigned seed : {20270102u, 20270103u, 20270104u})
        randomPlay(underWayStart().prepare, seed, 10);
}

TEST(RandomPlay, FromTheUpperFloorsAndTheirTimedEvents) {
    unsigned seed = 20270110;
    for (const RandomStart& at : upperFloorStarts()) {
        SCOPED_TRACE(at.name);
        for (int run = 0; run < 2; ++run) randomPlay(at.prepare, seed++, 5);
    }
}
