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

// The pools building ahead take turns, one instance a frame among them all: the sea's
// first frame would otherwise build the first instance of every pool at once.
bool takeBuildTurn(const engine::Scene& scene) {
    thread_local struct {
        const engine::Scene* scene = nullptr;
        std::uint64_t frame = 0;
    } last;
    const std::uint64_t frame = scene.clock().frameCount;
    if (last.scene == &scene && last.frame == frame) return false;
    last = {&scene, frame};
    return true;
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
    if (!timed_.empty()) giveBackTimed();
    if (madeAhead_ <= 0 || !templ) return;
    if (instances_ >= madeAhead_) {
        madeAhead_ = 0;
        return;
    }
    if (!takeBuildTurn(scene())) return;
    if (!makeWaiting()) madeAhead_ = 0;  // a malformed template is reported by the scene, once
}

bool Pool::buildOneAhead(int count) {
    if (!templ || instances_ >= count) return false;
    return makeWaiting();
}

bool Pool::makeWaiting() {
    engine::GameObject* obj = makeInstance({0.0f, 0.0f}, 0.0f, &gameObject());
    if (!obj) return false;
    obj->setActive(false);
    keepWaiting(*obj);
    return true;
}

engine::GameObject* Pool::makeInstance(engine::Vec2 pos, float rot, engine::GameObject* parent) {
    // Instances destroyed elsewhere are looked for once the pool has made as many again as
    // it held at the last look: seldom enough to cost a constant a spawn.
    if (instances_ >= 2 * sweptAt_ + 16) sweep();
    engine::GameObject* obj = scene().instantiate(*templ, pos, rot, parent);
    if (!obj) return nullptr;
    // A drop is let go of under the root when it is carried off; its first time there
    // should cost play nothing.
    obj->reserveLiveLists();
    Rename(*obj);
    ++made_;
    ++instances_;
    Lease& lease = leases_[obj];  // also takes over the entry of one destroyed at this address
    lease = Lease{obj, 0, 0};
    keepRoom();
    return obj;
}

void Pool::keepWaiting(engine::GameObject& obj) {
    if (inactive_.size() == inactive_.capacity()) closeWaitingGaps();
    inactive_.emplace_back(&obj);
}

void Pool::keepRoom() {
    const auto room = static_cast<std::size_t>(2 * instances_);
    // Doubling, so a pool preloaded with many instances does not grow them one by one.
    for (Instances* list : {&active_, &inactive_})
        if (list->capacity() < room) list->reserve(std::max(room, 2 * list->capacity()));
    // Instances come back under the pool's object: its list of children has room for all.
    gameObject().reserveChildren(static_cast<std::size_t>(instances_));
    const auto made = static_cast<std::size_t>(instances_);
    // And a timed give-back of each at once.
    if (timed_.capacity() < made) timed_.reserve(std::max(made, 2 * timed_.capacity()));
    if (leases_.bucket_count() * leases_.max_load_factor() < static_cast<float>(made))
        leases_.reserve(std::max(made, 2 * leases_.size()));
}

void Pool::onDestroy() {
    PoolManager::remove(*this);
    // Waiting instances are our children and die with us; handed-out ones elsewhere
    // simply stop being pooled.
    active_.clear();
    inactive_.clear();
    waitingHead_ = 0;
    leases_.clear();
    timed_.clear();
    instances_ = handedOut_ = sweptAt_ = 0;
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
    sweep();
    // A malformed template is reported by the scene, once per try.
    while (instances_ < preLoad && makeWaiting()) {
    }
}

void Pool::Rename(engine::GameObject& instance) const {
    instance.setName(instance.name() + engine::format("{0:D3}", made_ + 1));
}

engine::GameObject* Pool::takeWaiting() {
    while (waitingHead_ < inactive_.size()) {
        ++work_;
        const engine::Ref<engine::GameObject> first = std::move(inactive_[waitingHead_++]);
        if (first && !goingAway(*first)) return first.get();
    }
    return nullptr;
}

void Pool::handOut(engine::GameObject& obj) {
    if (active_.size() == active_.capacity()) closeActiveGaps();
    Lease& lease = leases_[&obj];
    if (lease.instance.get() != &obj) lease.instance = &obj;
    lease.life = ++lives_;
    lease.slot = active_.size();
    active_.emplace_back(&obj);
    ++handedOut_;
}

engine::GameObject* Pool::Spawn(engine::Vec2 pos, float rot, engine::GameObject* parent) {
    engine::GameObject* obj = takeWaiting();
    if (!obj) {
        if (limit && handedOut_ >= maxCount) {
            // Some of those counted may have been destroyed elsewhere since.
            sweep();
            if (handedOut_ >= maxCount) return nullptr;
        }
        if (!templ) return nullptr;
        obj = makeInstance(pos, rot, parent);
        if (!obj) return nullptr;
    }
    obj->setPosition(pos);
    obj->setRotation(rot);
    // Every instance lives under its pool, whatever parent it was made under.
    if (obj->parent() != &gameObject()) obj->setParent(&gameObject(), true);
    handOut(*obj);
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
    // The entry stays, ended, for the next lease of this instance: no allocation then.
    Lease& lease = leases_.find(&obj)->second;
    active_[lease.slot].reset();
    lease.life = 0;
    --handedOut_;
    keepWaiting(obj);
    obj.broadcast("OnDespawn");
    obj.setActive(false);
}

void Pool::Despawn(engine::GameObject& obj, float time) {
    // Only while the pool runs, as a routine of its would: a pool switched off keeps what
    // it handed out.
    if (!isActiveAndEnabled()) return;
    timed_.push_back({&obj, lifeOf(obj), scene().clock().time + time});
}

void Pool::giveBackTimed() {
    const double now = scene().clock().time;
    // A request ends once the instance is given back: seen inactive, or handed out again
    // since (a give-back and a new spawn in one frame never look inactive).
    const auto stillOut = [this](const TimedGiveBack& request) {
        const engine::GameObject* obj = request.instance.get();
        return obj && obj->activeInHierarchy() && (!request.life || lifeOf(*obj) == request.life);
    };
    // Giving one back may ask for more (a message to the instance): those go on the end and
    // are looked at next frame.
    const std::size_t count = timed_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!stillOut(timed_[i])) continue;
        if (now >= timed_[i].deadline) {
            engine::GameObject& obj = *timed_[i].instance;
            timed_[i].instance.reset();
            Despawn(obj);
            continue;
        }
        if (kept != i) timed_[kept] = std::move(timed_[i]);
        ++kept;
    }
    // Requests added while giving back sit after `count`; they move down behind the kept.
    timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(kept),
                 timed_.begin() + static_cast<std::ptrdiff_t>(count));
}

bool Pool::handsOut(const engine::GameObject& obj) {
    const auto it = leases_.find(&obj);
    if (it == leases_.end()) return false;
    if (it->second.instance.get() == &obj) return it->second.life != 0;
    // The instance we leased at this address was destroyed; `obj` is a newcomer there.
    leases_.erase(it);
    return false;
}

std::optional<std::uint64_t> Pool::lifeOf(const engine::GameObject& obj) const {
    const auto it = leases_.find(&obj);
    if (it == leases_.end() || it->second.instance.get() != &obj || it->second.life == 0)
        return std::nullopt;
    return it->second.life;
}

int Pool::handedOutCount() const {
    return static_cast<int>(
        std::count_if(active_.begin(), active_.end(), [](const auto& ref) { return bool(ref); }));
}

std::vector<engine::GameObject*> Pool::waiting() const {
    std::vector<engine::GameObject*> out;
    for (std::size_t i = waitingHead_; i < inactive_.size(); ++i)
        if (engine::GameObject* obj = inactive_[i].get()) out.push_back(obj);
    return out;
}

int Pool::totalCount() const {
    return handedOutCount() + static_cast<int>(waiting().size());
}

void Pool::closeActiveGaps() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        ++work_;
        engine::GameObject* obj = active_[i].get();
        if (!obj) continue;
        leases_.find(obj)->second.slot = kept;
        if (kept != i) active_[kept] = std::move(active_[i]);
        ++kept;
    }
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(kept), active_.end());
    handedOut_ = static_cast<int>(kept);
}

void Pool::closeWaitingGaps() {
    work_ += inactive_.size();
    inactive_.erase(inactive_.begin(),
                    inactive_.begin() + static_cast<std::ptrdiff_t>(waitingHead_));
    waitingHead_ = 0;
    std::erase_if(inactive_, [](const engine::Ref<engine::GameObject>& ref) { return !ref; });
}

void Pool::sweep() {
    closeActiveGaps();
    closeWaitingGaps();
    work_ += leases_.size();
    std::erase_if(leases_, [](const auto& entry) { return !entry.second.instance; });
    instances_ = sweptAt_ = static_cast<int>(leases_.size());
}

}  // namespace world
