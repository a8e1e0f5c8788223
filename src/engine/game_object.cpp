/*
 * Keeps one node of the scene tree consistent while it is switched, moved, reparented, given
 * components or torn down. Each node owns its children and components, and caches its effective
 * active state and its world transform, so a change here has to be pushed down the subtree. Tree
 * changes go through treeChanged, which tells the scene and the layout; pose changes go through
 * markPoseChanged, or through invalidateWorld when physics is the writer. Component callbacks
 * follow from the active state: wakeComponents on first activation, tellActiveChanged on later
 * switches, callDestroy at the end.
 */
#include "engine/game_object.hpp"

#include <algorithm>

#include "engine/scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// Left to themselves, members are destroyed in reverse order of declaration, which would take
// components_ before children_; the explicit clears turn that round.
GameObject::~GameObject() {
    // Children first, then our components, so nothing sees a half-destroyed parent.
    children_.clear();
    components_.clear();
}

// Reads the parent's cached flag instead of walking up, so the parent must already be current.
// Refreshing top down from the changed object guarantees that for its descendants.
void GameObject::refreshHierarchyActive() {
    hierarchyActive_ = active_ && (!parent_ || parent_->hierarchyActive_);
    for (auto& ch : children_) ch->refreshHierarchyActive();
}

// Tests the parent's state and not the object's own, so switching an object off or on is still
// reported as long as its parent is live.
void GameObject::treeChanged() {
    const bool laidOut = laidOut_ || (parent_ && parent_->laidOut_);
    // Seen by the layout whenever the parent is switched on again.
    if (laidOut) markLayoutDirty();
    // Nothing below a switched-off parent is live or laid out: a change there (a row of a
    // closed panel rewritten, a spare part made ahead) leaves the frame's lists, the tree's
    // version and the layout as they were. Switching the parent on is the change.
    if (parent_ && !parent_->hierarchyActive_) return;
    scene_->structureChangedAt(*this);
    // Interface layouts look again only for changes among laid out elements.
    if (laidOut) scene_->layoutChanged();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    treeChanged();
    // Compared after the refresh: under an inactive parent the object's own flag flips but its
    // effective state does not, so no callbacks run.
    const bool was = activeInHierarchy();
    active_ = active;
    refreshHierarchyActive();
    if (activeInHierarchy() != was) propagateActive(was);
}

// Calls onEnable/onDisable on every component whose live state changed because an
// ancestor (or this object) changed its active flag. Children that are inactive
// themselves saw no change. A tree that woke has its poses marked once, from its top: each
// level marking its own subtree walked the tree once for every level of it.
void GameObject::propagateActive(bool wasActive) {
    // An object that never woke has nothing to disable; becoming active is its first activation,
    // and going inactive passes silently.
    if (!awake_) {
        if (activeInHierarchy()) wakeComponents();
        return;
    }
    tellActiveChanged(wasActive);
    if (activeInHierarchy()) markPoseChanged(true);
}

void GameObject::tellActiveChanged(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (!awake_) {
        if (nowActive) wakeComponents();
        return;
    }
    for (auto& c : components_) {
        if (!c->enabled_) continue;
        if (nowActive) {
            // A component attached while its object was awake but switched off has not had awake()
            // yet; it gets it here, just before its first onEnable().
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            c->onEnable();
        } else {
            c->stopAllRoutines();
            c->onDisable();
        }
    }
    for (auto& ch : children_)
        if (ch->active_) ch->tellActiveChanged(wasActive);
}

// First activation in the scene: awake, then onEnable, for every component.
void GameObject::wakeComponents() {
    if (!activeInHierarchy()) return;
    // Set before the callbacks, so a component attached from within an awake() is woken by
    // attach() itself.
    awake_ = true;
    // Indexed loops, because a callback may add components or children and reallocate the vector.
    // All awake() calls come before the first onEnable(), so onEnable() can rely on its neighbours
    // being set up.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Activity is tested again for each component, since an earlier callback may have switched
        // the object off.
        if (c.enabled_ && activeInHierarchy()) c.onEnable();
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->wakeComponents();
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the final position, clamped to the valid range. With A B C D, moving A to 2 erases
// it first (B C D) and inserts at 2, giving B C A D.
void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    treeChanged();  // the frame's update order follows the tree's
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// Hands ownership to the caller, who must keep the pointer or the object dies with it. Returns
// null for an object without a parent.
std::unique_ptr<GameObject> GameObject::detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    // treeChanged() reads parent_ for the layout and activity tests and marks the path upwards
    // dirty, so clearing parent_ first would hide the removal from the old ancestors.
    treeChanged();  // while the parent is still known
    scene_->parentageChanged();
    parent_ = nullptr;
    invalidateWorld();
    return self;
}

namespace {

std::size_t componentsInTree(const GameObject& obj) {
    std::size_t count = obj.components().size();
    for (const auto& ch : obj.children()) count += componentsInTree(*ch);
    return count;
}

}  // namespace

void GameObject::reserveLiveLists() {
    if (!live_) live_ = std::make_unique<LiveLists>();
    // Each list gets room for every component in the tree, inactive ones included, as they may be
    // switched on later.
    const std::size_t count = componentsInTree(*this);
    for (auto* list : {&live_->all, &live_->fixed, &live_->update, &live_->late})
        list->reserve(count);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    GameObject* target = parent ? parent : &scene_->sceneRoot();
    // Moving an object under itself or a descendant would make the subtree own itself, cut off
    // from the root. Asking for the current parent changes nothing, not even the sibling order.
    if (target == parent_ || target == this || target->isChildOf(*this)) return;
    // The world pose and active state are taken before detach(), while the old parent still
    // defines them.
    const Vec2 worldPos = position();
    const float worldRot = rotation();
    const Vec2 worldScale = lossyScale();
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> self = detach();
    if (!self) return;  // the scene root itself
    parent_ = target;
    target->children_.push_back(std::move(self));
    treeChanged();
    refreshHierarchyActive();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Local scale is world scale divided by the new parent's: 2 under a parent of 4 becomes
        // 0.5. A zero parent scale cannot be divided by, so the world value is stored as it is.
        const Vec2 ps = target->lossyScale();
        local_.scale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                        ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    }
    // Needed even when the local pose is kept, since the same local values mean another world pose
    // under a new parent; it also covers the scale written directly above.
    markPoseChanged(true);
    if (awake_ && activeInHierarchy() != wasActive)
        propagateActive(wasActive);
    else if (!awake_ && scene_->sceneRoot().awake_ && activeInHierarchy())
        wakeComponents();
}

// Empty parts are skipped, so "/A//B" equals "A/B", and an empty path returns this object.
// Inactive children are found too. Only the first child of a given name is followed, with no
// return to a later namesake.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Visits the whole subtree even where the world transform is already stale, because the flags for
// physics must reach every descendant.
void GameObject::markPoseChanged(bool scaled) {
    poseChangedByCode_ = true;
    if (scaled) physicsInputsChanged_ = true;
    worldValid_ = false;
    for (auto& ch : children_) ch->markPoseChanged(scaled);
}

void GameObject::invalidateWorld() {
    // A stale node has only stale descendants, so the walk can stop here.
    if (!worldValid_) return;
    worldValid_ = false;
    for (auto& ch : children_) ch->invalidateWorld();
}

void GameObject::setLocalPosition(Vec2 p) {
    local_.position = p;
    markPoseChanged();
}
void GameObject::setLocalRotation(float degrees) {
    local_.rotation = degrees;
    markPoseChanged();
}
void GameObject::setLocalScale(Vec2 s) {
    local_.scale = s;
    markPoseChanged(true);
}
void GameObject::setLocal(const Transform& t) {
    local_ = t;
    markPoseChanged(true);
}

Affine2 GameObject::localToWorld() const {
    if (worldValid_) return world_;
    const Affine2 mine = Affine2::fromPose(local_.position, local_.rotation, local_.scale);
    // The recursion brings the ancestors up to date first, which keeps the rule that a valid
    // transform has a valid parent.
    world_ = parent_ ? parent_->localToWorld() * mine : mine;
    worldValid_ = true;
    return world_;
}

Vec2 GameObject::position() const {
    return parent_ ? parent_->localToWorld().apply(local_.position) : local_.position;
}

// A plain sum of local angles, not wrapped: 350 under a parent at 20 gives 370.
float GameObject::rotation() const {
    float r = local_.rotation;
    for (const GameObject* o = parent_; o; o = o->parent_) r += o->local_.rotation;
    return r;
}

Vec2 GameObject::lossyScale() const {
    Vec2 s = local_.scale;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        s.x *= o->local_.scale.x;
        s.y *= o->local_.scale.y;
    }
    return s;
}

void GameObject::setPosition(Vec2 world) {
    local_.position = parent_ ? parent_->localToWorld().inverse().apply(world) : world;
    markPoseChanged();
}

void GameObject::setRotation(float worldDegrees) {
    local_.rotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
    markPoseChanged();
}

// Needs a parent. Uses invalidateWorld() so that physics does not see its own write as a move by
// code.
void GameObject::setWorldPoseUnderParent(Vec2 world, float worldDegrees) {
    local_.position = parent_->localToWorld().inverse().apply(world);
    local_.rotation = worldDegrees - parent_->rotation();
    invalidateWorld();
}

void GameObject::setWorldPoseFromPhysics(Vec2 world, float worldDegrees, ParentFrame& frame) {
    if (!parent_ || (!parent_->parent_ && parent_->atIdentity())) {
        setWorldPoseFromPhysics(world, worldDegrees);
        return;
    }
    // A fresh frame has a null parent, so the first object always fills it; siblings that follow
    // reuse the inverse.
    if (frame.parent != parent_) {
        frame.parent = parent_;
        frame.toLocal = parent_->localToWorld().inverse();
        frame.rotation = parent_->rotation();
    }
    local_.position = frame.toLocal.apply(world);
    local_.rotation = worldDegrees - frame.rotation;
    invalidateWorld();
}

// Roles only accumulate, and the first rectangle stays the recorded one when more are attached.
void GameObject::noteLayoutRole(Component& c) {
    const std::uint8_t role = c.layoutRole();
    if ((role & Component::kRectRole) && !layoutRect_) layoutRect_ = &c;
    layoutRoles_ |= role;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    treeChanged();
    physicsInputsChanged_ = true;
    component->owner_ = this;
    components_.push_back(std::move(component));
    Component& c = *components_.back();
    // Recorded before awake(), so the component already finds its role on the object.
    noteLayoutRole(c);
    // Objects already live in the scene wake their new components at once.
    if (awake_ && activeInHierarchy()) {
        c.awoken_ = true;
        c.awake();
        // awake() may have disabled the component or switched the object off, so both are checked
        // again.
        if (c.enabled_ && activeInHierarchy()) c.onEnable();
    }
    return c;
}

void GameObject::sendMessage(const std::string& message) {
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->onMessage(message);
}

// An inactive object stops the message for its whole subtree.
void GameObject::broadcast(const std::string& message) {
    if (!activeInHierarchy()) return;
    sendMessage(message);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->broadcast(message);
}

void GameObject::destroy() {
    if (destroying_) return;
    scene_->queueDestroy(*this);
}

// Runs the callbacks without freeing anything, parent before children. onDisable() goes only to
// components that were live and enabled, onDestroy() to those that had awake().
void GameObject::callDestroy() {
    const bool live = awake_ && activeInHierarchy();
    for (auto& c : components_) {
        if (live && c->enabled_) {
            c->stopAllRoutines();
            c->onDisable();
        }
        if (c->awoken_) c->onDestroy();
        // Also reaches components skipped above, and routines started during onDisable() or
        // onDestroy().
        c->stopAllRoutines();
    }
    for (auto& ch : children_) ch->callDestroy();
}

}  // namespace engine
