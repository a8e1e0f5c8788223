#pragma once

#include <string>

#include "avatar/leg_chain.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace core {
class GameManager;
}

namespace avatar {

class CurvedLineRenderer;
class SquidInGame;

// One of the four short legs: a passive chain like a tentacle, without a tip that grabs,
// drawn as one smooth curve (the CurvedLineRenderer on the leg object) through its units.
// Its root is entry `index` of the current tier's short_legs. The end unit's child "cap"
// rounds off the tip: its art suits a line kCapWidth wide and grows with the line.
//
// Template fields: legUnitTemplate, legEndTemplate (resource paths).
class ShortLeg : public engine::Component {
  public:
    static constexpr float LENGTH_EACH_POINT = LegChain::LENGTH_EACH_POINT;
    static constexpr float kCapWidth = 0.12f;

    std::string legUnitTemplate = "Squid/short_unit";
    std::string legEndTemplate = "Squid/short_end";

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    // Builds the chain; units waiting in `ahead` are taken before any is made.
    void init(int injectedIndex, LegStock* ahead = nullptr);
    // Root, length and line width of the current tier; short legs never shrink.
    void refresh();
    void appendUnit(int count);
    // Builds one of the units the next tier adds, ahead, under `holder`; false when they
    // are all built (or there is no next tier).
    bool prepareNextTier(engine::GameObject& holder);
    // The units built ahead for the next tier go to `stock` (a hatchling's legs).
    void handSparesTo(LegStock& stock) { chain_.handSparesTo(stock); }

    bool getIsInit() const { return isInit; }
    int getIndex() const { return index; }
    int getLastUnitCount() const { return lastUnitCount; }
    const LegChain& chain() const { return chain_; }
    CurvedLineRenderer* getCurvedLine() const { return clr; }

  private:
    engine::Vec2 rootPosition() const;
    void setWidth(float width);

    LegChain chain_;
    CurvedLineRenderer* clr = nullptr;
    core::GameManager* gm = nullptr;
    bool isInit = false;
    int index = 0;
    int lastUnitCount = 0;
    engine::Ref<SquidInGame> squidInGame;
};

}  // namespace avatar
