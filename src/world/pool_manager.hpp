#pragma once

#include <memory>
#include <vector>

#include "core/collaborators.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class GameObject;
class Scene;
struct Template;
}  // namespace engine

namespace world {

class Pool;

// The registry of every pool, keyed by the template it instantiates. The registry is
// shared (static), so a pool placed in a scene may register before the manager wakes;
// it forgets a scene's pools when the manager's object is destroyed, and every pool
// leaves it when it is destroyed itself, so it never points into a destroyed scene.
class PoolManager : public engine::Component, public core::ObjectPool {
  public:
    ~PoolManager() override;

    // "ready": template paths whose pools are made as the scene is built, each building its
    // template's "poolSize" ahead (one a frame among them all, from the first), so the first coin,
    // gene or floating number in play neither makes a pool nor builds an instance.
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void onDestroy() override;

    // Takes an instance from the template's pool, making an uncapped pool first if there
    // is none (which then builds its template's "poolSize" ahead). Empty when the pool
    // refuses.
    static engine::GameObject* Spawn(const engine::Template& templ, engine::Vec2 pos, float rot,
                                     engine::GameObject* parent);
    // Gives `obj` back to the pool that handed it out, after `time` seconds of game time
    // when above 0. An object no pool has handed out is left alone.
    static void Despawn(engine::GameObject& obj, float time = 0.0f);
    static void CreatePool(const engine::Template& templ, int preLoad, bool limit, int maxCount);
    // The first registered pool that has `obj` handed out; empty if none.
    static Pool* GetPool(const engine::GameObject& obj);
    static void Add(Pool& pool);
    // The pool registered for `templ`; empty if none.
    static Pool* PoolFor(const engine::Template& templ);

    engine::GameObject* spawnObject(const engine::Template& templ, engine::Vec2 position,
                                    float rotation, engine::GameObject* parent) override;
    void despawnObject(engine::GameObject& obj, float delaySeconds) override;
    bool buildAhead(const engine::Template& templ, int count) override;

  private:
    friend class Pool;
    struct Entry {
        const engine::Template* templ;
        Pool* pool;
    };

    static void createPool(const engine::Template& templ, int preLoad, bool limit, int maxCount,
                           engine::Scene* scene);
    // An uncapped pool for `templ` that builds the template's "poolSize" ahead.
    static Pool* makePoolAhead(const engine::Template& templ, engine::Scene* scene);
    static engine::Scene* defaultScene();
    static void remove(const Pool& pool);

    std::vector<std::shared_ptr<const engine::Template>> ready_;

    // In registration order.
    static inline std::vector<Entry> pools_;
    static inline PoolManager* current_ = nullptr;
};

}  // namespace world
