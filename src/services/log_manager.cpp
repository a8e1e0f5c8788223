#include "services/log_manager.hpp"

#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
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
}

void LogManager::onDestroy() {
    if (self_ == this) self_ = nullptr;
}

adapters::Analytics& LogManager::analytics() {
    if (!analytics_) analytics_ = std::make_unique<adapters::Analytics>();
    return *analytics_;
}

std::string LogManager::accumulatedKey(int generation, int level) {
    return engine::format("log_acc_time_{0}_{1}", generation, level);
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
    analytics().logEvent(engine::format("gen_{0}", generation),
                         {{"level", static_cast<std::int64_t>(level)}});
}

// The level's time is this run's since the level before was reached, plus what earlier
// runs spent on that level before they quit (kept under the level just left).
void LogManager::send(int generation, int level) {
    float earlier = 0.0f;
    if (adapters::Preferences* p = prefs(); p && level > 1)
        earlier = p->getFloat(accumulatedKey(generation, level - 1), 0.0f);
    const double playTime = static_cast<double>(now() - startTime + earlier);
    analytics().logEvent(engine::format("level{0}_{1}", generation, level),
                         {{"play_time", playTime}});
}

// Only a time that is kept needs clearing: an absent one reads as nothing already, and a
// level-up writes no file then.
void LogManager::reset(int generation, int level) {
    startTime = now();
    adapters::Preferences* p = prefs();
    if (!p) return;
    const auto clear = [p](const std::string& key) {
        if (p->hasKey(key)) p->setFloat(key, 0.0f);
    };
    if (level > 1) clear(accumulatedKey(generation, level - 1));
    clear(accumulatedKey(generation, level));
}

void LogManager::save() {
    core::GameManager* gm = core::GameManager::getGm();
    adapters::Preferences* p = prefs();
    if (!gm || !p) return;
    const int generation = gm->squidGeneration.current_generation;
    const int level = gm->squidGeneration.current_level;
    const std::string key = accumulatedKey(generation, level);
    p->setFloat(key, p->getFloat(key, 0.0f) + (now() - startTime));
    startTime = now();
}

}  // namespace services
