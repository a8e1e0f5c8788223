#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/coroutine.hpp"

namespace engine {

class Scene;

// What a suspended step routine waits for.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, NextFixedStep };
    Kind kind = Kind::None;
    double until = 0.0;            // for the two time waits
    std::uint64_t afterCount = 0;  // frame or fixed-step count it was suspended in
};

// A step routine: a C++20 coroutine owned by a component (see Component::startRoutine).
class Routine {
  public:
    struct promise_type {
        Scene* scene = nullptr;
        RoutineWait wait;
        // The wait the routine last woke from, so that a following wait on the same clock
        // counts on from its deadline rather than from the late frame that noticed it.
        RoutineWait wokeFrom;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames are recycled by size: routines start on every spawn, and a warm frame
        // should not touch the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait::Kind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after `seconds` of game time (stands still while paused). Straight after
// another wait on the same clock it counts from that wait's deadline, so a loop of waits
// keeps its beat whatever the frame rate.
inline detail::WaitAwaiter waitSeconds(float seconds) {
    return {RoutineWait::Kind::GameTime, seconds};
}
// Resumes after `seconds` of real time (runs while paused).
inline detail::WaitAwaiter waitRealSeconds(float seconds) {
    return {RoutineWait::Kind::RealTime, seconds};
}
// Resumes in the next frame's routine phase.
inline detail::WaitAwaiter nextFrame() {
    return {RoutineWait::Kind::NextFrame, 0.0f};
}
// Resumes right after the next fixed step.
inline detail::WaitAwaiter nextFixedStep() {
    return {RoutineWait::Kind::NextFixedStep, 0.0f};
}

}  // namespace engine
