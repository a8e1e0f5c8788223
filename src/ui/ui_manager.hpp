#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/buff.hpp"
#include "core/collaborators.hpp"
#include "core/records.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace core {
struct Fish;
class GameManager;
}  // namespace core

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Slider;
class Text;
class UiImage;
class VerticalLayoutGroup;
}  // namespace engine

namespace ui {

class FishBookItem;
class LevelUpItem;
class GainEffects;
class PetItem;

// The one interface controller. The whole interface is one tree under the object that
// carries this component (`layeredUI`); init finds every object of it once, by path, and
// wires every button. Panels open in one of two layers: the panel layer (large panels over
// the dimmed "bg") and the confirm layer (small dialogs over "bg2", above any panel). Both
// pause the game while they are open.
//
// The implementation is split by duty: ui_manager.cpp (shell, layers, back key, toast,
// dialogs, sounds), hud.cpp (the heads-up display and the boost panels),
// settings_panels.cpp (settings, code, review, quit, debug), cut_scenes.cpp, and
// collection_panels.cpp (fish book, level-up, pets, calendar, reward box, event).
class UIManager final : public engine::Component, public core::UiController {
  public:
    ~UIManager() override;
    static UIManager* getUm() { return self_; }

    // Fields: "accessCode", what testers type into the code dialog (default "qzx").
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Start-up: finds every object and wires every button, in the order the panels
    // depend on each other. Called once by the game controller.
    void init() override;

    // The pause that panels hold: true pauses the game, false resumes it.
    void toggleLayer(bool flag);
    void toggleDimmedBg(bool flag);
    // The message toast, with a text already translated. A message that comes while one
    // shows is dropped.
    void setMsg(const std::string& msg) override;
    void toggleConfirm(bool flag, const std::string& title, const std::string& desc,
                       core::Done okCallback, core::Done cancelCallback) override;
    void toggleInfo(bool flag, const std::string& title, const std::string& desc,
                    core::Done okCallback) override;
    void initCountDown();
    void setCountDown(int value);
    void toggleCountDown(bool flag);
    engine::GameObject* getLayererdUi() { return &gameObject(); }

    // Interface sounds, by what they accompany.
    void soundOpenLayer();
    void soundCloseLayer();
    void soundBtn();
    void soundError();
    // A fish unlocked or levelled up in the book.
    void soundUnlock();
    void soundBottomMsg();
    void soundUseCoin() override;
    void soundTurtleReward() override;
    void soundCutLv();
    void soundCutGen();
    void soundEat();

    // The heads-up display.
    void refreshTopExp() override;
    void refreshTopLevel() override;
    void refreshTopCoin() override;
    void refreshTopGene() override;
    void refreshBoostBtn() override;
    void refreshBuff() override;
    void refreshAdsOkBtnText(bool forced) override;
    void toggleBoostInfo(bool flag);
    void toggleAds(bool flag) override;

    // Cut scenes and tutorial pages.
    void hideCutScene(float delaySeconds, core::Done done) override;
    void showIntroCutScene(core::Done done) override;
    void showTutorial(const std::string& key, core::Done done) override;
    void showLvUpCutScene(int level, core::Done done) override;
    void showEggCutScene(int gen, core::Done done) override;
    void showEndingCutScene(core::Done done) override;
    void toggleGenerationInfo(bool flag) override;
    // The pop every panel and dialog opens with: 0.9 to 1 in 0.5 s on real time.
    void playOpenAnimation(engine::GameObject& target);

    // The collection and the companions.
    void refreshPetItems() override;
    void refreshFishBookItems() override;
    void toggleFishBook(bool flag);
    // One row of a closed book a frame is brought up to date, so the book opens on rows
    // that are already current.
    void keepClosedBookCurrent();
    void toggleLevelUp(bool flag);
    void togglePetList(bool flag);
    void toggleAtt(bool flag, const std::string& openKey) override;
    void toggleBox(bool flag, const std::string& type, int value, int count) override;
    void toggleHalloween(bool flag) override;

    // Settings and the dialogs around them.
    void toggleConfig(bool flag);
    void toggleCode(bool flag);
    bool showReviewRequest();
    void toggleReview(bool flag);
    void toggleReviewY(bool flag);
    void toggleReviewN(bool flag);
    void toggleQuit(bool flag);
    void toggleDebug(bool flag);

    // Interface paths that init looked for and did not find (a broken scene).
    const std::vector<std::string>& missingObjects() const { return missing_; }

  private:
    // Lookups under `layeredUI` (or under `parent`); a missing object is logged and listed.
    engine::GameObject* findObject(std::string_view path, engine::GameObject* parent = nullptr);
    template <class T>
    T* findPart(std::string_view path, engine::GameObject* parent = nullptr);
    // A button's click action, after all earlier ones were removed.
    void onClick(engine::Button* button, std::function<void()> action);
    std::string term(std::string_view key) const;
    // The term without a copy, for a text formatted into a kept string (see termView in
    // Localization for how long it lives).
    std::string_view termView(std::string_view key) const;

    // The two layers.
    // A closed panel's parts wake, and it is laid out, now (under the start-up cover),
    // rather than in the frame it first opens; it stays closed.
    void wakeClosedPanel(engine::GameObject& panel);
    void openPanel(engine::GameObject* panel, bool evenIfOpen = false);
    void closePanel(engine::GameObject* panel);
    void openDialog(engine::GameObject* dialog);
    void closeDialog(engine::GameObject* dialog);
    void toggleLayer2(bool flag);
    void shake(engine::GameObject& target);
    // The back key: the first open dialog, then the first open panel; each is closed and
    // true returned.
    bool closeConfirmLayer();
    bool closeLayer();
    engine::Routine hideMsg(float delay);
    engine::Routine hideCutSceneAfter(float delaySeconds, core::Done done);
    // The end of a level-up's scene: play resumes, the caller hears of it, the panel follows.
    void endLvUpCutScene(core::Done done);
    void toggleCutScene(std::string_view key);
    // A cut scene is on screen (the start-up cover, under which the sea runs, is none).
    bool isCutSceneShown() const;
    void fadeInCutScene(std::string_view key);
    void showStoryCutScene(const std::string& key, core::Done done);
    std::string generationLines(const core::Generation& g, bool noneBelowTwo) const;

    void reopenConfigAfterRestart();
    // init steps, in the order init runs them.
    void initTopExp();
    void initTopLevel();
    void initTopCoin();
    void initTopGene();
    void initFishBook();
    void initLevelUp();
    LevelUpItem* addLevelUpRow();
    // Shows the rows of the level's new fish, and as many; fits the list to them. The
    // panel may be closed: its rows are filled while the level's cut scene plays, so the
    // panel opens on rows already there. The number of rows shown.
    std::size_t fillLevelUpRows();
    // Three and a half rows fill the panel's list.
    float levelUpRowHeight() const { return levelUpScrollSize.y / 3.5f - 10.0f; }
    void initBoostBtn();
    void initCutScene();
    void initTutoScene();
    void initGenerationInfo();
    void initPetList();
    void initBuffDisp();
    void initConfig();
    void initDebug();
    void initConfirm();
    void initReview();
    void initQuit();
    void initInfo();
    void initAds();
    void initHalloween();
    void initBox();
    void initAtt();
    void fillAttCell(engine::GameObject& cell, const core::AttItem& day);
    void initMsg();

    static inline UIManager* self_ = nullptr;

    core::GameManager* gm = nullptr;
    bool isInit_ = false;
    std::vector<std::string> missing_;

    // Shell.
    engine::GameObject* dimmedBg = nullptr;
    engine::GameObject* dimmedBg2 = nullptr;
    engine::GameObject* msgLayer = nullptr;
    engine::Text* msgText = nullptr;
    engine::GameObject* confirm = nullptr;
    engine::Button* confirmOk = nullptr;
    engine::Button* confirmCancel = nullptr;
    engine::Text* confirmTitle = nullptr;
    engine::Text* confirmDesc = nullptr;
    engine::GameObject* info = nullptr;
    engine::Text* infoTitle = nullptr;
    engine::Text* infoDesc = nullptr;
    engine::Button* infoCancelBtn = nullptr;
    engine::GameObject* countDown = nullptr;
    engine::Text* counter = nullptr;

    // Heads-up display.
    engine::Slider* exp = nullptr;
    engine::Text* expPer = nullptr;
    engine::Text* topLv = nullptr;
    engine::Text* topCoin = nullptr;
    engine::Text* fishBookCoin = nullptr;
    engine::Slider* gene = nullptr;
    engine::GameObject* geneIconMark = nullptr;
    // Gains fly to their counters and growth bursts out round the squid; the values last
    // shown tell a gain from the first showing.
    GainEffects* gainFx = nullptr;
    std::optional<int> shownCoinForFx_;
    std::optional<int> shownGeneForFx_;
    std::optional<std::pair<int, int>> shownGrowthForFx_;  // level, tier
    engine::Button* boostBtn = nullptr;
    engine::Text* boostBtnTime = nullptr;
    float buffItemHeight = 0.0f;
    engine::GameObject* buffExpRt = nullptr;
    engine::GameObject* buffCoinRt = nullptr;
    engine::GameObject* buffSpeedRt = nullptr;
    engine::Text* buffExp = nullptr;
    engine::Text* buffCoin = nullptr;
    engine::Text* buffSpeed = nullptr;
    engine::GameObject* buffInfo = nullptr;
    engine::Text* buffExpDesc = nullptr;
    engine::Text* buffCoinDesc = nullptr;
    engine::Text* buffSpeedDesc = nullptr;
    engine::GameObject* adsBtn = nullptr;
    engine::UiImage* adsBtnImg = nullptr;
    engine::Text* adsBtnTime = nullptr;
    engine::GameObject* ads = nullptr;
    engine::Button* noAdsStartBtn = nullptr;
    engine::Text* noAdsStartBtnText = nullptr;
    engine::Button* adsStartBtn = nullptr;
    engine::Text* adsStartBtnText = nullptr;
    engine::Text* adsDesc = nullptr;
    // What the once-a-second displays last showed, so an unchanged second costs nothing.
    float shownCoolTime_ = -1.0f;
    float shownBoostTime_ = -1.0f;
    std::optional<core::Buff> shownBuff_;
    // The weight and level texts, formatted anew on meals and level-ups into room they keep.
    std::string expText_;
    std::string levelText_;

    // Generation information.
    engine::GameObject* generationInfo = nullptr;
    engine::UiImage* generationSquidImg = nullptr;
    engine::Slider* generationProgress = nullptr;
    engine::Text* generationProgressText = nullptr;
    engine::Text* generationCurrentTitle = nullptr;
    engine::Text* generationCurrentDesc = nullptr;
    engine::Text* generationNextTitle = nullptr;
    engine::Text* generationNextDesc = nullptr;
    engine::Button* generationBtn = nullptr;

    // The fish book and the level-up panel.
    engine::RectTransform* fishBookScrollRt = nullptr;
    std::vector<std::pair<std::string, FishBookItem*>> fishBookItems;  // in creation order
    std::size_t nextCurrentBookRow = 0;  // the row keepClosedBookCurrent looks at next
    // A level-up scene began: the panel's rows are filled this many frames later.
    int levelUpRowsIn = -1;
    engine::RectTransform* levelUpScrollRt = nullptr;
    engine::Vec2 levelUpScrollSize;
    // The level-up panel's rows, made once and shown as many as the level brings fish; and
    // the list of those fish, kept so an open finds its room.
    std::vector<LevelUpItem*> levelUpItems;
    std::vector<const core::Fish*> levelUpFish;
    std::vector<std::pair<std::string, PetItem*>> petItems;  // in creation order

    // The level-up scene's texts, formatted into room they keep; and its callers' callbacks,
    // waiting while their scenes play, so the end of a scene holds only a slot number (small
    // enough to sit inside its std::function) and a level-up's frame touches no heap.
    std::string lvUpLevelText_;
    std::string lvUpTitleText_;
    struct WaitingDone {
        core::Done done;
        bool used = false;
    };
    std::array<WaitingDone, 4> lvUpDone_;

    // Panels that later parts of the game fill.
    engine::GameObject* cutScene = nullptr;
    engine::GameObject* tutorialScene = nullptr;
    engine::GameObject* fishBook = nullptr;
    engine::GameObject* levelUp = nullptr;
    engine::GameObject* petList = nullptr;
    engine::GameObject* att = nullptr;
    engine::GameObject* box = nullptr;
    engine::Text* boxTitle = nullptr;
    engine::GameObject* boxGeneImg = nullptr;
    engine::GameObject* boxCcbImg = nullptr;
    engine::GameObject* boxCoinImg = nullptr;
    engine::Text* boxDesc = nullptr;
    engine::Button* boxBtn = nullptr;
    engine::Text* boxBtnText = nullptr;
    engine::Button* boxAdsBtn = nullptr;
    engine::Text* boxAdsBtnText = nullptr;
    engine::GameObject* halloween = nullptr;

    // Settings, review, quit, debug.
    std::string accessCode = "qzx";
    engine::GameObject* config = nullptr;
    engine::GameObject* code = nullptr;
    engine::GameObject* review = nullptr;
    engine::GameObject* reviewY = nullptr;
    engine::GameObject* reviewN = nullptr;
    engine::GameObject* quit = nullptr;
    engine::GameObject* debug = nullptr;
};

}  // namespace ui
