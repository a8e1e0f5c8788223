/*
 * Runs one long leg from its root: it builds the chain of units, dresses it in the tier's look and
 * repeatedly picks something for the tip to grab. init() must succeed first, since it sets the
 * game data, the chain and the timer that the rest relies on. From then on a search around the
 * root hands the tip a target, and the tip flies there and takes hold in its own physics step.
 * Tier and level are read afresh from the shared squid generation on each use, so a tier change
 * shows only once refresh(), updateRange() and appendUnit() are called.
 */
#include "avatar/tentacle.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "avatar/curved_line_renderer.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle_end.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"

namespace avatar {

namespace {

bool isTargetTag(const engine::GameObject& obj) {
    return std::any_of(std::begin(Tentacle::kTargetTags), std::end(Tentacle::kTargetTags),
                       [&obj](std::string_view tag) { return obj.compareTag(tag); });
}

std::vector<engine::Color> colorsField(const nlohmann::json& fields, const char* key) {
    std::vector<engine::Color> colors;
    // A missing or non-array field gives an empty list, for which colorOfTier() returns null and
    // the renderer keeps the colour it has.
    if (const auto it = fields.find(key); it != fields.end() && it->is_array())
        for (const auto& value : *it) colors.push_back(engine::toColor(value));
    return colors;
}

// The colour of `tier` (from 1) in a list by tier; the last one for tiers past its end.
const engine::Color* colorOfTier(const std::vector<engine::Color>& colors, int tier) {
    if (colors.empty()) return nullptr;
    // Clamping before the cast keeps a tier of 0 or less from wrapping to a huge index. With three
    // colours, tier 1 gives index 0 and tier 5 gives 4, which the next line cuts to 2.
    const auto at = static_cast<std::size_t>(std::max(tier, 1) - 1);
    return &colors[std::min(at, colors.size() - 1)];
}

}  // namespace

void Tentacle::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    legUnitTemplate = engine::field(fields, "legUnitTemplate", legUnitTemplate);
    legEndTemplate = engine::field(fields, "legEndTemplate", legEndTemplate);
    if (fields.is_object()) {
        lineColors = colorsField(fields, "lineColors");
        outlineColors = colorsField(fields, "outlineColors");
    }
}

// Disabling stops the timer with every other routine; a leg shown again searches again.
void Tentacle::onEnable() {
    // Before init() there is no tip to send, and init() starts the timer itself with a random
    // delay.
    if (isInit) startSearch(kSearchInterval);
}

// An early return leaves isInit false, so onEnable(), appendUnit() and prepareNextTier() then do
// nothing. A tip without a TentacleEnd is only logged: the leg still hangs and is drawn, but its
// searches end at once.
void Tentacle::init(int injectedIndex, bool injectedIsDefault, LegStock* ahead) {
    gm = core::GameManager::getGm();
    if (!gm) return;
    searchHits_.reserve(kSearchCapacity);  // searched every half second: never grown in play
    squidGeneration = &gm->getSquidGen();
    clr = gameObject().get<CurvedLineRenderer>();
    squidInGame = gameObject().getInParent<SquidInGame>();
    if (squidInGame) squidObj = &squidInGame->gameObject();
    isDefault = injectedIsDefault;
    // Default slots 5 and 6 become 1 and 2, while mutant leg 3 stays 3. This must be set before
    // the chain is built, because rootPosition() picks the layout point by it.
    index = isDefault ? injectedIndex - 4 : injectedIndex;

    const auto unit = gm->resourceTemplateLoad(legUnitTemplate);
    const auto end = gm->resourceTemplateLoad(legEndTemplate);
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(squidGeneration->current_tier);
    auto* squidBody = squidObj ? squidObj->get<engine::Rigidbody2D>() : nullptr;
    if (!unit || !end || !pos || !squidBody) {
        engine::log().error("tentacle {}: its templates, tier layout or squid body are missing",
                            injectedIndex);
        return;
    }
    // The chain is built hanging from its root, so the joints hold it where it was made.
    if (!chain_.build(gameObject(), *squidBody, *unit, *end, pos->long_leg_length, rootPosition(),
                      ahead))
        return;
    if (engine::GameObject* tip = chain_.endUnit()) te = tip->get<TentacleEnd>();
    if (te)
        te->init(*this);
    else
        engine::log().error("tentacle {}: its tip {} has no TentacleEnd", injectedIndex,
                            legEndTemplate);

    // The radius has to be known before the timer starts, as search() uses it both for its query
    // and for the tip's give-up distance.
    updateRange();
    if (clr) clr->init();
    isInit = true;
    refreshWidth();
    startSearch(scene().random().range(kFirstSearchMinDelay, kFirstSearchMaxDelay));
}

engine::Vec2 Tentacle::rootPosition() const {
    if (!gm || !squidGeneration) return {};
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(squidGeneration->current_tier);
    if (!pos) return {};
    const auto& roots = isDefault ? pos->default_long_legs : pos->short_legs;
    // Layout slots count from 1; a number outside the tier's list falls back to the squid's own
    // origin.
    if (index < 1 || static_cast<std::size_t>(index) > roots.size()) return {};
    return roots[static_cast<std::size_t>(index) - 1];
}

void Tentacle::refresh() {
    // Only the root and the look change here; length and search radius are left to appendUnit()
    // and updateRange().
    chain_.moveRoot(rootPosition());
    refreshWidth();
}

// The look of the tier: the curve's width and colours, and the tip's sprite.
void Tentacle::refreshWidth() {
    if (!gm || !squidGeneration) return;
    const int tier = squidGeneration->current_tier;
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(tier);
    if (clr && pos) clr->setWidth(pos->unit_width);
    // The curve drawer takes the first line for the leg and the second for its outline.
    const std::vector<engine::Color>* colors[] = {&lineColors, &outlineColors};
    // Counts line renderers only, so other components between them do not shift the pairing, and
    // stopping after two keeps the index inside the array.
    std::size_t line = 0;
    for (const auto& c : gameObject().components()) {
        auto* renderer = dynamic_cast<engine::LineRenderer*>(c.get());
        if (!renderer) continue;
        if (const engine::Color* color = colorOfTier(*colors[line], tier)) renderer->color = *color;
        if (++line == std::size(colors)) break;
    }
    // Written on the stack: a hatchling's tentacles take their tier's look in the frame it
    // hatches in.
    char unitSprite[48];
    char endSprite[48];
    // The longer path has 23 characters before the number, so 48 bytes hold any 32-bit tier with
    // its sign and terminating null.
    std::snprintf(unitSprite, sizeof unitSprite, "Img/Squid/leg_unit_tier%d", tier);
    std::snprintf(endSprite, sizeof endSprite, "Img/Squid/leg_end_tier%d", tier);
    chain_.setSprites(unitSprite, endSprite);
}

void Tentacle::updateRange() {
    if (!gm || !squidGeneration) return;
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(squidGeneration->current_tier);
    if (!pos) return;
    // A leg of 10 units spans nine gaps. A flight already under way keeps the range it was given
    // at its start.
    range = std::fabs(static_cast<float>(pos->long_leg_length - 1) * LENGTH_EACH_POINT);
}

void Tentacle::appendUnit(int count) {
    if (!isInit || count <= 0) return;
    if (const auto unit = gm->resourceTemplateLoad(legUnitTemplate)) chain_.append(*unit, count);
}

bool Tentacle::prepareNextTier(engine::GameObject& holder) {
    if (!isInit) return false;
    const int tier = squidGeneration->current_tier;
    const core::TierLegPos* now = gm->data().getCurrentTierLegPos(tier);
    const core::TierLegPos* next = gm->data().getCurrentTierLegPos(tier + 1);
    // Going from 10 units to 13 needs three spares: with two waiting one more is built, with three
    // the answer is false. A next tier that is no longer needs none.
    if (!now || !next || chain_.spareCount() >= next->long_leg_length - now->long_leg_length)
        return false;
    const auto unit = gm->resourceTemplateLoad(legUnitTemplate);
    return unit && chain_.keepSpare(*unit, holder);
}

bool Tentacle::hasEatable() const {
    // te is empty before init() or when the tip has no TentacleEnd; this and the three forwarding
    // methods below then report nothing or do nothing.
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

void Tentacle::startSearch(float firstDelay) {
    // Both init() and onEnable() come here, and a second timer would double the searches. A stored
    // id may belong to a routine that disabling has stopped, so the id alone does not prove that
    // one is running.
    if (searchTimer && isRoutineRunning(searchTimer)) return;
    searchTimer = invokeRepeating([this] { search(); }, firstDelay, kSearchInterval);
}

void Tentacle::search() {
    TentacleEnd* tip = te.get();
    // A tip in flight or holding something is left alone, since a new target would replace the one
    // it is after.
    if (!tip || !tip->isCatchable()) return;
    const int level = squidGeneration->current_level;
    // The circle is centred on the root, not the tip, matching the point from which the tip later
    // measures whether its target has got away.
    scene().physics().overlapCircle(gameObject().position(), range, engine::Layers::mask({"fish"}),
                                    kSearchCapacity, searchHits_);
    for (const auto& hit : searchHits_) {
        if (!hit.collider) continue;
        engine::GameObject& obj = hit.collider->gameObject();
        if (!isTargetTag(obj)) continue;
        const auto* eatable = obj.get<world::EatableInGame>();
        if (!eatable || !eatable->getIsAttachable(true, level)) continue;
        // The first match in the query's order wins, which need not be the nearest. The tag goes
        // along so that the tip can tell a gate from food. Nothing is reserved here: two tips may
        // chase one target, and attachability is checked again on contact.
        tip->setTarget(obj, obj.tag(), hit.point, range);
        return;
    }
}

}  // namespace avatar
