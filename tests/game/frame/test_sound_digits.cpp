/*
 * Checks two small parts of the game frame without a screen or speaker. The sound tests play and
 * stop tracks and effects through a SoundBank on a headless runtime, then look at three records:
 * the calls that reached the audio layer, the trace lines, and the bank's own now_BGM and SE_CH.
 * Music has channel 1 and effects take channels from 2 up, which is where the expected numbers
 * come from. The digit test sets numbers and compares the image paths and positions of their
 * places.
 */
#include <gtest/gtest.h>

#include "game/frame/digits.h"
#include "game/frame/sound.h"
#include "platform/headless/headless.h"

using namespace ostrel;
using eng::headless::Runtime;

namespace {
// The bank is built from rt, bgm and se, so these must be declared before it. It follows later
// changes to the two switches, which the tests set directly. The sink holds a pointer to the
// fixture, which therefore has to stay where it was built.
struct SoundFixture {
    Runtime rt;
    int bgm = 1, se = 1;
    SoundBank bank{rt.e(), bgm, se};
    std::vector<std::string> trace;
    SoundFixture() {
        rt.e().setTraceSink([this](const std::string& s) { trace.push_back(s); });
        bank.load();
        // Calls made by load() are dropped, so that the tests count from zero.
        rt.audio.calls.clear();
    }
};
}  // namespace

TEST(SoundBank, MusicSwitchAndNowBGM) {
    SoundFixture f;
    f.bgm = 0;
    f.bank.playSounds(titleBGM, "BGM", -1);
    EXPECT_EQ(f.bank.now_BGM, 0);
    EXPECT_TRUE(f.rt.audio.calls.empty());
    f.bgm = 1;
    f.bank.playSounds(titleBGM, "BGM", -1);
    EXPECT_EQ(f.bank.now_BGM, titleBGM);
    ASSERT_EQ(f.rt.audio.calls.size(), 2u);
    EXPECT_EQ(f.rt.audio.calls[0].what, "rewind");
    EXPECT_EQ(f.rt.audio.calls[1].channel, BGM_CH);
    EXPECT_EQ(f.rt.audio.calls[1].loops, -1);
    EXPECT_EQ(f.trace.back(), "sound BGM 1 -1");
    // Stopping with any track number stops channel 1 and forgets the track.
    f.bank.stopSounds(stageBGM, "BGM");
    EXPECT_EQ(f.bank.now_BGM, 0);
    EXPECT_FALSE(f.rt.e().audio.isChannelActive(BGM_CH));
    // An unknown kind adds no trace line, so the last one is still that of the stop above.
    f.bank.playSounds(1, "XX");
    EXPECT_EQ(f.trace.back(), "stop BGM 2");
}

TEST(SoundBank, EffectsOverlapOnFreeChannelsAndStopTheLastOne) {
    SoundFixture f;
    f.bank.playSounds(getSE, "SE");
    f.bank.playSounds(getSE, "SE");
    // The copies took channels 2 and 3. SE_CH keeps the later one, and that is the one a stop
    // reaches.
    EXPECT_EQ(f.bank.SE_CH[getSE], 3);
    EXPECT_TRUE(f.rt.e().audio.isChannelActive(2));
    f.bank.stopSounds(getSE, "SE");
    EXPECT_TRUE(f.rt.e().audio.isChannelActive(2));
    EXPECT_FALSE(f.rt.e().audio.isChannelActive(3));
    // An effect never started stops nothing.
    f.rt.audio.calls.clear();
    f.bank.stopSounds(danSE, "SE");
    EXPECT_TRUE(f.rt.audio.calls.empty());
    // A reused channel: stopping the old effect stops whatever plays there now.
    f.bank.playSounds(footstep2SE, "SE", -1);  // channel 3
    f.bank.stopSounds(footstep2SE, "SE");
    f.bank.playSounds(doorSE, "SE");  // takes channel 3 again
    f.bank.stopSounds(footstep2SE, "SE");
    EXPECT_FALSE(f.rt.e().audio.isChannelActive(3));
    // With effects off the play leaves no trace, so the stop of footstep2SE, number 28, stays
    // last.
    f.se = 0;
    f.bank.playSounds(getSE, "SE");
    EXPECT_EQ(f.trace.back(), "stop SE 28");
}

TEST(SoundBank, AnEffectRepeatedTakesOverItsOldestCopy) {
    SoundFixture f;
    f.bank.playSounds(hikizuriSE, "SE");  // 2
    f.bank.playSounds(hikizuriSE, "SE");  // 3
    f.bank.playSounds(getSE, "SE");       // 4
    // The repeats take channels 2, 3, 2, 3 in turn; 30 is even, so the last lands on 3.
    for (int i = 0; i < 30; ++i) f.bank.playSounds(hikizuriSE, "SE");
    EXPECT_EQ(f.bank.SE_CH[hikizuriSE], 3);
    f.bank.playSounds(getSE, "SE");
    EXPECT_EQ(f.bank.SE_CH[getSE], 5);
    f.bank.stopSounds(hikizuriSE, "SE");
    EXPECT_FALSE(f.rt.e().audio.isChannelActive(3));
    EXPECT_TRUE(f.rt.e().audio.isChannelActive(2));
    for (const auto& line : f.trace) EXPECT_EQ(line.find("no free channel"), std::string::npos);
}

TEST(SoundBank, FullChannelsDropTheEffect) {
    // Numbers start at 3, which leaves out getSE, number 2, so it has no copy of its own to take
    // over.
    SoundFixture f;
    // Every effect channel busy with a different endless effect.
    for (int i = 2; i <= eng::Audio::kChannels; ++i) f.bank.playSounds(i + 1, "SE", -1);
    int before = f.bank.SE_CH[getSE];
    f.bank.playSounds(getSE, "SE");
    EXPECT_EQ(f.bank.SE_CH[getSE], before);
    EXPECT_EQ(f.trace.back(), "console no free channel for effect 2");
}

TEST(SoundBank, FilesAndStreams) {
    EXPECT_STREQ(seFile(missSE), "incorrect_sound.mp3");
    EXPECT_STREQ(seFile(B_SE), "piano/7si.mp3");
    EXPECT_STREQ(seFile(danSE), "dan.mp3");
    EXPECT_STREQ(bgmFile(poemBGM), "poem.mp3");
}

TEST(Digits, PlacesBlanksAndOverflow) {
    auto g = eng::newGroup();
    auto one = customNumber::create(g.get(), 100, 200, 30, 40, 9, "013", true);
    EXPECT_EQ(one->places(), 1);
    for (int d = 0; d <= 9; ++d) {
        one->setRenewNumber(d);
        EXPECT_EQ(one->shownPaths(),
                  std::vector<std::string>{"customNumbersImage/013/" + std::to_string(d) + ".png"});
    }
    struct Case {
        double value;
        bool blank;
        std::vector<std::string> shown;
    };
    // A top of 500 gives three places: 1234 loses its leading 1 and shows 234, and 0 keeps its
    // last digit even with blanking on.
    for (const Case& c : {Case{50, true, {"blank", "5", "0"}}, Case{50, false, {"0", "5", "0"}},
                          Case{105, true, {"1", "0", "5"}}, Case{1234, true, {"2", "3", "4"}},
                          Case{0, true, {"blank", "blank", "0"}}}) {
        auto d = customNumber::create(g.get(), 0, 0, 10, 10, 500, "013", c.blank);
        d->setRenewNumber(c.value);
        std::vector<std::string> want;
        for (auto& s : c.shown) want.push_back("customNumbersImage/013/" + s + ".png");
        EXPECT_EQ(d->shownPaths(), want) << c.value;
    }
    // Places run left to right one digit width apart, the highest centred at x.
    auto d = customNumber::create(g.get(), 100, 50, 20, 30, 123, "013", true);
    EXPECT_EQ(d->group().children()[0]->x, 100);
    EXPECT_EQ(d->group().children()[2]->x, 140);
    EXPECT_EQ(digitPlaces(9999999999.0), 10);
    EXPECT_EQ(digitPlaces(10), 2);
}
