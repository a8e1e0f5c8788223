#include "avatar/tentacle.hpp"

#include <cmath>

#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle_end.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace avatar {

void Tentacle::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    legUnitTemplate = engine::field(fields, "legUnitTemplate", legUnitTemplate);
    legEndTemplate = engine::field(fields, "legEndTemplate", legEndTemplate);
}

void Tentacle::init(int injectedIndex, bool injectedIsDefault) {
    gm = core::GameManager::getGm();
    if (!gm) return;
    squidGeneration = &gm->getSquidGen();
    squidInGame = gameObject().getInParent<SquidInGame>();
    isDefault = injectedIsDefault;
    index = isDefault ? injectedIndex - 4 : injectedIndex;
    const auto unit = gm->resourceTemplateLoad(legUnitTemplate);
    const auto end = gm->resourceTemplateLoad(legEndTemplate);
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(squidGeneration->current_tier);
    auto* squidBody = squidInGame ? squidInGame->gameObject().get<engine::Rigidbody2D>() : nullptr;
    if (!unit || !end || !pos || !squidBody) {
        engine::log().error("tentacle {}: its templates, tier layout or squid body are missing",
                            injectedIndex);
        return;
    }
    if (!chain_.build(gameObject(), *squidBody, *unit, *end, pos->long_leg_length, rootPosition()))
        return;
    if (engine::GameObject* tip = chain_.endUnit()) te = tip->get<TentacleEnd>();
    if (te) te->init(*this);
    updateRange();
    isInit = true;
    refreshWidth();
    // TODO(legs): the curve drawer, and the search timer (first search after a random
    // 0.5-2 s, then every 0.5 s) that sends the tip to what it finds in range.
}

engine::Vec2 Tentacle::rootPosition() const {
    if (!gm || !squidGeneration) return {};
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(squidGeneration->current_tier);
    if (!pos) return {};
    const auto& roots = isDefault ? pos->default_long_legs : pos->short_legs;
    if (index < 1 || static_cast<std::size_t>(index) > roots.size()) return {};
    return roots[static_cast<std::size_t>(index) - 1];
}

void Tentacle::refresh() {
    chain_.moveRoot(rootPosition());
    refreshWidth();
}

// TODO(legs): the curve drawer's width (unit_width of the tier); until the legs are drawn
// as curves, every unit shows the tier's leg sprite.
void Tentacle::refreshWidth() {
    if (!squidGeneration) return;
    const int tier = squidGeneration->current_tier;
    chain_.setSprites(engine::format("Img/Squid/leg_unit_tier{0}", tier),
                      engine::format("Img/Squid/leg_end_tier{0}", tier));
}

void Tentacle::updateRange() {
    if (!gm || !squidGeneration) return;
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(squidGeneration->current_tier);
    if (!pos) return;
    range = std::fabs(static_cast<float>(pos->long_leg_length - 1) * LENGTH_EACH_POINT);
}

void Tentacle::appendUnit(int count) {
    if (!isInit || count <= 0) return;
    if (const auto unit = gm->resourceTemplateLoad(legUnitTemplate)) chain_.append(*unit, count);
}

bool Tentacle::hasEatable() const {
    return te && te->hasEatable();
}

world::EatableInGame* Tentacle::getEatableInfo() const {
    return te ? te->getEatableInfo() : nullptr;
}

void Tentacle::setMoveToMouth() {
    if (te) te->setMoveToMouth();
}

void Tentacle::releaseAll() {
    if (te) te->releaseAll();
}

}  // namespace avatar
