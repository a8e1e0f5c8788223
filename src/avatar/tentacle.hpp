#pragma once

#include <string>

#include "avatar/leg_chain.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace core {
class GameManager;
struct SquidGeneration;
}  // namespace core

namespace world {
class EatableInGame;
}

namespace avatar {

class SquidInGame;
class TentacleEnd;

// A long leg: a physical chain of units hanging from the squid's body, ending in a tip
// (TentacleEnd) that can hold one eatable. Its root sits at a layout point of the
// current tier: the two default tentacles take the tier's default_long_legs, a mutant
// tentacle takes the place of the short leg with its number.
//
// Template fields: legUnitTemplate, legEndTemplate (resource paths).
class Tentacle : public engine::Component {
  public:
    static constexpr float LENGTH_EACH_POINT = LegChain::LENGTH_EACH_POINT;

    std::string legUnitTemplate = "Squid/long_unit";
    std::string legEndTemplate = "Squid/long_end";

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    // Builds the chain. The squid calls init(5, true) and init(6, true) for its default
    // tentacles (slots 1 and 2) and init(n, false) for mutant tentacle n.
    void init(int injectedIndex, bool injectedIsDefault);
    // Root and look of the current tier.
    void refresh();
    // The search radius of the current tier's length: |(length - 1) x LENGTH_EACH_POINT|.
    void updateRange();
    void appendUnit(int count);
    TentacleEnd* getTentacleEnd() const { return te.get(); }
    bool hasEatable() const;
    world::EatableInGame* getEatableInfo() const;
    void setMoveToMouth();
    void releaseAll();

    bool getIsInit() const { return isInit; }
    int getIndex() const { return index; }
    bool getIsDefault() const { return isDefault; }
    float getRange() const { return range; }
    const LegChain& chain() const { return chain_; }
    SquidInGame* getSquidInGame() const { return squidInGame.get(); }
    // The root of this leg in the current tier's layout, squid-local.
    engine::Vec2 rootPosition() const;

  private:
    void refreshWidth();

    LegChain chain_;
    core::GameManager* gm = nullptr;
    engine::Ref<SquidInGame> squidInGame;
    bool isInit = false;
    int index = 0;
    bool isDefault = false;
    float range = 0.0f;
    engine::Ref<TentacleEnd> te;
    core::SquidGeneration* squidGeneration = nullptr;
};

}  // namespace avatar
