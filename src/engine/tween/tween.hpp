#pragma once

#include <cstdint>
#include <functional>

#include "engine/math.hpp"
#include "engine/ref.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class TweenManager;

// What a tween does after one run from start to end when it loops.
enum class LoopType : std::uint8_t {
    Restart,  // jump back to the start and run again
    Yoyo,     // run back to the start, then forward again, ...
};

// A handle to a tween of a TweenManager. It reads inactive once the tween has completed or
// been killed (also by its target's destruction), and every call on an inactive handle does
// nothing, so a component may keep one without watching its tween. The setters are meant to
// be chained right after the tween is made, before its first update:
//
//   tweens.scale(panel, 1.0f, 0.5f).from(Vec2{0.9f, 0.9f}).setEase(Ease::BackOut)
//       .setUpdateRealTime();
class Tween {
  public:
    Tween() = default;

    bool isActive() const;

    // Seconds (of the tween's clock) before it starts; only before it has started.
    Tween& setDelay(float seconds);
    Tween& setEase(Ease ease);
    // The number of runs, or -1 to loop until killed. A yoyo of 2 ends where it started.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& relative(bool on = true);
    // Counts real time, so the tween plays on while the game is paused.
    Tween& setUpdateRealTime(bool realTime = true);
    // Starts from this value instead of the value the target has when the tween starts. The
    // value is written at once, so a delayed tween shows it while it waits. The type must be
    // the tween's value type (float, Vec2 or Color); a mismatch is logged and ignored.
    Tween& from(float value);
    Tween& from(Vec2 value);
    Tween& from(Color value);
    // Runs once when the tween completes (after its last loop, or kill(true)), never when it
    // is killed without completion or its target is gone.
    Tween& onComplete(std::function<void()> callback);

    // Stops the tween. With `complete` it first jumps to its final value and runs its
    // completion callback, if its target still lives.
    void kill(bool complete = false);

  private:
    friend class TweenManager;
    Tween(TweenManager& manager, std::uint32_t index, std::uint32_t generation);

    Ref<TweenManager> manager_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
