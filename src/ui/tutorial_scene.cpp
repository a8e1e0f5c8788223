/*
 * Plays a set of pages read from the scene, one per tap, with the game paused under them. init
 * starts at the first page and show moves idx on, so idx names the next page to open rather than
 * the one on screen. When the pages run out, close resumes the game and hands control to the
 * stored callback.
 */
#include "ui/tutorial_scene.hpp"

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/ui_manager.hpp"

namespace ui {

void TutorialScene::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    // Cleared before the checks, so fields without a page array leave an empty set, which init
    // closes at once.
    tutorial.clear();
    const auto it = fields.find("tutorial");
    if (it == fields.end() || !it->is_array()) return;
    std::vector<std::string> pictures;
    for (const auto& page : *it) {
        tutorial.push_back({engine::field(page, "img", std::string()),
                            engine::field(page, "desc_id", std::string())});
        // A page without a picture stays in the set; only its empty name is kept out of the
        // preload.
        if (!tutorial.back().img.empty()) pictures.push_back(tutorial.back().img);
    }
    // A page shows its picture the moment it opens (the first ones as the welcome begins),
    // so the loaders read them ahead of the art that only later play needs.
    scene().resources().preload(pictures, engine::Resources::PreloadOrder::Next);
}

void TutorialScene::init(core::Done then) {
    idx = 0;
    callback = std::move(then);
    if (engine::GameObject* o = gameObject().find("img")) img = o->get<engine::UiImage>();
    if (engine::GameObject* o = gameObject().find("text")) desc = o->get<engine::Text>();
    if (engine::GameObject* o = gameObject().find("btn")) btn = o->get<engine::Button>();
    if (btn) {
        // init may run again on the same object, and a second click left on the button would skip
        // a page at each tap.
        btn->removeAllClicks();
        btn->addClick([this] {
            if (UIManager* um = UIManager::getUm()) um->soundBtn();
            show();
        });
    }
    show();
}

// With two pages, init shows page 0 and leaves idx at 1, the first tap shows page 1 and leaves 2,
// and the second tap finds 2 >= 2 and closes.
void TutorialScene::show() {
    if (idx >= static_cast<int>(tutorial.size())) {
        close();
        return;
    }
    core::GameManager* gm = core::GameManager::getGm();
    UIManager* um = UIManager::getUm();
    // Only the page that opens the set pauses, dims and animates; later pages find the object
    // active and just swap their content.
    if (!gameObject().activeSelf()) {
        if (um) um->toggleDimmedBg(true);
        if (gm) gm->pauseGame();
        gameObject().setActive(true);
        if (um) um->playOpenAnimation(gameObject());
    }
    const Tutorial& page = tutorial[static_cast<std::size_t>(idx)];
    ++idx;
    if (img && gm) img->setSprite(gm->resourceSpriteLoad(page.img));
    if (desc && gm) desc->setText(gm->localization().translate(page.desc_id));
}

void TutorialScene::close() {
    if (core::GameManager* gm = core::GameManager::getGm()) gm->resumeGame();
    gameObject().setActive(false);
    if (UIManager* um = UIManager::getUm()) um->toggleDimmedBg(false);
    // The callback may start another page set, so it is taken out first.
    core::Done then = std::move(callback);
    // Cleared before the call, since clearing afterwards would wipe the callback of a set that
    // then() has just started.
    callback = nullptr;
    if (then) then();
}

}  // namespace ui
