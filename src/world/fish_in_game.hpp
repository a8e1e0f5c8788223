#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/collaborators.hpp"
#include "core/records.hpp"
#include "engine/math.hpp"
#include "engine/tween/tween.hpp"
#include "world/eatable_in_game.hpp"
#include "world/zone_area.hpp"

namespace engine {
struct Sprite;
}

namespace world {

// A live fish: it wanders from one random point of its spawn area to the next, turning
// smoothly and mirroring so that it never swims upside down, and leaves the world when it
// arrives somewhere far from the squid. When the mouth finishes it, it may drop DNA or a
// coin, counts itself as eaten and yields its weight. It does not react to the squid.
//
// Template fields: imgs (sprite sheet path, the animation frames), imgInterval (seconds
// per frame, default 0.5), standbyDelay. The template needs a kinematic body, a trigger
// collider on layer "fish" with tag "fish", a sprite renderer (the art faces left), and
// the children "mark" (an anchor above the fish) and "mouth" (its horizontal offset is
// the arrival distance).
class FishInGame : public EatableInGame, public core::SpawnedFish {
  public:
    static constexpr float DESPAWN_DIST = 40.0f;
    // The four shaped coins of the pumpkin, in the order they are made.
    static constexpr const char* kPumpkinCoinTypes[4] = {"dalgona_square", "dalgona_circle",
                                                         "dalgona_triangle", "dalgona_umbrella"};

    std::vector<std::shared_ptr<const engine::Sprite>> imgs;
    float imgInterval = 0.5f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onMessage(const std::string& name) override;

    // Called by the spawner right after taking the fish from the pool. `stat` is the fish
    // table's own record and must outlive the fish's life (the tables never change).
    void init(const core::Fish& stat, const ZoneArea& za) override;
    // Stuns the fish for `delay` seconds of game time under a "stun" mark.
    void ink(float delay);

    bool dmg(float injectedDmg) override;
    // Makes the drop, counts the fish as eaten and returns its weight.
    float kill(int injectedTier) override;

    const core::Fish* getFishStat() const { return fishStat; }
    const ZoneArea& getZoneArea() const { return zoneArea; }
    float getHp() const { return hp; }
    bool getIsMove() const { return isMove; }
    engine::Vec2 getNewPos() const { return newPos; }
    float getRadius() const { return radius; }
    bool hasSpecialOutline() const { return setSFishOutline; }
    engine::Color outlineColor() const { return dummyColor; }

  private:
    std::string sheetPath_;
    void chooseTarget();
    void arrive();
    void moveAndRotate(engine::Vec2 p);
    // The heading from `p` away from the target, in degrees; `hasHeading` is false when the
    // fish is on its target.
    float heading(engine::Vec2 p, bool hasHeading);
    void keepMarkAbove();
    void despawnMarks();
    void setSpecialOutline();
    engine::Routine animateSprite();
    engine::Routine stun(float delay);

    bool isInit = false;
    const core::Fish* fishStat = nullptr;
    ZoneArea zoneArea;
    float hp = 0.0f;
    bool isMove = false;
    engine::Vec2 newPos;
    float radius = 0.0f;
    // The heading of the line being swum, the target it leads to, and where the last move
    // was to end: while the fish starts a frame there, it is still on that line.
    float heading_ = 0.0f;
    engine::Vec2 headingTarget_;
    engine::Vec2 headingFrom_;
    bool headingKnown_ = false;
    bool setSFishOutline = false;
    engine::GameObject* markPos = nullptr;
    engine::Vec2 markLocPos;
    // The colour the outline tween animates; copied to the sprite's outline every step.
    engine::Color dummyColor = engine::Color::white();
    engine::Color baseOutlineColor = engine::Color::clear();
    engine::Tween outlineTween;
    RoutineId animationRoutine = 0;
    RoutineId stunRoutine = 0;
};

}  // namespace world
