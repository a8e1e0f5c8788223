#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"

namespace engine {

class FollowCamera;
class PhysicsWorld;
class TweenManager;

// The phases of a frame that systems outside the object tree (tweens, the interface)
// can hook into, in the order they run. Input comes first, before the clocks advance, so
// the interface sees the pointer (and may claim it) before any component does.
enum class FramePhase { Input, AfterFixedStep, AfterUpdate, Tweens, AfterLateUpdate };

// Owns the object tree and runs frames in this order: input (set by the host, then the Input
// hooks), clocks, fixed steps at 50 Hz of game time (fixedUpdate, physics, triggers, routines
// waiting for the step), update, step routines, tweens, lateUpdate, deferred destroys. The
// host renders.
class Scene {
  public:
    explicit Scene(std::shared_ptr<Resources> resources = nullptr, std::uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Objects.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds a template's tree under `parent` (nullptr: a scene root). Returns nullptr and
    // logs when the template is malformed (an unknown component type, a mistyped field);
    // nothing is half-built then.
    GameObject* instantiate(const Template& t, GameObject* parent = nullptr);
    GameObject* instantiate(const Template& t, Vec2 position, float rotation,
                            GameObject* parent = nullptr);
    // Builds objects from a JSON tree (the same format as templates). On refusal returns
    // nullptr and, when asked, `problem` says why, naming `origin`.
    GameObject* build(const nlohmann::json& tree, GameObject* parent, const std::string& origin,
                      std::string* problem = nullptr);
    // Finds "root/child/..." from the scene roots.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const;
    GameObject& sceneRoot() { return *root_; }
    const GameObject& sceneRoot() const { return *root_; }
    // Destroys every object at once (scene unload).
    void clear();

    // Services.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    WallClock& wallClock() { return wallClock_; }
    // Shared by every scene the host builds, so requests survive a reload.
    Application& application() { return *application_; }
    void setApplication(std::shared_ptr<Application> app) { application_ = std::move(app); }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }
    Resources& resources() { return *resources_; }
    ComponentRegistry& registry() { return registry_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    // The screen in pixels (the host keeps it current).
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }

    void addPhaseHook(FramePhase phase, std::function<void()> hook);

    // Goes up whenever the tree's shape or what is live in it changes: an object made,
    // moved under another parent, removed or (de)activated, a component added or
    // (dis)abled. Whoever keeps what it found in the tree looks again only then.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }
    // The same, for a change at `obj` (or right below it): the frame lists are taken again
    // only for the tree under the root that holds it.
    void structureChangedAt(GameObject& obj);
    // The structure version of the last change in the tree under the root that holds
    // `obj`: what looks only at its own object's tree looks again only when it changed.
    std::uint64_t treeVersion(const GameObject& obj) const;
    // Goes up whenever an object leaves its parent (to go under another, or out of the
    // tree): what keeps objects' depths in the tree works them out again only then.
    std::uint64_t parentageVersion() const { return parentageVersion_; }
    void parentageChanged() { ++parentageVersion_; }
    // Goes up whenever an interface rectangle's anchors, pivot, size or anchored position
    // change; with the structure it is all an interface layout depends on.
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    void layoutChanged() { ++layoutVersion_; }
    // A component started its first routine: from the next frame on it is among those
    // whose routines each frame resumes; until then the frame looks at every component.
    void routineHolderAdded() {
        holdersStale_ = true;
        structureChanged();
    }

    // Runs one frame of `realSeconds` of real time.
    void frame(float realSeconds);

    // Destruction is deferred; the scene frees these at the end of the frame.
    void queueDestroy(GameObject& obj);
    void flushDestroys();

    // The follow cameras live now (on an active object and enabled), in the order they came
    // to life. The cameras keep it themselves, so handing them a new target walks no tree.
    const std::vector<FollowCamera*>& followCameras() const { return followCameras_; }
    void followCameraLive(FollowCamera& camera, bool live);

    // Every active, enabled component in tree order (for systems that walk them).
    template <class T>
    std::vector<T*> activeComponents() const {
        std::vector<T*> out;
        collect<T>(*root_, out);
        return out;
    }

  private:
    // Where a template's root is placed instead of where its tree says, in its parent's
    // space.
    struct RootPose {
        Vec2 position;
        float rotation = 0.0f;
    };
    GameObject* buildTree(const nlohmann::json& tree, GameObject* parent, const std::string& origin,
                          std::string* problem, const RootPose* rootPose);

    template <class T>
    static void collect(const GameObject& obj, std::vector<T*>& out) {
        if (!obj.activeSelf()) return;
        for (const auto& c : obj.components())
            if (c->enabled())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : obj.children()) collect(*ch, out);
    }
    void snapshot();
    void resumeRoutines(bool fixedStepPhase);
    void runHooks(FramePhase phase);
    void fixedStep();

    std::shared_ptr<Resources> resources_;
    Clock clock_;
    WallClock wallClock_;
    std::shared_ptr<Application> application_ = std::make_shared<Application>();
    Input input_;
    Random random_;
    ComponentRegistry registry_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenManager> tweens_;
    // Before the tree, so a camera destroyed with it still finds the list.
    std::vector<FollowCamera*> followCameras_;
    std::unique_ptr<GameObject> root_;
    Vec2 screenSize_{540, 960};
    double fixedAccumulator_ = 0.0;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t layoutVersion_ = 1;
    std::uint64_t parentageVersion_ = 1;
    std::uint64_t snapshotVersion_ = 0;  // the structure the frame lists below were taken of
    // The frame's live components, in tree order: all of them (for step routines) and
    // those whose class implements each per-frame callback.
    std::vector<Component*> frameComponents_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> routineHolders_;  // those of frameComponents_ that held routines
    bool holdersStale_ = false;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> destroyBatch_;  // the destroys flushDestroys is working through
    std::vector<std::pair<FramePhase, std::function<void()>>> hooks_;
};

}  // namespace engine
