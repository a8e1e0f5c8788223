#include "engine/scene.hpp"
#include "engine/room.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

namespace {
// Box2D keeps its precision near the origin; content placed further than this is a typo.
constexpr float kWorldLimit = 1.0e6f;
}  // namespace

Scene::Scene(std::shared_ptr<Resources> resources, std::uint64_t seed)
    : resources_(resources ? std::move(resources) : std::make_shared<Resources>("data")),
      random_(seed),
      root_(std::make_unique<GameObject>(*this, "")) {
    // Set by hand because build wakes a new tree only under an awake parent, and the root is the
    // default parent.
    root_->awake_ = true;
    registerEngineComponents(registry_);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    tweens_ = std::make_unique<TweenManager>(*this);
}

Scene::~Scene() {
    // Must run while tweens and physics still exist, since destroy callbacks can reach them
    // through the scene.
    clear();
    tweens_.reset();
    physics_.reset();
}

void Scene::clear() {
    // Callbacks run over the whole tree while it is still in place; the objects are freed after
    // that.
    root_->callDestroy();
    root_->children_.clear();
    // Queued objects went with the tree, so their pointers are dropped unflushed; the frame lists
    // below are emptied for the same reason. Hooks and clocks stay as they are.
    pendingDestroy_.clear();
    structureChanged();
    frameComponents_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    routineHolders_.clear();
}

const std::vector<std::unique_ptr<GameObject>>& Scene::roots() const {
    return root_->children();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    GameObject* p = parent ? parent : root_.get();
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    // Stays good after the move below: ownership changes hands, the object itself does not move.
    GameObject& ref = *obj;
    ref.parent_ = p;
    p->children_.push_back(std::move(obj));
    ref.treeChanged();
    ref.refreshHierarchyActive();
    ref.wakeComponents();
    return ref;
}

namespace {

// The components most templates have in all (a leg unit has five to eight): their loads
// are listed without growing the list.
constexpr std::size_t kLoadsRoom = 16;

}  // namespace

GameObject* Scene::build(const nlohmann::json& tree, GameObject* parent, const std::string& origin,
                         std::string* problem) {
    return buildTree(tree, parent, origin, problem, nullptr);
}

GameObject* Scene::buildTree(const nlohmann::json& tree, GameObject* parent,
                             const std::string& origin, std::string* problem,
                             const RootPose* rootPose) {
    const auto refuse = [&](const std::string& why) -> GameObject* {
        const std::string message = origin + ": " + why;
        log().error("{}", message);
        if (problem) *problem = message;
        return nullptr;
    };
    if (!tree.is_object()) return refuse("an object must be a JSON object");
    // Builds the tree without waking anything, so that references between its objects
    // resolve before any awake runs.
    struct Builder {
        Scene& scene;
        const std::string& origin;
        const RootPose* rootPose;  // for the tree's root only
        std::string failure;       // the first reason to refuse the tree

        GameObject* make(const nlohmann::json& j, GameObject& under,
                         std::vector<std::pair<Component*, const nlohmann::json*>>& loads) {
            auto obj = std::make_unique<GameObject>(scene, field(j, "name", std::string("object")));
            GameObject& o = *obj;
            o.tag_ = field(j, "tag", o.tag_);
            if (j.contains("layer")) {
                const auto& l = j["layer"];
                o.layer_ =
                    l.is_number_integer()
                        ? l.get<int>()
                        : std::max(0, Layers::index(field(j, "layer", std::string("Default"))));
            }
            o.active_ = field(j, "active", true);
            if (rootPose) {
                o.local_.position = rootPose->position;
                o.local_.rotation = rootPose->rotation;
                rootPose = nullptr;
            } else {
                o.local_.position = fieldVec2(j, "position");
                o.local_.rotation = field(j, "rotation", 0.0f);
            }
            o.local_.scale = fieldVec2(j, "scale", {1, 1});
            const Vec2 p = o.local_.position;
            if (failure.empty() && (std::fabs(p.x) > kWorldLimit || std::fabs(p.y) > kWorldLimit))
                failure = fmt::format("\"{}\" lies at ({}, {}), beyond {} m from the origin",
                                      o.name(), p.x, p.y, kWorldLimit);
            o.parent_ = &under;
            under.children_.push_back(std::move(obj));
            if (const auto it = j.find("components"); it != j.end() && it->is_array()) {
                // In one go: the list would otherwise grow three times for five components.
                o.components_.reserve(it->size());
                for (const auto& cj : *it) {
                    const std::string type = field(cj, "type", std::string());
                    auto comp = scene.registry().create(type);
                    if (!comp) {
                        if (failure.empty())
                            failure =
                                "unknown component type \"" + type + "\" on \"" + o.name() + "\"";
                        continue;
                    }
                    comp->owner_ = &o;
                    o.components_.push_back(std::move(comp));
                    o.noteLayoutRole(*o.components_.back());
                    loads.emplace_back(o.components_.back().get(), &cj);
                }
            }
            if (const auto it = j.find("children"); it != j.end() && it->is_array())
                for (const auto& ch : *it) make(ch, o, loads);
            return &o;
        }
    };
    GameObject& under = parent ? *parent : *root_;
    under.markLayoutDirty();
    // Made under a switched-off parent, it is not live until the parent is switched on.
    if (&under == root_.get() || under.activeInHierarchy()) structureChangedAt(under);
    Builder b{*this, origin, rootPose};
    std::vector<std::pair<Component*, const nlohmann::json*>> loads;
    loads.reserve(kLoadsRoom);
    // Fields that are there but cannot be read refuse the content like unknown parts do.
    FieldProblems mistyped;
    GameObject* made = b.make(tree, under, loads);
    made->refreshHierarchyActive();
    if (!b.failure.empty() || !mistyped.empty()) {
        // Content with unknown parts is refused whole rather than half-built.
        made->detach();
        return refuse(!b.failure.empty() ? b.failure : mistyped.first());
    }
    TemplateContext context(*made);
    for (auto& [comp, fields] : loads) {
        comp->load(*fields, context);
        if (!mistyped.empty()) {
            const std::string why = mistyped.first() + " (" +
                                    fields->value("type", std::string("component")) + " on \"" +
                                    comp->gameObject().name() + "\")";
            made->detach();
            return refuse(why);
        }
    }
    context.runLinks();
    if (under.awake_ && under.activeInHierarchy()) made->wakeComponents();
    return made;
}

GameObject* Scene::instantiate(const Template& t, GameObject* parent) {
    return build(t.root, parent, t.path);
}

GameObject* Scene::instantiate(const Template& t, Vec2 position, float rotation,
                               GameObject* parent) {
    // Place the root before it wakes, so awake and onEnable see the final pose. The
    // template's tree is read where it is: a copy of it would cost a spawn more than the
    // build itself.
    const RootPose pose{parent ? parent->inverseTransformPoint(position) : position,
                        rotation - (parent ? parent->rotation() : 0.0f)};
    return buildTree(t.root, parent, t.path, nullptr, &pose);
}

GameObject* Scene::find(std::string_view path) const {
    return root_->find(path);
}

// Depth-first search with its own stack. Children are pushed last to first, so the first child is
// popped next and the first match in tree order wins. The root itself is never returned.
GameObject* Scene::findWithTag(std::string_view tag) const {
    std::vector<const GameObject*> stack{root_.get()};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (o != root_.get() && o->activeInHierarchy() && o->tag() == tag)
            return const_cast<GameObject*>(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

void Scene::addPhaseHook(FramePhase phase, std::function<void()> hook) {
    hooks_.emplace_back(phase, std::move(hook));
}

void Scene::runHooks(FramePhase phase) {
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == phase) hooks_[i].second();
}

void Scene::followCameraLive(FollowCamera& camera, bool live) {
    const auto it = std::find(followCameras_.begin(), followCameras_.end(), &camera);
    if (live && it == followCameras_.end()) followCameras_.push_back(&camera);
    if (!live && it != followCameras_.end()) followCameras_.erase(it);
}

// The flag makes a second call for the same object do nothing, and the root cannot be queued. The
// object stays in the tree until the flush.
void Scene::queueDestroy(GameObject& obj) {
    if (obj.destroying_ || &obj == root_.get()) return;
    obj.destroying_ = true;
    pendingDestroy_.push_back(&obj);
}

void Scene::flushDestroys() {
    // onDestroy may destroy more objects; keep going until none are left.
    while (!pendingDestroy_.empty()) {
        // Swapped, both lists keep their room: a frame that destroys something grows none.
        std::vector<GameObject*>& batch = destroyBatch_;
        batch.swap(pendingDestroy_);
        // Skip objects whose ancestor is also in the batch: they go with it.
        for (GameObject* o : batch) {
            bool underAnother = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroying_) underAnother = true;
            if (underAnother) continue;
            o->callDestroy();
            std::unique_ptr<GameObject> owned = o->detach();
        }
        batch.clear();
    }
}

namespace {
// The ancestor of `obj` right under the root, where its tree's lists are kept (in a tree
// out of the scene, an object the caller then finds not under the root).
template <class Object>
Object* topOfTree(Object& obj) {
    Object* top = &obj;
    while (top->parent()) top = top->parent();
    return top;
}

// The enabled components of `obj` itself, each in the lists of the hooks it takes.
void collectOwn(const GameObject& obj, std::vector<Component*>& all, std::vector<Component*>& fixed,
                std::vector<Component*>& update, std::vector<Component*>& late) {
    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        Component* p = c.get();
        all.push_back(p);
        const std::uint8_t hooks = p->hooks();
        if (hooks & Component::kFixedUpdateHook) fixed.push_back(p);
        if (hooks & Component::kUpdateHook) update.push_back(p);
        if (hooks & Component::kLateUpdateHook) late.push_back(p);
    }
}

void collectLive(const GameObject& obj, std::vector<Component*>& all,
                 std::vector<Component*>& fixed, std::vector<Component*>& update,
                 std::vector<Component*>& late) {
    if (!obj.activeSelf()) return;
    collectOwn(obj, all, fixed, update, late);
    for (const auto& ch : obj.children()) collectLive(*ch, all, fixed, update, late);
}
}  // namespace

void Scene::structureChangedAt(GameObject& obj) {
    ++structureVersion_;
    GameObject* top = topOfTree(obj);
    // The root's own components are looked at every time; an object out of the tree has
    // no lists kept.
    if (top->parent_ == root_.get()) {
        top->liveStale_ = true;
        top->treeVersion_ = structureVersion_;
    }
}

std::uint64_t Scene::treeVersion(const GameObject& obj) const {
    const GameObject* top = topOfTree(obj);
    return top->parent_ == root_.get() ? top->treeVersion_ : structureVersion_;
}

void Scene::snapshot() {
    // The lists hold until the tree changes: objects made, destroyed, moved, switched on or
    // off, components added or enabled. Most frames change none of it, and a change (a
    // panel opened) is within one tree under the root: the others give what they gave.
    if (snapshotVersion_ == structureVersion_) return;
    snapshotVersion_ = structureVersion_;
    frameComponents_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    if (root_->activeSelf()) {
        collectOwn(*root_, frameComponents_, fixedUpdaters_, updaters_, lateUpdaters_);
        const auto append = [](std::vector<Component*>& to, const std::vector<Component*>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        for (const auto& top : root_->children()) {
            // A tree new under the root (the next generation's squid) gets room for all of
            // its parts at once, instead of growing its lists a doubling at a time.
            if (!top->live_) top->reserveLiveLists();
            GameObject::LiveLists& kept = *top->live_;
            if (top->liveStale_) {
                kept.all.clear();
                kept.fixed.clear();
                kept.update.clear();
                kept.late.clear();
                const std::size_t room = kept.all.capacity();
                collectLive(*top, kept.all, kept.fixed, kept.update, kept.late);
                // A tree that outgrew its lists (a squid that gained parts) gets room for as
                // much again, so the next squid, a little bigger still, grows nothing.
                if (kept.all.capacity() != room)
                    for (auto* list : {&kept.all, &kept.fixed, &kept.update, &kept.late})
                        list->reserve(2 * list->size());
                top->liveStale_ = false;
            }
        }
        // Room for all of it at once, and as much again, when the lists have less: the sea
        // grows (a bigger squid after a breed), and taking the lists again a little longer
        // then touches no heap.
        std::size_t all = frameComponents_.size(), fixed = fixedUpdaters_.size(),
                    update = updaters_.size(), late = lateUpdaters_.size();
        for (const auto& top : root_->children()) {
            all += top->live_->all.size();
            fixed += top->live_->fixed.size();
            update += top->live_->update.size();
            late += top->live_->late.size();
        }
        makeRoomFor(frameComponents_, all);
        makeRoomFor(fixedUpdaters_, fixed);
        makeRoomFor(updaters_, update);
        makeRoomFor(lateUpdaters_, late);
        makeRoomFor(routineHolders_, all);
        for (const auto& top : root_->children()) {
            const GameObject::LiveLists& kept = *top->live_;
            append(frameComponents_, kept.all);
            append(fixedUpdaters_, kept.fixed);
            append(updaters_, kept.update);
            append(lateUpdaters_, kept.late);
        }
    }
    routineHolders_.clear();
    for (Component* c : frameComponents_)
        if (c->heldRoutines_) routineHolders_.push_back(c);
    holdersStale_ = false;
}

void Scene::resumeRoutines(bool fixedStepPhase) {
    // Every live component when one began its first routine since the lists were taken.
    const std::vector<Component*>& holders = holdersStale_ ? frameComponents_ : routineHolders_;
    for (Component* c : holders)
        if (c->hasRoutines() && c->isActiveAndEnabled()) c->resumeRoutines(fixedStepPhase);
}

// Time and step count move on after physics but before the routines, so a routine waiting for the
// next step finds a count higher than the one it was suspended in.
void Scene::fixedStep() {
    clock_.inFixedStep = true;
    clock_.deltaTime = Clock::kFixedStep;
    for (Component* c : fixedUpdaters_)
        if (c->isActiveAndEnabled()) c->fixedUpdate();
    physics_->step(Clock::kFixedStep);
    clock_.fixedTime += Clock::kFixedStep;
    ++clock_.fixedStepCount;
    resumeRoutines(true);
    runHooks(FramePhase::AfterFixedStep);
    clock_.inFixedStep = false;
}

void Scene::frame(float realSeconds) {
    runHooks(FramePhase::Input);
    realSeconds = std::max(0.0f, realSeconds);
    // The cap holds back game time alone; the real clock takes the full duration, so a long stall
    // does not set off a flood of fixed steps.
    const float capped = std::min(realSeconds, Clock::kMaxFrameTime);
    clock_.unscaledDeltaTime = realSeconds;
    clock_.realTime += realSeconds;
    const float gameDelta = capped * clock_.timeScale;
    ++clock_.frameCount;

    // Taken after the input hooks, so their changes count in this frame. Components added later
    // wait for the next snapshot, and those switched off meanwhile are caught by
    // isActiveAndEnabled in the loops.
    snapshot();
    // Fixed steps at 50 Hz of game time; none while the time scale is 0.
    fixedAccumulator_ += gameDelta;
    // The remainder carries over: 0.05 s from an empty accumulator gives two steps of 0.02 and
    // leaves 0.01. The small tolerance lets a sum that rounding left just under 0.02 still count
    // as a step.
    while (fixedAccumulator_ >= Clock::kFixedStep - 1e-7) {
        fixedAccumulator_ -= Clock::kFixedStep;
        fixedStep();
    }
    // Game time moves on only now, so fixed steps still see the previous frame's time. deltaTime
    // is set again because the steps overwrote it.
    clock_.time += gameDelta;
    clock_.deltaTime = gameDelta;

    for (Component* c : updaters_)
        if (c->isActiveAndEnabled()) c->update();
    runHooks(FramePhase::AfterUpdate);
    resumeRoutines(false);
    tweens_->update();
    runHooks(FramePhase::Tweens);
    for (Component* c : lateUpdaters_)
        if (c->isActiveAndEnabled()) c->lateUpdate();
    runHooks(FramePhase::AfterLateUpdate);
    flushDestroys();
}

}  // namespace engine
