#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "adapters/audio.hpp"
#include "adapters/late_library.hpp"
#include "adapters/peak_limiter.hpp"
#include "engine/log.hpp"

namespace adapters {

namespace {

// SDL_mixer has one global device; a second back end would fight over its channels.
std::atomic<bool> mixerInUse{false};
std::atomic<bool> soundPaused{false};

// SDL_mixer's functions: linked in, or from the library opened with the first sound device.
struct Mixer {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_SetPostMix) setPostMix = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    std::string problem;  // why there is no SDL_mixer

    Mix_Chunk* loadWav(const std::filesystem::path& file) const {
        return loadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1);
    }
};

const Mixer& mixer() {
    static const Mixer api = [] {
        Mixer m;
#if SQUID_LATE_LIBRARIES
        static LateLibrary library("libSDL2_mixer-2.0.so.0");
#endif
        const bool all = SQUID_BIND(library, m.openAudio, Mix_OpenAudio) &&
                         SQUID_BIND(library, m.querySpec, Mix_QuerySpec) &&
                         SQUID_BIND(library, m.closeAudio, Mix_CloseAudio) &&
                         SQUID_BIND(library, m.init, Mix_Init) &&
                         SQUID_BIND(library, m.quit, Mix_Quit) &&
                         SQUID_BIND(library, m.allocateChannels, Mix_AllocateChannels) &&
                         SQUID_BIND(library, m.setPostMix, Mix_SetPostMix) &&
                         SQUID_BIND(library, m.loadWavRw, Mix_LoadWAV_RW) &&
                         SQUID_BIND(library, m.freeChunk, Mix_FreeChunk);
#if SQUID_LATE_LIBRARIES
        if (!all) m.problem = library.problem();
#else
        (void)all;
#endif
        return m;
    }();
    return api;
}

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { mixer().freeChunk(chunk); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

// SDL_mixer cannot change pitch, so a pitched voice gets its own copy of the clip,
// resampled as if it had been recorded at rate x pitch: faster and higher together.
Chunk resampled(const Mix_Chunk& source, float pitch) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mixer().querySpec(&rate, &format, &channels) == 0) return nullptr;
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

// SDL_mixer adds each channel into the output with a clamp, so a loud moment is cut off
// flat before anything could turn it down. The voices are therefore summed here, in
// floating point, after SDL_mixer's (empty) mix, and the limiter keeps the sum in range.
// The audio thread mixes while the game thread starts and stops voices: one lock.
class MixerBackend final : public AudioBackend {
  public:
    MixerBackend(int rate, int channels) : limiter_(rate, channels) {
        mixer().setPostMix(&MixerBackend::mixInto, this);
    }
    ~MixerBackend() override {
        mixer().setPostMix(nullptr, nullptr);  // waits for a mix under way
        voices_.clear();
        mixer().closeAudio();
        mixer().quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerInUse = false;
    }

    std::string_view name() const override { return "mixer"; }

    bool createVoice(int voice, const std::filesystem::path& clip,
                     const VoiceSettings& settings) override {
        Chunk chunk(mixer().loadWav(clip));
        if (!chunk) {
            engine::log().warn("audio: cannot load {}: {}", clip.string(), SDL_GetError());
            return false;
        }
        if (std::abs(settings.pitch - 1.0f) > 1e-3f && settings.pitch > 0.0f) {
            if (Chunk pitched = resampled(*chunk, settings.pitch)) chunk = std::move(pitched);
        }
        const std::lock_guard lock(mutex_);
        voices_.resize(std::max<std::size_t>(voices_.size(), voice + 1));
        Voice& v = voices_[voice];
        v.chunk = std::move(chunk);
        v.loop = settings.loop;
        v.volume = std::clamp(settings.volume, 0.0f, 1.0f);
        v.playing = false;
        return true;
    }

    // Playing a voice that still sounds starts it again from the beginning.
    void play(int voice) override {
        const std::lock_guard lock(mutex_);
        voices_[voice].position = 0;
        voices_[voice].playing = true;
    }
    void stop(int voice) override {
        const std::lock_guard lock(mutex_);
        voices_[voice].playing = false;
    }
    bool isPlaying(int voice) const override {
        const std::lock_guard lock(mutex_);
        return voices_[voice].playing;
    }
    void setVolume(int voice, float volume) override {
        const std::lock_guard lock(mutex_);
        voices_[voice].volume = std::clamp(volume, 0.0f, 1.0f);
    }

  private:
    struct Voice {
        Chunk chunk;
        bool loop = false;
        float volume = 1.0f;
        bool playing = false;
        std::size_t position = 0;  // in samples
    };

    static void mixInto(void* self, Uint8* stream, int bytes) {
        static_cast<MixerBackend*>(self)->mix(
            std::span(reinterpret_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
    }

    void mix(std::span<std::int16_t> out) {
        if (soundPaused) {
            std::fill(out.begin(), out.end(), std::int16_t{0});
            return;
        }
        const std::lock_guard lock(mutex_);
        sum_.assign(out.size(), 0.0f);
        for (Voice& v : voices_) {
            if (!v.playing || !v.chunk) continue;
            const auto* samples = reinterpret_cast<const std::int16_t*>(v.chunk->abuf);
            const std::size_t length = v.chunk->alen / sizeof(std::int16_t);
            const float scale = v.volume / 32768.0f;
            for (std::size_t i = 0; i < sum_.size() && v.playing; ++i) {
                if (v.position >= length) {
                    v.position = 0;
                    v.playing = v.loop && length > 0;
                    if (!v.playing) break;
                }
                sum_[i] += static_cast<float>(samples[v.position++]) * scale;
            }
        }
        limiter_.process(sum_, out);
    }

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;
    PeakLimiter limiter_;
};

}  // namespace

void setSoundPaused(bool paused) {
    soundPaused = paused;
}

std::unique_ptr<AudioBackend> makeMixerBackend() {
    if (!mixer().problem.empty()) {
        engine::log().info("audio: no SDL_mixer: {}", mixer().problem);
        return nullptr;
    }
    if (mixerInUse.exchange(true)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log().info("audio: SDL audio unavailable: {}", SDL_GetError());
        mixerInUse = false;
        return nullptr;
    }
    const Mixer& mix = mixer();
    if (mix.openAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::log().info("audio: no audio device: {}", SDL_GetError());
        // The audio system stays up: shutting it down waits for its device watcher to wake
        // (a tenth of a second on a machine without sound), which would stall the start;
        // a later open finds it ready.
        mixerInUse = false;
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mix.querySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        // The voices are summed as 16-bit samples, the format asked for.
        engine::log().info("audio: the device does not take 16-bit samples");
        mix.closeAudio();
        mixerInUse = false;
        return nullptr;
    }
    mix.init(MIX_INIT_OGG);
    mix.allocateChannels(0);
    return std::make_unique<MixerBackend>(rate, channels);
}

}  // namespace adapters
