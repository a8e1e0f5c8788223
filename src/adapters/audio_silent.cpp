/*
 * Estimates how long each clip would sound and answers playback queries from a clock, without
 * opening an audio device. createVoice reads the clip's length from its file and stores it at the
 * voice's index; play notes the start time, and isPlaying compares the time since then with that
 * length. The clock is injected, so the caller decides how time passes. The other calls index the
 * voice list directly, so createVoice must have grown it to cover a voice before that voice is
 * used.
 */
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "adapters/audio.hpp"
#include "engine/log.hpp"

namespace adapters {

namespace {

std::optional<double> wavSeconds(const std::filesystem::path& clip) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(clip.c_str(), &wavFormat, &buffer, &length) == nullptr) return std::nullopt;
    SDL_FreeWAV(buffer);
    // Decoded size over byte rate gives the length: at 44100 Hz with 2 channels of 16 bits a
    // second takes 176400 bytes, so 352800 bytes last 2 seconds.
    const double bytesPerSecond =
        double(wavFormat.freq) * wavFormat.channels * (SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
    if (bytesPerSecond <= 0) return std::nullopt;
    return length / bytesPerSecond;
}

// An Ogg Vorbis file's length: the last page's granule position (samples) over the
// sample rate of the identification header.
std::optional<double> oggSeconds(const std::filesystem::path& clip) {
    std::ifstream in(clip, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    const std::string_view data(bytes.data(), bytes.size());
    const std::size_t header = data.find("\x01vorbis");
    if (data.substr(0, 4) != "OggS" || header == std::string_view::npos ||
        header + 16 > data.size()) {
        return std::nullopt;
    }
    // Ogg and Vorbis store numbers with the lowest byte first, so the loop starts at the last byte
    // and shifts each one up.
    auto little = [&](std::size_t at, int size) {
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(data[at + i]);
        return value;
    };
    // The 7-byte signature, a 4-byte version and a 1-byte channel count come before the rate,
    // hence offset 12; the check of header + 16 covers its four bytes.
    const std::uint64_t rate = little(header + 12, 4);
    const std::size_t lastPage = data.rfind("OggS");
    if (rate == 0 || lastPage + 14 > data.size()) return std::nullopt;
    return double(little(lastPage + 6, 8)) / double(rate);
}

class SilentBackend final : public AudioBackend {
  public:
    explicit SilentBackend(std::function<double()> now) : now_(std::move(now)) {
        // The fallback is a steady clock, so setting the system time cannot lengthen or cut a
        // voice.
        if (!now_) {
            now_ = [] {
                using namespace std::chrono;
                return duration<double>(steady_clock::now().time_since_epoch()).count();
            };
        }
    }

    std::string_view name() const override { return "silent"; }

    bool createVoice(int voice, const std::filesystem::path& clip,
                     const VoiceSettings& settings) override {
        const std::string extension = clip.extension().string();
        const std::optional<double> seconds =
            extension == ".ogg" ? oggSeconds(clip) : wavSeconds(clip);
        if (!seconds) {
            engine::log().warn("audio: cannot read the length of {}", clip.string());
            return false;
        }
        voices_.resize(std::max<std::size_t>(voices_.size(), voice + 1));
        // A higher pitch plays faster: a 3 second clip at pitch 2 lasts 1.5 seconds. Zero or a
        // negative pitch counts as 1, which also avoids dividing by zero.
        const double pitch = settings.pitch > 0.0f ? settings.pitch : 1.0f;
        voices_[voice] = {*seconds / pitch, settings.loop, false, 0.0};
        return true;
    }

    void play(int voice) override {
        voices_[voice].started = true;
        voices_[voice].startTime = now_();
    }
    void stop(int voice) override { voices_[voice].started = false; }
    bool isPlaying(int voice) const override {
        const Voice& v = voices_[voice];
        // A looping voice ends only through stop; another one runs out by the clock while started
        // stays true.
        return v.started && (v.loop || now_() - v.startTime < v.seconds);
    }
    void setVolume(int, float) override {}

  private:
    struct Voice {
        double seconds = 0.0;
        bool loop = false;
        bool started = false;
        double startTime = 0.0;
    };
    std::function<double()> now_;
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend(std::function<double()> now) {
    return std::make_unique<SilentBackend>(std::move(now));
}

}  // namespace adapters
