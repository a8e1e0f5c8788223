// Screens that interrupt play: the generation information panel, the full-screen cut
// scenes and the tutorial pages. They pause the game and hand control back through the
// caller's callback; every animation here runs on real time.
#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/ui_manager.hpp"
#include "ui/ui_parts.hpp"

namespace ui {

// The generation information panel.

void UIManager::initGenerationInfo() {
    generationInfo = findObject("layer_panel/gene_info");
    if (!generationInfo) return;
    generationSquidImg = findPart<engine::UiImage>("panel/frame/img", generationInfo);
    generationProgress = findPart<engine::Slider>("panel/progress", generationInfo);
    generationProgressText = findPart<engine::Text>("panel/progress/Text", generationInfo);
    generationCurrentTitle = findPart<engine::Text>("panel/current/title", generationInfo);
    generationCurrentDesc = findPart<engine::Text>("panel/current/desc", generationInfo);
    generationNextTitle = findPart<engine::Text>("panel/next/title", generationInfo);
    generationNextDesc = findPart<engine::Text>("panel/next/desc", generationInfo);
    generationBtn = findPart<engine::Button>("panel/gene", generationInfo);
    onClick(generationBtn, [this] {
        soundBtn();
        if (gm) gm->confirmBreed(false);
    });
    onClick(findPart<engine::Button>("close", generationInfo), [this] {
        soundBtn();
        toggleGenerationInfo(false);
    });
}

// What a generation gives, one line per multiplier; the first generation gives nothing.
std::string UIManager::generationLines(const core::Generation& g, bool noneBelowTwo) const {
    if (noneBelowTwo && g.generation < 2)
        return engine::format(term("kg_none"), "-") + "\n" +
               engine::format(term("coin_none"), "-") + "\n" +
               engine::format(term("speed_none"), "-");
    std::string lines = engine::format(term("kg_per"), g.exp_multi_const * 100.0f) + "\n" +
                        engine::format(term("coin_per"), g.coin_multi_const * 100.0f) + "\n" +
                        engine::format(term("speed_per"), g.speed_multi_const * 100.0f);
    if (g.mutant_long_leg) lines += "\n" + term("leg_mutant");
    return lines;
}

void UIManager::toggleGenerationInfo(bool flag) {
    if (!flag) {
        closePanel(generationInfo);
        return;
    }
    if (!gm || !generationInfo) return;
    const core::SquidGeneration& sg = gm->squidGeneration;
    if (const core::Generation* g = gm->getCurrentSquidGenerationInfo()) {
        if (generationBtn)
            generationBtn->setInteractable(g->next_gene > 0 && sg.current_gene >= g->next_gene);
        const core::Generation* ng = gm->getGenerationInfo(g->generation + 1);
        if (generationSquidImg)
            generationSquidImg->setSprite(
                gm->resourceSpriteLoad(engine::format("Img/UI/Squid/squid{0}", sg.current_tier)));
        const bool hasNext = g->next_gene >= 0 && ng;
        if (generationProgress) {
            generationProgress->setMinValue(0.0f);
            generationProgress->setMaxValue(hasNext ? static_cast<float>(g->next_gene) : 100.0f);
            generationProgress->setValue(hasNext ? static_cast<float>(sg.current_gene) : 100.0f);
        }
        setText(generationProgressText,
                hasNext ? engine::format("{0}/{1}(DNA)", sg.current_gene, g->next_gene) : "MAX");
        setText(generationCurrentTitle, engine::format(term("current_gen"), g->generation));
        setText(generationNextTitle,
                hasNext ? engine::format(term("next_gen"), ng->generation) : "-");
        setText(generationCurrentDesc, generationLines(*g, true));
        setText(generationNextDesc, hasNext ? generationLines(*ng, false) : "-");
    }
    openPanel(generationInfo, true);
}

// Cut-scene primitives.

void UIManager::initCutScene() {
    cutScene = findObject("cut_scene");
}

// Showing one cut scene hides the others; "" hides them all (the start-up cover too,
// which sits among them under a name no cut scene has).
void UIManager::toggleCutScene(std::string_view key) {
    if (!cutScene) return;
    for (const auto& child : cutScene->children()) child->setActive(child->name() == key);
    cutScene->setActive(true);
}

void UIManager::hideCutScene(float delaySeconds, core::Done done) {
    startRoutine(hideCutSceneAfter(delaySeconds, std::move(done)));
}

engine::Routine UIManager::hideCutSceneAfter(float delaySeconds, core::Done done) {
    if (delaySeconds > 0.0f) co_await engine::waitRealSeconds(delaySeconds);
    toggleCutScene("");
    if (done) done();
}

// TODO(ui): the story cut scenes (intro, egg, ending, level-up) arrive with the progression;
// until then each ends at once and play goes on.
void UIManager::showIntroCutScene(core::Done done) {
    if (done) done();
}

void UIManager::showEndingCutScene(core::Done done) {
    if (done) done();
}

void UIManager::showEggCutScene(int, core::Done done) {
    if (done) done();
}

void UIManager::showLvUpCutScene(int, core::Done done) {
    if (done) done();
}

// Tutorial pages.

void UIManager::initTutoScene() {
    tutorialScene = findObject("tutorial");
}

// TODO(ui): tutorial pages arrive with the progression; until then a tutorial ends at once.
void UIManager::showTutorial(const std::string&, core::Done done) {
    if (done) done();
}

}  // namespace ui
