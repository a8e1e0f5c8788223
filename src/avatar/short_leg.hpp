#pragma once

#include <string>

#include "avatar/leg_chain.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace core {
class GameManager;
}

namespace avatar {

class SquidInGame;

// One of the four short legs: a passive chain like a tentacle, without a tip that grabs.
// Its root is entry `index` of the current tier's short_legs.
//
// Template fields: legUnitTemplate, legEndTemplate (resource paths).
class ShortLeg : public engine::Component {
  public:
    static constexpr float LENGTH_EACH_POINT = LegChain::LENGTH_EACH_POINT;

    std::string legUnitTemplate = "Squid/short_unit";
    std::string legEndTemplate = "Squid/short_end";

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    void init(int injectedIndex);
    // Root, length and look of the current tier; short legs never shrink.
    void refresh();
    void appendUnit(int count);

    bool getIsInit() const { return isInit; }
    int getIndex() const { return index; }
    int getLastUnitCount() const { return lastUnitCount; }
    const LegChain& chain() const { return chain_; }

  private:
    engine::Vec2 rootPosition() const;

    LegChain chain_;
    core::GameManager* gm = nullptr;
    bool isInit = false;
    int index = 0;
    int lastUnitCount = 0;
    engine::Ref<SquidInGame> squidInGame;
};

}  // namespace avatar
