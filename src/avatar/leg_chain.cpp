#include "avatar/leg_chain.hpp"

#include "avatar/leg_stock.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"

namespace avatar {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;

namespace {

// Calls `fn` with each component of `obj` that is a `T`, in order, without making a list:
// a hatchling joins about fifty units in one frame.
template <class T, class Fn>
void forEachOf(GameObject& obj, Fn fn) {
    for (const auto& c : obj.components())
        if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
}

}  // namespace

void connectUnit(GameObject& obj, Rigidbody2D* body, Vec2 anchor) {
    forEachOf<engine::HingeJoint2D>(obj, [&](engine::HingeJoint2D& hinge) {
        hinge.setConnectedBody(body);
        hinge.setConnectedAnchor(anchor);
    });
    // The rope hangs from the same point; its length (the unit's template) is the most a
    // hard pull may open the hinge.
    forEachOf<engine::DistanceJoint2D>(obj, [&](engine::DistanceJoint2D& rope) {
        rope.setConnectedBody(body);
        rope.setConnectedAnchor(anchor);
    });
}

GameObject* LegChain::makeUnit(const engine::Template& templ, Vec2 worldPosition, float rotation) {
    GameObject* leg = leg_.get();
    if (!leg) return nullptr;
    GameObject* unit = leg->scene().instantiate(templ, worldPosition, rotation, leg);
    if (!unit) engine::log().error("leg unit {} could not be made", templ.path);
    return unit;
}

bool LegChain::keepSpare(const engine::Template& templ, GameObject& holder) {
    if (spareTemplate_ && spareTemplate_ != &templ) return false;
    // Inactive under the holder, it is not woken, has no body and draws nothing until taken.
    GameObject* spare = holder.scene().instantiate(templ, holder.position(), 0.0f, &holder);
    if (!spare) {
        engine::log().error("leg unit {} could not be made ahead", templ.path);
        return false;
    }
    spareTemplate_ = &templ;
    spares_.emplace_back(spare);
    return true;
}

int LegChain::spareCount() const {
    int count = 0;
    for (const auto& spare : spares_) count += spare ? 1 : 0;
    return count;
}

void LegChain::handSparesTo(LegStock& stock) {
    for (const auto& spare : spares_)
        if (spare && spareTemplate_) stock.keep(*spareTemplate_, *spare);
    spares_.clear();
}

GameObject* LegChain::moveIn(GameObject* unit, Vec2 worldPosition, float rotation) {
    GameObject* leg = leg_.get();
    if (!leg || !unit) return nullptr;
    // Given the very pose in the leg that a unit made there gets, before it wakes in the
    // leg, so its body starts where it belongs and no round trip through the holder's
    // space moves it by a rounding.
    unit->setLocalPosition(leg->inverseTransformPoint(worldPosition));
    unit->setLocalRotation(rotation - leg->rotation());
    unit->setParent(leg, false);
    return unit;
}

GameObject* LegChain::takeSpare(const engine::Template& templ, Vec2 worldPosition, float rotation) {
    if (!leg_ || &templ != spareTemplate_) return nullptr;
    while (!spares_.empty()) {
        GameObject* spare = spares_.front().get();
        spares_.erase(spares_.begin());
        if (spare) return moveIn(spare, worldPosition, rotation);
    }
    return nullptr;
}

bool LegChain::build(GameObject& leg, Rigidbody2D& squidBody, const engine::Template& unit,
                     const engine::Template& end, int units, Vec2 root, LegStock* ahead) {
    leg_ = &leg;
    squidBody_ = &squidBody;
    leg.setLocalPosition(root);
    units_ = 0;
    Rigidbody2D* previous = &squidBody;
    for (int k = 0; k <= units; ++k) {
        const bool isEnd = k == units;
        const Vec2 at = leg.transformPoint({0.0f, LENGTH_EACH_POINT * static_cast<float>(k)});
        const engine::Template& templ = isEnd ? end : unit;
        GameObject* made = ahead ? moveIn(ahead->take(templ), at, leg.rotation()) : nullptr;
        if (!made) made = makeUnit(templ, at, leg.rotation());
        if (!made) return false;
        connectUnit(*made, previous, k == 0 ? root : Vec2{0.0f, LENGTH_EACH_POINT});
        if (k == 0) {
            start_ = made;
            // Whatever bend the units allow each other, the leg turns freely at its root:
            // it trails behind a turning squid instead of sweeping round with the body.
            forEachOf<engine::HingeJoint2D>(
                *made, [](engine::HingeJoint2D& hinge) { hinge.setUseLimits(false); });
        }
        if (isEnd) {
            end_ = made;
        } else {
            last_ = made;
            ++units_;
        }
        previous = made->get<Rigidbody2D>();
    }
    return true;
}

bool LegChain::append(const engine::Template& unit, int count) {
    GameObject* last = last_.get();
    GameObject* end = end_.get();
    if (!last || !end) return false;
    for (int k = 0; k < count; ++k) {
        // Each new unit takes the place where the chain goes on, so nothing snaps.
        const Vec2 at = last->transformPoint({0.0f, LENGTH_EACH_POINT});
        GameObject* made = takeSpare(unit, at, last->rotation());
        if (!made) made = makeUnit(unit, at, last->rotation());
        if (!made) return false;
        connectUnit(*made, last->get<Rigidbody2D>(), {0.0f, LENGTH_EACH_POINT});
        last_ = made;
        last = made;
        ++units_;
    }
    // In line with the new last unit, so the bend it may take is measured from straight.
    end->setPosition(last->transformPoint({0.0f, LENGTH_EACH_POINT}));
    end->setRotation(last->rotation());
    connectUnit(*end, last->get<Rigidbody2D>(), {0.0f, LENGTH_EACH_POINT});
    end->setAsLastSibling();
    return true;
}

void LegChain::moveRoot(Vec2 root) {
    if (GameObject* leg = leg_.get()) leg->setLocalPosition(root);
    if (GameObject* start = start_.get()) connectUnit(*start, squidBody_.get(), root);
}

void LegChain::setSprites(std::string_view unitSprite, std::string_view endSprite) {
    GameObject* leg = leg_.get();
    if (!leg) return;
    engine::Resources& resources = leg->scene().resources();
    const auto unit = resources.sprite(unitSprite);
    const auto end = resources.sprite(endSprite);
    for (const auto& child : leg->children()) {
        auto* sr = child->get<engine::SpriteRenderer>();
        if (!sr) continue;
        const auto& sprite = child.get() == end_.get() ? end : unit;
        if (sprite) sr->setSprite(sprite);
    }
}

}  // namespace avatar
