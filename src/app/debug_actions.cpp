/*
 * Lets scripts trigger game actions by name. A constant table describes the actions for lookup and
 * messages, while runDebugAction maps the same names to game manager calls through a separate
 * chain of comparisons. The two are not linked, so an action must be added, renamed or removed in
 * both.
 */
#include "app/debug_actions.hpp"

#include <algorithm>

#include "core/game_manager.hpp"

namespace app {

namespace {

// Listing order is also the order in debugActionNames. `takesKey` is only information for callers:
// runDebugAction does not check it and passes `key` on as given, even when empty.
constexpr DebugAction kActions[] = {
    {"level", false, "one level up, with its cut scene"},
    {"coin", false, "10000 coins, raised by the coin buff"},
    {"breed", false, "breeds into the next generation, with or without the DNA"},
    {"stop_boost", false, "ends the boost and its cool-down"},
    {"unlock", true, "unlocks the fish KEY in the fish book, as its button does"},
    {"fish_level_up", true, "levels up the fish KEY in the fish book, as its button does"},
    {"buy_pet", true, "grants the pet KEY"},
    {"buy_fish", true, "grants the fish KEY"},
    {"turtle", false, "sends the turtle past the squid now"},
    {"equip_pet", true, "equips the pet KEY, as its row in the pet list does"},
    {"unequip_pet", true, "unequips the pet KEY"},
    {"simulate", false, "starts the balance simulation with the scene's settings"},
};

}  // namespace

// The table has static storage, so the span, and the pointers from findDebugAction, stay valid for
// the whole run.
std::span<const DebugAction> debugActions() {
    return kActions;
}

// Matches the exact, case-sensitive name; null when there is none.
const DebugAction* findDebugAction(std::string_view name) {
    const auto it = std::find_if(std::begin(kActions), std::end(kActions),
                                 [name](const DebugAction& a) { return a.name == name; });
    return it == std::end(kActions) ? nullptr : &*it;
}

std::string debugActionNames() {
    std::string names;
    for (const DebugAction& a : kActions) {
        if (!names.empty()) names += ", ";
        names += a.name;
    }
    return names;
}

bool runDebugAction(core::GameManager& gm, std::string_view name, const std::string& key) {
    if (name == "level") {
        // Success is judged by comparing the level before and after, so a call that leaves it
        // unchanged counts as refused.
        const int before = gm.getSquidGen().current_level;
        gm.levelUp();
        return gm.getSquidGen().current_level > before;
    }
    if (name == "coin") {
        // Reports success without checking the balance, as stop_boost does without checking the
        // boost.
        gm.getCoin(10000, false);
        return true;
    }
    // The debug panel asks first; a script has already answered yes.
    if (name == "breed") return gm.breed(true);
    if (name == "stop_boost") {
        gm.stopBoost();
        return true;
    }
    if (name == "unlock") return gm.unlockFish(key);
    if (name == "fish_level_up") return gm.levelUpFish(key);
    if (name == "buy_pet") return gm.buyPet(key);
    if (name == "buy_fish") return gm.buyFish(key);
    if (name == "turtle") {
        gm.startTurtleTime();
        // Reads the state after the call, so this is also true if the turtle was already out.
        return gm.isTurtleOut();
    }
    if (name == "equip_pet") {
        gm.equipPet(key);
        // Tells whether the pet ends up equipped, so one that already was counts as success;
        // unequip_pet likewise succeeds for a pet that was not equipped.
        return gm.isPetEquip(key);
    }
    if (name == "unequip_pet") {
        gm.unEquipPet(key);
        return !gm.isPetEquip(key);
    }
    if (name == "simulate") return gm.startSimulation();
    // An unknown name gives the same false as a refusal; findDebugAction tells the two apart.
    return false;
}

}  // namespace app
