/*
 * Drives the tweens of one scene from pooled records, each reached through an index and a
 * generation so that an old handle stops matching once its record is released. The making methods
 * fill a record, append it to the update order and link it into its target's list; update then
 * carries it through delay, start, loops and easing until it finishes. Getters, setters and
 * completion callbacks may call back into the manager, so a release only marks a record dead, and
 * its functions are dropped when the outermost call out has ended. After a call out, a record must
 * be looked up again before work on it goes on.
 */
#include "engine/tween/tween_manager.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {

// The typed part of a record. The given end is kept apart from the computed one, so that
// relative() and from() can work out the end again after the tween has started.
template <class T>
struct Channel {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{};
    T end{};
    T to{};  // the end as given: absolute, or an offset when relative
};

// One overload per value type lets the generic visitors in begin() and relative() add an offset
// without knowing which type they hold.
float offsetBy(float a, float b) {
    return a + b;
}
Vec2 offsetBy(Vec2 a, Vec2 b) {
    return a + b;
}
Color offsetBy(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Only the argument's type counts; it picks the name for the mismatch message in setFrom().
const char* typeName(float) {
    return "float";
}
const char* typeName(Vec2) {
    return "Vec2";
}
const char* typeName(Color) {
    return "Color";
}

// Marks the end of a target's tween list, in the records and in the first and last indices held by
// GameObject.
constexpr std::uint32_t kNoRecord = UINT32_MAX;

bool alive(const Ref<GameObject>& target) {
    const GameObject* obj = target.get();
    return obj && !obj->isDestroying();
}

}  // namespace

// One pooled tween. The generation survives reuse and grows at each release; make() sets the other
// state afresh, apart from what flushReleased() has already cleared.
struct TweenManager::Record {
    std::uint32_t generation = 0;
    bool live = false;
    bool started = false;
    bool hasFrom = false;
    bool isRelative = false;
    bool realTime = false;
    bool shake = false;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;       // -1: until killed
    int cyclesDone = 0;  // only its parity matters when looping forever
    float delay = 0.0f;
    float duration = 0.0f;
    // Seconds into the current run, without the delay and without the runs already completed.
    float cycleTime = 0.0f;
    Ref<GameObject> target;
    std::variant<Channel<float>, Channel<Vec2>, Channel<Color>> channel;
    std::vector<float> kicks;  // a shake's offsets from its start, the last one 0
    std::function<void()> onComplete;
    // Neighbours among the tweens of the same target, in the order they were made.
    std::uint32_t previousOfTarget = kNoRecord;
    std::uint32_t nextOfTarget = kNoRecord;

    Slot slot(std::uint32_t index) const { return {index, generation}; }
};

// Guards nest: a callback that kills another tween opens a second one, and only the end of the
// outermost brings the depth to 0 and flushes.
class TweenManager::OutCall {
  public:
    explicit OutCall(TweenManager& m) : m_(m) { ++m_.callDepth_; }
    ~OutCall() {
        if (--m_.callDepth_ == 0) m_.flushReleased();
    }
    OutCall(const OutCall&) = delete;
    OutCall& operator=(const OutCall&) = delete;

  private:
    TweenManager& m_;
};

TweenManager::TweenManager(Scene& scene) : scene_(scene) {}

TweenManager::~TweenManager() = default;

// Index 130 with chunks of 64 is place 2 of chunk 2. The index is not checked here; find() does
// that for handles.
TweenManager::Record& TweenManager::record(std::uint32_t index) const {
    return chunks_[index / kChunkSize][index % kChunkSize];
}

TweenManager::Record* TweenManager::find(Slot slot) const {
    if (slot.index >= recordCount_) return nullptr;
    Record& r = record(slot.index);
    return r.live && r.generation == slot.generation ? &r : nullptr;
}

// Takes the most recently freed index, or a new one when none is free. Records released during a
// call out are not in the free list yet, so they cannot be handed out while their functions may be
// running.
std::uint32_t TweenManager::acquire() {
    if (free_.empty()) {
        if (recordCount_ == chunks_.size() * kChunkSize) {
            chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
            // Released indices never need more room than there are records.
            free_.reserve(chunks_.size() * kChunkSize);
            released_.reserve(chunks_.size() * kChunkSize);
            killing_.reserve(chunks_.size() * kChunkSize);
        }
        free_.push_back(recordCount_++);
    }
    const std::uint32_t index = free_.back();
    free_.pop_back();
    return index;
}

// Appends at the tail, which keeps the target's list in creation order. The record's target must
// already be set, because unlink() finds the list's ends through it.
void TweenManager::link(std::uint32_t index, GameObject& target) {
    Record& r = record(index);
    r.previousOfTarget = target.lastTween_;
    r.nextOfTarget = kNoRecord;
    if (target.lastTween_ == kNoRecord)
        target.firstTween_ = index;
    else
        record(target.lastTween_).nextOfTarget = index;
    target.lastTween_ = index;
}

void TweenManager::unlink(Record& r) {
    // A destroyed target's own ends are gone with it; its records still link each other.
    GameObject* target = r.target.get();
    if (r.previousOfTarget != kNoRecord)
        record(r.previousOfTarget).nextOfTarget = r.nextOfTarget;
    else if (target)
        target->firstTween_ = r.nextOfTarget;
    if (r.nextOfTarget != kNoRecord)
        record(r.nextOfTarget).previousOfTarget = r.previousOfTarget;
    else if (target)
        target->lastTween_ = r.previousOfTarget;
    r.previousOfTarget = r.nextOfTarget = kNoRecord;
}

// Kills the record at once but leaves its functions in place while a call out is running. Its
// entry in the update order stays behind as a stale slot, and its list links are reset, so a
// caller walking the target's list must read the next index first.
void TweenManager::release(std::uint32_t index) {
    Record& r = record(index);
    unlink(r);
    r.live = false;
    ++r.generation;  // handles read inactive from here on
    --liveCount_;
    released_.push_back(index);
    if (callDepth_ == 0) flushReleased();
}

void TweenManager::flushReleased() {
    for (const std::uint32_t index : released_) {
        Record& r = record(index);
        // Drop what the functions captured now, not when the record is reused.
        r.channel.emplace<Channel<float>>();
        r.onComplete = nullptr;
        r.target.reset();
        r.kicks.clear();
        free_.push_back(index);
    }
    released_.clear();
}

// Moves entries, so it must not run while update() is indexing the order; make() therefore calls
// it only at call depth 0. With 10 live tweens make() compacts from 84 entries on, which keeps the
// cost of sweeping small per tween made.
void TweenManager::compactOrder() {
    std::erase_if(order_, [this](Slot s) { return find(s) == nullptr; });
}

template <class T>
Tween TweenManager::make(GameObject& target, std::function<T()> getter,
                         std::function<void(T)> setter, T to, float duration) {
    if (target.isDestroying()) return {};
    if (&target.scene() != &scene_) {
        log().error("tween on '{}' asked of another scene's tween manager", target.name());
        return {};
    }
    if (!getter || !setter) {
        log().error("tween on '{}' needs both a getter and a setter", target.name());
        return {};
    }
    // Written as a negation so that NaN is caught along with negative durations.
    if (!(duration >= 0.0f)) {
        log().warn("tween on '{}' has duration {}; it ends at once", target.name(), duration);
        duration = 0.0f;
    }
    // Entries of released tweens pile up when tweens come and go between updates.
    if (callDepth_ == 0 && order_.size() >= 2 * liveCount_ + kChunkSize) compactOrder();

    const std::uint32_t index = acquire();
    Record& r = record(index);
    r.live = true;
    r.started = r.hasFrom = r.isRelative = r.realTime = r.shake = false;
    r.ease = kDefaultEase;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    r.cyclesDone = 0;
    r.delay = r.cycleTime = 0.0f;
    r.duration = duration;
    r.target = Ref<GameObject>(&target);
    // Start and end stay at their defaults here; begin() or from() fills them in, since the
    // target's value may still change during a delay.
    r.channel.template emplace<Channel<T>>(
        Channel<T>{std::move(getter), std::move(setter), {}, {}, to});
    ++liveCount_;
    order_.push_back(r.slot(index));
    link(index, target);
    return Tween(*this, index, r.generation);
}

Tween TweenManager::scale(GameObject& target, Vec2 to, float duration) {
    // The functions capture a plain pointer, which relies on update, kill and from() checking the
    // target before they call into them.
    GameObject* obj = &target;
    return make<Vec2>(
        target, [obj] { return obj->localScale(); }, [obj](Vec2 v) { obj->setLocalScale(v); }, to,
        duration);
}

Tween TweenManager::scale(GameObject& target, float uniformTo, float duration) {
    return scale(target, Vec2{uniformTo, uniformTo}, duration);
}

Tween TweenManager::move(GameObject& target, Vec2 to, float duration) {
    GameObject* obj = &target;
    return make<Vec2>(
        target, [obj] { return obj->position(); }, [obj](Vec2 v) { obj->setPosition(v); }, to,
        duration);
}

Tween TweenManager::localMove(GameObject& target, Vec2 to, float duration) {
    GameObject* obj = &target;
    return make<Vec2>(
        target, [obj] { return obj->localPosition(); }, [obj](Vec2 v) { obj->setLocalPosition(v); },
        to, duration);
}

Tween TweenManager::shakeRotation(GameObject& target, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut) {
    // Two shakes stacked would leave the object where the first one was when the second
    // started; take over the first one's original rotation instead.
    bool takenOver = false;
    float original = 0.0f;
    for (std::uint32_t i = target.firstTween_; i != kNoRecord;) {
        ++work_;
        Record& other = record(i);
        // Read before release(), which resets the links of the record.
        const std::uint32_t next = other.nextOfTarget;
        if (other.shake) {
            if (other.started && !takenOver) {
                takenOver = true;
                original = std::get<Channel<float>>(other.channel).start;
            }
            release(i);
        }
        i = next;
    }

    GameObject* obj = &target;
    Tween tween = make<float>(
        target, [obj] { return obj->localRotation(); },
        [obj](float degrees) { obj->setLocalRotation(degrees); }, 0.0f, duration);
    Record* r = find({tween.index_, tween.generation_});
    if (!r) return tween;
    r->shake = true;
    r->ease = Ease::Linear;
    if (takenOver) {
        r->hasFrom = true;
        std::get<Channel<float>>(r->channel).start = original;
    }

    Random& random = scene_.random();
    // With a vibrato of 10 over 0.5 seconds there are 5 kicks. The minimum of 2 leaves one real
    // kick before the closing zero and keeps the fade's divisor above zero.
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    float side = random.chance(0.5f) ? 1.0f : -1.0f;
    r->kicks.resize(static_cast<std::size_t>(count));
    for (int i = 0; i + 1 < count; ++i) {
        // With a strength of 90 and 5 kicks the fading sizes are 90, 67.5, 45 and 22.5, followed
        // by the fixed 0.
        const float size =
            fadeOut ? strength * (1.0f - static_cast<float>(i) / static_cast<float>(count - 1))
                    : strength;
        // The cosine scales the kick: a turn of 0 keeps it whole, 60 degrees halves it, and beyond
        // 90 degrees it changes sign and lands on the other side.
        const float turn = random.range(-randomness, randomness) * kDegToRad;
        r->kicks[static_cast<std::size_t>(i)] = side * size * std::cos(turn);
        side = -side;
    }
    r->kicks.back() = 0.0f;
    return tween;
}

Tween TweenManager::tweenFloat(GameObject& target, std::function<float()> getter,
                               std::function<void(float)> setter, float to, float duration) {
    return make<float>(target, std::move(getter), std::move(setter), to, duration);
}

Tween TweenManager::tweenVec2(GameObject& target, std::function<Vec2()> getter,
                              std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return make<Vec2>(target, std::move(getter), std::move(setter), to, duration);
}

Tween TweenManager::tweenColor(GameObject& target, std::function<Color()> getter,
                               std::function<void(Color)> setter, Color to, float duration) {
    return make<Color>(target, std::move(getter), std::move(setter), to, duration);
}

void TweenManager::update() {
    const Clock& clock = scene_.clock();
    {
        OutCall guard(*this);
        // Tweens made during this loop are appended past `count` and wait for the next frame.
        const std::size_t count = order_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied, because a setter or callback may make tweens and so reallocate the order.
            const Slot s = order_[i];
            if (find(s)) advance(s, clock.deltaTime, clock.unscaledDeltaTime);
        }
    }
    // Runs after the guard has ended, when no call out of this loop can still be adding entries.
    compactOrder();
}

void TweenManager::advance(Slot slot, float gameDelta, float realDelta) {
    Record& r = record(slot.index);
    // Comes before the time check, so tweens of a destroyed target are reaped even while their
    // clock stands still.
    if (!alive(r.target)) {
        release(slot.index);
        return;
    }
    float dt = r.realTime ? realDelta : gameDelta;
    // At a time step of 0 nothing is written, and a tween that has not started does not read its
    // start value yet.
    if (!(dt > 0.0f)) return;
    // With 0.01 seconds of delay left and a frame of 0.016, the tween starts in this frame and
    // moves on by 0.006.
    if (r.delay > 0.0f) {
        r.delay -= dt;
        if (r.delay > 0.0f) return;
        dt = -r.delay;  // the rest of the frame already counts
        r.delay = 0.0f;
    }
    if (!r.started) {
        begin(r);
        // The getter may have killed this very tween. The guard in update() keeps the record's
        // memory usable, but it is dead and must not be applied.
        if (!find(slot)) return;
    }

    // A zero duration finishes in the first update that moves it, whatever the loop count, and
    // never reaches the divisions by duration below.
    bool done = r.duration <= 0.0f;
    if (!done) {
        r.cycleTime += dt;
        if (r.cycleTime >= r.duration) {
            // A long frame may complete several runs: with a duration of 0.5 and 1.2 seconds
            // gathered, 2 runs are done and 0.2 seconds carry over.
            const float cycles = std::floor(r.cycleTime / r.duration);
            // The clamp catches a remainder that rounding pushes slightly outside the run.
            r.cycleTime = std::clamp(r.cycleTime - cycles * r.duration, 0.0f, r.duration);
            if (r.loops < 0) {
                // Keeping only 0 or 1 means the counter cannot overflow in an endless loop;
                // reducing the float first keeps the conversion to int in range.
                r.cyclesDone = (r.cyclesDone + static_cast<int>(std::fmod(cycles, 2.0f))) % 2;
            } else if (cycles >= static_cast<float>(r.loops - r.cyclesDone)) {
                // With 3 loops of which 1 is done, 2 more completed runs end the tween; the time
                // left over is dropped.
                done = true;
            } else {
                r.cyclesDone += static_cast<int>(cycles);
            }
        }
    }

    float position = 1.0f;
    if (done) {
        // A yoyo of 2 runs forward and back, so it ends at the start; one of 3 ends at the end
        // value.
        const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
        position = backAtStart ? 0.0f : 1.0f;
    } else {
        position = r.cycleTime / r.duration;
        // Odd runs go backwards. Mirroring the position before easing makes the way back retrace
        // the same curve.
        if (r.loopType == LoopType::Yoyo && r.cyclesDone % 2 == 1) position = 1.0f - position;
    }
    apply(r, position);
    // The setter may have killed the tween, in which case its completion callback must not run.
    if (done && find(slot)) finish(slot.index);
}

// Fixes the start and end values at the moment the tween starts to move. The caller must look the
// tween up again afterwards, because the getter is foreign code.
void TweenManager::begin(Record& r) {
    r.started = true;
    const bool shake = r.shake;
    const bool relative = r.isRelative;
    const bool hasFrom = r.hasFrom;
    std::visit(
        [&](auto& c) {
            if (!hasFrom) c.start = c.get();
            // With a start of 3 and a given 2, a relative tween ends at 5 and an absolute one at
            // 2. A shake ends where it starts.
            c.end = shake ? c.start : relative ? offsetBy(c.start, c.to) : c.to;
        },
        r.channel);
}

void TweenManager::apply(Record& r, float position) {
    const float eased = easeProgress(r.ease, position);
    std::visit(
        [&](auto& c) {
            using T = std::decay_t<decltype(c.start)>;
            T value = c.start;
            if constexpr (std::is_same_v<T, float>) {
                if (r.shake) {
                    // Straight lines between the kicks; the first one starts from rest.
                    const float along = eased * static_cast<float>(r.kicks.size());
                    // With 5 kicks, a share of 0.5 gives 2.5: halfway between the second and third
                    // kick. At a share of 1 the index is capped at the last kick, whose offset of
                    // 0 puts the rotation back on its start.
                    const std::size_t i = std::min(static_cast<std::size_t>(std::max(along, 0.0f)),
                                                   r.kicks.size() - 1);
                    const float before = i == 0 ? 0.0f : r.kicks[i - 1];
                    value = c.start + lerp(before, r.kicks[i], along - static_cast<float>(i));
                    c.set(value);
                    return;
                }
            }
            // The exact ends bypass the interpolation, so rounding cannot leave the value slightly
            // off.
            if (eased == 1.0f)
                value = c.end;
            else if (eased != 0.0f)
                value = lerp(c.start, c.end, eased);
            c.set(value);
        },
        r.channel);
}

// The callback is moved out and the tween released before it is called. The handle thus reads
// inactive inside the callback, which can start or kill tweens on the same target without meeting
// this one.
void TweenManager::finish(std::uint32_t index) {
    Record& r = record(index);
    std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    const bool targetAlive = alive(r.target);
    release(index);
    if (callback && targetAlive) {
        OutCall guard(*this);
        callback();
    }
}

// Completing goes through the same apply() and finish() as a normal end. A dead target turns it
// into a plain release, with no setter or callback run.
void TweenManager::kill(Slot slot, bool complete) {
    Record* r = find(slot);
    if (!r) return;
    if (!complete || !alive(r->target)) {
        release(slot.index);
        return;
    }
    OutCall guard(*this);
    // A tween killed during its delay has no start and end values yet, and apply() needs them.
    if (!r->started) {
        begin(*r);
        if (!find(slot)) return;
    }
    const bool backAtStart = r->loopType == LoopType::Yoyo && r->loops > 0 && r->loops % 2 == 0;
    apply(*r, backAtStart ? 0.0f : 1.0f);
    // The setter may already have killed this tween; finishing it again would release the record
    // twice.
    if (find(slot)) finish(slot.index);
}

// The shared list works as a stack. If this call holds entries 0 to 2, a nested call works from 3
// on and shrinks the list back to 3 before it returns.
int TweenManager::killAll(GameObject& target, bool complete) {
    int killed = 0;
    OutCall guard(*this);
    // The target's tweens as they are now: those that completion callbacks make for it
    // survive. Calls from those callbacks work on past the end and take their part back.
    const std::size_t from = killing_.size();
    for (std::uint32_t i = target.firstTween_; i != kNoRecord; i = record(i).nextOfTarget) {
        ++work_;
        killing_.push_back(record(i).slot(i));
    }
    const std::size_t to = killing_.size();
    for (std::size_t k = from; k < to; ++k) {
        // Copied and reached by index, because nested calls append to the same list.
        const Slot s = killing_[k];
        // A callback of an earlier tween may have killed this one; it is then left out of this
        // call's count.
        if (!find(s)) continue;
        kill(s, complete);
        ++killed;
    }
    killing_.resize(from);
    return killed;
}

// Kills without completing, so no final value is written and no completion callback runs. Stale
// slots stay in the order until the next compaction.
void TweenManager::killAll() {
    for (const Slot s : order_)
        if (find(s)) release(s.index);
}

// The variant holds the tween's value type, so asking it for another type yields null and the
// mismatch is reported before anything changes.
template <class T>
void TweenManager::setFrom(Slot slot, T value) {
    Record* r = find(slot);
    if (!r) return;
    auto* c = std::get_if<Channel<T>>(&r->channel);
    if (!c) {
        const char* name = r->target ? r->target->name().c_str() : "";
        log().error("tween on '{}' got a {} from-value for another value type", name,
                    typeName(value));
        return;
    }
    r->hasFrom = true;
    c->start = value;
    // A tween already under way needs its end worked out again, since a relative end depends on
    // the start; otherwise begin() does this.
    if (r->started) c->end = r->shake ? value : r->isRelative ? offsetBy(value, c->to) : c->to;
    if (!alive(r->target)) return;
    // Must be in place before the setter runs, since the setter may kill this tween and the
    // function being executed has to outlive that.
    OutCall guard(*this);
    c->set(value);
}

// The handle.

Tween::Tween(TweenManager& manager, std::uint32_t index, std::uint32_t generation)
    : manager_(&manager), index_(index), generation_(generation) {}

// Both lookups are needed: the manager may be gone before the handle, and the record may since
// have been released or given to another tween.
bool Tween::isActive() const {
    const TweenManager* m = manager_.get();
    return m && m->find({index_, generation_});
}

// A negative delay becomes 0, and so does NaN, because of the order of the arguments to max.
Tween& Tween::setDelay(float seconds) {
    if (TweenManager* m = manager_.get())
        if (auto* r = m->find({index_, generation_}); r && !r->started)
            r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    if (TweenManager* m = manager_.get())
        if (auto* r = m->find({index_, generation_})) r->ease = ease;
    return *this;
}

// Any negative count loops without end, and 0 is raised to 1, so a tween makes at least one run.
Tween& Tween::setLoops(int count, LoopType type) {
    if (TweenManager* m = manager_.get()) {
        if (auto* r = m->find({index_, generation_})) {
            r->loops = count < 0 ? -1 : std::max(count, 1);
            r->loopType = type;
        }
    }
    return *this;
}

// Shakes ignore this, because their end is their start and the given end is unused.
Tween& Tween::relative(bool on) {
    if (TweenManager* m = manager_.get()) {
        if (auto* r = m->find({index_, generation_}); r && !r->shake) {
            r->isRelative = on;
            // Once started, begin() will not run again, so the end is worked out here from the
            // stored start.
            if (r->started)
                std::visit([on](auto& c) { c.end = on ? offsetBy(c.start, c.to) : c.to; },
                           r->channel);
        }
    }
    return *this;
}

Tween& Tween::setUpdateRealTime(bool realTime) {
    if (TweenManager* m = manager_.get())
        if (auto* r = m->find({index_, generation_})) r->realTime = realTime;
    return *this;
}

Tween& Tween::from(float value) {
    if (TweenManager* m = manager_.get()) m->setFrom({index_, generation_}, value);
    return *this;
}

Tween& Tween::from(Vec2 value) {
    if (TweenManager* m = manager_.get()) m->setFrom({index_, generation_}, value);
    return *this;
}

Tween& Tween::from(Color value) {
    if (TweenManager* m = manager_.get()) m->setFrom({index_, generation_}, value);
    return *this;
}

// A tween holds one callback; a second call replaces the first.
Tween& Tween::onComplete(std::function<void()> callback) {
    if (TweenManager* m = manager_.get())
        if (auto* r = m->find({index_, generation_})) r->onComplete = std::move(callback);
    return *this;
}

void Tween::kill(bool complete) {
    if (TweenManager* m = manager_.get()) m->kill({index_, generation_}, complete);
}

}  // namespace engine
