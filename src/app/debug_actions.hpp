#pragma once

#include <span>
#include <string>
#include <string_view>

namespace core {
class GameManager;
}

namespace app {

// A developer's shortcut into the game controller, as the debug panel and the fish book
// offer them, for input scripts: `debug ACTION [KEY]`.
struct DebugAction {
    std::string_view name;
    bool takesKey;  // a fish or pet key follows
    std::string_view effect;
};

std::span<const DebugAction> debugActions();
const DebugAction* findDebugAction(std::string_view name);
// "level, coin, breed, ..." for messages.
std::string debugActionNames();

// Runs the action; false when the game refused it (the game says why in its log or toast).
bool runDebugAction(core::GameManager& gm, std::string_view name, const std::string& key);

}  // namespace app
