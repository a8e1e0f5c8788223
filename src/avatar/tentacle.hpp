#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/leg_chain.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ref.hpp"

namespace core {
class GameManager;
struct SquidGeneration;
}  // namespace core

namespace engine {
class GameObject;
}

namespace world {
class EatableInGame;
}

namespace avatar {

class CurvedLineRenderer;
class SquidInGame;
class TentacleEnd;

// A long leg: a physical chain of units hanging from the squid's body, ending in a tip
// (TentacleEnd) that can hold one eatable. Its root sits at a layout point of the
// current tier: the two default tentacles take the tier's default_long_legs, a mutant
// tentacle takes the place of the short leg with its number. On its own timer it looks
// around its root for something to grab and sends the tip after the first thing it finds.
//
// Template fields: legUnitTemplate, legEndTemplate (resource paths); lineColors,
// outlineColors (the curve's colours by tier, from tier 1, matching the tier's body).
class Tentacle : public engine::Component {
  public:
    static constexpr float LENGTH_EACH_POINT = LegChain::LENGTH_EACH_POINT;
    // The first search waits a random while, so the legs of one squid do not search in step.
    static constexpr float kFirstSearchMinDelay = 0.5f;
    static constexpr float kFirstSearchMaxDelay = 2.0f;
    static constexpr float kSearchInterval = 0.5f;
    static constexpr int kSearchCapacity = 10;
    // What a tip may go for, by the tag of its object.
    static constexpr std::array<std::string_view, 6> kTargetTags{"meat", "gate", "coin",
                                                                 "gene", "fish", "gem"};

    std::string legUnitTemplate = "Squid/long_unit";
    std::string legEndTemplate = "Squid/long_end";
    std::vector<engine::Color> lineColors;
    std::vector<engine::Color> outlineColors;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onEnable() override;

    // Builds the chain and starts the search timer. The squid calls init(5, true) and
    // init(6, true) for its default tentacles (slots 1 and 2) and init(n, false) for
    // mutant tentacle n. Units waiting in `ahead` are taken before any is made.
    void init(int injectedIndex, bool injectedIsDefault, LegStock* ahead = nullptr);
    // Root and line width of the current tier.
    void refresh();
    // The search radius of the current tier's length: |(length - 1) x LENGTH_EACH_POINT|.
    void updateRange();
    // Lengthens the chain by `count` units; the tip stays last, jointed to the new last unit.
    void appendUnit(int count);
    // Builds one of the units the next tier adds, ahead, under `holder`; false when they
    // are all built (or there is no next tier).
    bool prepareNextTier(engine::GameObject& holder);
    // The units built ahead for the next tier go to `stock` (a hatchling's legs).
    void handSparesTo(LegStock& stock) { chain_.handSparesTo(stock); }
    TentacleEnd* getTentacleEnd() const { return te.get(); }
    bool hasEatable() const;
    world::EatableInGame* getEatableInfo() const;
    void setMoveToMouth();
    // Frees the tip if it is pressing on a gate the squid cannot pull yet.
    void releaseAll();

    bool getIsInit() const { return isInit; }
    int getIndex() const { return index; }
    bool getIsDefault() const { return isDefault; }
    float getRange() const { return range; }
    const LegChain& chain() const { return chain_; }
    engine::GameObject* getStartUnit() const { return chain_.startUnit(); }
    engine::GameObject* getLastUnit() const { return chain_.lastUnit(); }
    engine::GameObject* getEndUnit() const { return chain_.endUnit(); }
    CurvedLineRenderer* getCurve() const { return clr; }
    SquidInGame* getSquidInGame() const { return squidInGame.get(); }
    // The root of this leg in the current tier's layout, squid-local.
    engine::Vec2 rootPosition() const;

  private:
    void refreshWidth();
    void startSearch(float firstDelay);
    // One look around the root; sends the tip to the first thing it may take.
    void search();

    LegChain chain_;  // startUnit, lastUnit and endUnit
    engine::Ref<engine::GameObject> squidObj;
    CurvedLineRenderer* clr = nullptr;
    core::GameManager* gm = nullptr;
    engine::Ref<SquidInGame> squidInGame;
    bool isInit = false;
    int index = 0;
    bool isDefault = false;
    float range = 0.0f;
    engine::Ref<TentacleEnd> te;
    core::SquidGeneration* squidGeneration = nullptr;
    RoutineId searchTimer = 0;
    std::vector<engine::PhysicsHit> searchHits_;  // kept between searches
};

}  // namespace avatar
