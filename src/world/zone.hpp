#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/collaborators.hpp"
#include "engine/math.hpp"
#include "world/zone_area.hpp"

namespace core {
class GameManager;
}

namespace world {

// A zone of the sea: its areas take turns, one per tick, asking the game controller for a
// fish. The ticks follow the controller's adaptive interval, and at start-up the zone
// first catches up on the time the game was closed.
//
// Template fields: zoneAreas, an array of areas:
//   { "leftTop": "a0/lt", "rightBottom": "a0/rb",   paths below the zone's object
//     "isGround": false, "inactive": false, "ignoreDistance": false, "lastIndex": 0,
//     "minFishLevel": 0, "maxFishLevel": 0,            0: that end is open
//     "gateLevel": 0 }                                  the gate before its basin, 0: none
class Zone : public core::SeaZone {
  public:
    // A normal tick leaves an area alone whose centre is nearer than this to the squid,
    // so that fish do not pop up in view.
    static constexpr float DIST_FROM_SQUID_STOP = 8.0f;
    // How often the tick interval follows the fill of the sea, in game seconds.
    static constexpr float kIntervalRefreshSeconds = 5.0f;

    float loopInterval = 1.0f;
    std::vector<ZoneArea> zoneAreas;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    void init(int idx) override;
    // Catch-up spawning for the minutes since the last quit. Returns the forced ticks it
    // made: it stops early once further ticks could spawn nothing.
    long long makeFishBeforeStart();
    // One tick: the next area's turn. True when a fish came out.
    bool makeFish(bool isForced);

    int getIndex() const { return index; }
    // The area that takes the next turn.
    int getNextAreaIndex() const { return idx; }

  private:
    engine::Routine spawnLoop();
    engine::Routine intervalLoop();
    engine::Vec2 areaCenterOf(int areaIndex);
    // The area that takes the next turn, brought back into range first.
    int turn();

    int index = 0;
    int idx = 0;
    core::GameManager* gm = nullptr;
    // Centres by area index; corner markers never move, so computed once.
    std::vector<std::optional<engine::Vec2>> areaCenter;
};

}  // namespace world
