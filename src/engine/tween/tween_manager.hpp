#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.hpp"
#include "engine/ref.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class GameObject;
class Scene;

// Runs every live tween of a scene once per frame, in the frame's tween phase.
//
// A tween moves a float, Vec2 or Color from a start to an end value through a getter and a
// setter, and is bound to a target object: once the target is destroyed (or being
// destroyed) the tween dies at its next update without touching it or running its callback.
// The start value is read when the tween starts (after its delay) unless from() gave one.
// A tween asked for on a target already being destroyed does not start (its handle reads
// inactive).
// Game-time tweens stand still while the game is paused; real-time ones go on.
//
// Setters and callbacks may start and kill tweens, also their own: tweens made during an
// update first move in the next frame, and a killed tween's functions are kept alive until
// no call into them can still be running. Tweens are updated in the order they were made.
// Records are pooled, so a warm manager does not allocate per frame.
class TweenManager : public Tracked {
  public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void update();

    // The target's local scale.
    Tween scale(GameObject& target, Vec2 to, float duration);
    Tween scale(GameObject& target, float uniformTo, float duration);
    // The target's world position.
    Tween move(GameObject& target, Vec2 to, float duration);
    Tween localMove(GameObject& target, Vec2 to, float duration);
    // Shakes the target's local rotation around the rotation it has when the shake starts,
    // and ends exactly there. `vibrato` kicks per second, each up to `strength` degrees;
    // `randomness` (0..180 degrees) is how far a kick's direction may turn away from the
    // alternating one (only its part about z counts, so kicks vary in size and, past 90,
    // in side); `fadeOut` shrinks the kicks to nothing by the end. Linear unless told.
    // A shake started over a running shake of the same object replaces it and keeps its
    // original rotation.
    Tween shakeRotation(GameObject& target, float duration, float strength = 90.0f,
                        int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // Any value the target's owner can read and write (alpha, colours, slider values, ...).
    Tween tweenFloat(GameObject& target, std::function<float()> getter,
                     std::function<void(float)> setter, float to, float duration);
    Tween tweenVec2(GameObject& target, std::function<Vec2()> getter,
                    std::function<void(Vec2)> setter, Vec2 to, float duration);
    Tween tweenColor(GameObject& target, std::function<Color()> getter,
                     std::function<void(Color)> setter, Color to, float duration);

    // Kills every tween bound to `target` (not to its children) and returns how many. It
    // visits only the target's own tweens, however many others run.
    int killAll(GameObject& target, bool complete = false);
    void killAll();

    // Records visited to find a target's tweens since the manager was made: the measure of
    // that bookkeeping, in proportion to the tweens found.
    std::uint64_t work() const { return work_; }

    // Tweens not yet completed or killed (those of a destroyed target count until the next
    // update reaps them).
    std::size_t activeCount() const { return liveCount_; }

  private:
    friend class Tween;
    struct Record;
    struct Slot {
        std::uint32_t index;
        std::uint32_t generation;
    };
    // Holds back the reuse of released records while a setter, getter or callback may be
    // running inside one of them.
    class OutCall;

    template <class T>
    Tween make(GameObject& target, std::function<T()> getter, std::function<void(T)> setter, T to,
               float duration);
    std::uint32_t acquire();
    void release(std::uint32_t index);
    void link(std::uint32_t index, GameObject& target);
    void unlink(Record& r);
    void flushReleased();
    void compactOrder();

    Record& record(std::uint32_t index) const;
    Record* find(Slot slot) const;
    void advance(Slot slot, float gameDelta, float realDelta);
    void begin(Record& r);
    void apply(Record& r, float position);
    void finish(std::uint32_t index);
    void kill(Slot slot, bool complete);
    template <class T>
    void setFrom(Slot slot, T value);

    static constexpr std::uint32_t kChunkSize = 64;

    Scene& scene_;
    // Records live in fixed chunks so a setter running inside one keeps a valid address
    // while it makes new tweens.
    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::uint32_t recordCount_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> released_;  // waiting for the calls out to end
    std::vector<Slot> order_;              // live tweens in the order they were made
    std::vector<Slot> killing_;            // what killAll calls are working through
    std::uint64_t work_ = 0;
    std::size_t liveCount_ = 0;
    int callDepth_ = 0;
};

}  // namespace engine
