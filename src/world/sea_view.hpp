#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "world/sea_bounds.hpp"

namespace world {

// Keeps the follow camera on its object looking mostly at water: the view stops at the
// surface, at the floor below the squid and at the rock on either side rather than
// centring on a squid that swims there. The sky takes at most `skyShare` of the view's
// height (the heads-up display lies over it, and a squid at the surface stays clear of
// that), the floor `edgeShare` of it and the rock on a side `edgeShare` of the width; a
// corner shows at most two such bands.
//
// Template fields: skyShare, edgeShare.
class SeaView : public engine::Component {
  public:
    float skyShare = 0.2f;
    float edgeShare = 0.1f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onEnable() override;
    void onDisable() override;

    // Where the view centre goes for a camera that would centre on `goal`, with the view's
    // half extents `half`, among `rock` (the boxes around it) and below the surface.
    engine::Vec2 keepWater(engine::Vec2 goal, engine::Vec2 half,
                           const std::vector<RockBox>& rock) const;

  private:
    engine::Vec2 bound(engine::Vec2 goal);

    std::vector<RockBox> rock_;
};

}  // namespace world
