#pragma once

#include "engine/component.hpp"

namespace engine {

// Scales its object so that its sprite covers the main camera's whole view, whatever the
// screen's shape and however far the camera zooms out: a backdrop behind the sea never
// shows its edges. The sprite keeps its proportions; what overhangs the view is not seen.
class FillView : public Component {
  public:
    // Template field: margin, how much larger than the view the sprite is drawn (1 is
    // just covering), so a view that moves within a frame still finds it there.
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void lateUpdate() override;

    float margin = 1.02f;
};

}  // namespace engine
