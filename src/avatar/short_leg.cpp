#include "avatar/short_leg.hpp"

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

void ShortLeg::init(int injectedIndex) {
    index = injectedIndex;
    gm = core::GameManager::getGm();
    if (!gm) return;
    squidInGame = gameObject().getInParent<SquidInGame>();
    const auto unit = gm->resourceTemplateLoad(legUnitTemplate);
    const auto end = gm->resourceTemplateLoad(legEndTemplate);
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(gm->getSquidGen().current_tier);
    auto* squidBody = squidInGame ? squidInGame->gameObject().get<engine::Rigidbody2D>() : nullptr;
    if (!unit || !end || !pos || !squidBody) {
        engine::log().error("short leg {}: its templates, tier layout or squid body are missing",
                            index);
        return;
    }
    if (!chain_.build(gameObject(), *squidBody, *unit, *end, pos->short_unit_count, rootPosition()))
        return;
    lastUnitCount = pos->short_unit_count;
    refresh();
    // TODO(legs): the curve drawer.
    isInit = true;
}

engine::Vec2 ShortLeg::rootPosition() const {
    const core::TierLegPos* pos =
        gm ? gm->data().getCurrentTierLegPos(gm->getSquidGen().current_tier) : nullptr;
    if (!pos || index < 1 || static_cast<std::size_t>(index) > pos->short_legs.size()) return {};
    return pos->short_legs[static_cast<std::size_t>(index) - 1];
}

void ShortLeg::refresh() {
    if (!gm) return;
    chain_.moveRoot(rootPosition());
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(gm->getSquidGen().current_tier);
    if (pos && pos->short_unit_count > lastUnitCount) {
        appendUnit(pos->short_unit_count - lastUnitCount);
        lastUnitCount = pos->short_unit_count;
    }
    // TODO(legs): the curve width (unit_width of the tier); until then the units show the
    // short-leg link of their template.
}

void ShortLeg::appendUnit(int count) {
    if (!gm || count <= 0) return;
    if (const auto unit = gm->resourceTemplateLoad(legUnitTemplate)) chain_.append(*unit, count);
}

}  // namespace avatar
