#pragma once

#include <string>

#include "engine/component.hpp"

namespace engine {
class Button;
class GameObject;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace app {

// The demo's interface: a button opens a panel over a dimmed background (the game pauses
// while it is open; the back key or its close button shuts it), the panel lists rows made
// from a row template in a scroll view and has a name field; on the heads-up display a
// toggle shows or hides the bubble and a slider sets the body's top speed. Paths are below
// the object that carries it.
class DemoPanel final : public engine::Component {
  public:
    // Fields: "rowTemplate" (resource path), "rows" (how many).
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void update() override;

    void open();
    void close();
    bool isOpen() const;

  private:
    void fillRows();
    void showSpeed(float speed);

    std::string rowTemplate_ = "UI/demo_row";
    int rows_ = 30;
    engine::GameObject* panel_ = nullptr;
    engine::GameObject* dimmedBg_ = nullptr;
    engine::GameObject* content_ = nullptr;
    engine::Button* openButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Toggle* bubbles_ = nullptr;
    engine::Slider* speed_ = nullptr;
    engine::Text* speedLabel_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::InputField* name_ = nullptr;
    float timeScaleBeforeOpen_ = 1.0f;
};

}  // namespace app
