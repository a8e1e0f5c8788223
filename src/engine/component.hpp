#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ref.hpp"
#include "engine/routine.hpp"

namespace engine {

class GameObject;
class Scene;
class Collider2D;
class TemplateContext;

// Base of every behaviour attached to a GameObject. Callbacks run only while the
// component is enabled and its object is active in the hierarchy.
class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy. Defined with GameObject: the scene
    // asks it of every live component several times a frame.
    inline bool isActiveAndEnabled() const;

    // Reads the component's fields from a template, by field name. Object references
    // inside the template are resolved through the context once the tree is built.
    virtual void load(const nlohmann::json& fields, TemplateContext& context);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onTrigger(Collider2D& /*other*/) {}
    virtual void onTriggerExit(Collider2D& /*other*/) {}
    // The layers whose trigger contacts this component acts on (all, by default). The
    // physics world does not look for contacts that no component on either side wants.
    virtual std::uint32_t triggerLayers() const { return ~0u; }
    virtual void onMessage(const std::string& /*name*/) {}
    virtual void onDestroy() {}

    // Step routines. They stop when the component is disabled or destroyed.
    using RoutineId = std::uint64_t;
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;
    bool hasRoutines() const { return !routines_.empty(); }
    // Room for `count` routines at once, for a pooled object that starts them on every
    // spawn: its first spawn in play then grows nothing. Kept in doublings, so a count that
    // rises one at a time does not grow the list each time.
    void reserveRoutines(std::size_t count) {
        if (routines_.capacity() < count)
            routines_.reserve(count > 2 * routines_.capacity() ? count : 2 * routines_.capacity());
    }

    // Repeating invocation on game time: first after `delay`, then every `interval`.
    RoutineId invokeRepeating(std::function<void()> action, float delay, float interval);
    // One call after `delay` seconds of game time.
    RoutineId invoke(std::function<void()> action, float delay);

    // Resumes the routines whose wait is over. Called by the scene.
    void resumeRoutines(bool fixedStepPhase);

    // Which of the per-frame callbacks this component's class implements, so the scene and
    // the physics world skip the rest. Known for components made by GameObject::add and
    // the registry; any other is taken to implement them all.
    enum Hook : std::uint8_t {
        kFixedUpdateHook = 1,
        kUpdateHook = 2,
        kLateUpdateHook = 4,
        kTriggerHook = 8,
        kAllHooks = 15
    };
    template <class T>
    static constexpr std::uint8_t hooksOf() {
        std::uint8_t h = 0;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
            h |= kFixedUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
            h |= kUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
            h |= kLateUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::onTrigger), void (Component::*)(Collider2D&)> ||
                      !std::is_same_v<decltype(&T::onTriggerExit),
                                      void (Component::*)(Collider2D&)>)
            h |= kTriggerHook;
        return h;
    }
    std::uint8_t hooks() const { return hooks_; }
    void setHooks(std::uint8_t hooks) { hooks_ = hooks; }

    // What part an interface component plays in the layout walk. Its object keeps them as
    // they attach, so the walk, which visits every element of a canvas whenever anything
    // in it changed, asks only those that have one for it.
    enum LayoutRole : std::uint8_t {
        kNoLayoutRole = 0,
        kRectRole = 1,      // its rectangle (RectTransform)
        kCanvasRole = 2,    // a canvas of its own, laid out by itself
        kSafeAreaRole = 4,  // keeps clear of the notch
        kGroupRole = 8,     // lays out its children
    };
    virtual LayoutRole layoutRole() const { return kNoLayoutRole; }

  private:
    friend class GameObject;
    friend class Scene;
    struct Entry {
        RoutineId id;
        Routine routine;
        bool stopped = false;
    };
    void resume(Entry& entry);
    void dropStopped();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    std::uint8_t hooks_ = kAllHooks;
    bool heldRoutines_ = false;  // ever started one: the scene resumes it each frame
    std::vector<Entry> routines_;
    bool anyStopped_ = false;  // some entry of routines_ is stopped and not yet dropped
    RoutineId nextRoutineId_ = 1;
    RoutineId running_ = 0;
};

}  // namespace engine
