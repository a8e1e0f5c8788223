/*
 * Turns sound names into the voice numbers that a playback back end works with. Voices are added
 * first, each clip name being resolved to a path under the sound folder; later calls look the name
 * up and pass its number on. An unknown name does nothing, or reads as not playing.
 */
#include "adapters/audio.hpp"

#include <system_error>

#include "engine/log.hpp"

namespace adapters {

namespace fs = std::filesystem;

fs::path resolveClip(const fs::path& soundFolder, std::string_view clip) {
    const fs::path named = soundFolder / clip;
    // A dot in the clip name counts as an extension, so "splash.v2" is returned as it stands and
    // neither ending is tried.
    if (named.has_extension()) return named;
    std::error_code error;
    for (const char* extension : {".wav", ".ogg"}) {
        fs::path candidate = named;
        candidate += extension;
        if (fs::exists(candidate, error)) return candidate;
    }
    return named;
}

AudioVoices::AudioVoices(fs::path soundFolder, std::unique_ptr<AudioBackend> backend)
    : soundFolder_(std::move(soundFolder)), backend_(std::move(backend)) {}

AudioVoices AudioVoices::open(fs::path soundFolder) {
    std::unique_ptr<AudioBackend> backend = makeMixerBackend();
    if (!backend) {
        engine::log().info("audio: no device, sounds are tracked silently");
        backend = makeSilentBackend();
    }
    return AudioVoices(std::move(soundFolder), std::move(backend));
}

bool AudioVoices::addVoice(std::string name, const VoiceSettings& settings) {
    if (voices_.contains(name)) return false;
    // The map's size is the next free number. A failed creation stores nothing, so after voices 0
    // and 1 a failed 2 is offered again to the next name.
    const int voice = static_cast<int>(voices_.size());
    if (!backend_->createVoice(voice, resolveClip(soundFolder_, settings.clip), settings)) {
        engine::log().warn("audio: voice \"{}\" has no playable clip \"{}\"", name, settings.clip);
        return false;
    }
    voices_.emplace(std::move(name), voice);
    return true;
}

bool AudioVoices::hasVoice(std::string_view name) const {
    return find(name) != nullptr;
}

void AudioVoices::play(std::string_view name) {
    if (const int* voice = find(name)) backend_->play(*voice);
}

void AudioVoices::stop(std::string_view name) {
    if (const int* voice = find(name)) backend_->stop(*voice);
}

bool AudioVoices::isPlaying(std::string_view name) const {
    const int* voice = find(name);
    return voice != nullptr && backend_->isPlaying(*voice);
}

void AudioVoices::setVolume(std::string_view name, float volume) {
    if (const int* voice = find(name)) backend_->setVolume(*voice, volume);
}

// Null means the name was never added; callers must test the pointer, since 0 is a valid voice.
const int* AudioVoices::find(std::string_view name) const {
    const auto found = voices_.find(name);
    return found == voices_.end() ? nullptr : &found->second;
}

}  // namespace adapters
