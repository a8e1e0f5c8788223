/*
 * Holds the text being edited as UTF-8 and mirrors it into a text component and a placeholder
 * object. A tap asks the UiSystem for the focus, focusChanged() records it, and receive() applies
 * a frame's typing while it lasts. Whatever changes the text, focus or caret ends in show(), the
 * one place that writes to the linked objects.
 */
#include "engine/ui/input_field.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"
#include "engine/ui/child_link.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

bool isContinuation(char c) {
    // Continuation bytes have the form 10xxxxxx. In "é" (C3 A9), A9 matches and the lead byte C3
    // does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

// Removes trailing continuation bytes, then the lead byte, so "é" goes whole. A count beyond the
// length just empties the text.
void utf8PopBack(std::string& text, int count) {
    for (int i = 0; i < count && !text.empty(); ++i) {
        while (!text.empty() && isContinuation(text.back())) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
}

std::string utf8Prefix(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(text[i])) {
            // Cuts where the next character starts, so the last one kept has all its bytes: "aéb"
            // with count 2 is cut at byte 3, giving "aé".
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

void InputField::load(const nlohmann::json& fields, TemplateContext& context) {
    Selectable::load(fields, context);
    characterLimit = field(fields, "characterLimit", characterLimit);
    text_ = field(fields, "text", text_);
    if (characterLimit > 0) text_ = utf8Prefix(text_, characterLimit);
    linkChild(context, *this, fields, "textComponent", "text", textComponent_);
    const std::string placeholder = field(fields, "placeholder", std::string("placeholder"));
    context.later([this, placeholder] {
        // An empty path turns the placeholder off.
        placeholder_ = placeholder.empty() ? nullptr : gameObject().find(placeholder);
    });
}

void InputField::awake() {
    Selectable::awake();
    show();
}

void InputField::onDisable() {
    Selectable::onDisable();
    if (focused_) UiSystem::of(scene()).setFocus(nullptr);
}

void InputField::update() {
    if (!focused_) return;
    // Blinks on real time: editing goes on while the game is paused.
    const bool on = std::fmod(scene().clock().realTime, 1.0) < 0.5;
    if (on != caretOn_) {
        caretOn_ = on;
        show();
    }
}

void InputField::setText(std::string text) {
    text_ = characterLimit > 0 ? utf8Prefix(text, characterLimit) : std::move(text);
    show();
}

void InputField::addSubmit(std::function<void(const std::string&)> action) {
    if (action) submits_.push_back(std::move(action));
}

void InputField::removeAllSubmits() {
    submits_.clear();
}

void InputField::activate(const PointerEvent&) {
    UiSystem::of(scene()).setFocus(this);
}

void InputField::focusChanged(bool focused) {
    focused_ = focused;
    caretOn_ = focused;
    show();
}

void InputField::receive(const std::string& typed, int backspaces, bool submitted) {
    if (!focused_) return;
    if (backspaces > 0 || !typed.empty()) {
        // Backspaces go before the typed text: "ab" with one backspace and "c" becomes "ac". The
        // limit is applied last, to the result.
        utf8PopBack(text_, backspaces);
        text_ += typed;
        if (characterLimit > 0) text_ = utf8Prefix(text_, characterLimit);
        show();
    }
    if (submitted) {
        // The focus is dropped before the actions run, so an action can give it to another field
        // without that being undone here.
        UiSystem::of(scene()).setFocus(nullptr);
        // Iterates over a copy, since an action may add or clear submits.
        const auto actions = submits_;
        for (const auto& action : actions) action(text_);
    }
}

void InputField::show() {
    // The caret is added only to the displayed string; text_ never contains it.
    if (textComponent_) textComponent_->setText(focused_ && caretOn_ ? text_ + "|" : text_);
    if (placeholder_) {
        const bool shown = text_.empty() && !focused_;
        if (placeholder_->activeSelf() != shown) placeholder_->setActive(shown);
    }
}

}  // namespace engine
