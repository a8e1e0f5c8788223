// The panels of the collection and the companions: fish book, level-up, pets, the
// attendance calendar, the reward box and the event notice.
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_manager.hpp"

namespace ui {

// TODO(ui): the rows of the fish book and the level-up panel arrive with the collection.
void UIManager::initFishBook() {
    onClick(findPart<engine::Button>("floating_panel/top_right/fish_book"), [this] {
        soundBtn();
        toggleFishBook(true);
    });
    fishBook = findObject("layer_panel/fish_book");
    if (!fishBook) return;
    onClick(findPart<engine::Button>("close", fishBook), [this] {
        soundBtn();
        toggleFishBook(false);
    });
    findObject("scroll/Viewport/Content", fishBook);
}

void UIManager::refreshFishBookItems() {}

// The book opens afresh each time it is asked to, so its rows are always current.
void UIManager::toggleFishBook(bool flag) {
    if (flag)
        openPanel(fishBook, true);
    else
        closePanel(fishBook);
}

void UIManager::initLevelUp() {
    levelUp = findObject("layer_panel/level_up");
    if (!levelUp) return;
    onClick(findPart<engine::Button>("close", levelUp), [this] {
        soundBtn();
        toggleLevelUp(false);
        showReviewRequest();
    });
    findObject("scroll/Viewport/Content", levelUp);
}

void UIManager::toggleLevelUp(bool flag) {
    if (flag)
        openPanel(levelUp, true);
    else
        closePanel(levelUp);
}

// TODO(ui): the pet rows arrive with the pets.
void UIManager::initPetList() {
    onClick(findPart<engine::Button>("floating_panel/top_right/pet"), [this] {
        soundBtn();
        togglePetList(true);
    });
    petList = findObject("layer_panel/pet");
    if (!petList) return;
    onClick(findPart<engine::Button>("close", petList), [this] {
        soundBtn();
        togglePetList(false);
    });
    findObject("scroll/Viewport/Content", petList);
}

void UIManager::refreshPetItems() {}

void UIManager::togglePetList(bool flag) {
    if (flag)
        openPanel(petList, true);
    else
        closePanel(petList);
}

// TODO(ui): the event notice's content and its dismissal arrive with the event.
void UIManager::initHalloween() {
    halloween = findObject("layer_panel/halloween");
    if (!halloween) return;
    onClick(findPart<engine::Button>("cancel", halloween), [this] {
        soundBtn();
        toggleHalloween(false);
    });
}

void UIManager::toggleHalloween(bool flag) {
    if (flag)
        openPanel(halloween);
    else
        closePanel(halloween);
}

// TODO(ui): the reward choices arrive with the turtle.
void UIManager::initBox() {
    box = findObject("layer_panel/box");
    if (!box) return;
    onClick(findPart<engine::Button>("cancel", box), [this] {
        soundBtn();
        toggleBox(false, {}, 0, 0);
    });
}

void UIManager::toggleBox(bool flag, const std::string&, int, int) {
    if (flag)
        openPanel(box);
    else
        closePanel(box);
}

// TODO(ui): the calendar's cells and stamps arrive with the attendance rewards.
void UIManager::initAtt() {
    att = findObject("layer_panel/att");
    if (!att) return;
    onClick(findPart<engine::Button>("close", att), [this] {
        soundBtn();
        toggleAtt(false, {});
    });
}

void UIManager::toggleAtt(bool flag, const std::string&) {
    if (flag)
        openPanel(att);
    else
        closePanel(att);
}

}  // namespace ui
