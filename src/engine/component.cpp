#include "engine/component.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace detail {
namespace {
// A time wait ends `seconds` after the deadline of the wait the routine just woke from on
// the same clock, so a repeating wait keeps its beat: frames overshoot deadlines, and
// restarting from the frame would lose that overshoot on every turn. It never ends
// before the frame it starts in, so a wait shorter than a frame builds no backlog.
double deadline(const RoutineWait& wokeFrom, RoutineWait::Kind kind, double now, float seconds) {
    const double from = wokeFrom.kind == kind ? wokeFrom.until : now;
    return std::max(from + static_cast<double>(seconds), now);
}
}  // namespace

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const Clock& clock = p.scene->clock();
    p.wait.kind = kind;
    switch (kind) {
        case RoutineWait::Kind::GameTime:
            p.wait.until = deadline(p.wokeFrom, kind, clock.time, seconds);
            break;
        case RoutineWait::Kind::RealTime:
            p.wait.until = deadline(p.wokeFrom, kind, clock.realTime, seconds);
            break;
        case RoutineWait::Kind::NextFrame:
            p.wait.afterCount = clock.frameCount;
            break;
        case RoutineWait::Kind::NextFixedStep:
            p.wait.afterCount = clock.fixedStepCount;
            break;
        case RoutineWait::Kind::None:
            break;
    }
}
}  // namespace detail

namespace {

// Free coroutine frames by size class (multiples of kFrameGrain bytes up to kLargestFrame);
// larger frames come from the heap each time. Kept per thread, never shrunk: they are as
// many as the most routines ever alive at once.
constexpr std::size_t kFrameGrain = 32;
constexpr std::size_t kLargestFrame = 2048;
struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    std::array<FreeFrame*, kLargestFrame / kFrameGrain + 1> free{};
    bool open = true;  // frames freed after the thread's pool has gone go to the heap
    ~FramePool() {
        open = false;
        for (FreeFrame*& head : free)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};
thread_local FramePool framePool;

std::size_t frameClass(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size > kLargestFrame || !framePool.open) return ::operator new(size);
    const std::size_t c = frameClass(size);
    if (FreeFrame* f = framePool.free[c]) {
        framePool.free[c] = f->next;
        return f;
    }
    return ::operator new(c* kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size > kLargestFrame || !framePool.open) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = frameClass(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = framePool.free[c];
    framePool.free[c] = f;
}

Component::~Component() = default;

Scene& Component::scene() const {
    return owner_->scene();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    if (owner_) owner_->treeChanged();
    const bool wasLive = isActiveAndEnabled();
    enabled_ = on;
    const bool live = isActiveAndEnabled();
    if (!awoken_ || wasLive == live) return;
    if (live) {
        onEnable();
    } else {
        stopAllRoutines();
        onDisable();
    }
}

void Component::load(const nlohmann::json& fields, TemplateContext&) {
    enabled_ = field(fields, "enabled", enabled_);
}

Component::RoutineId Component::startRoutine(Routine routine) {
    if (!routine.valid() || !isActiveAndEnabled()) return 0;
    routine.handle().promise().scene = &scene();
    if (!heldRoutines_) {
        heldRoutines_ = true;
        scene().routineHolderAdded();
    }
    const RoutineId id = nextRoutineId_++;
    routines_.push_back({id, std::move(routine)});
    // Like a plain call, the routine runs until its first wait.
    resume(routines_.back());
    dropStopped();
    return id;
}

void Component::resume(Entry& entry) {
    const RoutineId id = entry.id;
    const RoutineId outer = running_;
    running_ = id;
    Routine::Handle h = entry.routine.handle();
    h.promise().wokeFrom = std::exchange(h.promise().wait, {});
    h.resume();
    running_ = outer;
    // `entry` may have moved if the routine started another one; find it again.
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [id](const Entry& e) { return e.id == id; });
    if (it != routines_.end() && it->routine.done()) it->stopped = anyStopped_ = true;
}

void Component::dropStopped() {
    if (running_ != 0 || !anyStopped_) return;  // never free a frame that is executing
    std::erase_if(routines_, [](const Entry& e) { return e.stopped; });
    anyStopped_ = false;
}

void Component::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id) e.stopped = anyStopped_ = true;
    dropStopped();
}

void Component::stopAllRoutines() {
    for (auto& e : routines_) e.stopped = true;
    anyStopped_ = !routines_.empty();
    dropStopped();
}

bool Component::isRoutineRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const Entry& e) { return e.id == id && !e.stopped; });
}

void Component::resumeRoutines(bool fixedStepPhase) {
    if (routines_.empty()) return;
    const Clock& clock = scene().clock();
    // Index loop: a routine may start more routines while it runs.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        const RoutineWait& w = routines_[i].routine.handle().promise().wait;
        bool ready = false;
        using K = RoutineWait::Kind;
        switch (w.kind) {
            case K::GameTime:
                ready = !fixedStepPhase && clock.time >= w.until;
                break;
            case K::RealTime:
                ready = !fixedStepPhase && clock.realTime >= w.until;
                break;
            case K::NextFrame:
                ready = !fixedStepPhase && clock.frameCount > w.afterCount;
                break;
            case K::NextFixedStep:
                ready = fixedStepPhase && clock.fixedStepCount > w.afterCount;
                break;
            case K::None:
                ready = !fixedStepPhase;
                break;
        }
        // Most waits are not over, so the component's state is asked only for those that are.
        if (ready && isActiveAndEnabled()) resume(routines_[i]);
    }
    dropStopped();
}

namespace {
Routine repeatRoutine(std::function<void()> action, float delay, float interval) {
    co_await waitSeconds(delay);
    for (;;) {
        action();
        co_await waitSeconds(interval);
    }
}
Routine onceRoutine(std::function<void()> action, float delay) {
    co_await waitSeconds(delay);
    action();
}
}  // namespace

Component::RoutineId Component::invokeRepeating(std::function<void()> action, float delay,
                                                float interval) {
    return startRoutine(repeatRoutine(std::move(action), delay, interval));
}

Component::RoutineId Component::invoke(std::function<void()> action, float delay) {
    return startRoutine(onceRoutine(std::move(action), delay));
}

}  // namespace engine
