/*
 * Runs the shell that the interface's panels share: path lookups, the two layers with their pause
 * and dimming, the back key, the toast, the confirm and info dialogs, and the sounds. init must
 * run before the rest is of use, as it fetches the game manager and fills the object pointers that
 * the other methods test for null. Opening and closing go through openPanel and closePanel or
 * openDialog and closeDialog, which keep pause, backdrop and sound in step. Whether something is
 * open is read from the objects' own active flags, not from a separate record.
 */
#include "ui/ui_manager.hpp"

#include "adapters/localization.hpp"
#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/ui_parts.hpp"

namespace ui {

namespace {

void show(engine::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

// A missing object counts as closed, so the back key passes over panels the scene lacks.
bool isOpen(const engine::GameObject* obj) {
    return obj && obj->activeSelf();
}

}  // namespace

// The pointer is cleared only if it still names this manager; an old one destroyed after a new one
// woke must not unset the new one.
UIManager::~UIManager() {
    if (self_ == this) self_ = nullptr;
}

void UIManager::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    accessCode = engine::field(fields, "accessCode", accessCode);
}

void UIManager::awake() {
    self_ = this;
}

void UIManager::onDestroy() {
    if (self_ == this) self_ = nullptr;
}

// The manager and the backdrops come first because the later steps and the layers use them.
// reopenConfigAfterRestart needs the panel that initConfig finds, and isInit_ is set last so that
// update does nothing before all is wired.
void UIManager::init() {
    gm = core::GameManager::getGm();
    missing_.clear();
    dimmedBg = findObject("bg");
    dimmedBg2 = findObject("bg2");
    initTopExp();
    initTopLevel();
    initTopCoin();
    initTopGene();
    initFishBook();
    initLevelUp();
    initBoostBtn();
    initCutScene();
    initTutoScene();
    initGenerationInfo();
    initPetList();
    initBuffDisp();
    initConfig();
    initDebug();
    initConfirm();
    initReview();
    initQuit();
    initInfo();
    initAds();
    initHalloween();
    initBox();
    initAtt();
    initMsg();
    reopenConfigAfterRestart();
    isInit_ = true;
}

// levelUpRowsIn counts frames down and rests at -1. Set to 2, it goes to 1 and 0 on the next two
// updates, and the third fills the rows and leaves -1. If the panel is already open by then, the
// filling is skipped.
void UIManager::update() {
    if (!isInit_) return;
    keepClosedBookCurrent();
    // A few frames into a level-up scene: the game is paused under it and the scene's
    // own first frames are past, so the panel's rows cost that frame little, and the
    // frame the panel opens less.
    if (levelUpRowsIn >= 0 && levelUpRowsIn-- == 0 && levelUp && !levelUp->activeSelf())
        fillLevelUpRows();
    if (!scene().input().backPressed) return;
    // One press closes one thing: dialogs are tried before panels, and the quit dialog opens only
    // when neither had anything to close.
    if (closeConfirmLayer() || closeLayer()) return;
    toggleQuit(true);
}

// Lookups.

engine::GameObject* UIManager::findObject(std::string_view path, engine::GameObject* parent) {
    // A null parent means the root, not a failure. Callers must therefore check a panel before
    // passing it as parent, or its children would be searched for in the wrong place.
    engine::GameObject& from = parent ? *parent : gameObject();
    engine::GameObject* found = from.find(path);
    if (!found) {
        std::string where = parent ? parent->name() + "/" + std::string(path) : std::string(path);
        engine::log().error("interface: the scene has no \"{}\" under layeredUI", where);
        missing_.push_back(std::move(where));
    }
    return found;
}

// Null comes back both for a missing object and for one without the part. findObject has already
// listed the first case, so each miss is listed once.
template <class T>
T* UIManager::findPart(std::string_view path, engine::GameObject* parent) {
    engine::GameObject* obj = findObject(path, parent);
    if (!obj) return nullptr;
    T* part = obj->get<T>();
    if (!part) {
        engine::log().error("interface: \"{}\" lacks the part the interface needs", path);
        missing_.emplace_back(path);
    }
    return part;
}

// The template's body is in this file only, and the class's other source files link against these
// instances. A lookup of a new part type from another file needs its line here.
template engine::Button* UIManager::findPart(std::string_view, engine::GameObject*);
template engine::Text* UIManager::findPart(std::string_view, engine::GameObject*);
template engine::Slider* UIManager::findPart(std::string_view, engine::GameObject*);
template engine::UiImage* UIManager::findPart(std::string_view, engine::GameObject*);
template engine::RectTransform* UIManager::findPart(std::string_view, engine::GameObject*);
template engine::InputField* UIManager::findPart(std::string_view, engine::GameObject*);
template engine::Toggle* UIManager::findPart(std::string_view, engine::GameObject*);
template engine::VerticalLayoutGroup* UIManager::findPart(std::string_view, engine::GameObject*);

// Replacing rather than adding lets the dialogs wire their buttons anew at each opening. A missing
// button is passed over, having been logged by its lookup.
void UIManager::onClick(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->removeAllClicks();
    button->addClick(std::move(action));
}

std::string UIManager::term(std::string_view key) const {
    return std::string(termView(key));
}

// Without a manager the key itself is returned, so the view is then valid only as long as the
// caller's key; term makes a copy for texts that must outlive it.
std::string_view UIManager::termView(std::string_view key) const {
    return gm ? gm->localization().translateView(key) : key;
}

// The two layers.

// A cut scene took the pause for itself and gives it back when it ends: a panel or dialog
// closed over it must not let the sea run under the scene.
void UIManager::toggleLayer(bool flag) {
    if (!gm) return;
    if (flag)
        gm->pauseGame();
    else if (!isCutSceneShown())
        gm->resumeGame();
}

void UIManager::toggleDimmedBg(bool flag) {
    show(dimmedBg, flag);
}

// The layout must come between the two switches, while the panel is active. An open panel is left
// alone, since the last line would close it.
void UIManager::wakeClosedPanel(engine::GameObject& panel) {
    if (panel.activeSelf()) return;
    panel.setActive(true);
    if (engine::Canvas* canvas = engine::Canvas::of(panel)) canvas->layout(scene().screenSize());
    panel.setActive(false);
}

// A panel that is already open gets no second sound, pause or pop unless evenIfOpen asks for them.
void UIManager::openPanel(engine::GameObject* panel, bool evenIfOpen) {
    if (!panel) return;
    if (evenIfOpen || !panel->activeSelf()) {
        soundOpenLayer();
        toggleLayer(true);
        playOpenAnimation(*panel);
    }
    show(dimmedBg, true);
    panel->setActive(true);
}

// One pause is shared by the whole layer: closing any panel resumes the game.
void UIManager::closePanel(engine::GameObject* panel) {
    soundCloseLayer();
    toggleLayer(false);
    show(dimmedBg, false);
    show(panel, false);
}

void UIManager::openDialog(engine::GameObject* dialog) {
    if (!dialog) return;
    soundOpenLayer();
    toggleLayer2(true);
    playOpenAnimation(*dialog);
    show(dimmedBg2, true);
    show(dialog, true);
}

// bg2 plays no part in the decision to resume; toggleLayer2 looks at the panels' bg, so a panel
// underneath keeps its pause.
void UIManager::closeDialog(engine::GameObject* dialog) {
    soundCloseLayer();
    toggleLayer2(false);
    show(dimmedBg2, false);
    show(dialog, false);
}

// A dialog over an open panel leaves the panel's pause in place when it closes.
void UIManager::toggleLayer2(bool flag) {
    // The visible bg stands for an open panel. With the code dialog over the settings, closing the
    // code finds bg shown and stays paused; closing the settings then resumes the game.
    if (!gm) return;
    if (flag) {
        if (!gm->isPause) gm->pauseGame();
    } else if (!isOpen(dimmedBg) && !isCutSceneShown()) {
        gm->resumeGame();
    }
}

// Panels pop open on real time, so they animate while the game is paused.
void UIManager::playOpenAnimation(engine::GameObject& target) {
    target.setLocalScale({0.9f, 0.9f});
    scene()
        .tweens()
        .scale(target, 1.0f, 0.5f)
        .from(engine::Vec2{0.9f, 0.9f})
        .setEase(engine::Ease::BackOut)
        .setUpdateRealTime();
}

// Real time again, so the shake is seen while an open panel holds the pause.
void UIManager::shake(engine::GameObject& target) {
    scene().tweens().shakeRotation(target, 1.0f, 90.0f, 10, 90.0f, true).setUpdateRealTime();
}

// The back key.

bool UIManager::closeConfirmLayer() {
    if (isOpen(quit)) {
        toggleQuit(false);
    } else if (isOpen(review)) {
        toggleReview(false);
        toggleReviewN(true);
    } else if (isOpen(reviewY)) {
        toggleReviewY(false);
    } else if (isOpen(reviewN)) {
        if (gm) gm->prefs().setString("is_review_done", "T");
        toggleReviewN(false);
    } else if (isOpen(confirm)) {
        // Closed this way, the dialog runs neither of its callbacks; only its buttons do.
        toggleConfirm(false, {}, {}, nullptr, nullptr);
    } else {
        return false;
    }
    return true;
}

// The code and info dialogs are tested first because they can lie over a panel, which must stay
// open until they are gone.
bool UIManager::closeLayer() {
    if (isOpen(code)) {
        toggleCode(false);
    } else if (isOpen(info)) {
        toggleInfo(false, {}, {}, nullptr);
    } else if (isOpen(halloween)) {
        toggleHalloween(false);
    } else if (isOpen(att)) {
        toggleAtt(false, {});
    } else if (isOpen(config)) {
        toggleConfig(false);
    } else if (isOpen(buffInfo)) {
        toggleBoostInfo(false);
    } else if (isOpen(box)) {
        toggleBox(false, {}, 0, 0);
    } else if (isOpen(ads)) {
        toggleAds(false);
    } else if (isOpen(petList)) {
        togglePetList(false);
    } else if (isOpen(generationInfo)) {
        toggleGenerationInfo(false);
    } else if (isOpen(levelUp)) {
        toggleLevelUp(false);
        // Asked after the panel has closed, because closing resumes the game; the other way round,
        // the game would run under the review dialog.
        showReviewRequest();
    } else if (isOpen(fishBook)) {
        toggleFishBook(false);
    } else {
        return false;
    }
    return true;
}

// The message toast.

void UIManager::initMsg() {
    msgLayer = findObject("confirm_layer/msg");
    if (msgLayer) msgText = findPart<engine::Text>("text", msgLayer);
}

// The layer's active flag also ensures a single hideMsg is waiting at a time, so an earlier
// message's timer cannot cut a later one short.
void UIManager::setMsg(const std::string& msg) {
    if (!msgLayer || msgLayer->activeSelf()) return;
    setText(msgText, msg);
    msgLayer->setActive(true);
    startRoutine(hideMsg(2.0f));
    soundBottomMsg();
}

engine::Routine UIManager::hideMsg(float delay) {
    // Real seconds, so a toast shown while the game is paused still goes away.
    co_await engine::waitRealSeconds(delay);
    show(msgLayer, false);
}

// The confirm and info dialogs.

void UIManager::initConfirm() {
    confirm = findObject("confirm_layer/confirm");
    if (!confirm) return;
    confirmOk = findPart<engine::Button>("ok", confirm);
    confirmCancel = findPart<engine::Button>("cancel", confirm);
    confirmTitle = findPart<engine::Text>("panel/title", confirm);
    confirmDesc = findPart<engine::Text>("panel/desc/text", confirm);
}

// Closing uses the flag alone, which is why callers pass empty texts and null callbacks with
// false. Each opening replaces the texts and both actions, so nothing is left from the question
// before.
void UIManager::toggleConfirm(bool flag, const std::string& title, const std::string& desc,
                              core::Done okCallback, core::Done cancelCallback) {
    if (!flag) {
        closeDialog(confirm);
        return;
    }
    if (!confirm) return;
    toggleLayer2(true);
    setText(confirmTitle, title);
    setText(confirmDesc, desc);
    // The dialog closes before its callback runs, so a callback may open it again.
    onClick(confirmOk, [this, ok = std::move(okCallback)] {
        soundBtn();
        toggleConfirm(false, {}, {}, nullptr, nullptr);
        if (ok) ok();
    });
    onClick(confirmCancel, [this, cancel = std::move(cancelCallback)] {
        soundBtn();
        toggleConfirm(false, {}, {}, nullptr, nullptr);
        if (cancel) cancel();
    });
    soundOpenLayer();
    playOpenAnimation(*confirm);
    show(dimmedBg2, true);
    show(confirm, true);
}

void UIManager::initInfo() {
    info = findObject("confirm_layer/info");
    if (!info) return;
    infoTitle = findPart<engine::Text>("panel/title", info);
    infoDesc = findPart<engine::Text>("panel/desc/text", info);
    infoCancelBtn = findPart<engine::Button>("cancel", info);
}

// Because the dialog closes after its callback, a callback that opened info again would see it
// closed at once; a follow-up question belongs in the confirm dialog.
void UIManager::toggleInfo(bool flag, const std::string& title, const std::string& desc,
                           core::Done okCallback) {
    if (!flag) {
        closeDialog(info);
        return;
    }
    if (!info) return;
    toggleLayer2(true);
    setText(infoTitle, title);
    setText(infoDesc, desc);
    // Unlike the confirm dialog, the callback runs while the dialog still shows.
    onClick(infoCancelBtn, [this, ok = std::move(okCallback)] {
        soundBtn();
        if (ok) ok();
        toggleInfo(false, {}, {}, nullptr);
    });
    soundOpenLayer();
    playOpenAnimation(*info);
    show(dimmedBg2, true);
    show(info, true);
}

// The count-down display.

void UIManager::initCountDown() {
    countDown = findObject("count_down");
    if (countDown) counter = findPart<engine::Text>("counter", countDown);
}

// The pop runs on the game's clock, unlike the panels.
void UIManager::setCountDown(int value) {
    if (!counter || !countDown) return;
    setText(counter, engine::format("{0}", value));
    engine::GameObject& target = counter->gameObject();
    target.setLocalScale({2.0f, 2.0f});
    scene().tweens().scale(target, 1.0f, 0.5f);
    countDown->setActive(true);
}

void UIManager::toggleCountDown(bool flag) {
    show(countDown, flag);
}

// Sounds.

namespace {

// Without a manager or a sound player the call is silent, so the sound methods may be called even
// before init.
void play(core::GameManager* gm, const char* key) {
    if (core::SoundPlayer* sound = gm ? gm->getSoundPlayer() : nullptr) sound->play(key);
}

}  // namespace

void UIManager::soundOpenLayer() {
    play(gm, "layer_open");
}
void UIManager::soundCloseLayer() {
    play(gm, "layer_close");
}
// Button actions call this before they close anything, so a tap on a dialog's button asks for this
// sound first and the closing sound second.
void UIManager::soundBtn() {
    play(gm, "btn");
}
void UIManager::soundError() {
    play(gm, "error");
}
void UIManager::soundUnlock() {
    play(gm, "unlock");
}
// setMsg reaches this only for a message it really shows; a dropped one makes no sound.
void UIManager::soundBottomMsg() {
    play(gm, "bottom_msg");
}
void UIManager::soundUseCoin() {
    play(gm, "use_coin");
}
void UIManager::soundTurtleReward() {
    play(gm, "turtle_reward");
}
void UIManager::soundCutLv() {
    play(gm, "cut_lv2");
}
void UIManager::soundCutGen() {
    play(gm, "cut_gen2");
}
void UIManager::soundEat() {
    play(gm, "eat2");
}

}  // namespace ui
