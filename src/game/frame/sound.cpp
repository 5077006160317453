/*
 * Plays and stops music and sound effects by number, turning each number into a file name through
 * two tables. Handles made once by load are kept in arrays under the same numbers, and playing and
 * stopping look them up there, so load has to run first. Music has one fixed channel, while an
 * effect is given a channel at each play, which is remembered so that a later stop can find it.
 * The two sound switches are checked when playing but not when stopping, so a sound already
 * running can still be silenced after its switch is turned off.
 */
#include "game/frame/sound.h"

#include "engine/engine.h"

namespace ostrel {

namespace {
// Index 0 is a filler because numbers start at 1: 3 is stage_select.mp3. A count raised without a
// new name here leaves a null pointer at the end, which load would add to a string.
const char* const kBgm[BGM_COUNT + 1] = {
    "", "title.mp3", "stage.mp3", "stage_select.mp3", "musicbox.mp3", "kisyu.mp3", "poem.mp3"};
// The position is the effect's number, so a new name goes at the end; one put in the middle
// renumbers those after it. Subfolders are part of the name: 19 loads sound/SE/piano/1do.mp3.
const char* const kSe[SE_COUNT + 1] = {"",
                                       "cursor.mp3",
                                       "haken.mp3",
                                       "door.mp3",
                                       "water.mp3",
                                       "water_stop.mp3",
                                       "fire.mp3",
                                       "sosogu.mp3",
                                       "gatya.mp3",
                                       "hikizuri.mp3",
                                       "zure.mp3",
                                       "set.mp3",
                                       "lock.mp3",
                                       "footstep.mp3",
                                       "incorrect_sound.mp3",
                                       "damage.mp3",
                                       "paper.mp3",
                                       "down.mp3",
                                       "oku.mp3",
                                       "piano/1do.mp3",
                                       "piano/2re.mp3",
                                       "piano/3mi.mp3",
                                       "piano/4fa.mp3",
                                       "piano/5so.mp3",
                                       "piano/6ra.mp3",
                                       "piano/7si.mp3",
                                       "warai.mp3",
                                       "gate.mp3",
                                       "footstep2.mp3",
                                       "hikizuri2.mp3",
                                       "shock.mp3",
                                       "enemy.mp3",
                                       "wing.mp3",
                                       "drop.mp3",
                                       "botya.mp3",
                                       "himei.mp3",
                                       "gulp.mp3",
                                       "close.mp3",
                                       "push.mp3",
                                       "rope.mp3",
                                       "dan.mp3"};
}  // namespace

const char* bgmFile(int n) { return n >= 1 && n <= BGM_COUNT ? kBgm[n] : ""; }
const char* seFile(int n) { return n >= 1 && n <= SE_COUNT ? kSe[n] : ""; }

void SoundBank::load() {
    if (loaded_) return;  // loaded once; nothing is ever unloaded
    // Set before the loading starts, so a file that fails to load is not tried again by a later
    // call.
    loaded_ = true;
    using eng::Audio;
    for (int i = 1; i <= BGM_COUNT; ++i)
        bgm_[i] = e_.audio.load(std::string("sound/BGM/") + kBgm[i], Audio::Playback::Stream);
    for (int i = 1; i <= SE_COUNT; ++i) {
        // The long drag sound streams like the music.
        auto how = i == hikizuriSE ? Audio::Playback::Stream : Audio::Playback::Memory;
        se_[i] = e_.audio.load(std::string("sound/SE/") + kSe[i], how);
    }
}

void SoundBank::playSounds(int number, const std::string& kind, std::optional<int> loops) {
    // Without a loop count, 0 is passed on to the audio engine.
    int n = loops.value_or(0);
    if (kind == "BGM") {
        // A refused call leaves now_BGM and the music channel as they were.
        if (bgm_flag_ != 1 || number < 1 || number > BGM_COUNT) return;
        now_BGM = number;
        e_.audio.rewind(bgm_[number]);
        e_.audio.play(bgm_[number], BGM_CH, n);
        e_.trace("sound BGM " + std::to_string(number) + " " + std::to_string(n));
    } else if (kind == "SE") {
        if (se_flag_ != 1 || number < 1 || number > SE_COUNT) return;
        int ch = e_.audio.channelFor(se_[number], 2);
        if (ch == 0) {
            // Every effect channel is busy with others: this one is dropped rather than cut
            // another short.
            e_.console("no free channel for effect " + std::to_string(number));
            return;
        }
        // Replaces the channel of an earlier play, so stopSounds reaches only the latest one.
        SE_CH[number] = ch;
        e_.audio.play(se_[number], ch, n);
        e_.trace("sound SE " + std::to_string(number) + " " + std::to_string(n));
    }
}

void SoundBank::stopSounds(int number, const std::string& kind) {
    if (kind == "BGM") {
        now_BGM = 0;
        e_.audio.stop(BGM_CH);
        // A number out of range still stops the music, whichever track is on; only the rewind is
        // skipped.
        if (number >= 1 && number <= BGM_COUNT) e_.audio.rewind(bgm_[number]);
        e_.trace("stop BGM " + std::to_string(number));
    } else if (kind == "SE") {
        // Channel 0 means that no play of this effect has been given a channel yet.
        if (number < 1 || number > SE_COUNT || SE_CH[number] == 0) return;
        e_.audio.stop(SE_CH[number]);
        e_.audio.rewind(se_[number]);
        e_.trace("stop SE " + std::to_string(number));
    }
}

}  // namespace ostrel
