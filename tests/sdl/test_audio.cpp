// The engine's channels on SDL_mixer, under the dummy audio driver.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "sdl_test_util.h"

using namespace eng;
using eng::sdl::SdlAudio;

namespace {
// A mono 16-bit WAV of `ms` milliseconds of a quiet tone.
std::string wav(int ms) {
    const int rate = 22050, n = rate * ms / 1000;
    std::string d;
    auto u32 = [&](Uint32 v) {
        for (int i = 0; i < 4; ++i) d.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](Uint16 v) {
        d.push_back(char(v & 0xff));
        d.push_back(char(v >> 8));
    };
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
    for (int i = 0; i < 300 && Mix_PlayingMusic(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
    int bgm = au.load("sound/bgm.wav", eng::Audio::Playback::Stream);
    int tick = au.load("sound/tick.wav", eng::Audio::Playback::Memory);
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
    int a = au.load("sound/a.wav", eng::Audio::Playback::Stream);
    int b = au.load("sound/b.wav", eng::Audio::Playback::Stream);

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

namespace {
// What the mixer sends to the device, kept from its post-mix hook.
struct Capture {
    std::mutex m;
    std::vector<Sint16> s;
    static void SDLCALL hook(void* self, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(self);
        std::lock_guard<std::mutex> g(c->m);
        auto* p = reinterpret_cast<Sint16*>(stream);
        c->s.insert(c->s.end(), p, p + len / 2);
    }
    size_t size() {
        std::lock_guard<std::mutex> g(m);
        return s.size();
    }
    void waitFor(size_t n) {
        for (int i = 0; i < 500 && size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The peak of each mixer buffer (stereo samples) from the first sound on.
    std::vector<int> bufferPeaks() {
        std::lock_guard<std::mutex> g(m);
        const size_t per = 2 * SdlAudio::kBufferFrames;
        auto first = std::find_if(s.begin(), s.end(), [](Sint16 v) { return v != 0; });
        std::vector<int> out;
        for (size_t at = (size_t(first - s.begin()) / per) * per; at + per <= s.size(); at += per) {
            int top = 0;
            for (size_t i = at; i < at + per; ++i) top = std::max(top, std::abs(int(s[i])));
            out.push_back(top);
        }
        return out;
    }
};
}  // namespace

TEST(SdlAudio, MusicFadesOnlyOnItsFirstPassAndStopsOnARamp) {
    Capture cap;  // outlives the device that feeds it
    Rig r;
    ASSERT_TRUE(r.audio.isOpen()) << r.audio.openError();
    r.dir.write("sound/loop.wav", wav(200));
    int music = r.engine.audio.load("sound/loop.wav", eng::Audio::Playback::Stream);
    Mix_SetPostMix(Capture::hook, &cap);
    r.engine.audio.play(music, 1, -1);
    cap.waitFor(cap.size() + 2 * 44100);  // a second: five passes of the loop
    std::vector<int> on = cap.bufferPeaks();
    ASSERT_GT(on.size(), 60u);
    const int full = *std::max_element(on.begin(), on.end());
    EXPECT_LT(on[0], full / 2) << "the first buffer already plays at full level";
    EXPECT_LT(on[0], on[2]);
    // From 70 ms on every buffer plays at full level: the loops are not faded again.
    for (size_t i = 6; i < on.size(); ++i) EXPECT_GT(on[i], full * 9 / 10) << "buffer " << i;

    r.engine.audio.stop(1);
    waitForTheRamp();
    cap.waitFor(cap.size() + 4 * SdlAudio::kBufferFrames);
    Mix_SetPostMix(nullptr, nullptr);
    std::vector<int> off = cap.bufferPeaks();
    auto last = std::find_if(off.rbegin(), off.rend(), [](int v) { return v != 0; });
    ASSERT_TRUE(last != off.rend() && last + 1 != off.rend());
    // The last buffers step down rather than stop at full level.
    EXPECT_LT(*last, full * 3 / 4) << "the music was cut at full level";
    EXPECT_LT(*(last + 1), full);
    EXPECT_GT(*(last + 1), *last);
}

TEST(SdlAudio, MissingOrDamagedFilesPlaySilence) {
    Rig r;
    ASSERT_TRUE(r.audio.isOpen()) << r.audio.openError();
    r.dir.write("sound/broken.wav", "RIFF....WAVEnot really");
    auto& au = r.engine.audio;
    int none = au.load("sound/none.wav", eng::Audio::Playback::Memory);
    int broken = au.load("sound/broken.wav", eng::Audio::Playback::Memory);
    int broken_music = au.load("sound/broken.wav", eng::Audio::Playback::Stream);
    r.dir.write("sound/broken.mp3", std::string(600, '\x07'));
    au.load("sound/broken.mp3", eng::Audio::Playback::Stream);
    // A missing file and one that is there but cannot be decoded say which it is.
    ASSERT_EQ(r.console.size(), 4u);
    EXPECT_EQ(r.console[0], "sound missing: sound/none.wav");
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(r.console[i].rfind("sound cannot be decoded: sound/broken.wav (", 0), 0u)
            << r.console[i];
    EXPECT_EQ(r.console[3].rfind("sound cannot be decoded: sound/broken.mp3 (", 0), 0u)
        << r.console[3];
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
        int tick = r.engine.audio.load("sound/tick.wav", eng::Audio::Playback::Memory);
        EXPECT_TRUE(r.console.empty()) << "the file is there; only the device is not";
        r.engine.audio.play(tick, 2, -1);
        EXPECT_FALSE(r.engine.audio.isChannelActive(2));
        r.engine.audio.stop(2);
        r.engine.audio.rewind(tick);
    }
    SDL_setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
}
