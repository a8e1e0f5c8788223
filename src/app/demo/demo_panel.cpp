/*
 * Connects a tree of interface objects to the running scene. Waking looks up the widgets by path,
 * copies the scene's current state into the toggle and the slider, registers the callbacks and
 * fills the list; loading has to come first, as the rows depend on its two fields. After that the
 * work happens in the callbacks and in a per-frame check of the back key. Opening and closing
 * share the clock's time scale: one saves it and sets it to zero, the other puts it back, so they
 * must stay paired.
 */
#include "app/demo/demo_panel.hpp"

#include "app/demo/demo_steer.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_image.hpp"

namespace app {

using engine::GameObject;

namespace {

// Null means either that the path leads nowhere or that the object there lacks a T; both log the
// same error, and callers test the result.
template <class T>
T* componentAt(const GameObject& root, const char* path) {
    const GameObject* obj = root.find(path);
    T* found = obj ? obj->get<T>() : nullptr;
    if (!found) engine::log().error("demo interface: nothing suitable at \"{}\"", path);
    return found;
}

// Row colours alternate so that a scrolled list is easy to follow.
constexpr engine::Color kRowColors[] = {{1.0f, 0.98f, 0.93f, 1.0f}, {0.88f, 0.95f, 0.97f, 1.0f}};

}  // namespace

void DemoPanel::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    rowTemplate_ = engine::field(fields, "rowTemplate", rowTemplate_);
    rows_ = engine::field(fields, "rows", rows_);
}

void DemoPanel::awake() {
    const GameObject& ui = gameObject();
    panel_ = ui.find("layer_panel/panel");
    dimmedBg_ = ui.find("bg");
    content_ = ui.find("layer_panel/panel/scroll/Viewport/Content");
    openButton_ = componentAt<engine::Button>(ui, "hud/open");
    closeButton_ = componentAt<engine::Button>(ui, "layer_panel/panel/close");
    bubbles_ = componentAt<engine::Toggle>(ui, "hud/card/bubbles/toggle");
    speed_ = componentAt<engine::Slider>(ui, "hud/card/speed/slider");
    speedLabel_ = componentAt<engine::Text>(ui, "hud/card/speed/label");
    title_ = componentAt<engine::Text>(ui, "hud/top/title");
    name_ = componentAt<engine::InputField>(ui, "layer_panel/panel/name");
    // fillRows dereferences content_, and open and close dereference dimmedBg_, without a check,
    // so no click handler is registered when one of them is missing.
    if (!panel_ || !dimmedBg_ || !content_) {
        engine::log().error("demo interface: the panel, its background or its list is missing");
        return;
    }

    if (openButton_) openButton_->addClick([this] { open(); });
    if (closeButton_) closeButton_->addClick([this] { close(); });
    if (bubbles_) {
        if (const GameObject* bubble = scene().find("Bubble"))
            bubbles_->setIsOnWithoutNotify(bubble->activeSelf());
        bubbles_->addChange([this](bool on) {
            // Found by name on each change, so the callback holds no pointer to the object between
            // clicks.
            if (GameObject* bubble = scene().find("Bubble")) bubble->setActive(on);
        });
    }
    if (speed_) {
        if (const GameObject* squid = scene().find("Squid"))
            if (const auto* steer = squid->get<DemoSteer>())
                speed_->setValueWithoutNotify(steer->maxSpeed);
        // Reads the slider, not the steering, so the label is filled even when there is no Squid
        // to take a speed from.
        showSpeed(speed_->value());
        speed_->addChange([this](float v) {
            if (GameObject* squid = scene().find("Squid"))
                if (auto* steer = squid->get<DemoSteer>()) steer->maxSpeed = v;
            showSpeed(v);
        });
    }
    fillRows();
}

void DemoPanel::fillRows() {
    const auto row = scene().resources().templ(rowTemplate_);
    if (!row) return;
    for (int i = 0; i < rows_; ++i) {
        GameObject* made = scene().instantiate(*row, content_);
        if (!made) return;
        made->setName(engine::format("row{0}", i + 1));
        if (auto* bg = made->get<engine::UiImage>()) bg->setColor(kRowColors[i % 2]);
        if (auto* name = componentAt<engine::Text>(*made, "name"))
            name->setText(engine::format("Fish {0}", i + 1));
        // Stepping by 7 modulo 11 mixes the order: i = 0, 1, 2 give 0, 7, 3, so 0.4, 2.85 and 1.45
        // before rounding. The values stay within 0.4 to 3.9 and repeat after 11 rows.
        if (auto* weight = componentAt<engine::Text>(*made, "weight"))
            weight->setText(engine::format("{0:F1} kg", 0.4 + 0.35 * ((i * 7) % 11)));
        auto* count = componentAt<engine::Text>(*made, "count");
        if (auto* add = componentAt<engine::Button>(*made, "add"); add && count) {
            // The tally lives inside the closure, so each row counts its own clicks from zero and
            // the first click shows "x1".
            add->addClick([count, caught = 0]() mutable {
                ++caught;
                count->setText(engine::format("x{0}", caught));
            });
        }
    }
    if (auto* layout = content_->get<engine::VerticalLayoutGroup>()) layout->rebuild();
}

void DemoPanel::showSpeed(float speed) {
    if (speedLabel_) speedLabel_->setText(engine::format("Speed {0:F1}", speed));
}

bool DemoPanel::isOpen() const {
    return panel_ && panel_->activeInHierarchy();
}

void DemoPanel::open() {
    // A second open would save the zero time scale as the one to restore, and closing would then
    // leave the game stopped.
    if (!panel_ || isOpen()) return;
    timeScaleBeforeOpen_ = scene().clock().timeScale;
    scene().clock().timeScale = 0.0f;
    dimmedBg_->setActive(true);
    panel_->setActive(true);
    // The pop plays on real time: the game stands still behind the panel.
    scene()
        .tweens()
        .scale(*panel_, 1.0f, 0.5f)
        .from(engine::Vec2{0.9f, 0.9f})
        .setEase(engine::Ease::BackOut)
        .setUpdateRealTime();
}

void DemoPanel::close() {
    // update calls this on every back press, even with the panel shut; without the check a stale
    // saved time scale would overwrite the current one.
    if (!isOpen()) return;
    panel_->setActive(false);
    dimmedBg_->setActive(false);
    scene().clock().timeScale = timeScaleBeforeOpen_;
    if (title_ && name_)
        title_->setText(name_->text().empty() ? std::string("Squid Sea")
                                              : engine::format("{0}'s sea", name_->text()));
}

void DemoPanel::update() {
    if (scene().input().backPressed) close();
}

}  // namespace app
