#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {
class GameObject;
class Rigidbody2D;
struct Template;
}  // namespace engine

namespace avatar {

// The jointed units of one leg (a tentacle or a short leg). The leg object holds units
// 0 ... n-1 and, always last among its children, the end unit. Every unit carries a
// rigid body, a hinge and a distance joint: unit 0 hangs from the squid's body at the
// leg's root (squid-local), every later unit and the end unit from the previous body at
// (0, LENGTH_EACH_POINT). Both joints hang from that point: the hinge lets the unit
// turn about it, and the distance joint, a short rope whose limits come from the unit's
// template, keeps a fast pull from opening the hinge. The hinge limits of the template
// hold between units; the first unit turns freely on the squid's body.
class LegStock;

class LegChain {
  public:
    static constexpr float LENGTH_EACH_POINT = -0.4f;

    // Places `leg` at `root` and builds `units` units and the end unit under it, hanging
    // straight down the leg. Units waiting in `ahead` are taken before any is made. False
    // when a unit could not be made (logged).
    bool build(engine::GameObject& leg, engine::Rigidbody2D& squidBody,
               const engine::Template& unit, const engine::Template& end, int units,
               engine::Vec2 root, LegStock* ahead = nullptr);
    // Adds `count` units after the last one; the end unit is jointed to the new last unit
    // and stays the leg's last child. Units are never removed. Spares of the same template
    // are taken first, so a growing leg builds nothing then.
    bool append(const engine::Template& unit, int count);
    // Builds one unit of `unit` ahead, waiting out of play under `holder` (an inactive
    // object whose world scale is the leg's), for a later append. False when it could not.
    bool keepSpare(const engine::Template& unit, engine::GameObject& holder);
    // The spares built ahead and not taken yet.
    int spareCount() const;
    // Hands the spares not taken yet to `stock`, for another squid's legs.
    void handSparesTo(LegStock& stock);
    // The leg object moves to `root` and the first unit hangs from that point of the body.
    void moveRoot(engine::Vec2 root);
    // The sprites of the units and of the end unit.
    void setSprites(std::string_view unitSprite, std::string_view endSprite);

    engine::GameObject* startUnit() const { return start_.get(); }
    engine::GameObject* lastUnit() const { return last_.get(); }
    engine::GameObject* endUnit() const { return end_.get(); }
    int unitCount() const { return units_; }

  private:
    engine::GameObject* makeUnit(const engine::Template& templ, engine::Vec2 worldPosition,
                                 float rotation);
    // A spare of `templ` moved into the leg at that pose, or null when none waits.
    engine::GameObject* takeSpare(const engine::Template& templ, engine::Vec2 worldPosition,
                                  float rotation);
    // `unit`, made ahead, moved into the leg at that pose; null stays null.
    engine::GameObject* moveIn(engine::GameObject* unit, engine::Vec2 worldPosition,
                               float rotation);

    engine::Ref<engine::GameObject> leg_;
    engine::Ref<engine::Rigidbody2D> squidBody_;
    engine::Ref<engine::GameObject> start_;
    engine::Ref<engine::GameObject> last_;
    engine::Ref<engine::GameObject> end_;
    int units_ = 0;
    std::vector<engine::Ref<engine::GameObject>> spares_;  // oldest first
    const engine::Template* spareTemplate_ = nullptr;
};

// Hangs `obj` (both of its joints) from `body` at `anchor`, a point in `body`'s local space.
void connectUnit(engine::GameObject& obj, engine::Rigidbody2D* body, engine::Vec2 anchor);

}  // namespace avatar
