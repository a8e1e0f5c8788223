#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <tuple>

#include "engine/layers.hpp"
#include "engine/physics/before_step.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

namespace {

// Ordered and compared by id alone, so sorting does not depend on addresses. With the smaller id
// first, a pair found from either side gives the same value: 7 meeting 3 and 3 meeting 7 are both
// stored as (3, 7).
struct ContactPair {
    std::uint64_t idA = 0, idB = 0;  // idA < idB
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool operator<(const ContactPair& o) const {
        return std::tie(idA, idB) < std::tie(o.idA, o.idB);
    }
    bool operator==(const ContactPair& o) const { return idA == o.idA && idB == o.idB; }
};

struct FixtureCollector final : b2QueryCallback {
    std::vector<b2Fixture*>& out;
    explicit FixtureCollector(std::vector<b2Fixture*>& o) : out(o) {}
    // Returning true lets the query go on; false would end it at the first fixture.
    bool ReportFixture(b2Fixture* fixture) override {
        out.push_back(fixture);
        return true;
    }
};

struct RayCollector final : b2RayCastCallback {
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        hits.push_back({fixture, point, normal, fraction});
        return 1.0f;  // keep the whole ray: every hit is wanted
    }
};

}  // namespace

// Layers have 32 bits but Box2D's filter has 16, so fixtures are filtered here.
struct PhysicsWorld::Impl final : b2DestructionListener, b2ContactFilter {
    Impl() : world(b2Vec2(0.0f, -9.81f)) {
        world.SetDestructionListener(this);
        world.SetContactFilter(this);
        // Forces last the whole fixed step, not only its first substep; step() has the last
        // substep clear them.
        world.SetAutoClearForces(false);
        b2BodyDef def;
        ground = world.CreateBody(&def);
        // Room for a busy sea's queries and contacts from the start, so play seldom grows
        // them (each keeps what it grew to).
        constexpr std::size_t kRoom = 256;
        candidates.reserve(kRoom);
        following.reserve(kRoom);
        standalone.reserve(kRoom);
        syncing.reserve(kRoom);
        listening.reserve(kRoom);
        clearing.reserve(kRoom);
        writing.reserve(kRoom);
        overlapFound.reserve(kRoom);
        ray.hits.reserve(kRoom);
        for (auto* pairs : {&contacts, &found, &exits, &reporting, &reportingExits})
            pairs->reserve(kRoom);
    }

    void SayGoodbye(b2Joint* joint) override {
        Rigidbody2D::shapesChanged(joint->GetBodyA());
        Rigidbody2D::shapesChanged(joint->GetBodyB());
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->jointGone();
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = colliderOf(fixture)) c->fixtureGone();
    }

    // A shared non-zero group decides alone: two colliders in group -3 never collide and two in
    // group 3 do, whatever their masks say. With different groups, or group 0, each side's mask
    // must contain the other's layer, so one refusal is enough to keep them apart.
    static bool layersCollide(const Collider2D& a, const Collider2D& b) {
        if (a.collisionGroup() != 0 && a.collisionGroup() == b.collisionGroup())
            return a.collisionGroup() > 0;
        return (a.builtMask_ & Layers::bit(b.builtLayer_)) != 0 &&
               (b.builtMask_ & Layers::bit(a.builtLayer_)) != 0;
    }
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        const Collider2D* a = colliderOf(fixtureA);
        const Collider2D* b = colliderOf(fixtureB);
        return a && b && layersCollide(*a, *b);
    }

    // Fixtures near an area, as live colliders.
    void collect(const b2AABB& box, std::vector<b2Fixture*>& out) const {
        out.clear();
        FixtureCollector q(out);
        world.QueryAABB(&q, box);
    }

    b2World world;
    b2Body* ground = nullptr;
    int velocityIterations = kDefaultVelocityIterations;
    int positionIterations = kDefaultPositionIterations;
    int substeps = kDefaultSubsteps;
    std::uint64_t nextColliderId = 1;
    double lastStepSeconds = 0.0;
    double totalStepSeconds = 0.0;
    StepTimes times;

    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> standalone;  // colliders not on a Rigidbody2D's body
    std::vector<Collider2D*> syncing;     // the standalone ones, as the step found them
    std::vector<Collider2D*> listening;   // colliders whose object may ask for contacts
    std::vector<Joint2D*> joints;
    std::vector<Joint2D*> steppingJoints;  // those with work before each step, in order
    std::vector<Joint2D*> dirtyJoints;
    std::vector<Joint2D*> rebuilding;
    std::vector<Rigidbody2D*> aimed;     // dynamic bodies moving to a target in this step
    std::vector<Rigidbody2D*> writing;   // bodies whose pose the step may change, by depth
    std::vector<Collider2D*> following;  // own bodies under a parent, kept up after the step
    std::vector<GameObject*> clearing;   // objects of colliders not on a rigidbody
    std::array<std::uint32_t, Layers::kMaxLayers> masks{};  // the layers' collision masks

    std::vector<ContactPair> contacts;  // trigger contacts of the last step
    std::vector<ContactPair> found;
    std::vector<ContactPair> exits;
    std::vector<ContactPair> reporting;
    std::vector<ContactPair> reportingExits;
    mutable std::vector<b2Fixture*> candidates;
    mutable std::vector<std::pair<std::uint64_t, PhysicsHit>> overlapFound;
    mutable RayCollector ray;
    TriggerSearch search;
    std::uint64_t searchStep = 0;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
    placements_.reserve(1024);  // room for a busy sea's swimming fish
    [[maybe_unused]] static const bool profilingOff = box2dTimerOff();
}

// Members are destroyed after this body has run, so the Box2D world still exists during the
// worldGone() calls.
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not touch it again.
    for (Rigidbody2D* b : impl_->bodies) b->worldGone();
    for (Collider2D* c : impl_->colliders) c->worldGone();
    for (Joint2D* j : impl_->joints) j->worldGone();
}

b2World& PhysicsWorld::box2d() {
    return impl_->world;
}
b2Body& PhysicsWorld::groundBody() {
    return *impl_->ground;
}
std::uint64_t PhysicsWorld::nextColliderId() {
    return impl_->nextColliderId++;
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world.GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}

void PhysicsWorld::setSolverIterations(int velocityIterations, int positionIterations) {
    impl_->velocityIterations = std::max(1, velocityIterations);
    impl_->positionIterations = std::max(1, positionIterations);
}

// step() divides by this count, so it must be at least 1: 0 becomes 1 and 40 becomes 16.
void PhysicsWorld::setSubsteps(int substeps) {
    impl_->substeps = std::clamp(substeps, 1, 16);
}
int PhysicsWorld::substeps() const {
    return impl_->substeps;
}

double PhysicsWorld::lastStepSeconds() const {
    return impl_->lastStepSeconds;
}
double PhysicsWorld::totalStepSeconds() const {
    return impl_->totalStepSeconds;
}

void PhysicsWorld::addBody(Rigidbody2D& body) {
    impl_->bodies.push_back(&body);
}
void PhysicsWorld::removeBody(Rigidbody2D& body) {
    std::erase(impl_->bodies, &body);
    std::erase(impl_->aimed, &body);
    std::erase(impl_->writing, &body);
}
void PhysicsWorld::addCollider(Collider2D& collider) {
    impl_->colliders.push_back(&collider);
    impl_->standalone.push_back(&collider);
}

void PhysicsWorld::colliderMoved(Collider2D& collider) {
    if (collider.onRigidbody_)
        std::erase(impl_->standalone, &collider);
    else
        impl_->standalone.push_back(&collider);
}

void PhysicsWorld::colliderListens(Collider2D& collider) {
    impl_->listening.push_back(&collider);
}

void PhysicsWorld::removeCollider(Collider2D& collider) {
    std::erase(impl_->colliders, &collider);
    std::erase(impl_->standalone, &collider);
    std::erase(impl_->syncing, &collider);
    std::erase(impl_->listening, &collider);
    std::erase(impl_->following, &collider);
    // A destroyed collider ends its contacts without exit calls: it cannot be named anymore.
    std::erase_if(impl_->contacts,
                  [&](const ContactPair& p) { return p.a == &collider || p.b == &collider; });
}

void PhysicsWorld::addJoint(Joint2D& joint) {
    impl_->joints.push_back(&joint);
    if (joint.worksBeforeEachStep()) impl_->steppingJoints.push_back(&joint);
}

void PhysicsWorld::removeJoint(Joint2D& joint) {
    std::erase(impl_->joints, &joint);
    std::erase(impl_->steppingJoints, &joint);
    std::erase(impl_->dirtyJoints, &joint);
}

// The dirty flag keeps a joint in the list at most once, however many settings change between two
// steps.
void PhysicsWorld::jointChanged(Joint2D& joint) {
    if (joint.dirty_) return;
    joint.dirty_ = true;
    impl_->dirtyJoints.push_back(&joint);
}

void PhysicsWorld::step(float seconds) {
    if (!(seconds > 0)) return;
    Impl& m = *impl_;
    // The clock is read only where a part ends and the next begins: six times a step, and
    // twice more for each later substep that has bodies to aim.
    using StepClock = std::chrono::steady_clock;
    const auto span = [](StepClock::time_point from, StepClock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const StepClock::time_point start = StepClock::now();
    // Joints changed since the last step are rebuilt once, whatever changed how often. The
    // two lists trade places, so both keep their room.
    m.rebuilding.swap(m.dirtyJoints);
    for (Joint2D* j : m.rebuilding) j->rebuild();
    m.rebuilding.clear();

    const float substep = seconds / static_cast<float>(m.substeps);
    prepareBodies(seconds, substep);
    // Ropes see the velocities set for this step, code's moves and pushes included.
    for (Joint2D* j : m.steppingJoints) j->beforeStep(seconds);
    const StepClock::time_point prepared = StepClock::now();
    makePlacements();
    const StepClock::time_point placed = StepClock::now();
    double aiming = 0;
    for (int i = 0; i < m.substeps; ++i) {
        if (i > 0 && !m.aimed.empty()) {
            const StepClock::time_point aimStart = StepClock::now();
            for (Rigidbody2D* b : m.aimed)
                b->aimMove(seconds - substep * static_cast<float>(i), substep);
            aiming += span(aimStart, StepClock::now());
        }
        // Forces last the whole fixed step: the last substep clears them, as Box2D's own
        // step does.
        m.world.SetAutoClearForces(i == m.substeps - 1);
        m.world.Step(substep, m.velocityIterations, m.positionIterations);
    }
    const StepClock::time_point stepped = StepClock::now();
    writeBackBodies();
    const StepClock::time_point written = StepClock::now();
    findTriggerContacts();
    reportTriggerContacts();
    const StepClock::time_point end = StepClock::now();

    m.lastStepSeconds = span(placed, stepped) - aiming;
    m.totalStepSeconds += m.lastStepSeconds;
    m.times.box2d += m.lastStepSeconds;
    m.times.prepare += span(start, prepared) + aiming;
    m.times.placing += span(prepared, placed);
    m.times.writeBack += span(stepped, written);
    m.times.triggers += span(written, end);
    m.times.whole += span(start, end);
}

const PhysicsWorld::StepTimes& PhysicsWorld::stepTimes() const {
    return impl_->times;
}

void PhysicsWorld::prepareBodies(float seconds, float substep) {
    Impl& m = *impl_;
    // Colliders first: a body's beforeStep reads and clears its object's mark of a move by
    // code, which the colliders on that object look at too. Those on a Rigidbody2D's body
    // are kept up in the body's pass, just before it; the others here. Objects whose
    // colliders have bodies of their own are cleared once all these are done (an object may
    // carry several). They are walked from a copy: keeping one up may move it to a body.
    m.following.clear();
    m.clearing.clear();
    // Colliders on bodies are looked at again when their object changed, or when a layer's
    // mask did (seldom: only set-up and tests change them).
    const auto& masks = Layers::collisionMasks();
    const bool masksChanged = masks != m.masks;
    if (masksChanged) m.masks = masks;
    m.syncing.assign(m.standalone.begin(), m.standalone.end());
    for (Collider2D* c : m.syncing) {
        const Collider2D::Sync sync = c->syncBeforeStep(m.masks.data());
        if (sync == Collider2D::Sync::OwnBodyUnderAParent) m.following.push_back(c);
        if (sync != Collider2D::Sync::OnRigidbody) m.clearing.push_back(&c->gameObject());
    }
    for (GameObject* o : m.clearing) o->clearPoseChangedByCode();
    m.aimed.clear();
    m.writing.clear();
    StepPass pass;
    pass.masks = m.masks.data();
    pass.resyncColliders = masksChanged;
    pass.rootAtIdentity = scene_.sceneRoot().atIdentity();
    for (Rigidbody2D* b : m.bodies) {
        const bool writes = b->beforeStep(seconds, substep, pass);
        if ((b->movingLinear_ || b->movingAngular_) && b->bodyType_ == BodyType::Dynamic)
            m.aimed.push_back(b);
        if (writes) m.writing.push_back(b);
        b->gameObject().clearPoseChangedByCode();
    }
    sortWritingByDepth();
}

// Box2D's own work, timed with it: the proxies move and the bodies take their poses, and
// those that move by placement sleep, so Box2D's step neither solves nor sweeps them.
void PhysicsWorld::makePlacements() {
    Impl& m = *impl_;
    b2BroadPhase& broadPhase =
        const_cast<b2ContactManager&>(m.world.GetContactManager()).m_broadPhase;
    for (const Placement& p : placements_) {
        const b2Vec2 at = toB2(p.position);
        moveProxiesAhead(broadPhase, *p.body, b2Transform(at, b2Rot(p.angle)));
        p.body->SetTransform(at, p.angle);
        if (p.body->GetType() == b2_kinematicBody) p.body->SetAwake(false);
    }
    placements_.clear();
}

// Parents before children, so a child's world pose is set under its parent's new pose.
// Only the bodies to write are sorted, each step: few besides the squid's own. A body's
// depth is worked out again only once objects have changed parents. Mostly in order
// already (bodies are listed as they were made, parents first): an insertion sort keeps
// the order of equals, needs no buffer and moves only those out of place, in one pass
// that also brings the depths up to date (it looks back only at those already done).
void PhysicsWorld::sortWritingByDepth() {
    Impl& m = *impl_;
    const std::uint64_t parentage = scene_.parentageVersion();
    const auto byDepth = [](const Rigidbody2D* a, const Rigidbody2D* b) {
        return a->depth_ < b->depth_;
    };
    for (auto it = m.writing.begin(); it != m.writing.end(); ++it) {
        Rigidbody2D* b = *it;
        if (b->depthAt_ != parentage) {
            int depth = 0;
            for (const GameObject* o = b->gameObject().parent(); o; o = o->parent()) ++depth;
            b->depth_ = depth;
            b->depthAt_ = parentage;
        }
        if (it != m.writing.begin() && byDepth(b, *(it - 1)))
            std::rotate(std::upper_bound(m.writing.begin(), it, b, byDepth), it, it + 1);
    }
}

// Only the bodies the step can have moved, in depth order, and the colliders of their own
// under a parent that physics may have moved.
void PhysicsWorld::writeBackBodies() {
    Impl& m = *impl_;
    GameObject::ParentFrame frame;  // parents go first: each frame holds for their children
    for (Rigidbody2D* b : m.writing) b->afterStep(frame);
    // Each was where its object is before the step: one whose parent's world transform is
    // still kept has not moved since (a parent the step moved has it worked out again).
    for (Collider2D* c : m.following)
        if (!c->gameObject().parent()->worldTransformKept()) c->followOwnBody();
}

void PhysicsWorld::findTriggerContacts() {
    Impl& m = *impl_;
    m.found.clear();
    TriggerSearch& stats = m.search;
    stats = {};
    const std::uint64_t step = ++m.searchStep;
    const auto wanted = [step](Collider2D& a, Collider2D& b) {
        return (a.listenedLayers(step) & Layers::bit(b.builtLayer_)) != 0 ||
               (b.listenedLayers(step) & Layers::bit(a.builtLayer_)) != 0;
    };
    const auto add = [&m](Collider2D* a, Collider2D* b) {
        if (a->id_ < b->id_)
            m.found.push_back({a->id_, b->id_, a, b});
        else
            m.found.push_back({b->id_, a->id_, b, a});
    };

    // Pairs with a dynamic body: Box2D keeps a contact for each pair whose boxes meet (its
    // filter is ours), so only the sensors among them need a look.
    for (b2Contact* k = m.world.GetContactList(); k; k = k->GetNext()) {
        b2Fixture* f = k->GetFixtureA();
        b2Fixture* g = k->GetFixtureB();
        if (!f->IsSensor() && !g->IsSensor()) continue;
        Collider2D* a = colliderOf(f);
        Collider2D* b = colliderOf(g);
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        if (!Impl::layersCollide(*a, *b) || !wanted(*a, *b)) continue;
        ++stats.tests;
        if (!b2TestOverlap(f->GetShape(), k->GetChildIndexA(), g->GetShape(), k->GetChildIndexB(),
                           f->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
            continue;
        add(a, b);
    }

    // Pairs Box2D never makes (kinematic against kinematic or static), looked for around
    // each collider whose object listens, among the layers it listens to.
    for (Collider2D* c : m.listening) {
        const b2Fixture* f = c->fixture_;
        if (!f) continue;
        const b2Body* body = f->GetBody();
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled() || !c->isActiveAndEnabled())
            continue;
        const std::uint32_t listened = c->listenedLayers(step);
        if (listened == 0) continue;
        const bool isStatic = body->GetType() == b2_staticBody;
        const b2Transform& xf = body->GetTransform();
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, xf, 0);
        m.collect(box, m.candidates);
        ++stats.queries;
        stats.candidates += static_cast<int>(m.candidates.size());
        for (const b2Fixture* g : m.candidates) {
            const b2Body* otherBody = g->GetBody();
            if (otherBody == body || otherBody->GetType() == b2_dynamicBody) continue;
            if (isStatic && otherBody->GetType() == b2_staticBody) continue;
            if (!c->isTrigger_ && !g->IsSensor()) continue;
            Collider2D* other = colliderOf(g);
            if (!other || (listened & Layers::bit(other->builtLayer_)) == 0) continue;
            if (!other->isActiveAndEnabled() || !Impl::layersCollide(*c, *other)) continue;
            ++stats.tests;
            if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf, otherBody->GetTransform()))
                continue;
            add(c, other);
        }
    }
    // Two listeners find each other twice.
    std::sort(m.found.begin(), m.found.end());
    m.found.erase(std::unique(m.found.begin(), m.found.end()), m.found.end());
    stats.contacts = static_cast<int>(m.found.size());
}

const PhysicsWorld::TriggerSearch& PhysicsWorld::lastTriggerSearch() const {
    return impl_->search;
}

void PhysicsWorld::reportTriggerContacts() {
    Impl& m = *impl_;
    m.exits.clear();
    std::set_difference(m.contacts.begin(), m.contacts.end(), m.found.begin(), m.found.end(),
                        std::back_inserter(m.exits));
    m.contacts.swap(m.found);
    if (m.contacts.empty() && m.exits.empty()) return;
    // Callbacks may add colliders or end contacts; report from copies (kept buffers).
    m.reporting.assign(m.contacts.begin(), m.contacts.end());
    m.reportingExits.assign(m.exits.begin(), m.exits.end());
    for (const ContactPair& p : m.reporting) {
        p.a->sendTrigger(*p.b, false);
        p.b->sendTrigger(*p.a, false);
    }
    for (const ContactPair& p : m.reportingExits) {
        p.a->sendTrigger(*p.b, true);
        p.b->sendTrigger(*p.a, true);
    }
}

std::vector<PhysicsHit> PhysicsWorld::overlapCircle(Vec2 center, float radius,
                                                    std::uint32_t layerMask, int maxHits) const {
    std::vector<PhysicsHit> hits;
    overlapCircle(center, radius, layerMask, maxHits, hits);
    return hits;
}

void PhysicsWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, int maxHits,
                                 std::vector<PhysicsHit>& hits) const {
    hits.clear();
    // A radius of 0 is allowed and asks for colliders at the point itself; negative and NaN radii
    // give no hits.
    if (maxHits <= 0 || !(radius >= 0)) return;
    const Impl& m = *impl_;
    const b2Vec2 c = toB2(center);
    m.collect({c - b2Vec2(radius, radius), c + b2Vec2(radius, radius)}, m.candidates);

    b2CircleShape point;
    // The query shape is a bare point, so the result is the distance from the centre and the
    // radius is compared afterwards. With radius 2, a circle collider of radius 1 centred 2.5 away
    // measures 1.5 and is kept; at 3.5 away it measures 2.5 and is dropped, although the square
    // search box may have returned it.
    point.m_radius = 0;
    b2DistanceInput input;
    input.proxyA.Set(&point, 0);
    input.transformA.Set(c, 0);
    input.useRadii = true;
    // A kept buffer: scans run every frame.
    auto& found = m.overlapFound;
    found.clear();
    for (const b2Fixture* f : m.candidates) {
        Collider2D* col = colliderOf(f);
        if (!col || !col->isActiveAndEnabled()) continue;
        // Queries read the object's layer as it is now, whereas the collision filter uses the
        // layer stored in the collider.
        if ((Layers::bit(col->gameObject().layer()) & layerMask) == 0) continue;
        input.proxyB.Set(f->GetShape(), 0);
        input.transformB = f->GetBody()->GetTransform();
        b2SimplexCache cache;
        // An empty cache makes b2Distance start afresh; the count must be set because the struct
        // does not initialise itself.
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &input);
        if (out.distance > radius) continue;
        found.push_back({col->id_, {col, fromB2(out.pointB), {}, out.distance}});
    }
    // Equal distances, such as several colliders containing the centre at 0, are ordered by id, so
    // results are repeatable. Sorting comes before the cut to maxHits, otherwise nearer colliders
    // could be lost.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second.distance, a.first) < std::tie(b.second.distance, b.first);
    });
    const std::size_t n = std::min(found.size(), static_cast<std::size_t>(maxHits));
    for (std::size_t i = 0; i < n; ++i) hits.push_back(found[i].second);
}

std::vector<PhysicsHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                              std::uint32_t layerMask, int maxHits) const {
    std::vector<PhysicsHit> hits;
    raycast(origin, direction, maxDistance, layerMask, maxHits, hits);
    return hits;
}

void PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask,
                           int maxHits, std::vector<PhysicsHit>& hits) const {
    hits.clear();
    if (maxHits <= 0) return;
    const Impl& m = *impl_;
    const Vec2 dir = direction.normalized();
    const auto wanted = [layerMask](const Collider2D* c) {
        return c && c->isActiveAndEnabled() &&
               (Layers::bit(c->gameObject().layer()) & layerMask) != 0;
    };
    // Kept buffers: rays are cast every frame.
    auto& found = m.overlapFound;
    found.clear();
    if (dir.sqrLength() == 0 || !(maxDistance > 0)) {
        // No length: the colliders at the point.
        const b2Vec2 p = toB2(origin);
        const b2Vec2 e(1e-4f, 1e-4f);
        m.collect({p - e, p + e}, m.candidates);
        for (const b2Fixture* f : m.candidates) {
            Collider2D* col = colliderOf(f);
            if (wanted(col) && f->TestPoint(p)) found.push_back({col->id_, {col, origin, {}, 0}});
        }
    } else {
        RayCollector& ray = m.ray;
        ray.hits.clear();
        m.world.RayCast(&ray, toB2(origin), toB2(origin + dir * maxDistance));
        for (const auto& h : ray.hits) {
            Collider2D* col = colliderOf(h.fixture);
            if (wanted(col))
                found.push_back(
                    {col->id_, {col, fromB2(h.point), fromB2(h.normal), h.fraction * maxDistance}});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second.distance, a.first) < std::tie(b.second.distance, b.first);
    });
    const std::size_t n = std::min(found.size(), static_cast<std::size_t>(maxHits));
    for (std::size_t i = 0; i < n; ++i) hits.push_back(found[i].second);
}

}  // namespace engine
