#include "services/log_manager.hpp"

#include <algorithm>
#include <charconv>

#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "engine/scene.hpp"

namespace services {

namespace {

adapters::Preferences* prefs() {
    core::GameManager* gm = core::GameManager::getGm();
    return gm ? &gm->prefs() : nullptr;
}

}  // namespace

LogManager::~LogManager() {
    if (self_ == this) self_ = nullptr;
}

void LogManager::awake() {
    self_ = this;
    // The log file opens and the writer starts with the scene, not in the first level-up.
    analytics();
}

void LogManager::onMessage(const std::string& name) {
    if (name == "OnApplicationPause" || name == "OnApplicationQuit") analytics().flush();
}

void LogManager::onDestroy() {
    if (self_ == this) self_ = nullptr;
}

adapters::Analytics& LogManager::analytics() {
    if (!analytics_) analytics_ = std::make_unique<adapters::Analytics>();
    return *analytics_;
}

LogManager::Name& LogManager::Name::operator<<(std::string_view text) {
    const std::size_t n = std::min(text.size(), text_.size() - size_);
    std::copy_n(text.data(), n, text_.data() + size_);
    size_ += n;
    return *this;
}

LogManager::Name& LogManager::Name::operator<<(int number) {
    const auto [end, error] =
        std::to_chars(text_.data() + size_, text_.data() + text_.size(), number);
    if (error == std::errc{}) size_ = static_cast<std::size_t>(end - text_.data());
    return *this;
}

// Written into room on the stack: a level-up names its event and keys inside a frame.
LogManager::Name LogManager::accumulatedKeyName(int generation, int level) {
    return Name() << "log_acc_time_" << generation << "_" << level;
}

std::string LogManager::accumulatedKey(int generation, int level) {
    return std::string(accumulatedKeyName(generation, level).view());
}

// Game time: it stands still while the game is paused.
float LogManager::now() const {
    return static_cast<float>(scene().clock().time);
}

void LogManager::lvUp(int generation, int level) {
    send(generation, level);
    reset(generation, level);
}

void LogManager::genUp(int generation, int level) {
    analytics().logEvent((Name() << "gen_" << generation).view(),
                         {{"level", static_cast<std::int64_t>(level)}});
}

// The level's time is this run's since the level before was reached, plus what earlier
// runs spent on that level before they quit (kept under the level just left).
void LogManager::send(int generation, int level) {
    float earlier = 0.0f;
    if (adapters::Preferences* p = prefs(); p && level > 1)
        earlier = p->getFloat(accumulatedKeyName(generation, level - 1).view(), 0.0f);
    const double playTime = static_cast<double>(now() - startTime + earlier);
    analytics().logEvent((Name() << "level" << generation << "_" << level).view(),
                         {{"play_time", playTime}});
}

// Only a time that is kept needs clearing: an absent one reads as nothing already, and a
// level-up writes no file then.
void LogManager::reset(int generation, int level) {
    startTime = now();
    adapters::Preferences* p = prefs();
    if (!p) return;
    const auto clear = [p](const Name& key) {
        if (p->hasKey(key.view())) p->setFloat(key.view(), 0.0f);
    };
    if (level > 1) clear(accumulatedKeyName(generation, level - 1));
    clear(accumulatedKeyName(generation, level));
}

void LogManager::save() {
    core::GameManager* gm = core::GameManager::getGm();
    adapters::Preferences* p = prefs();
    if (!gm || !p) return;
    const int generation = gm->squidGeneration.current_generation;
    const int level = gm->squidGeneration.current_level;
    const Name key = accumulatedKeyName(generation, level);
    p->setFloat(key.view(), p->getFloat(key.view(), 0.0f) + (now() - startTime));
    startTime = now();
}

}  // namespace services
