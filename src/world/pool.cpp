#include "world/pool.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"
#include "world/pool_manager.hpp"

namespace world {

namespace {

// True when the object, or an ancestor it would die with, is queued for destruction.
bool goingAway(const engine::GameObject& obj) {
    for (const engine::GameObject* o = &obj; o; o = o->parent())
        if (o->isDestroying()) return true;
    return false;
}

void eraseInstance(Pool::Instances& list, const engine::GameObject& obj) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&obj](const auto& ref) { return ref.get() == &obj; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

Pool::~Pool() {
    PoolManager::remove(*this);
}

void Pool::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    const std::string path = engine::field(fields, "template", std::string());
    if (!path.empty()) {
        loadedTempl_ = context.root().scene().resources().templ(path);
        templ = loadedTempl_.get();
    }
    preLoad = engine::field(fields, "preLoad", preLoad);
    limit = engine::field(fields, "limit", limit);
    maxCount = engine::field(fields, "maxCount", maxCount);
}

void Pool::awake() {
    startUp();
}

void Pool::makeAhead(int count) {
    madeAhead_ = count;
}

void Pool::update() {
    if (madeAhead_ <= 0 || !templ) return;
    dropDestroyed();
    if (totalCount() >= madeAhead_) {
        madeAhead_ = 0;
        return;
    }
    engine::GameObject* obj = scene().instantiate(*templ, {0.0f, 0.0f}, 0.0f, &gameObject());
    if (!obj) {
        madeAhead_ = 0;  // a malformed template is reported by the scene, once
        return;
    }
    Rename(*obj);
    obj->setActive(false);
    keepWaiting(*obj);
}

void Pool::keepWaiting(engine::GameObject& obj) {
    inactive.emplace_back(&obj);
    leases_[&obj].instance = &obj;  // an ended lease, taken up at the first spawn
    keepRoom();
}

void Pool::keepRoom() {
    const auto made = static_cast<std::size_t>(totalCount());
    // Doubling, so a pool preloaded with many instances does not grow them one by one.
    for (Instances* list : {&active, &inactive})
        if (list->capacity() < made) list->reserve(std::max(made, 2 * list->capacity()));
    if (leases_.bucket_count() * leases_.max_load_factor() < static_cast<float>(made))
        leases_.reserve(std::max(made, 2 * leases_.size()));
}

void Pool::onDestroy() {
    PoolManager::remove(*this);
    // Waiting instances are our children and die with us; handed-out ones elsewhere
    // simply stop being pooled.
    active.clear();
    inactive.clear();
    leases_.clear();
}

void Pool::startUp() {
    if (!templ) return;
    PoolManager::Add(*this);
    PreLoad();
}

void Pool::PreLoad() {
    if (!templ) {
        engine::log().warn("Pool {}: the template is empty, nothing is preloaded",
                           gameObject().name());
        return;
    }
    dropDestroyed();
    while (totalCount() < preLoad) {
        engine::GameObject* obj = scene().instantiate(*templ, {0.0f, 0.0f}, 0.0f, &gameObject());
        if (!obj) return;  // a malformed template is reported by the scene, once per try
        Rename(*obj);
        obj->setActive(false);
        keepWaiting(*obj);
    }
}

void Pool::Rename(engine::GameObject& instance) const {
    instance.setName(instance.name() + engine::format("{0:D3}", totalCount() + 1));
}

engine::GameObject* Pool::takeWaiting() {
    while (!inactive.empty()) {
        const engine::Ref<engine::GameObject> first = inactive.front();
        inactive.erase(inactive.begin());
        if (first && !goingAway(*first)) return first.get();
    }
    return nullptr;
}

engine::GameObject* Pool::Spawn(engine::Vec2 pos, float rot, engine::GameObject* parent) {
    dropDestroyed();
    engine::GameObject* obj = takeWaiting();
    const bool made = !obj;
    if (made) {
        if (limit && static_cast<int>(active.size()) >= maxCount) return nullptr;
        if (!templ) return nullptr;
        obj = scene().instantiate(*templ, pos, rot, parent);
        if (!obj) return nullptr;
        Rename(*obj);
    }
    obj->setPosition(pos);
    obj->setRotation(rot);
    // Every instance lives under its pool, whatever parent it was made under.
    if (obj->parent() != &gameObject()) obj->setParent(&gameObject(), true);
    active.emplace_back(obj);
    if (made) keepRoom();
    Lease& lease = leases_[obj];
    if (lease.instance.get() != obj) lease.instance = obj;
    lease.life = ++lives_;
    obj->setActive(true);
    obj->broadcast("OnSpawn");
    return obj;
}

void Pool::Despawn(engine::GameObject& obj) {
    if (!handsOut(obj)) {
        engine::log().warn("Can't despawn - Instance not found: {} in Pool {}", obj.name(),
                           gameObject().name());
        return;
    }
    if (obj.parent() != &gameObject()) obj.setParent(&gameObject(), true);
    eraseInstance(active, obj);
    // The entry stays, ended, for the next lease of this instance: no allocation then.
    leases_[&obj].life = 0;
    inactive.emplace_back(&obj);
    obj.broadcast("OnDespawn");
    obj.setActive(false);
}

void Pool::Despawn(engine::GameObject& obj, float time) {
    startRoutine(timedDespawn(PoolTimeObject{&obj, time}));
}

engine::Routine Pool::timedDespawn(PoolTimeObject request) {
    const engine::Ref<engine::GameObject> instance = request.instance;
    const double deadline = scene().clock().time + request.time;
    // The request ends once the instance is given back: seen inactive, or handed out
    // again since (a give-back and a new spawn in one frame never look inactive).
    const std::optional<std::uint64_t> life = instance ? lifeOf(*instance) : std::nullopt;
    const auto stillOut = [&] {
        const engine::GameObject* obj = instance.get();
        return obj && obj->activeInHierarchy() && (!life || lifeOf(*obj) == life);
    };
    while (stillOut() && scene().clock().time < deadline) co_await engine::nextFrame();
    if (stillOut()) Despawn(*instance);
}

bool Pool::handsOut(const engine::GameObject& obj) {
    const auto it = leases_.find(&obj);
    if (it == leases_.end()) return false;
    if (it->second.instance.get() == &obj) return it->second.life != 0;
    // The instance we leased at this address was destroyed; `obj` is a newcomer there.
    dropDestroyed();
    return false;
}

std::optional<std::uint64_t> Pool::lifeOf(const engine::GameObject& obj) const {
    const auto it = leases_.find(&obj);
    if (it == leases_.end() || it->second.instance.get() != &obj || it->second.life == 0)
        return std::nullopt;
    return it->second.life;
}

int Pool::totalCount() const {
    const auto live = [](const Instances& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& ref) { return bool(ref); });
    };
    return static_cast<int>(live(active) + live(inactive));
}

void Pool::dropDestroyed() {
    const auto gone = [](const engine::Ref<engine::GameObject>& ref) { return !ref; };
    std::erase_if(active, gone);
    std::erase_if(inactive, gone);
    std::erase_if(leases_, [](const auto& entry) { return !entry.second.instance; });
}

}  // namespace world
