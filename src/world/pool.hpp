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

// A timed give-back request: hand `instance` back after `time` seconds of game time.
struct PoolTimeObject {
    engine::Ref<engine::GameObject> instance;
    float time = 0.0f;
};

// Keeps the instances of one template: waiting ones sit deactivated under this object,
// handed-out ones live wherever their users put them. Placed in a scene with its fields
// set there ("template" is a resource path), or made at run time by PoolManager::CreatePool.
//
// `active` and `inactive` are read-only outside the pool. An instance that someone else
// destroys is dropped from them at the next pool operation.
class Pool : public engine::Component {
  public:
    using Instances = std::vector<engine::Ref<engine::GameObject>>;

    const engine::Template* templ = nullptr;
    int preLoad = 0;
    bool limit = false;
    int maxCount = 0;
    Instances active;    // handed out, in the order they were handed out
    Instances inactive;  // waiting, oldest given back (or preloaded) first

    ~Pool() override;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Builds instances ahead, one a frame and waiting, until the pool holds `count`, so
    // that neither the first spawns nor a busy moment later build one in play. A pool made
    // on demand takes the count from its template's "poolSize".
    void makeAhead(int count);

    // Registers the pool and preloads it; nothing while the template is empty (a pool made
    // by CreatePool gets its fields first and calls this itself).
    void startUp();
    void PreLoad();
    // Appends the serial the instance will have in this pool: "001", "002", ..., "1000".
    void Rename(engine::GameObject& instance) const;

    // Empty when the pool is capped and exhausted, or the template cannot be built.
    engine::GameObject* Spawn(engine::Vec2 pos, float rot, engine::GameObject* parent);
    void Despawn(engine::GameObject& obj);
    void Despawn(engine::GameObject& obj, float time);

    // Whether `obj` is one of the instances handed out now.
    bool handsOut(const engine::GameObject& obj);
    int totalCount() const;

  private:
    // One handing-out of an instance. The life number tells a later use of the same
    // instance from the one a timed give-back was asked for; 0 once given back.
    struct Lease {
        engine::Ref<engine::GameObject> instance;
        std::uint64_t life = 0;
    };

    engine::Routine timedDespawn(PoolTimeObject request);
    std::optional<std::uint64_t> lifeOf(const engine::GameObject& obj) const;
    void dropDestroyed();
    engine::GameObject* takeWaiting();
    // Files a new instance as waiting, with room kept in the lists and the lease table for
    // every instance made, so handing out and giving back never grow them in play.
    void keepWaiting(engine::GameObject& obj);
    void keepRoom();

    // Keeps a template loaded from a scene field alive for as long as the pool uses it.
    std::shared_ptr<const engine::Template> loadedTempl_;
    // Handed-out instances by address, so a lookup need not walk `active`.
    std::unordered_map<const engine::GameObject*, Lease> leases_;
    std::uint64_t lives_ = 0;
    int madeAhead_ = 0;  // the count makeAhead builds up to; 0 once reached
};

}  // namespace world
