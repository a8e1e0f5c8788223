#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace world {

// Keeps the instances of one template: waiting ones sit deactivated under this object,
// handed-out ones live wherever their users put them. Placed in a scene with its fields
// set there ("template" is a resource path), or made at run time by PoolManager::CreatePool.
//
// Handing out and giving back take constant time however many instances are out: the
// lists keep gaps that are closed in bulk once they would fill the room kept, and an
// instance that someone else destroys is dropped at the next such clean-up (it is never
// handed out again).
class Pool : public engine::Component {
  public:
    const engine::Template* templ = nullptr;
    int preLoad = 0;
    bool limit = false;
    int maxCount = 0;

    ~Pool() override;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Builds instances ahead, waiting, until the pool holds `count`, so that neither the
    // first spawns nor a busy moment later build one in play: one a frame among all the
    // pools that build ahead, so no frame builds more than one. A pool made on demand takes
    // the count from its template's "poolSize".
    void makeAhead(int count);
    // Builds one waiting instance now if the pool holds fewer than `count` instances (out
    // and waiting); true when it built one.
    bool buildOneAhead(int count);

    // Registers the pool and preloads it; nothing while the template is empty (a pool made
    // by CreatePool gets its fields first and calls this itself).
    void startUp();
    void PreLoad();
    // Appends the serial the instance will have in this pool: "001", "002", ..., "1000".
    // Serials count every instance the pool made, so one made after another was destroyed
    // elsewhere never repeats a name still in use.
    void Rename(engine::GameObject& instance) const;

    // Empty when the pool is capped and exhausted, or the template cannot be built.
    engine::GameObject* Spawn(engine::Vec2 pos, float rot, engine::GameObject* parent);
    void Despawn(engine::GameObject& obj);
    void Despawn(engine::GameObject& obj, float time);

    // Whether `obj` is one of the instances handed out now.
    bool handsOut(const engine::GameObject& obj);
    // Live instances: handed out and waiting. These walk the lists; play never calls them.
    int totalCount() const;
    int handedOutCount() const;
    // The waiting instances, the next one to be handed out first.
    std::vector<engine::GameObject*> waiting() const;

    // List entries the pool has stepped over or moved since it was made: the measure of
    // its bookkeeping, which stays in proportion to the spawns and give-backs.
    std::uint64_t work() const { return work_; }

  private:
    using Instances = std::vector<engine::Ref<engine::GameObject>>;
    // One handing-out of an instance. The life number tells a later use of the same
    // instance from the one a timed give-back was asked for; 0 once given back. `slot` is
    // its place in `active_` while handed out.
    struct Lease {
        engine::Ref<engine::GameObject> instance;
        std::uint64_t life = 0;
        std::size_t slot = 0;
    };

    // A give-back asked for later: due at `deadline` (game time), void once the instance
    // is given back or handed out again (its life changed) before then.
    struct TimedGiveBack {
        engine::Ref<engine::GameObject> instance;
        std::optional<std::uint64_t> life;
        double deadline = 0.0;
    };
    // Gives back those due and forgets the void ones; called every frame.
    void giveBackTimed();
    std::optional<std::uint64_t> lifeOf(const engine::GameObject& obj) const;
    engine::GameObject* takeWaiting();
    engine::GameObject* makeInstance(engine::Vec2 pos, float rot, engine::GameObject* parent);
    // Makes an instance that waits under the pool; false when the template cannot be built.
    bool makeWaiting();
    // Files a new instance as waiting.
    void keepWaiting(engine::GameObject& obj);
    void handOut(engine::GameObject& obj);
    // Closes the gaps of the lists, drops destroyed instances and their leases.
    void sweep();
    void closeActiveGaps();
    void closeWaitingGaps();
    // Room in the lists and the lease table for twice the instances made, so handing out
    // and giving back never grow them in play and gaps are closed seldom.
    void keepRoom();

    // Handed out, in the order they were handed out; empty entries are instances given
    // back since (or destroyed).
    Instances active_;
    // Waiting from `waitingHead_` on, oldest given back (or preloaded) first.
    Instances inactive_;
    std::size_t waitingHead_ = 0;
    // Keeps a template loaded from a scene field alive for as long as the pool uses it.
    std::shared_ptr<const engine::Template> loadedTempl_;
    // Every instance by address, so a lookup need not walk the lists.
    std::unordered_map<const engine::GameObject*, Lease> leases_;
    // Timed give-backs waiting, in a list with room for one of each instance: no routine (and
    // no routine frame) for each, so a moment with more of them than ever costs no heap.
    std::vector<TimedGiveBack> timed_;
    std::uint64_t lives_ = 0;
    int made_ = 0;       // instances made, the serial of the last one
    int instances_ = 0;  // live instances, as of the last sweep plus those made since
    int handedOut_ = 0;  // handed out, as of the last sweep plus the changes since
    int sweptAt_ = 0;    // instances_ after the last sweep
    int madeAhead_ = 0;  // the count makeAhead builds up to; 0 once reached
    std::uint64_t work_ = 0;
};

}  // namespace world
