/*
 * Routes every spawn and give-back to a pool found in one static registry that all managers share.
 * A spawn looks its pool up by template address and makes an uncapped one on a miss; a give-back
 * has only the object, so it asks each pool in turn whether it handed that object out. New pools
 * enter the registry through startUp, which is why creation is followed by a second lookup to
 * learn whether it worked.
 */
#include "world/pool_manager.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"
#include "world/pool.hpp"

namespace world {

PoolManager::~PoolManager() {
    // A manager that woke later may have taken over the pointer, so only its present holder clears
    // it.
    if (current_ == this) current_ = nullptr;
}

void PoolManager::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    ready_.clear();
    // Paths that yield no template are skipped. The list shares ownership of the rest, since a
    // registry entry holds just a raw template address.
    for (const std::string& path : engine::field(fields, "ready", std::vector<std::string>()))
        if (auto templ = context.root().scene().resources().templ(path))
            ready_.push_back(std::move(templ));
}

void PoolManager::awake() {
    current_ = this;
    // A template listed twice, or already served by a registered pool, is passed over here, before
    // createPool would log it as an error.
    for (const auto& templ : ready_)
        if (!PoolFor(*templ)) makePoolAhead(*templ, &scene());
}

void PoolManager::onDestroy() {
    // Only this scene's pools: another scene alive at the same time keeps its own.
    const engine::Scene* mine = &scene();
    std::erase_if(pools_, [mine](const Entry& e) { return &e.pool->scene() == mine; });
    if (current_ == this) current_ = nullptr;
}

engine::GameObject* PoolManager::Spawn(const engine::Template& templ, engine::Vec2 pos, float rot,
                                       engine::GameObject* parent) {
    Pool* pool = PoolFor(templ);
    // The parent's scene decides only where a new pool goes; later spawns use that pool whatever
    // their parent.
    if (!pool) pool = makePoolAhead(templ, parent ? &parent->scene() : defaultScene());
    return pool ? pool->Spawn(pos, rot, parent) : nullptr;
}

Pool* PoolManager::makePoolAhead(const engine::Template& templ, engine::Scene* scene) {
    createPool(templ, 0, false, 0, scene);
    Pool* pool = PoolFor(templ);
    if (pool) pool->makeAhead(engine::field(templ.root, "poolSize", 0));
    return pool;
}

void PoolManager::Despawn(engine::GameObject& obj, float time) {
    Pool* pool = GetPool(obj);
    if (!pool) return;
    if (time > 0.0f)
        pool->Despawn(obj, time);
    else
        pool->Despawn(obj);
}

void PoolManager::CreatePool(const engine::Template& templ, int preLoad, bool limit, int maxCount) {
    createPool(templ, preLoad, limit, maxCount, defaultScene());
}

void PoolManager::createPool(const engine::Template& templ, int preLoad, bool limit, int maxCount,
                             engine::Scene* scene) {
    // Checked before the object is created, so a refused call leaves no stray pool object in the
    // scene.
    if (PoolFor(templ)) {
        engine::log().error("PoolManager already holds a pool for the template {}", templ.name());
        return;
    }
    if (!scene) {
        engine::log().error("PoolManager: no scene to make a pool for the template {} in",
                            templ.name());
        return;
    }
    Pool& pool = scene->createObject("Pool " + templ.name()).add<Pool>();
    // The fields must be set before startUp, which does nothing while the template is empty.
    pool.templ = &templ;
    pool.preLoad = preLoad;
    pool.limit = limit;
    pool.maxCount = maxCount;
    pool.startUp();
}

Pool* PoolManager::GetPool(const engine::GameObject& obj) {
    for (const Entry& e : pools_)
        if (e.pool->handsOut(obj)) return e.pool;
    return nullptr;
}

void PoolManager::Add(Pool& pool) {
    if (!pool.templ) {
        engine::log().error("Can't add the pool on {}: its template is empty",
                            pool.gameObject().name());
        return;
    }
    if (PoolFor(*pool.templ)) {
        engine::log().error("The pool for the template {} has already been added",
                            pool.templ->name());
        return;
    }
    pools_.push_back({pool.templ, &pool});
}

Pool* PoolManager::PoolFor(const engine::Template& templ) {
    const auto it = std::find_if(pools_.begin(), pools_.end(),
                                 [&templ](const Entry& e) { return e.templ == &templ; });
    return it == pools_.end() ? nullptr : it->pool;
}

engine::GameObject* PoolManager::spawnObject(const engine::Template& templ, engine::Vec2 position,
                                             float rotation, engine::GameObject* parent) {
    return Spawn(templ, position, rotation, parent);
}

void PoolManager::despawnObject(engine::GameObject& obj, float delaySeconds) {
    Despawn(obj, delaySeconds);
}

bool PoolManager::buildAhead(const engine::Template& templ, int count) {
    Pool* pool = PoolFor(templ);
    if (!pool) {
        // Made without queuing the template's "poolSize", as the caller paces the building: with a
        // count of 3 and a new pool, three calls that each build one return true and the fourth
        // returns false.
        createPool(templ, 0, false, 0, &scene());
        pool = PoolFor(templ);
    }
    return pool && pool->buildOneAhead(count);
}

// Where pools made on demand go: the manager's scene, else the game controller's (a
// template may be pooled before the manager wakes).
engine::Scene* PoolManager::defaultScene() {
    if (current_) return &current_->scene();
    if (core::GameManager* gm = core::GameManager::getGm()) return &gm->scene();
    return nullptr;
}

void PoolManager::remove(const Pool& pool) {
    // Matched by pool, not by template: a duplicate that Add refused can go without unregistering
    // the pool that holds the template.
    std::erase_if(pools_, [&pool](const Entry& e) { return e.pool == &pool; });
}

}  // namespace world
