#include "world/zone.hpp"

#include <cmath>

#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/template.hpp"

namespace world {

void Zone::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    SeaZone::load(fields, context);
    using engine::field;
    zoneAreas.clear();
    const auto it = fields.find("zoneAreas");
    if (it == fields.end() || !it->is_array()) return;
    for (const auto& a : *it) {
        ZoneArea area;
        area.inactive = field(a, "inactive", area.inactive);
        area.ignoreDistance = field(a, "ignoreDistance", area.ignoreDistance);
        area.isGround = field(a, "isGround", area.isGround);
        area.lastIndex = field(a, "lastIndex", area.lastIndex);
        area.minFishLevel = field(a, "minFishLevel", area.minFishLevel);
        area.maxFishLevel = field(a, "maxFishLevel", area.maxFishLevel);
        area.gateLevel = field(a, "gateLevel", area.gateLevel);
        zoneAreas.push_back(area);
        // The markers are objects of the same tree, which exist only once it is built.
        const std::size_t n = zoneAreas.size() - 1;
        const std::string leftTop = field(a, "leftTop", std::string());
        const std::string rightBottom = field(a, "rightBottom", std::string());
        context.later([this, n, leftTop, rightBottom] {
            ZoneArea& za = zoneAreas[n];
            if (!leftTop.empty()) za.leftTop = gameObject().find(leftTop);
            if (!rightBottom.empty()) za.rightBottom = gameObject().find(rightBottom);
            if (!za.isUsable())
                engine::log().warn("zone {}: area {} lacks a corner marker and never spawns",
                                   gameObject().name(), n);
        });
    }
}

void Zone::init(int zoneIndex) {
    index = zoneIndex;
    gm = core::GameManager::getGm();
    if (!gm) {
        engine::log().error("zone {} has no game controller to spawn through", gameObject().name());
        return;
    }
    makeFishBeforeStart();
    loopInterval = gm->getZoneLoopInterval();
    startRoutine(intervalLoop());
    startRoutine(spawnLoop());
}

long long Zone::makeFishBeforeStart() {
    const long long count = gm->getMakeFishCountFromQuitTime();
    const auto areas = static_cast<long long>(zoneAreas.size());
    if (areas == 0) return 0;
    long long idleTicks = 0;
    long long done = 0;
    while (done < count) {
        ++done;
        const ZoneArea& area = zoneAreas[static_cast<std::size_t>(turn())];
        const int stopBefore = area.lastIndex;
        // A tick that spawned nothing yet moved the area's walk on (it stopped at a kind
        // that could not be built) may spawn the next kind at the area's next turn.
        if (makeFish(true) || area.lastIndex != stopBefore) {
            idleTicks = 0;
            continue;
        }
        if (++idleTicks < areas) continue;
        // A whole round of areas spawned nothing and left every walk where it was. No time
        // passes during start-up, so every further forced tick would do the same: skip
        // them (a quit years ago would otherwise stall the start), leaving the turn where
        // they would.
        idx = static_cast<int>((idx + (count - done)) % areas);
        break;
    }
    return done;
}

int Zone::turn() {
    if (idx < 0 || idx >= static_cast<int>(zoneAreas.size())) idx = 0;
    return idx;
}

bool Zone::makeFish(bool isForced) {
    if (zoneAreas.empty() || !gm) return false;
    const int areaIndex = turn();
    ++idx;
    ZoneArea& area = zoneAreas[static_cast<std::size_t>(areaIndex)];
    if (!area.isUsable()) return false;
    const engine::Vec2 center = areaCenterOf(areaIndex);
    if (!isForced && !area.ignoreDistance) {
        const core::SquidAvatar* squid = gm->getSquidInGame();
        if (squid &&
            engine::distance(center, squid->gameObject().position()) < DIST_FROM_SQUID_STOP)
            return false;
    }
    return gm->makeFishFromZone(area);
}

engine::Vec2 Zone::areaCenterOf(int areaIndex) {
    const auto i = static_cast<std::size_t>(areaIndex);
    if (areaCenter.size() < zoneAreas.size()) areaCenter.resize(zoneAreas.size());
    if (areaCenter[i]) return *areaCenter[i];
    const ZoneArea& area = zoneAreas[i];
    const engine::Vec2 lt = area.leftTop->position();
    const engine::Vec2 rb = area.rightBottom->position();
    const engine::Vec2 center{std::fabs(rb.x - lt.x) * 0.5f + lt.x,
                              std::fabs(lt.y - rb.y) * 0.5f + rb.y};
    areaCenter[i] = center;
    return center;
}

engine::Routine Zone::spawnLoop() {
    for (;;) {
        co_await engine::waitSeconds(loopInterval);
        makeFish(false);
    }
}

engine::Routine Zone::intervalLoop() {
    for (;;) {
        co_await engine::waitSeconds(kIntervalRefreshSeconds);
        loopInterval = gm->getZoneLoopInterval();
    }
}

}  // namespace world
