/*
 * Plays named sounds from a configured list and keeps the background music in step with the game's
 * state. load fills the list and init builds the voices from it; before that, play and stop do
 * nothing. checkBgm chooses between the two music tracks, and is called by init, by muteBgm and by
 * a repeating timer.
 */
#include "services/audio_manager.hpp"

#include <nlohmann/json.hpp>

#include "adapters/audio.hpp"
#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace services {

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() {
    // Only the registered instance clears the pointer, so destroying a second manager leaves the
    // first one registered.
    if (self_ == this) self_ = nullptr;
}

void AudioManager::load(const nlohmann::json& f, engine::TemplateContext& context) {
    Component::load(f, context);
    using engine::field;
    bgVolume = field(f, "bgVolume", bgVolume);
    fxVolume = field(f, "fxVolume", fxVolume);
    // An array replaces the whole list; if it is absent or of another type, the existing entries
    // stay.
    if (const auto it = f.find("sounds"); it != f.end() && it->is_array()) {
        sounds.clear();
        for (const auto& s : *it) {
            Sound sound;
            sound.name = field(s, "name", sound.name);
            sound.clip = field(s, "clip", sound.clip);
            sound.volume = field(s, "volume", sound.volume);
            sound.pitch = field(s, "pitch", sound.pitch);
            sound.loop = field(s, "loop", sound.loop);
            sounds.push_back(std::move(sound));
        }
    }
}

void AudioManager::onDestroy() {
    if (self_ == this) self_ = nullptr;
}

void AudioManager::init() {
    if (isInit_) return;
    if (!self_) self_ = this;
    initSounds();
    // Has to be set before checkBgm, which returns at once while it is false.
    isInit_ = true;
    if (!muteBgmFlag) checkBgm();
    // Game time: while a panel pauses the game the music plays on but never switches.
    invokeRepeating([this] { checkBgm(); }, kBgmCheckInterval, kBgmCheckInterval);
}

void AudioManager::initSounds() {
    const auto folder = scene().resources().dataDir() / "Sound";
    if (scene().application().soundDevice) {
        voices_ = std::make_unique<adapters::AudioVoices>(adapters::AudioVoices::open(folder));
    } else {
        // Tracked on the scene's real clock, as a device would play while paused.
        engine::Scene& sc = scene();
        // The clock is read through a reference to the scene, so the scene must outlive the
        // voices.
        voices_ = std::make_unique<adapters::AudioVoices>(
            folder, adapters::makeSilentBackend([&sc] { return sc.clock().realTime; }));
    }
    for (const Sound& sound : sounds) {
        // Volumes multiply: a group volume of 0.5 and a sound volume of 0.8 give 0.4. The product
        // is handed over once, when the voice is added.
        const float group = isMusic(sound.name) ? bgVolume : fxVolume;
        // A second entry of a name is refused by the voices: the first one wins.
        voices_->addVoice(sound.name, {sound.clip, group * sound.volume, sound.pitch, sound.loop});
    }
    core::GameManager* gm = core::GameManager::getGm();
    adapters::Preferences* prefs = gm ? &gm->prefs() : nullptr;
    const auto switchedOn = [&](std::string_view key, int fallback) {
        // Only a value of 1 means on; without a game manager the fallback decides.
        return (prefs ? prefs->getInt(key, fallback) : fallback) == 1;
    };
    muteBgmFlag = !switchedOn(core::kPrefConfigBgm, core::kPrefConfigBgmDefault);
    muteEffectFlag = !switchedOn(core::kPrefConfigEffect, core::kPrefConfigEffectDefault);
    engine::log().info("audio: {} sounds on the {} back end", sounds.size(),
                       voices_->backendName());
}

void AudioManager::play(const std::string& key) {
    if (!voices_) return;
    if (muteEffectFlag && !isMusic(key)) return;
    // Music that is already playing is not restarted, while an effect goes to the voices on each
    // call.
    if (isMusic(key) && voices_->isPlaying(key)) return;
    voices_->play(key);
}

void AudioManager::stop(std::string_view key) {
    if (voices_) voices_->stop(key);
}

bool AudioManager::isPlaying(std::string_view key) const {
    return voices_ && voices_->isPlaying(key);
}

bool AudioManager::hasSound(std::string_view key) const {
    return voices_ && voices_->hasVoice(key);
}

void AudioManager::muteBgm(bool flag) {
    muteBgmFlag = flag;
    // Muting stops both tracks at once, and unmuting starts the fitting one without waiting for
    // the timer.
    checkBgm();
}

// Effects already playing run on; the flag is read at the next play.
void AudioManager::muteEffect(bool flag) {
    muteEffectFlag = flag;
}

void AudioManager::checkBgm() {
    if (!isInit_) return;
    if (muteBgmFlag) {
        stop(kBgm);
        stop(kBgmPowerUp);
        return;
    }
    const core::GameManager* gm = core::GameManager::getGm();
    const bool powerUp = gm && gm->isAutoMove();
    const std::string_view wanted = powerUp ? kBgmPowerUp : kBgm;
    const std::string_view other = powerUp ? kBgm : kBgmPowerUp;
    // The other track stops before the wanted one starts, so a switch does not overlap them.
    if (isPlaying(other)) stop(other);
    if (!isPlaying(wanted)) play(std::string(wanted));
}

std::string_view AudioManager::backendName() const {
    return voices_ ? voices_->backendName() : std::string_view();
}

}  // namespace services
