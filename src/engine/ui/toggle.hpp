#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/ui/selectable.hpp"

namespace engine {

class GameObject;

// An on/off switch: a click flips it and runs its change actions with the new state. Its
// "on" graphic object is shown while on and its "off" one while off.
class Toggle : public Selectable {
  public:
    // Fields: those of Selectable; "isOn", "graphic" (path of the object shown while on;
    // default "on"), "offGraphic" (shown while off; default "off").
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void awake() override;

    bool isOn() const { return isOn_; }
    // Runs the change actions when the state changes.
    void setIsOn(bool on);
    // Shows the state without running any action (set-up from saved settings).
    void setIsOnWithoutNotify(bool on);

    void addChange(std::function<void(bool)> action);
    void removeAllChanges();
    std::size_t changeCount() const { return changes_.size(); }

    void setGraphics(GameObject* onGraphic, GameObject* offGraphic);

  protected:
    void activate(const PointerEvent& event) override;

  private:
    void show();

    bool isOn_ = false;
    GameObject* onGraphic_ = nullptr;
    GameObject* offGraphic_ = nullptr;
    std::vector<std::function<void(bool)>> changes_;
};

}  // namespace engine
