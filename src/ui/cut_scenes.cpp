// Screens that interrupt play: the generation information panel, the full-screen cut
// scenes and the tutorial pages.
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_manager.hpp"

namespace ui {

void UIManager::initCutScene() {
    cutScene = findObject("cut_scene");
}

void UIManager::initTutoScene() {
    tutorialScene = findObject("tutorial");
}

// TODO(ui): the panel's bar, descriptions and breeding button arrive with breeding.
void UIManager::initGenerationInfo() {
    generationInfo = findObject("layer_panel/gene_info");
    if (!generationInfo) return;
    onClick(findPart<engine::Button>("close", generationInfo), [this] {
        soundBtn();
        toggleGenerationInfo(false);
    });
    findPart<engine::Button>("panel/gene", generationInfo);
}

void UIManager::toggleGenerationInfo(bool flag) {
    if (flag)
        openPanel(generationInfo, true);
    else
        closePanel(generationInfo);
}

// Showing one cut scene hides the others; "" hides them all (the start-up cover too,
// which sits among them under a name no cut scene has).
void UIManager::hideCutScene(float delaySeconds, core::Done done) {
    startRoutine(hideCutSceneAfter(delaySeconds, std::move(done)));
}

// Waits on real time, so the cover lifts while the game is paused too.
engine::Routine UIManager::hideCutSceneAfter(float delaySeconds, core::Done done) {
    if (delaySeconds > 0.0f) co_await engine::waitRealSeconds(delaySeconds);
    if (cutScene) {
        for (const auto& child : cutScene->children()) child->setActive(false);
        cutScene->setActive(true);
    }
    if (done) done();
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

}  // namespace ui
