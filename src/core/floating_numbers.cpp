#include <cmath>
#include <cstdint>

#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace core {

namespace {

constexpr engine::Color rgba(std::uint32_t hex) {
    return {static_cast<float>((hex >> 24) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f};
}

// A gain of weight reads as a gain: green; only a loss is red.
constexpr engine::Color kKgGainColor = rgba(0x6BFF7AFF);
constexpr engine::Color kKgGainOutline = rgba(0x0B5A1EFF);
constexpr engine::Color kKgLossColor = rgba(0xFF5555FF);
constexpr engine::Color kKgLossOutline = rgba(0x900202FF);
constexpr engine::Color kGeneColor = rgba(0x0041FFFF);
constexpr engine::Color kGeneOutline = rgba(0x00FFDAFF);
constexpr engine::Color kCoinColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr engine::Color kCoinOutline = rgba(0x958500FF);

// Gains float up from a little above the mouth, so the squid's own body stays visible.
constexpr engine::Vec2 kAnchorAboveMouth{0.0f, 1.0f};
// The text holds for a moment, then fades while it keeps rising (canvas units, real time:
// a level-up pauses the game right after the meal that caused it).
constexpr float kFadeDelay = 0.5f;
constexpr float kFadeSeconds = 1.5f;
constexpr float kRise = 120.0f;

}  // namespace

engine::Vec2 SquidAvatar::getMouthPosition() const {
    return gameObject().position();
}

void GameManager::showKg(float realExp, bool isMinus) {
    const char* sign = isMinus ? "-" : "+";
    const bool whole = realExp == std::floor(realExp);
    showTextObj(engine::format(whole ? "{1}{0:F0}" : "{1}{0:F1}", realExp, sign),
                isMinus ? kKgLossColor : kKgGainColor, isMinus ? kKgLossOutline : kKgGainOutline);
}

void GameManager::showGene(int gene) {
    showTextObj(engine::format("+{0}", gene), kGeneColor, kGeneOutline);
}

void GameManager::showCoin(int coin) {
    showTextObj(engine::format("+{0}", coin), kCoinColor, kCoinOutline);
}

engine::GameObject* GameManager::showTextObj(const std::string& text, engine::Color color,
                                             engine::Color outlineColor) {
    // Scenes without an interface (core tests, balance runs) show no numbers.
    engine::GameObject* canvasObj = scene().find(floatCanvasObjPath);
    const engine::Canvas* canvas = canvasObj ? canvasObj->get<engine::Canvas>() : nullptr;
    const engine::Camera* camera = engine::Camera::main(scene());
    const SquidAvatar* squid = getSquidInGame();
    const auto templ = resourceTemplateLoad("UI/number");
    if (!canvas || !camera || !squid || !templ || !pool_) return nullptr;

    engine::GameObject* obj = pool_->spawnObject(*templ, {}, 0.0f, canvasObj);
    if (!obj) return nullptr;
    // The pool keeps its instances under itself; a number is drawn only under the canvas.
    if (obj->parent() != canvasObj) obj->setParent(canvasObj, false);
    const engine::Vec2 viewport =
        camera->worldToViewportPoint(squid->getMouthPosition() + kAnchorAboveMouth);
    const engine::Vec2 size = canvas->size();
    obj->setLocalPosition(
        {viewport.x * size.x - size.x / 2.0f, viewport.y * size.y - size.y / 2.0f});

    engine::TweenManager& tweens = scene().tweens();
    tweens.killAll(*obj);  // a reused number may still be fading from its last show
    engine::Text* label = obj->get<engine::Text>();
    if (!label) return obj;
    label->setText(text);
    label->setColor(color);
    label->outlineColor = outlineColor;
    tweens
        .tweenFloat(
            *obj, [label] { return label->alpha(); }, [label](float a) { label->setAlpha(a); },
            0.0f, kFadeSeconds)
        .from(1.0f)
        .setDelay(kFadeDelay)
        .setUpdateRealTime();
    tweens.localMove(*obj, {0.0f, kRise}, kFadeDelay + kFadeSeconds).relative().setUpdateRealTime();
    return obj;
}

}  // namespace core
