/*
 * Builds the Box2D fixture behind a collider and keeps it on the right body as the object and its
 * components change. Enabling, disabling and rebuilding go through refresh, which lets
 * placeFixture choose between the Rigidbody2D's body, a static body of the collider's own, or
 * none, and tells the world when that choice changes kind. A new shape or offset needs a new
 * fixture, while trigger, group, density, friction and restitution are set on the live one.
 * Trigger calls run through a short list of listening components that findListeners fills and
 * sendTrigger and listenedLayers read.
 */
#include "engine/physics/collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

namespace {
// Box2D cannot build shapes of no size; a collider scaled to zero keeps a speck.
constexpr float kMinExtent = 1e-3f;
}  // namespace

// The fixture goes first, while its body still exists, and the world is told last because
// destroyOwnBody still needs it. After worldGone all three steps find null pointers and do
// nothing.
Collider2D::~Collider2D() {
    destroyFixture();
    destroyOwnBody();
    if (world_) world_->removeCollider(*this);
}

// Registers with the scene's physics on first use, which is also when the collider gets its id.
// Returns null once the world has gone, and never registers again after that.
PhysicsWorld* Collider2D::world() {
    if (!world_ && !worldGone_) {
        world_ = &scene().physics();
        id_ = world_->nextColliderId();
        world_->addCollider(*this);
    }
    return world_;
}

// The fixture and body belong to the Box2D world, so the pointers are only dropped here;
// destroying them would touch freed memory.
void Collider2D::worldGone() {
    world_ = nullptr;
    worldGone_ = true;
    fixture_ = nullptr;
    ownBody_ = nullptr;
}

// A disabled Rigidbody2D counts as none, so the collider then falls back to a static body of its
// own.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    Rigidbody2D* rb = gameObject().get<Rigidbody2D>();
    return rb && rb->enabled() ? rb : nullptr;
}

// A fixture alone proves little: placeFixture keeps it on a disabled body while the object is
// inactive.
bool Collider2D::inWorld() const {
    return fixture_ && fixture_->GetBody()->IsEnabled() && isActiveAndEnabled();
}

bool Collider2D::overlapPoint(Vec2 world) const {
    return inWorld() && fixture_->TestPoint(toB2(world));
}

void Collider2D::onEnable() {
    refresh();
}
void Collider2D::onDisable() {
    refresh();
}

// Puts the fixture where it belongs now: on the object's Rigidbody2D, on a static body of
// its own, or nowhere.
void Collider2D::refresh() {
    if (!world()) return;
    placeFixture();
    // A body of the collider's own is created without user data, so a non-zero pointer means a
    // Rigidbody2D's body.
    const bool onRigidbody = fixture_ && fixture_->GetBody()->GetUserData().pointer != 0;
    if (onRigidbody != onRigidbody_) {
        onRigidbody_ = onRigidbody;
        world_->colliderMoved(*this);
    }
}

void Collider2D::placeFixture() {
    GameObject& obj = gameObject();
    if (!isActiveAndEnabled()) {
        if (!obj.activeInHierarchy()) {
            // The whole object is out: keep the fixture on its disabled body, ready to return.
            if (ownBody_) ownBody_->SetEnabled(false);
            return;
        }
        // Only the component is off while the object lives on, so the fixture must really leave a
        // body that may still be moving.
        destroyFixture();
        destroyOwnBody();
        return;
    }
    Rigidbody2D* rb = attachedRigidbody();
    b2Body* target = nullptr;
    if (rb) {
        target = rb->ensureBody();
        if (!target) return;
    } else {
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(obj.position());
            def.angle = obj.rotation() * kDegToRad;
            ownBody_ = world_->box2d().CreateBody(&def);
        }
        target = ownBody_;
    }
    // Box2D cannot move a fixture to another body, so one on the wrong body is destroyed and made
    // again below. An own body left over from before a Rigidbody2D came is dropped only after
    // that.
    if (fixture_ && fixture_->GetBody() != target) destroyFixture();
    if (rb) destroyOwnBody();
    if (ownBody_) {
        // Placed before it is enabled, because enabling enters its fixtures in the broad phase at
        // the pose the body has then.
        teleport(*ownBody_, obj);
        ownBody_->SetEnabled(true);
    }
    if (!fixture_) createFixture(*target);
}

// The fixture must go first: refresh keeps one that already sits on the right body, and the new
// shape would not be seen.
void Collider2D::rebuild() {
    destroyFixture();
    refresh();
}

// With no fixture there is nothing to redo, since createFixture reads the shape afresh.
void Collider2D::shapeChanged() {
    if (fixture_) rebuild();
}

void Collider2D::createFixture(b2Body& body) {
    const GameObject& obj = gameObject();
    const Vec2 scale = obj.lossyScale();
    const Shape s = shape();
    // The offset keeps the sign of the scale, so a mirrored object mirrors its collider's place
    // too.
    const b2Vec2 offset{offset_.x * scale.x, offset_.y * scale.y};
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (s.kind == Shape::Kind::Circle) {
        // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3)
        // gives 1.5.
        circle.m_radius =
            std::max(kMinExtent, s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        circle.m_p = offset;
        def.shape = &circle;
    } else {
        // Box2D takes half extents: size (2, 1) at scale (-3, 0) gives 3 and the speck of 0.001.
        box.SetAsBox(std::max(kMinExtent, std::fabs(s.size.x * scale.x) * 0.5f),
                     std::max(kMinExtent, std::fabs(s.size.y * scale.y) * 0.5f), offset, 0.0f);
        def.shape = &box;
    }
    def.density = density_;
    def.friction = friction_;
    def.restitution = restitution_;
    def.isSensor = isTrigger_;
    def.filter.groupIndex = static_cast<int16_t>(collisionGroup_);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    // syncBeforeStep compares the object with these three to decide on a refilter or a rebuild.
    builtScale_ = scale;
    builtLayer_ = obj.layer();
    builtMask_ = Layers::collisionMask(builtLayer_);
    fixture_ = body.CreateFixture(&def);
    // The step looks at a new fixture at least once (it has its listeners to find).
    gameObject().markPhysicsInputsChanged();
    Rigidbody2D::shapesChanged(&body);
    // Box2D may recompute a body's mass from its fixtures when one is added, so the Rigidbody2D
    // applies its own again.
    if (Rigidbody2D* rb = attachedRigidbody(); rb && &body == rb->body_) rb->applyMass();
}

// The body is read before the fixture is destroyed, as the pointer is dead afterwards. It is
// needed to drop the body's remembered sensors-only answer and to reapply mass.
void Collider2D::destroyFixture() {
    if (!fixture_) return;
    b2Body* body = fixture_->GetBody();
    body->DestroyFixture(fixture_);
    Rigidbody2D::shapesChanged(body);
    fixture_ = nullptr;
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) rb->applyMass();
}

void Collider2D::destroyOwnBody() {
    if (!ownBody_) return;
    // Destroying a body destroys its fixtures too, so a pointer to one of them must not outlive
    // it.
    if (fixture_ && fixture_->GetBody() == ownBody_) fixture_ = nullptr;
    if (world_) world_->box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

// An object's components are only ever added (and their hooks are set before), so the ones
// that take trigger calls are found again only when there are more: every step then asks
// only them, not every component of every fish.
void Collider2D::findListeners() {
    const auto& all = gameObject().components();
    listenersAmong_ = all.size();
    listenerCount_ = 0;
    for (const auto& c : all) {
        if ((c->hooks() & Component::kTriggerHook) == 0) continue;
        if (listenerCount_ == kKeptListeners) {
            listenerCount_ = -1;  // too many to keep: all are asked every step
            break;
        }
        listeners_[static_cast<std::size_t>(listenerCount_++)] = c.get();
    }
    // A count of -1 also means there are listeners, so it registers as well; the flag keeps the
    // collider from being added twice.
    if (listenerCount_ != 0 && !listening_ && world_) {
        listening_ = true;
        world_->colliderListens(*this);
    }
}

void Collider2D::sendTrigger(Collider2D& other, bool exit) {
    const auto call = [&](Component& c) {
        // Asked again before each enter call, because the one before may have deactivated either
        // object. Exit calls go on regardless, so that listeners hear of the end.
        if (!exit && (!isActiveAndEnabled() || !other.isActiveAndEnabled())) return false;
        if ((c.hooks() & Component::kTriggerHook) == 0 || !c.isActiveAndEnabled()) return true;
        if (exit)
            c.onTriggerExit(other);
        else
            c.onTrigger(other);
        return true;
    };
    const auto& all = gameObject().components();
    std::size_t from = 0;
    if (listenersAmong_ == all.size() && listenerCount_ >= 0) {
        // The ones found among this many components, without looking at the others; any
        // the calls add come after them and are asked as a walk of all would.
        from = listenersAmong_;
        // Copied, because a callback may add a component and have findListeners rewrite the kept
        // list during the loop.
        const std::array<Component*, kKeptListeners> found = listeners_;
        const int count = listenerCount_;
        for (int i = 0; i < count; ++i)
            if (!call(*found[static_cast<std::size_t>(i)])) return;
    }
    // Walked by index with the size read each time, since a callback may add components and move
    // the array.
    for (std::size_t i = from; i < all.size(); ++i)
        if (!call(*all[i])) return;
}

// The union of the layers that the live listeners ask for. The step number marks the answer as
// current, so further calls in the same step cost one comparison.
std::uint32_t Collider2D::listenedLayers(std::uint64_t step) {
    if (listenedStep_ == step) return listened_;
    listenedStep_ = step;
    listened_ = 0;
    const auto& all = gameObject().components();
    if (all.size() != listenersAmong_) findListeners();
    const auto ask = [this](const Component& c) {
        if (c.isActiveAndEnabled()) listened_ |= c.triggerLayers();
    };
    if (listenerCount_ < 0) {
        for (const auto& c : all)
            if ((c->hooks() & Component::kTriggerHook) != 0) ask(*c);
    } else {
        for (int i = 0; i < listenerCount_; ++i) ask(*listeners_[static_cast<std::size_t>(i)]);
    }
    return listened_;
}

// On a Rigidbody2D's body this does nothing: that body is not the collider's to move.
void Collider2D::followOwnBody() {
    if (ownBody_ && fixture_ && fixture_->GetBody() == ownBody_)
        engine::followObject(*ownBody_, gameObject());
}

void Collider2D::setTrigger(bool on) {
    isTrigger_ = on;
    if (!fixture_) return;
    fixture_->SetSensor(on);
    // Whether a body carries only sensors decides if it is placed or moved by velocity, so the
    // remembered answer must be dropped.
    Rigidbody2D::shapesChanged(fixture_->GetBody());
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setCollisionGroup(int group) {
    // Box2D keeps the group in 16 bits: 40000 becomes 32767 here instead of wrapping round to a
    // negative group, which would mean never colliding.
    collisionGroup_ = std::clamp(group, -32768, 32767);
    if (!fixture_) return;
    b2Filter f = fixture_->GetFilterData();
    f.groupIndex = static_cast<int16_t>(collisionGroup_);
    fixture_->SetFilterData(f);
}

void Collider2D::setDensity(float density) {
    density_ = std::max(0.0f, density);
    if (!fixture_) return;
    // Box2D does not update the body's mass on a change of density, so the Rigidbody2D is asked
    // to. A static body of the collider's own has no mass to update.
    fixture_->SetDensity(density_);
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(fixture_->GetBody()->GetUserData().pointer))
        rb->applyMass();
}

void Collider2D::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    // Box2D mixes friction when a contact begins, so pairs already touching keep the old value.
    if (fixture_) fixture_->SetFriction(friction_);
}

void Collider2D::setRestitution(float restitution) {
    restitution_ = std::max(0.0f, restitution);
    if (fixture_) fixture_->SetRestitution(restitution_);
}

// Absent fields keep their present values, and the limits match the setters'. No live fixture is
// touched; the values take effect when one is next created.
void Collider2D::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    isTrigger_ = field(fields, "isTrigger", isTrigger_);
    offset_ = fieldVec2(fields, "offset", offset_);
    collisionGroup_ = std::clamp(field(fields, "collisionGroup", collisionGroup_), -32768, 32767);
    density_ = std::max(0.0f, field(fields, "density", density_));
    friction_ = std::max(0.0f, field(fields, "friction", friction_));
    restitution_ = std::max(0.0f, field(fields, "restitution", restitution_));
}

void CircleCollider2D::setRadius(float radius) {
    // Zero is allowed: createFixture raises it to the smallest extent.
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

void CircleCollider2D::load(const nlohmann::json& fields, TemplateContext& context) {
    Collider2D::load(fields, context);
    radius_ = std::max(0.0f, field(fields, "radius", radius_));
}

void BoxCollider2D::setSize(Vec2 size) {
    // Only the magnitude counts, so (-2, 1) is the same box as (2, 1).
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    shapeChanged();
}

void BoxCollider2D::load(const nlohmann::json& fields, TemplateContext& context) {
    Collider2D::load(fields, context);
    const Vec2 s = fieldVec2(fields, "size", size_);
    size_ = {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace engine
