#pragma once

#include <string>

#include "core/collaborators.hpp"
#include "engine/component.hpp"

namespace ui {

// The one interface controller: the layered interface tree, its refreshes, dialogs, cut
// scenes and the message toast. Other components reach it through getUm().
class UIManager final : public engine::Component, public core::UiController {
  public:
    ~UIManager() override;
    static UIManager* getUm() { return self_; }

    void awake() override;
    void onDestroy() override;

    void init() override;
    void hideCutScene(float delaySeconds, core::Done done) override;
    void showIntroCutScene(core::Done done) override;
    void showTutorial(const std::string& key, core::Done done) override;
    void showLvUpCutScene(int level, core::Done done) override;
    void refreshTopExp() override;
    void refreshTopGene() override;
    void refreshTopLevel() override;
    void refreshTopCoin() override;
    void refreshBuff() override;
    void refreshBoostBtn() override;
    void refreshAdsOkBtnText(bool flag) override;
    void refreshPetItems() override;
    void refreshFishBookItems() override;
    void setMsg(const std::string& term) override;
    void soundUseCoin() override;

    // What the toast shows now (the last message term), for tests and the HUD.
    const std::string& lastMessage() const { return lastMessage_; }

  private:
    engine::Routine hideCutSceneAfter(float delaySeconds, core::Done done);

    static inline UIManager* self_ = nullptr;
    bool isInit_ = false;
    std::string lastMessage_;
};

}  // namespace ui
