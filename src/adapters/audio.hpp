#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace adapters {

struct VoiceSettings {
    std::string clip;     // under the sound folder; without an extension ".wav" then ".ogg"
    float volume = 1.0f;  // 0 ... 1
    float pitch = 1.0f;   // playback speed and pitch together; 1 is the clip as recorded
    bool loop = false;
};

// What actually makes (or pretends to make) the sound. Voices are numbered from 0 in
// the order they are created.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    virtual bool createVoice(int voice, const std::filesystem::path& clip,
                             const VoiceSettings& settings) = 0;
    // Starts the voice from the beginning, also when it is still sounding.
    virtual void play(int voice) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setVolume(int voice, float volume) = 0;
};

// SDL2_mixer on the audio device, one mixer channel per voice; nothing when no device
// can be opened (or another mixer back end is already open).
std::unique_ptr<AudioBackend> makeMixerBackend();

// Holds every voice of the mixer where it is, silent, and lets them go on from there (the
// app in the background). Voices held count as playing, as on a phone.
void setSoundPaused(bool paused);

// No sound at all, but it knows each clip's length and so what would be playing now.
// `now` gives seconds on any steady clock (tests pass their own).
std::unique_ptr<AudioBackend> makeSilentBackend(std::function<double()> now = {});

// One voice per named sound: play, stop, is playing. Names the game never added are
// ignored, as are clips that could not be loaded.
class AudioVoices {
  public:
    AudioVoices(std::filesystem::path soundFolder, std::unique_ptr<AudioBackend> backend);

    // The mixer when a device opens, otherwise the silent back end.
    static AudioVoices open(std::filesystem::path soundFolder);

    // False for a name already taken (the first one stays) or a clip that cannot be loaded.
    bool addVoice(std::string name, const VoiceSettings& settings);
    bool hasVoice(std::string_view name) const;

    void play(std::string_view name);
    void stop(std::string_view name);
    bool isPlaying(std::string_view name) const;
    void setVolume(std::string_view name, float volume);

    std::string_view backendName() const { return backend_->name(); }

  private:
    const int* find(std::string_view name) const;

    std::filesystem::path soundFolder_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, int, std::less<>> voices_;
};

// The clip file for a clip name: the name itself, or with ".wav" or ".ogg" added.
std::filesystem::path resolveClip(const std::filesystem::path& soundFolder, std::string_view clip);

}  // namespace adapters
