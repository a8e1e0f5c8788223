#pragma once

#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"

namespace ui {

// Writes a text only when it changes, so an unchanged display renders nothing anew.
inline void setText(engine::Text* text, std::string_view value) {
    if (text && text->text() != value) text->setText(value);
}

// The part T of the object at `path` under `root`, or null.
template <class T>
T* partAt(const engine::GameObject& root, std::string_view path) {
    const engine::GameObject* obj = root.find(path);
    return obj ? obj->get<T>() : nullptr;
}

}  // namespace ui
