// Screens that interrupt play: the generation information panel, the full-screen cut
// scenes and the tutorial pages. They pause the game and hand control back through the
// caller's callback; every animation here runs on real time.
#include <algorithm>

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/tutorial_scene.hpp"
#include "ui/ui_manager.hpp"
#include "ui/ui_parts.hpp"

namespace ui {

namespace {

// A level-up's squid starts this much smaller and grows to its size.
constexpr float kGrowFrom = 0.78f;
// The level-up panel's rows are filled this many frames into the scene (it plays for
// seconds): off the frame the level was reached in and the scene's first.
constexpr int kLevelUpRowsFramesIn = 5;

// Real-time tweens for the cut scenes.
engine::Tween fade(engine::GameObject& obj, float from, float to, float seconds) {
    auto* image = obj.get<engine::UiImage>();
    if (!image) return {};
    image->setAlpha(from);
    return obj.scene()
        .tweens()
        .tweenFloat(
            obj, [image] { return image->alpha(); }, [image](float a) { image->setAlpha(a); }, to,
            seconds)
        .setUpdateRealTime();
}

// Cut scenes measure their moves in screens: one unit is a tenth of the screen's height,
// so a move from 5 starts half a screen away, whatever the phone.
float cutSceneUnit(const engine::GameObject& obj) {
    const engine::Canvas* canvas = engine::Canvas::of(obj);
    return canvas ? canvas->size().y / 10.0f : 1.0f;
}

// From `from` (cut-scene units from the middle of the screen) to the middle.
engine::Tween moveToOrigin(engine::GameObject& obj, engine::Vec2 from, float seconds) {
    obj.setPosition(from * cutSceneUnit(obj));
    return obj.scene().tweens().move(obj, {0.0f, 0.0f}, seconds).setUpdateRealTime();
}

}  // namespace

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

bool UIManager::isCutSceneShown() const {
    if (!cutScene || !cutScene->activeInHierarchy()) return false;
    const engine::GameObject* cover = gm ? scene().find(gm->loadingObjPath) : nullptr;
    for (const auto& child : cutScene->children())
        if (child->activeSelf() && child.get() != cover) return true;
    return false;
}

// The scene is revealed from a full-screen cover fading out.
void UIManager::fadeInCutScene(std::string_view key) {
    if (!cutScene) return;
    if (engine::GameObject* cover = cutScene->find(std::string(key) + "/fade_in"))
        fade(*cover, 1.0f, 0.0f, 2.0f);
}

void UIManager::hideCutScene(float delaySeconds, core::Done done) {
    startRoutine(hideCutSceneAfter(delaySeconds, std::move(done)));
}

engine::Routine UIManager::hideCutSceneAfter(float delaySeconds, core::Done done) {
    if (delaySeconds > 0.0f) co_await engine::waitRealSeconds(delaySeconds);
    toggleCutScene("");
    if (done) done();
}

// The intro and the ending: the whale swims in, and after 3 s a button pops up that
// hands back to the game.
void UIManager::showStoryCutScene(const std::string& key, core::Done done) {
    if (!cutScene || !gm) {
        if (done) done();
        return;
    }
    gm->pauseGame();
    fadeInCutScene(key);
    if (engine::GameObject* whale = cutScene->find(key + "/whale"))
        moveToOrigin(*whale, {1.0f, 0.0f}, 3.0f);
    if (engine::GameObject* btn = cutScene->find(key + "/btn")) {
        onClick(btn->get<engine::Button>(), [this, done = std::move(done)] {
            soundBtn();
            if (gm) gm->resumeGame();
            toggleCutScene("");
            if (done) done();
        });
        btn->setLocalScale({0.0f, 0.0f});
        scene().tweens().scale(*btn, 1.0f, 0.5f).setDelay(3.0f).setUpdateRealTime();
    } else if (done) {
        engine::log().error("interface: the cut scene \"{}\" has no button", key);
        gm->resumeGame();
        done();
        return;
    }
    toggleCutScene(key);
}

void UIManager::showIntroCutScene(core::Done done) {
    showStoryCutScene("intro", std::move(done));
}

void UIManager::showEndingCutScene(core::Done done) {
    showStoryCutScene("ending", std::move(done));
}

// The egg of the new generation drops in; the squid hatches when it arrives.
void UIManager::showEggCutScene(int gen, core::Done done) {
    engine::GameObject* egg = cutScene ? cutScene->find("egg/egg") : nullptr;
    if (!egg || !gm) {
        if (done) done();
        return;
    }
    gm->pauseGame();
    fadeInCutScene("egg");
    if (cutScene)
        if (engine::GameObject* text = cutScene->find("egg/text"))
            setText(text->get<engine::Text>(), engine::format(term("scene_egg"), gen));
    moveToOrigin(*egg, {0.0f, 1.0f}, 3.0f).onComplete([this, done = std::move(done)] {
        if (done) done();
        if (gm) gm->resumeGame();
        toggleCutScene("");
    });
    soundCutGen();
    toggleCutScene("egg");
}

// The level-up: the level's own scene when it has one, or the legs sliding in; 1 s of
// stillness, 3 s of animation, then the level-up panel 0.1 s after the scene ends.
void UIManager::showLvUpCutScene(int level, core::Done done) {
    if (!cutScene || !gm) {
        if (done) done();
        return;
    }
    gm->pauseGame();
    const std::string own = engine::format("lv{0}", level);
    const std::string key = cutScene->find(own) ? own : std::string("lv");
    if (engine::GameObject* text = cutScene->find(key + "/level")) {
        engine::formatInto(lvUpLevelText_, termView("top_level"), gm->squidGeneration.current_level,
                           gm->squidGeneration.current_generation);
        setText(text->get<engine::Text>(), lvUpLevelText_);
    }
    // The banner names the level reached, and the squid grows while its part comes in.
    if (engine::GameObject* title = cutScene->find(key + "/title")) {
        engine::formatInto(lvUpTitleText_, termView("lv_up_banner"), level);
        setText(title->get<engine::Text>(), lvUpTitleText_);
    }
    if (engine::GameObject* squid = cutScene->find(key + "/squid")) {
        squid->setLocalScale({kGrowFrom, kGrowFrom});
        scene()
            .tweens()
            .scale(*squid, 1.0f, 1.2f)
            .setEase(engine::Ease::BackOut)
            .setDelay(1.0f)
            .setUpdateRealTime();
    }
    fadeInCutScene(key);
    core::Done finish;
    const auto free = std::find_if(lvUpDone_.begin(), lvUpDone_.end(),
                                   [](const WaitingDone& w) { return !w.used; });
    if (free != lvUpDone_.end()) {
        *free = {std::move(done), true};
        finish = [this, slot = free - lvUpDone_.begin()] {
            WaitingDone& waiting = lvUpDone_[static_cast<std::size_t>(slot)];
            waiting.used = false;
            endLvUpCutScene(std::move(waiting.done));
        };
    } else {
        // More scenes at once than kept room (none in play): the callback rides along.
        finish = [this, done = std::move(done)]() mutable { endLvUpCutScene(std::move(done)); };
    }
    struct Reveal {
        const char* key;
        const char* part;
        float from, to;
    };
    static constexpr Reveal kReveals[] = {{"lv0", "legs", 0.0f, 1.0f},
                                          {"lv3", "scar", 0.0f, 1.0f},
                                          {"lv5", "ear", 1.0f, 0.0f},
                                          {"lv7", "ring", 0.0f, 1.0f},
                                          {"lv9", "muscle", 0.0f, 1.0f}};
    bool animated = false;
    for (const Reveal& r : kReveals) {
        if (key != r.key) continue;
        engine::GameObject* squid = cutScene->find(key + "/squid");
        if (engine::GameObject* part = squid ? squid->find(r.part) : nullptr) {
            fade(*part, r.from, r.to, 3.0f).setDelay(1.0f).onComplete(std::move(finish));
            animated = true;
        }
        break;
    }
    if (!animated) {
        // The generic scene's legs slide in along x, even while a level's own scene shows.
        engine::GameObject* legs1 = cutScene->find("lv/legs1");
        engine::GameObject* legs2 = cutScene->find("lv/legs2");
        const auto slide = [](engine::GameObject& legs, float fromX) {
            const engine::Vec2 at = legs.position();
            legs.setPosition({fromX * cutSceneUnit(legs), at.y});
            return legs.scene()
                .tweens()
                .move(legs, {0.0f, at.y}, 3.0f)
                .setDelay(1.0f)
                .setUpdateRealTime();
        };
        if (legs2) slide(*legs2, 5.0f);
        if (legs1) {
            slide(*legs1, -5.0f).onComplete(std::move(finish));
        } else {
            engine::log().error("interface: the level-up scene has no \"lv/legs1\"");
            finish();
        }
    }
    soundCutLv();
    toggleCutScene(key);
    levelUpRowsIn = kLevelUpRowsFramesIn;
}

void UIManager::endLvUpCutScene(core::Done done) {
    if (gm) gm->resumeGame();
    if (done) done();
    hideCutScene(0.1f, [this] { toggleLevelUp(true); });
}

// Tutorial pages.

void UIManager::initTutoScene() {
    tutorialScene = findObject("tutorial");
}

void UIManager::showTutorial(const std::string& key, core::Done done) {
    engine::GameObject* set = tutorialScene ? tutorialScene->find(key) : nullptr;
    TutorialScene* pages = set ? set->get<TutorialScene>() : nullptr;
    if (!pages) {
        engine::log().error("interface: no tutorial pages \"{}\"", key);
        if (done) done();
        return;
    }
    pages->init(std::move(done));
    tutorialScene->setActive(true);
}

}  // namespace ui
