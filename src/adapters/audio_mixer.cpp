#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "adapters/audio.hpp"
#include "engine/log.hpp"

namespace adapters {

namespace {

// SDL_mixer has one global device; a second back end would fight over its channels.
std::atomic<bool> mixerInUse{false};

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_mixer cannot change pitch, so a pitched voice gets its own copy of the clip,
// resampled as if it had been recorded at rate x pitch: faster and higher together.
Chunk resampled(const Mix_Chunk& source, float pitch) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;
    const int sourceRate = std::max(1, static_cast<int>(std::lround(rate * pitch)));
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), sourceRate,
                                                 format, static_cast<Uint8>(channels), rate);
    if (stream == nullptr) return nullptr;
    std::vector<Uint8> converted;
    if (SDL_AudioStreamPut(stream, source.abuf, static_cast<int>(source.alen)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        converted.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        converted.resize(static_cast<std::size_t>(std::max(
            0, SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size())))));
    }
    SDL_FreeAudioStream(stream);
    if (converted.empty()) return nullptr;
    // Mix_FreeChunk releases both with SDL_free.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* buffer = static_cast<Uint8*>(SDL_malloc(converted.size()));
    if (chunk == nullptr || buffer == nullptr) {
        SDL_free(chunk);
        SDL_free(buffer);
        return nullptr;
    }
    std::copy(converted.begin(), converted.end(), buffer);
    *chunk = {1, buffer, static_cast<Uint32>(converted.size()), source.volume};
    return Chunk(chunk);
}

class MixerBackend final : public AudioBackend {
  public:
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        voices_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerInUse = false;
    }

    std::string_view name() const override { return "mixer"; }

    bool createVoice(int voice, const std::filesystem::path& clip,
                     const VoiceSettings& settings) override {
        Chunk chunk(Mix_LoadWAV(clip.c_str()));
        if (!chunk) {
            engine::log().warn("audio: cannot load {}: {}", clip.string(), Mix_GetError());
            return false;
        }
        if (std::abs(settings.pitch - 1.0f) > 1e-3f && settings.pitch > 0.0f) {
            if (Chunk pitched = resampled(*chunk, settings.pitch)) chunk = std::move(pitched);
        }
        if (voice >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(voice + 1);
        voices_.resize(std::max<std::size_t>(voices_.size(), voice + 1));
        voices_[voice] = {std::move(chunk), settings.loop};
        Mix_Volume(voice, mixerVolume(settings.volume));
        return true;
    }

    void play(int voice) override {
        // Playing on the voice's own channel halts what it was playing: a restart.
        Mix_PlayChannel(voice, voices_[voice].chunk.get(), voices_[voice].loop ? -1 : 0);
    }
    void stop(int voice) override { Mix_HaltChannel(voice); }
    bool isPlaying(int voice) const override { return Mix_Playing(voice) != 0; }
    void setVolume(int voice, float volume) override { Mix_Volume(voice, mixerVolume(volume)); }

  private:
    struct Voice {
        Chunk chunk;
        bool loop = false;
    };
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerBackend() {
    if (mixerInUse.exchange(true)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log().info("audio: SDL audio unavailable: {}", SDL_GetError());
        mixerInUse = false;
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log().info("audio: no audio device: {}", Mix_GetError());
        // The audio system stays up: shutting it down waits for its device watcher to wake
        // (a tenth of a second on a machine without sound), which would stall the start;
        // a later open finds it ready.
        mixerInUse = false;
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(0);
    return std::make_unique<MixerBackend>();
}

}  // namespace adapters
