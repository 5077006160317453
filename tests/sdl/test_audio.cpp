// The engine's channels on SDL_mixer, under the dummy audio driver.
#include <chrono>
#include <thread>

#include "platform/sdl/sdl_audio.h"
#include "sdl_test_util.h"

using namespace eng;
using eng::sdl::SdlAudio;

namespace {
// A mono 16-bit WAV of `ms` milliseconds of a quiet tone.
std::string wav(int ms) {
    const int rate = 22050, n = rate * ms / 1000;
    std::string d;
    auto u32 = [&](Uint32 v) { for (int i = 0; i < 4; ++i) d.push_back(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](Uint16 v) { d.push_back(char(v & 0xff)); d.push_back(char(v >> 8)); };
    d += "RIFF";
    u32(36 + n * 2);
    d += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    d += "data";
    u32(n * 2);
    for (int i = 0; i < n; ++i) u16(Uint16(Sint16((i % 50) * 40 - 1000)));
    return d;
}

bool becomesIdle(const SdlAudio& a, int channel) {
    for (int i = 0; i < 300; ++i) {
        if (!a.busy(channel)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Stopped music fades for a few buffers before the mixer lets it go.
void waitForTheRamp() {
    for (int i = 0; i < 300 && Mix_PlayingMusic(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct Rig {
    Rig() : engine(renderer, audio, device, ads) {
        device.resources = {dir.path};
        engine.setTraceSink([this](const std::string& l) {
            if (l.rfind("console ", 0) == 0) console.push_back(l.substr(8));
        });
    }
    sdltest::TempDir dir;
    headless::NullRenderer renderer;
    SdlAudio audio;
    headless::HeadlessDevice device;
    NullAdService ads;
    Engine engine;
    std::vector<std::string> console;
};
}  // namespace

TEST(SdlAudio, LoopCountsAndChannelsMapToTheMixer) {
    // -1 forever, 0 once, n plays n + 1 times; Mix_PlayMusic counts plays, not repeats.
    EXPECT_EQ(SdlAudio::musicLoops(-1), -1);
    EXPECT_EQ(SdlAudio::musicLoops(0), 1);
    EXPECT_EQ(SdlAudio::musicLoops(3), 4);
    EXPECT_EQ(SdlAudio::mixChannel(2), 1);
    EXPECT_EQ(SdlAudio::mixChannel(Audio::kChannels), Audio::kChannels - 1);
}

TEST(SdlAudio, MusicOnChannelOneEffectsOnTheirOwnChannels) {
    Rig r;
    ASSERT_TRUE(r.audio.isOpen()) << r.audio.openError();
    EXPECT_EQ(Mix_AllocateChannels(-1), Audio::kChannels);
    r.dir.write("sound/bgm.wav", wav(3000));
    r.dir.write("sound/tick.wav", wav(80));
    auto& au = r.engine.audio;
    int bgm = au.loadStream("sound/bgm.wav");
    int tick = au.loadSound("sound/tick.wav");
    EXPECT_TRUE(r.console.empty());

    au.play(bgm, 1, -1);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(au.isChannelActive(1));
    EXPECT_FALSE(au.isChannelActive(2));
    au.play(tick, 2);
    au.play(tick, 5, 1);
    EXPECT_TRUE(au.isChannelActive(2));
    EXPECT_TRUE(au.isChannelActive(5));
    EXPECT_FALSE(au.isChannelActive(3));
    EXPECT_EQ(au.findFreeChannel(2), 3);
    au.rewind(bgm);
    EXPECT_TRUE(au.isChannelActive(1));
    au.stop(5);
    EXPECT_FALSE(au.isChannelActive(5));
    // A short effect played once ends by itself; the music plays on.
    EXPECT_TRUE(becomesIdle(r.audio, 2));
    EXPECT_TRUE(au.isChannelActive(1));
    au.stop(1);
    EXPECT_FALSE(au.isChannelActive(1));
    waitForTheRamp();
    // The one streamed effect: a stream may also play on an effect channel.
    au.play(bgm, 7);
    EXPECT_TRUE(au.isChannelActive(7));
    EXPECT_FALSE(Mix_PlayingMusic());
    au.stop(7);
    // Suspended, nothing sounds, and the channels keep their sounds for the resume.
    au.play(tick, 2, -1);
    r.audio.pauseAll(true);
    EXPECT_TRUE(Mix_Paused(SdlAudio::mixChannel(2)));
    r.audio.pauseAll(false);
    EXPECT_FALSE(Mix_Paused(SdlAudio::mixChannel(2)));
    au.stop(2);
}

TEST(SdlAudio, MusicRampsInAndOutAndANewTrackStartsAtOnce) {
    Rig r;
    ASSERT_TRUE(r.audio.isOpen()) << r.audio.openError();
    r.dir.write("sound/a.wav", wav(3000));
    r.dir.write("sound/b.wav", wav(3000));
    auto& au = r.engine.audio;
    int a = au.loadStream("sound/a.wav");
    int b = au.loadStream("sound/b.wav");

    au.play(a, 1, -1);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN) << "the first sample comes in on a ramp";
    au.stop(1);
    // Stopped at once for the game, while the mixer ramps it down.
    EXPECT_FALSE(au.isChannelActive(1));
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    au.rewind(a);  // the rewind that stopping a track brings leaves the ramp alone
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    // The mixer would hold this start until the ramp ended; it must not wait.
    au.play(b, 1, -1);
    EXPECT_TRUE(au.isChannelActive(1));
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    au.stop(1);
    waitForTheRamp();
    EXPECT_FALSE(Mix_PlayingMusic()) << "the ramp ends by itself";
    // Paused music is stopped outright: there is nothing to ramp.
    au.play(a, 1, -1);
    r.audio.pauseAll(true);
    au.stop(1);
    EXPECT_FALSE(Mix_PlayingMusic());
    r.audio.pauseAll(false);
}

TEST(SdlAudio, MissingOrDamagedFilesPlaySilence) {
    Rig r;
    ASSERT_TRUE(r.audio.isOpen()) << r.audio.openError();
    r.dir.write("sound/broken.wav", "RIFF....WAVEnot really");
    auto& au = r.engine.audio;
    int none = au.loadSound("sound/none.wav");
    int broken = au.loadSound("sound/broken.wav");
    int broken_music = au.loadStream("sound/broken.wav");
    r.dir.write("sound/broken.mp3", std::string(600, '\x07'));
    au.loadStream("sound/broken.mp3");
    // A missing file and one that is there but cannot be decoded say which it is.
    ASSERT_EQ(r.console.size(), 4u);
    EXPECT_EQ(r.console[0], "sound missing: sound/none.wav");
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(r.console[i].rfind("sound cannot be decoded: sound/broken.wav (", 0), 0u) << r.console[i];
    EXPECT_EQ(r.console[3].rfind("sound cannot be decoded: sound/broken.mp3 (", 0), 0u) << r.console[3];
    // Silence still takes its channel for a while, then frees it.
    au.play(none, 3);
    au.play(broken, 4);
    au.play(broken_music, 1);
    EXPECT_TRUE(au.isChannelActive(3));
    EXPECT_TRUE(au.isChannelActive(4));
    EXPECT_TRUE(au.isChannelActive(1));
    EXPECT_FALSE(Mix_PlayingMusic());
    au.stop(3);
    au.stop(4);
    au.stop(1);
    EXPECT_FALSE(au.isChannelActive(1));
    EXPECT_EQ(r.console.size(), 4u);  // playing silence says nothing more
}

TEST(SdlAudio, WithoutADeviceEverythingIsSilent) {
    std::string keep = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "dummy";
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        Rig r;
        EXPECT_FALSE(r.audio.isOpen());
        EXPECT_FALSE(r.audio.openError().empty());
        r.dir.write("sound/tick.wav", wav(80));
        int tick = r.engine.audio.loadSound("sound/tick.wav");
        EXPECT_TRUE(r.console.empty()) << "the file is there; only the device is not";
        r.engine.audio.play(tick, 2, -1);
        EXPECT_FALSE(r.engine.audio.isChannelActive(2));
        r.engine.audio.stop(2);
        r.engine.audio.rewind(tick);
    }
    SDL_setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
}
