// The panels of the collection and the companions: fish book, level-up, pets, the
// attendance calendar, the reward box and the event notice.
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/fish_book_item.hpp"
#include "ui/ui_manager.hpp"

namespace ui {

namespace {

// Measures the content rectangle of a list once, at start-up.
engine::Vec2 measure(engine::RectTransform* content) {
    return content ? content->size() : engine::Vec2{};
}

// The list hangs from the top left of its view and is as tall as its rows.
void fitContent(engine::RectTransform& content, float width, float rowHeight, std::size_t rows) {
    content.setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    content.setPivot({0.0f, 1.0f});
    content.setSize({width, (rowHeight + 10.0f) * static_cast<float>(rows)});
    content.setAnchoredPosition({0.0f, 0.0f});
    if (auto* layout = content.gameObject().get<engine::VerticalLayoutGroup>()) layout->rebuild();
}

}  // namespace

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
    fishBookScrollRt = findPart<engine::RectTransform>("scroll/Viewport/Content", fishBook);
    if (!fishBookScrollRt || !gm) return;
    const engine::Vec2 size = measure(fishBookScrollRt);
    const auto templ = gm->resourceTemplateLoad("UI/fish_book_item");
    if (!templ) return;
    // Rows are made once, in the fish table's order, and named by fish key.
    const float h = size.y / 4.5f - 10.0f;
    const std::vector<const core::Fish*> fishes = gm->getAllFishInfo(false);
    for (const core::Fish* fish : fishes) {
        engine::GameObject* row = scene().instantiate(*templ, &fishBookScrollRt->gameObject());
        if (!row) continue;
        row->setName(fish->key);
        auto* item = row->get<FishBookItem>();
        if (!item) item = &row->add<FishBookItem>();
        item->init(fish->key);
        fishBookItems.emplace_back(fish->key, item);
        if (auto* rt = row->get<engine::RectTransform>()) rt->setSize({size.x - 10.0f, h});
    }
    fitContent(*fishBookScrollRt, size.x, h, fishBookItems.size());
}

void UIManager::refreshFishBookItems() {
    for (const auto& [key, item] : fishBookItems) item->refresh();
}

// The book opens afresh each time it is asked to, so its rows are always current.
void UIManager::toggleFishBook(bool flag) {
    if (!flag) {
        closePanel(fishBook);
        return;
    }
    if (!fishBook) return;
    soundOpenLayer();
    refreshFishBookItems();
    toggleLayer(true);
    playOpenAnimation(*fishBook);
    toggleDimmedBg(true);
    fishBook->setActive(true);
}

void UIManager::initLevelUp() {
    levelUp = findObject("layer_panel/level_up");
    if (!levelUp) return;
    onClick(findPart<engine::Button>("close", levelUp), [this] {
        soundBtn();
        toggleLevelUp(false);
        showReviewRequest();
    });
    levelUpScrollRt = findPart<engine::RectTransform>("scroll/Viewport/Content", levelUp);
    levelUpScrollSize = measure(levelUpScrollRt);
}

// The fish that came within reach at the new level; with none, play simply goes on.
void UIManager::toggleLevelUp(bool flag) {
    if (!flag) {
        closePanel(levelUp);
        return;
    }
    if (!levelUp || !levelUpScrollRt || !gm) return;
    engine::GameObject& content = levelUpScrollRt->gameObject();
    for (const auto& row : content.children()) {
        row->setActive(false);  // out of the layout at once; gone at the end of the frame
        row->destroy();
    }
    const std::vector<const core::Fish*> fishes = gm->getAllFishInfo(true);
    if (fishes.empty()) {
        gm->resumeGame();
        showReviewRequest();
        return;
    }
    const auto templ = gm->resourceTemplateLoad("UI/level_up_item");
    const float h = levelUpScrollSize.y / 3.5f - 10.0f;
    std::size_t rows = 0;
    for (const core::Fish* fish : fishes) {
        engine::GameObject* row = templ ? scene().instantiate(*templ, &content) : nullptr;
        if (!row) continue;
        row->setName(fish->key);
        auto* item = row->get<LevelUpItem>();
        if (!item) item = &row->add<LevelUpItem>();
        item->init(fish->key);
        if (auto* rt = row->get<engine::RectTransform>())
            rt->setSize({levelUpScrollSize.x - 10.0f, h});
        ++rows;
    }
    fitContent(*levelUpScrollRt, levelUpScrollSize.x, h, rows);
    if (!levelUp->activeSelf()) {
        soundOpenLayer();
        toggleLayer(true);
        playOpenAnimation(*levelUp);
    }
    toggleDimmedBg(true);
    levelUp->setActive(true);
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
