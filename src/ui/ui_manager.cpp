#include "ui/ui_manager.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace ui {

UIManager::~UIManager() {
    if (self_ == this) self_ = nullptr;
}

void UIManager::awake() {
    self_ = this;
}

void UIManager::onDestroy() {
    if (self_ == this) self_ = nullptr;
}

void UIManager::init() {
    isInit_ = true;
}

// Waits on real time, so the cover lifts while the game is paused too.
engine::Routine UIManager::hideCutSceneAfter(float delaySeconds, core::Done done) {
    co_await engine::waitRealSeconds(delaySeconds);
    for (const auto& child : gameObject().children())
        if (child->name() == "loading" || child->compareTag("cut_scene")) child->setActive(false);
    if (done) done();
}

void UIManager::hideCutScene(float delaySeconds, core::Done done) {
    startRoutine(hideCutSceneAfter(delaySeconds, std::move(done)));
}

// TODO(ui): the intro cut scene; until it exists the intro ends at once.
void UIManager::showIntroCutScene(core::Done done) {
    if (done) done();
}

// TODO(ui): tutorial pages; until they exist a tutorial ends at once.
void UIManager::showTutorial(const std::string&, core::Done done) {
    if (done) done();
}

// TODO(ui): the level-up cut scene; until it exists a level-up goes on at once.
void UIManager::showLvUpCutScene(int, core::Done done) {
    if (done) done();
}

// TODO(ui): the heads-up display and the lists; until they exist refreshes show nothing.
void UIManager::refreshTopExp() {}
void UIManager::refreshTopGene() {}
void UIManager::refreshTopLevel() {}
void UIManager::refreshTopCoin() {}
void UIManager::refreshBuff() {}
void UIManager::refreshBoostBtn() {}
void UIManager::refreshAdsOkBtnText(bool) {}
void UIManager::refreshPetItems() {}
void UIManager::refreshFishBookItems() {}

// TODO(ui): interface sounds come with the audio service.
void UIManager::soundUseCoin() {}

// TODO(ui): the toast itself; the term is kept and logged meanwhile.
void UIManager::setMsg(const std::string& term) {
    lastMessage_ = term;
    engine::log().info("message: {}", term);
}

}  // namespace ui
