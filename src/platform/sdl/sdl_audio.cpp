#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/engine.h"

namespace eng::sdl {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // The mixer changes a fading gain once per buffer: a short buffer makes the music's fades
    // several small steps rather than one jump.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        error_ = Mix_GetError();
        return;
    }
    open_ = true;
    Mix_AllocateChannels(Audio::kChannels);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& s : sounds_) {
            if (s.music) Mix_FreeMusic(s.music);
            if (s.chunk) Mix_FreeChunk(s.chunk);
        }
        if (silence_) Mix_FreeChunk(silence_);
        SDL_free(silence_buf_);
        Mix_CloseAudio();
    }
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudio::load(const std::string& path, bool stream) {
    auto key = std::make_pair(path, stream);
    if (auto it = by_path_.find(key); it != by_path_.end()) return it->second;
    Sound s;
    s.path = path;
    s.stream = stream;
    if (open_) {
        if (stream) {
            s.music = Mix_LoadMUS(path.c_str());
            if (!s.music) return last_error_ = Mix_GetError(), 0;
        } else {
            s.chunk = Mix_LoadWAV(path.c_str());
            s.chunk_tried = true;
            if (!s.chunk) return last_error_ = Mix_GetError(), 0;
        }
    }
    sounds_.push_back(s);
    int h = static_cast<int>(sounds_.size());
    by_path_[key] = h;
    return h;
}

Mix_Chunk* SdlAudio::silence() {
    if (silence_) return silence_;
    // One second of silence in the device's own format: a missing file keeps its channel busy
    // for a while, as the other backends do.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    Uint32 bytes =
        static_cast<Uint32>(freq) * static_cast<Uint32>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    auto* buf = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!buf) return nullptr;
    SDL_memset(buf, SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80, bytes);
    silence_ = Mix_QuickLoad_RAW(buf, bytes);
    if (silence_)
        silence_buf_ = buf;
    else
        SDL_free(buf);
    return silence_;
}

bool SdlAudio::musicPlaying() {
    // Music that is fading out has been stopped: only its ramp is left.
    return Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT;
}

Mix_Chunk* SdlAudio::chunkOf(Sound& s) {
    // A stream played on an effect channel is decoded whole the first time.
    if (!s.chunk && !s.chunk_tried) {
        s.chunk_tried = true;
        s.chunk = Mix_LoadWAV(s.path.c_str());
    }
    return s.chunk;
}

void SdlAudio::play(int handle, int channel, int loops) {
    if (!open_ || channel < 1 || channel > Audio::kChannels) return;
    Sound* s = handle >= 1 && handle <= static_cast<int>(sounds_.size())
                   ? &sounds_[static_cast<size_t>(handle - 1)]
                   : nullptr;
    if (channel == 1 && s && s->music) {
        Mix_HaltChannel(mixChannel(1));
        // The mixer holds a new start, in 100 ms sleeps, until a running fade-out ends: end it.
        if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
        // The fade-in touches only the first pass: the loops that follow run on seamlessly.
        if (Mix_FadeInMusic(s->music, musicLoops(loops), kMusicFadeInMs) == 0)
            music_handle_ = handle;
        return;
    }
    Mix_Chunk* c = s ? chunkOf(*s) : nullptr;
    if (!c) c = silence();
    if (!c) return;
    if (channel == 1) stopMusic();
    Mix_PlayChannel(mixChannel(channel), c, loops < 0 ? -1 : loops);
}

void SdlAudio::stop(int channel) {
    if (!open_ || channel < 1 || channel > Audio::kChannels) return;
    if (channel == 1) stopMusic();
    Mix_HaltChannel(mixChannel(channel));
}

void SdlAudio::stopMusic() {
    // A ramp rather than a cut mid-wave; paused music makes no sound and can simply go.
    if (Mix_PausedMusic() || Mix_FadeOutMusic(kMusicFadeOutMs) == 0) Mix_HaltMusic();
}

void SdlAudio::rewind(int handle) {
    if (!open_ || handle < 1 || handle > static_cast<int>(sounds_.size())) return;
    // A chunk always starts from its beginning; only the music has a position to reset.
    const Sound& s = sounds_[static_cast<size_t>(handle - 1)];
    if (s.music && handle == music_handle_ && musicPlaying()) Mix_RewindMusic();
}

bool SdlAudio::busy(int channel) const {
    if (!open_ || channel < 1 || channel > Audio::kChannels) return false;
    if (channel == 1 && musicPlaying()) return true;
    return Mix_Playing(mixChannel(channel)) != 0;
}

void SdlAudio::pauseAll(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace eng::sdl
