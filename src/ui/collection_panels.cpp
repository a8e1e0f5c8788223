// The panels of the collection and the companions: fish book, level-up, pets, the
// reward box and the event notice.
#include <algorithm>
#include <limits>
#include <map>

#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/rounding.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "ui/fish_book_item.hpp"
#include "ui/pet_item.hpp"
#include "ui/ui_manager.hpp"
#include "ui/ui_parts.hpp"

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
    // The rows wake and are laid out now, under the start-up cover, rather than in the
    // frame the book first opens.
    wakeClosedPanel(*fishBook);
}

// Every meal asks for this; a closed book is brought up to date when it opens instead.
void UIManager::refreshFishBookItems() {
    if (!fishBook || !fishBook->activeSelf()) return;
    for (const auto& [key, item] : fishBookItems) item->refresh();
}

// What a row shows changes with coins, levels and the collection, often many rows at
// once (a breed, a coin gift); rewriting them all in the frame the book opens was most of
// that frame. A row that is already current costs the look at its state alone.
void UIManager::keepClosedBookCurrent() {
    if (!fishBook || fishBook->activeSelf() || fishBookItems.empty()) return;
    nextCurrentBookRow = (nextCurrentBookRow + 1) % fishBookItems.size();
    fishBookItems[nextCurrentBookRow].second->refresh();
}

// The book opens afresh each time it is asked to, so its rows are always current.
void UIManager::toggleFishBook(bool flag) {
    if (!flag) {
        closePanel(fishBook);
        return;
    }
    if (!fishBook) return;
    soundOpenLayer();
    for (const auto& [key, item] : fishBookItems) item->refresh();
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
    // From the new fish straight to the book that unlocks them.
    onClick(findPart<engine::Button>("book", levelUp), [this] {
        soundBtn();
        toggleLevelUp(false);
        toggleFishBook(true);
    });
    levelUpScrollRt = findPart<engine::RectTransform>("scroll/Viewport/Content", levelUp);
    levelUpScrollSize = measure(levelUpScrollRt);
    if (!levelUpScrollRt || !gm) return;
    // As many rows as the most fish any one level brings, made now, under the start-up
    // cover; each open shows the ones it needs.
    std::map<int, std::size_t> fishAtLevel;
    std::size_t most = 0;
    for (const core::Fish& fish : gm->data().fishInfoList())
        if (!fish.is_event_fish) most = std::max(most, ++fishAtLevel[fish.level]);
    while (levelUpItems.size() < most && addLevelUpRow()) {
    }
    // Their parts wake now rather than in the frame the panel first opens.
    wakeClosedPanel(*levelUp);
    for (LevelUpItem* item : levelUpItems) item->gameObject().setActive(false);
}

LevelUpItem* UIManager::addLevelUpRow() {
    const auto templ = gm->resourceTemplateLoad("UI/level_up_item");
    engine::GameObject* row =
        templ ? scene().instantiate(*templ, &levelUpScrollRt->gameObject()) : nullptr;
    if (!row) return nullptr;
    auto* item = row->get<LevelUpItem>();
    if (!item) item = &row->add<LevelUpItem>();
    if (auto* rt = row->get<engine::RectTransform>())
        rt->setSize({levelUpScrollSize.x - 10.0f, levelUpRowHeight()});
    levelUpItems.push_back(item);
    return item;
}

// The fish that came within reach at the new level; with none, play simply goes on.
std::size_t UIManager::fillLevelUpRows() {
    if (!levelUp || !levelUpScrollRt || !gm) return 0;
    gm->getAllFishInfo(true, levelUpFish);
    if (levelUpFish.empty()) {
        for (LevelUpItem* item : levelUpItems) item->gameObject().setActive(false);
        return 0;
    }
    while (levelUpItems.size() < levelUpFish.size() && addLevelUpRow()) {
    }
    std::size_t rows = 0;
    for (LevelUpItem* item : levelUpItems) {
        engine::GameObject& row = item->gameObject();
        const bool used = rows < levelUpFish.size();
        if (used) {
            const std::string& key = levelUpFish[rows]->key;
            if (row.name() != key) row.setName(key);
            item->init(key);
            ++rows;
        }
        row.setActive(used);
    }
    fitContent(*levelUpScrollRt, levelUpScrollSize.x, levelUpRowHeight(), rows);
    return rows;
}

void UIManager::toggleLevelUp(bool flag) {
    if (!flag) {
        closePanel(levelUp);
        return;
    }
    if (!levelUp || !levelUpScrollRt || !gm) return;
    levelUpRowsIn = -1;
    if (fillLevelUpRows() == 0) {
        gm->resumeGame();
        showReviewRequest();
        return;
    }
    if (!levelUp->activeSelf()) {
        soundOpenLayer();
        toggleLayer(true);
        playOpenAnimation(*levelUp);
    }
    toggleDimmedBg(true);
    levelUp->setActive(true);
}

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
    auto* content = findPart<engine::RectTransform>("scroll/Viewport/Content", petList);
    if (!content || !gm) return;
    const engine::Vec2 size = measure(content);
    const auto templ = gm->resourceTemplateLoad("UI/pet_item");
    if (!templ) return;
    // Rows are made once, in the pet table's order (event pets too), named by pet key.
    const float h = size.y * 0.25f - 10.0f;
    for (const core::Pet* pet : gm->data().getPetList()) {
        engine::GameObject* row = scene().instantiate(*templ, &content->gameObject());
        if (!row) continue;
        row->setName(pet->key);
        auto* item = row->get<PetItem>();
        if (!item) item = &row->add<PetItem>();
        item->init(pet->key);
        petItems.emplace_back(pet->key, item);
        if (auto* rt = row->get<engine::RectTransform>()) rt->setSize({size.x - 10.0f, h});
    }
    fitContent(*content, size.x, h, petItems.size());
}

void UIManager::refreshPetItems() {
    for (const auto& [key, item] : petItems) item->refresh();
}

void UIManager::togglePetList(bool flag) {
    if (!flag) {
        closePanel(petList);
        return;
    }
    if (!petList) return;
    soundOpenLayer();
    refreshPetItems();
    toggleLayer(true);
    playOpenAnimation(*petList);
    toggleDimmedBg(true);
    petList->setActive(true);
}

void UIManager::initHalloween() {
    halloween = findObject("layer_panel/halloween");
    if (!halloween) return;
    onClick(findPart<engine::Button>("cancel", halloween), [this] {
        soundBtn();
        toggleHalloween(false);
    });
}

// The notice's pictures and words are all in the scene. Closing it, by its button or the
// back key, counts as read: it does not open again.
void UIManager::toggleHalloween(bool flag) {
    if (flag) {
        openPanel(halloween);
        return;
    }
    if (gm) gm->prefs().setInt(core::kPrefEventHalloweenInfo, 1);
    closePanel(halloween);
}

void UIManager::initBox() {
    box = findObject("layer_panel/box");
    if (!box) return;
    boxTitle = findPart<engine::Text>("panel/banner/Text", box);
    boxGeneImg = findObject("panel/frame/gene", box);
    boxCcbImg = findObject("panel/frame/cucumber", box);
    boxCoinImg = findObject("panel/frame/coin", box);
    boxDesc = findPart<engine::Text>("panel/current/desc", box);
    boxBtn = findPart<engine::Button>("panel/btn/no_ads", box);
    boxBtnText = findPart<engine::Text>("panel/btn/no_ads/Text", box);
    boxAdsBtn = findPart<engine::Button>("panel/btn/ads", box);
    boxAdsBtnText = findPart<engine::Text>("panel/btn/ads/Text", box);
    onClick(findPart<engine::Button>("cancel", box), [this] {
        soundBtn();
        toggleBox(false, {}, 0, 0);
    });
}

namespace {

// What a reward's drops hold together once eaten: coins and cucumbers with the bonus in
// force now (the mouth credits them through it), DNA as it is.
int rewardTotal(const core::GameManager& gm, const std::string& type, int value, int count) {
    const core::Buff& buff = gm.getBuff();
    const auto withBonus = [](float multi, int each) {
        return multi > 0.0f ? engine::roundToInt((1.0f + multi) * static_cast<float>(each)) : each;
    };
    long long each = value;
    if (type == "coin") each = withBonus(buff.coin_multi_const, value);
    if (type == "cucumber") each = withBonus(buff.exp_multi_const, value);
    const long long total = each * static_cast<long long>(std::max(count, 0));
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

}  // namespace

// The turtle's reward: the plain amount, or the bigger one; either drops at the turtle. The
// box says what one drop holds and, on each button, what the player gets in all.
void UIManager::toggleBox(bool flag, const std::string& type, int value, int count) {
    if (!flag) {
        closePanel(box);
        return;
    }
    if (!box || !gm) return;
    struct Look {
        const char* type;
        const char* title;  // a term
        engine::GameObject* picture;
        const char* desc;
        const char* total;
    };
    const Look looks[] = {{"cucumber", "cucumber", boxCcbImg, "cucumber_msg", "box_get_kg"},
                          {"gene", "box_dna", boxGeneImg, "dna_msg", "box_get_dna"},
                          {"coin", "tab_coin", boxCoinImg, "box_coin_msg", "box_get_coin"}};
    for (const Look& look : looks) {
        if (type != look.type) continue;
        setText(boxTitle, term(look.title));
        for (engine::GameObject* picture : {boxCcbImg, boxGeneImg, boxCoinImg})
            if (picture) picture->setActive(picture == look.picture);
        setText(boxDesc, engine::format(term(look.desc), value));
        const auto total = [&](int n) {
            return engine::format(term(look.total), core::GameManager::kDigit(
                                                        rewardTotal(*gm, type, value, n), 10000));
        };
        setText(boxBtnText, total(count));
        setText(boxAdsBtnText, total(count * gm->adsMulti));
        for (const bool bigger : {false, true})
            onClick(bigger ? boxAdsBtn : boxBtn, [this, type, value, count, bigger] {
                soundBtn();
                toggleBox(false, {}, 0, 0);
                if (gm) gm->takeTurtleReward(type, value, count, bigger);
            });
    }
    openPanel(box);
}

}  // namespace ui
