/*
 * Builds a short leg from the current tier's layout and keeps it in step as the tier changes.
 * init() loads the templates and has the LegChain build the units, refresh() applies root, width
 * and growth, and prepareNextTier() makes spare units ahead of time. lastUnitCount links them:
 * growth and spares are both measured against it.
 */
#include "avatar/short_leg.hpp"

#include "avatar/curved_line_renderer.hpp"
#include "avatar/squid_in_game.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace avatar {

void ShortLeg::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    legUnitTemplate = engine::field(fields, "legUnitTemplate", legUnitTemplate);
    legEndTemplate = engine::field(fields, "legEndTemplate", legEndTemplate);
}

void ShortLeg::init(int injectedIndex, LegStock* ahead) {
    index = injectedIndex;
    gm = core::GameManager::getGm();
    if (!gm) return;
    squidInGame = gameObject().getInParent<SquidInGame>();
    clr = gameObject().get<CurvedLineRenderer>();
    const auto unit = gm->resourceTemplateLoad(legUnitTemplate);
    const auto end = gm->resourceTemplateLoad(legEndTemplate);
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(gm->getSquidGen().current_tier);
    auto* squidBody = squidInGame ? squidInGame->gameObject().get<engine::Rigidbody2D>() : nullptr;
    // A missing line renderer is tolerated, but without any of these no chain is built and isInit
    // stays false.
    if (!unit || !end || !pos || !squidBody) {
        engine::log().error("short leg {}: its templates, tier layout or squid body are missing",
                            index);
        return;
    }
    if (!chain_.build(gameObject(), *squidBody, *unit, *end, pos->short_unit_count, rootPosition(),
                      ahead))
        return;
    // Recorded before refresh(), which would otherwise see growth from 0 and append the whole
    // length again.
    lastUnitCount = pos->short_unit_count;
    refresh();
    if (clr) clr->init();
    isInit = true;
}

engine::Vec2 ShortLeg::rootPosition() const {
    const core::TierLegPos* pos =
        gm ? gm->data().getCurrentTierLegPos(gm->getSquidGen().current_tier) : nullptr;
    // index counts from 1, so 4 reads entry 3; testing for less than 1 first keeps a negative from
    // wrapping in the cast.
    if (!pos || index < 1 || static_cast<std::size_t>(index) > pos->short_legs.size()) return {};
    return pos->short_legs[static_cast<std::size_t>(index) - 1];
}

void ShortLeg::refresh() {
    if (!gm) return;
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(gm->getSquidGen().current_tier);
    if (pos) setWidth(pos->unit_width);
    chain_.moveRoot(rootPosition());
    // Only the difference is added: going from 5 units to 7 appends 2, and a smaller count changes
    // nothing.
    if (pos && pos->short_unit_count > lastUnitCount) {
        appendUnit(pos->short_unit_count - lastUnitCount);
        lastUnitCount = pos->short_unit_count;
    }
}

void ShortLeg::setWidth(float width) {
    if (clr) clr->setWidth(width);
    engine::GameObject* end = chain_.endUnit();
    if (engine::GameObject* cap = end ? end->find("cap") : nullptr) {
        const float scale = width / kCapWidth;
        cap->setLocalScale({scale, scale});
    }
}

void ShortLeg::appendUnit(int count) {
    if (!gm || count <= 0) return;
    if (const auto unit = gm->resourceTemplateLoad(legUnitTemplate)) chain_.append(*unit, count);
}

bool ShortLeg::prepareNextTier(engine::GameObject& holder) {
    if (!isInit) return false;
    const core::TierLegPos* next =
        gm->data().getCurrentTierLegPos(gm->getSquidGen().current_tier + 1);
    // With 5 units now and 7 next, two spares are enough; a tier that adds none needs none.
    if (!next || chain_.spareCount() >= next->short_unit_count - lastUnitCount) return false;
    const auto unit = gm->resourceTemplateLoad(legUnitTemplate);
    return unit && chain_.keepSpare(*unit, holder);
}

}  // namespace avatar
