#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/ui/selectable.hpp"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, shown left to right by a fill rectangle (its
// right edge at the value) and an optional handle, and dragged by the pointer while
// interactable. The value is always clamped to the range.
class Slider : public Selectable {
  public:
    // Fields: those of Selectable; "minValue", "maxValue", "value", "wholeNumbers",
    // "fill" (path; default "fill_area/fill"), "handle" (default "handle_area/handle").
    // Without a "targetGraphic" the handle's graphic shows the pressed and dimmed looks.
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void awake() override;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // A range whose ends are swapped is put in order; the value is clamped again (and the
    // change actions run if that changes it).
    void setMinValue(float v);
    void setMaxValue(float v);
    // Clamps (and rounds with wholeNumbers); runs the change actions when it changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * clamp01(t)); }
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);

    void addChange(std::function<void(float)> action);
    void removeAllChanges();
    std::size_t changeCount() const { return changes_.size(); }

    void setFillRect(RectTransform* fill);
    void setHandleRect(RectTransform* handle);

    void pointerDown(const PointerEvent& event) override;
    void pointerMove(const PointerEvent& event) override;
    bool keepsDrag() const override { return true; }

  private:
    float clamped(float v) const;
    void set(float v, bool notify);
    void show();
    void dragTo(const PointerEvent& event);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
    RectTransform* fill_ = nullptr;
    RectTransform* handle_ = nullptr;
    std::vector<std::function<void(float)>> changes_;
};

}  // namespace engine
