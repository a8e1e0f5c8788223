#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {

class Scene;

// The local pose of an object relative to its parent.
struct Transform {
    Vec2 position;
    float rotation = 0.0f;  // degrees about z
    Vec2 scale{1.0f, 1.0f};
};

// A node of the scene tree: a name, tag, layer, active flag, a local pose, its
// components and its children (both owned).
class GameObject : public Tracked {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        layer_ = layer;
        physicsInputsChanged_ = true;
    }

    // Active flags.
    bool activeSelf() const { return active_; }
    // Cached: kept current by setActive and setParent, so it costs nothing to ask.
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);

    // Tree.
    // The parent object; nullptr for a scene root.
    GameObject* parent() const { return parent_ && parent_->parent_ ? parent_ : nullptr; }
    // Moves the object under `parent` (nullptr: a scene root). With worldPositionStays the
    // world pose is kept, otherwise the local pose.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // Room for `count` children (with those that come and go, as a pool's instances do),
    // kept in doublings so that a growing holder does not grow it one by one.
    void reserveChildren(std::size_t count) {
        if (children_.capacity() < count)
            children_.reserve(std::max(count, 2 * children_.capacity()));
    }
    // Room for the scene's lists of what is live in this tree, made now for an object built
    // ahead that may later stand right under the root (a pooled drop let go of by its
    // holder): the scene then keeps its lists without touching the heap in play.
    void reserveLiveLists();
    GameObject* child(std::size_t index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    // Walks child names separated by '/', e.g. "Canvas/Top/Coin".
    GameObject* find(std::string_view path) const;
    bool isChildOf(const GameObject& ancestor) const;

    // Local pose.
    const Transform& local() const { return local_; }
    Vec2 localPosition() const { return local_.position; }
    float localRotation() const { return local_.rotation; }
    Vec2 localScale() const { return local_.scale; }
    void setLocalPosition(Vec2 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec2 s);
    void setLocal(const Transform& t);

    // World pose.
    Affine2 localToWorld() const;
    Vec2 position() const;
    float rotation() const;
    Vec2 lossyScale() const;
    void setPosition(Vec2 world);
    void setRotation(float worldDegrees);
    Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return localToWorld().inverse().apply(world); }
    Vec2 transformDirection(Vec2 v) const { return rotate(v, rotation()); }

    // Whether the world transform last worked out still holds: neither this object nor an
    // ancestor has moved since (the scene's root counts as worked out).
    bool worldTransformKept() const { return worldValid_ || !parent_; }
    // Set when code moves this object or an ancestor; physics reads and clears it.
    bool poseChangedByCode() const { return poseChangedByCode_; }
    void clearPoseChangedByCode() { poseChangedByCode_ = false; }
    // Set when something a collider is built from may have changed here: the layer, the
    // components, the scale (its own, an ancestor's, or by a move to another parent), or the
    // object came back to life. Physics reads and clears it, and leaves the colliders of an
    // object without it as they are: a busy sea's fish change none of these while they swim.
    bool physicsInputsChanged() const { return physicsInputsChanged_; }
    void markPhysicsInputsChanged() { physicsInputsChanged_ = true; }
    void clearPhysicsInputsChanged() { physicsInputsChanged_ = false; }
    // Used by physics to write a body's pose without marking the object as moved by code.
    // Inline for objects right under the scene's root, which stays where it was made: their
    // world pose is the local one. Most bodies physics writes (every swimming fish) are there.
    void setWorldPoseFromPhysics(Vec2 world, float worldDegrees) {
        if (parent_ && (parent_->parent_ || !parent_->atIdentity())) {
            setWorldPoseUnderParent(world, worldDegrees);
            return;
        }
        local_.position = world;
        local_.rotation = worldDegrees;
        if (worldValid_) invalidateWorld();
    }
    // The same for an object whose world pose is its local one, as the caller knows (right
    // under a scene root that stands at the identity).
    void setLocalPoseFromPhysics(Vec2 local, float localDegrees) {
        local_.position = local;
        local_.rotation = localDegrees;
        if (worldValid_) invalidateWorld();
    }
    // The same for objects written one after another, most under the same parent (a chain's
    // links): `frame` keeps the last parent's world frame, worked out once for all of its
    // children. It stays right while no parent it was taken from moves, so the writer goes
    // parents first and starts each round with a fresh one.
    struct ParentFrame {
        const GameObject* parent = nullptr;
        Affine2 toLocal;
        float rotation = 0;
    };
    void setWorldPoseFromPhysics(Vec2 world, float worldDegrees, ParentFrame& frame);

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->setHooks(T::template hooksOf<T>());
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (auto* t = get<T>()) return t;
        for (const auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Sends a message to every component of this object and its active children.
    void broadcast(const std::string& message);
    // Sends a message to this object's components only.
    void sendMessage(const std::string& message);

    // Deferred to the end of the frame; handles read empty from then on.
    void destroy();
    bool isDestroying() const { return destroying_; }

    // The layout roles of its components (Component::LayoutRole), and its first rectangle.
    std::uint8_t layoutRoles() const { return layoutRoles_; }
    Component* layoutRect() const { return layoutRect_; }

    // Set by an interface rectangle on its object: changes of the tree here or right below
    // make interface layouts look again.
    void markLaidOut() { laidOut_ = true; }
    // Something an interface layout depends on changed here (a rectangle, an element shown
    // or hidden, made or moved), also below a switched-off parent: the layout looks again
    // at this object and the path to it, and leaves the subtrees that did not change.
    void markLayoutDirty() {
        for (GameObject* o = this; o; o = o->parent_) o->layoutDirty_ = true;
    }
    bool layoutDirty() const { return layoutDirty_; }
    void layoutDone() { layoutDirty_ = false; }
    // The tree's shape or what is live in it changed here.
    void treeChanged();
    // Its own pose is the identity: its children's world poses are their local ones.
    bool atIdentity() const {
        return local_.position == Vec2{} && local_.rotation == 0.0f &&
               local_.scale == Vec2{1.0f, 1.0f};
    }

  private:
    friend class Scene;
    friend class TweenManager;
    // `scaled`: the change may have changed the scale too (see physicsInputsChanged).
    void markPoseChanged(bool scaled = false);
    void setWorldPoseUnderParent(Vec2 world, float worldDegrees);
    void noteLayoutRole(Component& c);
    void refreshHierarchyActive();
    void propagateActive(bool wasActive);
    void tellActiveChanged(bool wasActive);  // propagateActive's walk, poses left alone
    void wakeComponents();
    void callDestroy();
    std::unique_ptr<GameObject> detach();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool hierarchyActive_ = true;
    bool destroying_ = false;
    bool laidOut_ = false;
    bool layoutDirty_ = true;
    bool poseChangedByCode_ = true;
    bool physicsInputsChanged_ = true;
    bool awake_ = false;
    std::uint8_t layoutRoles_ = 0;
    Component* layoutRect_ = nullptr;
    Transform local_;
    // The world transform, kept until this object or an ancestor moves. Valid only under
    // a valid parent, so a stale one never needs its children visited.
    void invalidateWorld();
    mutable Affine2 world_;
    mutable bool worldValid_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The first and last of the tweens bound to this object, linked by its scene's tween
    // manager so that killing them never walks the others.
    std::uint32_t firstTween_ = UINT32_MAX;
    std::uint32_t lastTween_ = UINT32_MAX;
    // On an object right under the scene's root: what is live in its tree, as the scene
    // found it when it last looked, and whether anything in the tree changed since.
    struct LiveLists {
        std::vector<Component*> all, fixed, update, late;
    };
    std::unique_ptr<LiveLists> live_;
    bool liveStale_ = true;
    std::uint64_t treeVersion_ = 0;  // the scene's structure version at its last change
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace engine
