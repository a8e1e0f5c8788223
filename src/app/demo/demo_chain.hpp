#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace app {

// Hangs a jointed chain of units from the body of the object named by `anchorPath`
// and draws a line through it.
class DemoChain final : public engine::Component {
  public:
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void lateUpdate() override;

    std::string unitTemplate = "Demo/chain_unit";
    int units = 12;
    float spacing = 0.4f;
    engine::Vec2 root;  // where the chain hangs from, in the anchor body's space

  private:
    engine::GameObject* anchor_ = nullptr;
    std::vector<engine::GameObject*> links_;
    std::vector<engine::Vec2> points_;
    engine::LineRenderer* line_ = nullptr;
};

}  // namespace app
