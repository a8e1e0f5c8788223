#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"

namespace engine {

class Text;
class GameObject;

// A one-line text input. A tap gives it the focus (the device's text input opens); typed
// text, backspace and Return come through the frame's input; a tap elsewhere or Return
// ends the editing. The text stays when the field is hidden and shown again.
class InputField : public Selectable {
  public:
    std::size_t characterLimit = 0;  // characters (not bytes); 0: no limit

    // Fields: those of Selectable; "text", "characterLimit", "textComponent" (path of the
    // text that shows it; default "text"), "placeholder" (path of the object shown while
    // the field is empty and not being edited; default "placeholder").
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void awake() override;
    void onDisable() override;
    void update() override;

    const std::string& text() const { return text_; }
    // Cut to the character limit.
    void setText(std::string text);
    bool isFocused() const { return focused_; }

    // Runs with the text when Return ends the editing.
    void addSubmit(std::function<void(const std::string&)> action);
    void removeAllSubmits();

    // From the interface's event system.
    void focusChanged(bool focused);
    void receive(const std::string& typed, int backspaces, bool submitted);

  protected:
    void activate(const PointerEvent& event) override;

  private:
    void show();

    std::string text_;
    bool focused_ = false;
    bool caretOn_ = false;
    Text* textComponent_ = nullptr;
    GameObject* placeholder_ = nullptr;
    std::vector<std::function<void(const std::string&)>> submits_;
};

// UTF-8 helpers of text input.
std::size_t utf8Length(const std::string& text);
// Drops the last `count` characters (whole code points).
void utf8PopBack(std::string& text, int count = 1);
// The first `count` characters.
std::string utf8Prefix(const std::string& text, std::size_t count);

}  // namespace engine
