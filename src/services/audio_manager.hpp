#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/collaborators.hpp"
#include "engine/component.hpp"

namespace adapters {
class AudioVoices;
}

namespace services {

// One named sound of the scene: the key the game plays it by and how it sounds.
struct Sound {
    std::string name;
    std::string clip;  // under data/Sound, with or without its extension
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// The game's one sound controller: a voice per named sound, the background music kept
// right (calm, or the power-up track while the squid swims by itself), and the settings'
// two switches, music off and effects off.
class AudioManager final : public engine::Component, public core::SoundPlayer {
  public:
    static constexpr std::string_view kBgm = "bgm";
    static constexpr std::string_view kBgmPowerUp = "bgm_powerup";
    static constexpr float kBgmCheckInterval = 1.0f;

    AudioManager();
    ~AudioManager() override;

    static AudioManager* getAm() { return self_; }

    // Scene settings.
    float bgVolume = 1.0f;  // the two music keys
    float fxVolume = 1.0f;  // every other key
    std::vector<Sound> sounds;

    bool muteBgmFlag = false;
    bool muteEffectFlag = false;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onDestroy() override;

    void init() override;
    // Effects are dropped while switched off; a music key already sounding is left alone,
    // an effect still sounding starts again from its beginning.
    void play(const std::string& key) override;
    void stop(std::string_view key);
    bool isPlaying(std::string_view key) const;
    // The key has a voice whose clip loaded.
    bool hasSound(std::string_view key) const;
    void muteBgm(bool flag) override;
    void muteEffect(bool flag) override;
    // The wanted music plays and the other one does not; with music off neither does.
    void checkBgm();

    bool isInit() const { return isInit_; }
    // Which device the voices sound on ("mixer" or "silent"); empty before init.
    std::string_view backendName() const;

  private:
    void initSounds();
    static bool isMusic(std::string_view key) { return key == kBgm || key == kBgmPowerUp; }

    static inline AudioManager* self_ = nullptr;
    bool isInit_ = false;
    std::unique_ptr<adapters::AudioVoices> voices_;
};

}  // namespace services
