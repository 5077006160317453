// The engine's audio channels on SDL_mixer: channel 1 streams music (Mix_Music), channels
// 2..Audio::kChannels play effects loaded whole (Mix_Chunk). No mixer callbacks are used, so
// nothing calls SDL_mixer from the audio thread: busy() asks the mixer each time.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/backend.h"

namespace eng::sdl {

class SdlAudio : public AudioOut {
  public:
    // Opens the audio device; when it cannot be had, every sound plays as silence.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool isOpen() const { return open_; }
    const std::string& openError() const { return error_; }

    int load(const std::string& path, bool stream) override;
    std::string lastError() const override { return last_error_; }
    void play(int handle, int channel, int loops) override;
    void stop(int channel) override;
    void rewind(int handle) override;
    bool busy(int channel) const override;
    // A suspended application makes no sound.
    void pauseAll(bool paused);

    // Music comes in over kMusicFadeInMs and goes over kMusicFadeOutMs, so that neither its
    // first sample nor the one it is stopped at clicks; the mixer steps a fade once per buffer
    // of kBufferFrames (about 12 ms), so these are four or five steps.
    static constexpr int kBufferFrames = 512;
    static constexpr int kMusicFadeInMs = 45;
    static constexpr int kMusicFadeOutMs = 40;

    // The engine's loop count (-1 forever, n plays n + 1 times) as Mix_PlayMusic's.
    static int musicLoops(int loops) { return loops < 0 ? -1 : loops + 1; }
    // The mixer channel behind an engine channel; mixer channel 0 carries a chunk played on
    // the music's channel.
    static int mixChannel(int channel) { return channel - 1; }

  private:
    struct Sound {
        std::string path;
        bool stream = false;
        Mix_Music* music = nullptr;
        Mix_Chunk* chunk = nullptr;
        bool chunk_tried = false;
    };
    Mix_Chunk* chunkOf(Sound& s);
    void stopMusic();
    static bool musicPlaying();
    Mix_Chunk* silence();

    bool open_ = false;
    bool subsystem_ = false;
    std::string error_;
    std::vector<Sound> sounds_;
    std::map<std::pair<std::string, bool>, int> by_path_;
    std::string last_error_;
    Mix_Chunk* silence_ = nullptr;
    Uint8* silence_buf_ = nullptr;
    int music_handle_ = 0;
};

}  // namespace eng::sdl
