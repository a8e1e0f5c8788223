#pragma once

#include "engine/game_object.hpp"
#include "engine/ref.hpp"

namespace core {

// One spawn rectangle of a zone, set in the scene. Fish spawn at a random point of it and
// wander inside it for the rest of their life. The game controller's spawn choice reads
// and advances it, so it lives beside the controller; the sea refers to it as
// world::ZoneArea.
struct ZoneArea {
    bool inactive = false;                        // never spawns
    bool ignoreDistance = false;                  // spawns even when the squid is near
    bool isGround = false;                        // spawns only ground fish (and only those)
    engine::Ref<engine::GameObject> leftTop;      // marker of the upper-left corner
    engine::Ref<engine::GameObject> rightBottom;  // marker of the lower-right corner
    int lastIndex = 0;  // where this area's last walk of the fish table stopped
    // The fish levels this area takes, inclusive; 0 leaves that end open. The sea map uses
    // them so that bigger fish live in deeper waters.
    int minFishLevel = 0;
    int maxFishLevel = 0;
    // The level of the gate that closes this area's basin off, 0 for none. Until that gate
    // is broken the area spawns nothing: a fish behind it could not be eaten, yet it would
    // count towards its kind's number in the whole sea and leave the open water empty.
    int gateLevel = 0;

    // Both corner markers are set.
    bool isUsable() const { return leftTop && rightBottom; }
    bool takesFishLevel(int level) const {
        return (minFishLevel <= 0 || level >= minFishLevel) &&
               (maxFishLevel <= 0 || level <= maxFishLevel);
    }
};

}  // namespace core
