// The seven-day calendar: a cell per day with its reward, built once at start-up, and the
// stamp on each day the ledger holds as claimed. The day just reached gets its stamp
// pressed on when the calendar opens.
#include <array>

#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/ui_manager.hpp"
#include "ui/ui_parts.hpp"

namespace ui {

namespace {

// The calendar's rows, in the order their cells are searched.
constexpr std::array<const char*, 4> kAttRows = {"panel/wrapper/top", "panel/wrapper/top2",
                                                 "panel/wrapper/bottom", "panel/wrapper/bottom2"};

}  // namespace

// A day's picture and words, by what it gives.
void UIManager::fillAttCell(engine::GameObject& cell, const core::AttItem& day) {
    // Widened: the content rules keep both small, the product must not overflow anyway.
    const std::string amount =
        engine::format("{0:#,###}", static_cast<long long>(day.value) * day.count);
    std::string picture;
    std::string desc;
    const std::string& type = day.reward_type;
    if (type == "coin") {
        picture = "Img/UI/Common/coin";
        desc = engine::format(term("coin"), amount);
    } else if (type == "meat") {
        picture = "Img/UI/Common/cucumber";
        desc = engine::format(term("att_cucumber"), amount);
    } else if (type == "pet") {
        picture = "Img/UI/Pet/" + day.reward;
        desc = engine::format(term("att_pet"), term("pet_" + day.reward));
    } else if (type == "gene") {
        picture = "Img/UI/Common/gene";
        desc = engine::format(term("att_dna"), amount);
    } else if (type == "fish") {
        picture = "Img/UI/Fish/" + day.reward;
        desc = engine::format(term("att_food"), term("fish_" + day.reward));
    }
    if (!picture.empty())
        if (auto* img = partAt<engine::UiImage>(cell, "img"))
            img->setSprite(gm->resourceSpriteLoad(picture));
    setText(partAt<engine::Text>(cell, "title"), engine::format(term("att_day"), day.day));
    setText(partAt<engine::Text>(cell, "desc"), desc);
    if (engine::GameObject* stamp = cell.find("ok"))
        stamp->setActive(gm->isCharged("att_" + day.key));
}

void UIManager::initAtt() {
    att = findObject("layer_panel/att");
    if (!att) return;
    if (gm)
        for (const char* row : kAttRows)
            if (engine::GameObject* cells = findObject(row, att))
                for (const auto& cell : cells->children())
                    if (const core::AttItem* day = gm->data().getAttItem(cell->name()))
                        fillAttCell(*cell, *day);
    onClick(findPart<engine::Button>("close", att), [this] {
        soundBtn();
        toggleAtt(false, {});
    });
}

// Opens the calendar with the stamp of `openKey` pressed on: it fades in, and a second
// later it wobbles into place. That day's cell is marked as today. A key no cell has
// ("d0", the first day the game is played) stamps nothing; the calendar then says that
// today's is no gift day and the first gift comes tomorrow.
void UIManager::toggleAtt(bool flag, const std::string& openKey) {
    if (!flag) {
        closePanel(att);
        return;
    }
    if (!att) return;
    bool marked = false;
    for (const char* row : kAttRows) {
        engine::GameObject* cells = att->find(row);
        if (!cells) continue;
        for (const auto& each : cells->children())
            if (engine::GameObject* today = each->find("today")) {
                today->setActive(each->name() == openKey);
                marked = marked || each->name() == openKey;
            }
        engine::GameObject* cell = cells->find(openKey);
        engine::GameObject* stamp = cell ? cell->find("ok") : nullptr;
        if (!stamp) continue;
        stamp->setActive(true);
        if (auto* image = stamp->get<engine::UiImage>()) {
            image->setAlpha(0.0f);
            scene()
                .tweens()
                .tweenFloat(
                    *stamp, [image] { return image->alpha(); },
                    [image](float a) { image->setAlpha(a); }, 1.0f, 0.5f)
                .setUpdateRealTime();
        }
        scene()
            .tweens()
            .shakeRotation(*stamp, 1.5f, 90.0f, 10, 90.0f, true)
            .setDelay(1.0f)
            .setUpdateRealTime();
    }
    if (engine::GameObject* note = att->find("panel/note")) note->setActive(!marked);
    openPanel(att);
}

}  // namespace ui
