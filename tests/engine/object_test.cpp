#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "support/allocation_count.hpp"

using namespace engine;

namespace {

// Records the callbacks it receives.
struct Probe : Component {
    // Stays null until the test sets it after add returns, so callbacks that run during add are
    // dropped by note instead of crashing.
    std::vector<std::string>* log = nullptr;
    std::string id;
    void note(const std::string& what) {
        if (log) log->push_back(id + ":" + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    // Records the message name itself, so a broadcast shows up as id:OnSpawn.
    void onMessage(const std::string& name) override { note(name); }
};

}  // namespace

TEST(GameObject, HandleReadsEmptyOnlyAfterTheDeferredDestroy) {
    Scene scene;
    GameObject& obj = scene.createObject("fish");
    GameObject& child = scene.createObject("mark", &obj);
    Ref<GameObject> handle(&obj);
    Ref<GameObject> childHandle(&child);
    // Marks the object but leaves it alive: the handles still read it until the frame below ends.
    obj.destroy();
    EXPECT_TRUE(handle) << "destroy is deferred to the end of the frame";
    EXPECT_TRUE(obj.isDestroying());
    scene.frame(1.0f / 60);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_EQ(scene.find("fish"), nullptr);
}

TEST(GameObject, ActiveInHierarchyFollowsEveryAncestor) {
    Scene scene;
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b", &a);
    GameObject& c = scene.createObject("c", &b);
    a.setActive(false);
    // activeSelf is the object's own flag, which switching off an ancestor leaves alone;
    // activeInHierarchy also needs each ancestor to be on.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    a.setActive(true);
    // With a on again, b alone now holds c inactive, and the effect goes down the tree, not up to
    // a.
    b.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(a.activeInHierarchy());
}

TEST(GameObject, EnableAndDisableReachOnlyComponentsWhoseStateChanged) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& parent = scene.createObject("parent");
    GameObject& on = scene.createObject("on", &parent);
    GameObject& off = scene.createObject("off", &parent);
    // Switched off before its probe is added, so that probe has not woken yet and its awake is
    // still to come when the object is switched on at the end.
    off.setActive(false);
    auto& p1 = on.add<Probe>();
    p1.log = &log, p1.id = "on";
    auto& p2 = off.add<Probe>();
    p2.log = &log, p2.id = "off";
    // Drops anything logged during setup, leaving what the two switches of the parent cause.
    log.clear();
    // The object named off is inactive before, between and after these two calls, so its effective
    // state does not change and its probe hears nothing.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"on:disable", "on:enable"}));
    log.clear();
    off.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"off:awake", "off:enable"}))
        << "a component added while its object was inactive wakes when it first becomes active";
}

TEST(GameObject, FindWalksSlashPathsAndBroadcastReachesActiveChildren) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& ui = scene.createObject("UI");
    GameObject& top = scene.createObject("Top", &ui);
    GameObject& coin = scene.createObject("Coin", &top);
    GameObject& hidden = scene.createObject("Hidden", &ui);
    // A path given to the scene starts with the name of a root object, while one given to an
    // object starts at its children.
    EXPECT_EQ(scene.find("UI/Top/Coin"), &coin);
    EXPECT_EQ(ui.find("Top/Coin"), &coin);
    EXPECT_EQ(ui.find("Top/Missing"), nullptr);
    auto& a = ui.add<Probe>();
    a.log = &log, a.id = "ui";
    auto& b = coin.add<Probe>();
    b.log = &log, b.id = "coin";
    auto& c = hidden.add<Probe>();
    c.log = &log, c.id = "hidden";
    hidden.setActive(false);
    // Removes the disable that switching off hidden has just logged, so the comparison sees the
    // broadcast alone.
    log.clear();
    // The object's own components get the message first, then those further down. Coin is two
    // levels below, so the call goes deeper than direct children, and the inactive branch is
    // passed over.
    ui.broadcast("OnSpawn");
    EXPECT_EQ(log, (std::vector<std::string>{"ui:OnSpawn", "coin:OnSpawn"}));
}

TEST(GameObject, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Scene scene;
    GameObject& a = scene.createObject("a");
    a.setPosition({10, 0});
    a.setLocalRotation(90);
    GameObject& b = scene.createObject("b");
    b.setPosition({10, 5});
    // Keeps the world pose by working out a new local one. The offset from a is (0, 5); turned
    // back by a's 90 degrees it becomes (5, 0), which is why local x is 5 below.
    b.setParent(&a);
    EXPECT_NEAR(b.position().x, 10, 1e-4);
    EXPECT_NEAR(b.position().y, 5, 1e-4);
    EXPECT_NEAR(b.localPosition().x, 5, 1e-4) << "local x runs along the parent's rotated axis";
    // With false the local pose is kept instead, so the local (5, 0) becomes the world position
    // once there is no parent.
    b.setParent(nullptr, false);
    EXPECT_NEAR(b.position().x, 5, 1e-4);
    EXPECT_EQ(b.parent(), nullptr);
}

TEST(GameObject, SiblingOrderCanBeChanged) {
    Scene scene;
    GameObject& p = scene.createObject("p");
    GameObject& x = scene.createObject("x", &p);
    GameObject& y = scene.createObject("y", &p);
    // New children go to the end, so the order was x, y; moving x last makes it y, x and gives x
    // index 1.
    x.setAsLastSibling();
    EXPECT_EQ(p.child(0), &y);
    EXPECT_EQ(p.child(1), &x);
    EXPECT_EQ(x.siblingIndex(), 1);
}

TEST(GameObject, DestroyRunsOnDestroyOnceAndCallbacksOnDestroyedObjectsStop) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& obj = scene.createObject("obj");
    auto& p = obj.add<Probe>();
    p.log = &log, p.id = "p";
    log.clear();
    obj.destroy();
    // Asking twice before the frame ends must not queue a second teardown. The log shows one
    // disable followed by one destroy.
    obj.destroy();
    scene.frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "p:destroy"}));
}

namespace {

// Counts of the per-frame callbacks components got.
struct Ticks {
    int fixed = 0, update = 0, late = 0;
};
struct FixedOnly : Component {
    Ticks* t = nullptr;
    void fixedUpdate() override { ++t->fixed; }
};
struct UpdateOnly : Component {
    Ticks* t = nullptr;
    void update() override { ++t->update; }
};
// Inherits its base's update and adds a late one.
struct UpdateAndLate : UpdateOnly {
    // Deriving from UpdateOnly means update is not declared here, which tests that hooks are found
    // through base classes as well.
    void lateUpdate() override { ++t->late; }
};
// Overrides one trigger callback with an empty body. That alone must set the trigger hook, as
// hooks depend on which functions a class overrides and not on what they do.
struct Listener : Component {
    void onTriggerExit(Collider2D&) override {}
};

}  // namespace

// The scene runs a phase only for the components whose class implements it, so each
// class's hooks must be known rightly, inherited ones included.
TEST(GameObject, ComponentsKnowWhichPerFrameCallbacksTheirClassImplements) {
    struct Case {
        const char* name;
        // A bit mask, one bit for each kind of callback, so a class with several hooks expects
        // them joined with |.
        std::uint8_t hooks;
        std::uint8_t expected;
    };
    using C = Component;
    for (const Case& c : {
             Case{"Component", C::hooksOf<Component>(), 0},
             Case{"FixedOnly", C::hooksOf<FixedOnly>(), C::kFixedUpdateHook},
             Case{"UpdateOnly", C::hooksOf<UpdateOnly>(), C::kUpdateHook},
             Case{"UpdateAndLate", C::hooksOf<UpdateAndLate>(),
                  C::kUpdateHook | C::kLateUpdateHook},
             Case{"Listener", C::hooksOf<Listener>(), C::kTriggerHook},
         })
        EXPECT_EQ(c.hooks, c.expected) << c.name;
}

TEST(GameObject, EveryPhaseReachesTheComponentsThatImplementIt) {
    Scene scene;
    // Two separate counters, so components made by add and the one passed to attach cannot cover
    // for each other.
    Ticks added, attached;
    GameObject& obj = scene.createObject("fish");
    obj.add<FixedOnly>().t = &added;
    obj.add<UpdateAndLate>().t = &added;
    // Made outside GameObject::add: its hooks are unknown, so it gets every phase.
    auto loose = std::make_unique<UpdateAndLate>();
    // Must be set before the first frame, since update and lateUpdate write through the pointer
    // without checking it.
    loose->t = &attached;
    obj.attach(std::move(loose));
    // A frame exactly one fixed step long runs one fixed update, so five frames give a count of
    // five in each phase.
    for (int i = 0; i < 5; ++i) scene.frame(Clock::kFixedStep);
    EXPECT_EQ(added.fixed, 5);
    EXPECT_EQ(added.update, 5);
    EXPECT_EQ(added.late, 5);
    EXPECT_EQ(attached.update, 5);
    EXPECT_EQ(attached.late, 5);
}

// The scene keeps its lists of what to update from frame to frame; every change of the
// tree must show in the next frame's updates, in the tree's order.
TEST(GameObject, TheNextFrameUpdatesWhatEachChangeOfTheTreeLeaves) {
    struct Named : Component {
        std::vector<std::string>* order = nullptr;
        void update() override { order->push_back(gameObject().name()); }
    };
    struct Case {
        const char* change;
        // The arguments are the scene, the objects a and b, which have a Named component, and the
        // spare c, which has none until a case adds it.
        std::function<void(Scene&, GameObject&, GameObject&, GameObject&)> make;
        std::vector<std::string> updated;
    };
    std::vector<std::string> order;
    // Sets the order pointer straight after adding, before a frame can call update, which uses it
    // unchecked.
    const auto named = [&](GameObject& o) -> Named& {
        Named& n = o.add<Named>();
        n.order = &order;
        return n;
    };
    // Each list gives the names in update order. Parents come before their children and siblings
    // follow their index, so putting a last and moving a under b both give b, a.
    const Case cases[] = {
        {"nothing", [](Scene&, GameObject&, GameObject&, GameObject&) {}, {"a", "b"}},
        {"a component added",
         [&](Scene&, GameObject&, GameObject&, GameObject& c) { named(c); },
         {"a", "b", "c"}},
        {"an object made",
         [&](Scene& s, GameObject&, GameObject&, GameObject&) { named(s.createObject("d")); },
         {"a", "b", "d"}},
        {"a component disabled",
         [](Scene&, GameObject& a, GameObject&, GameObject&) { a.get<Named>()->setEnabled(false); },
         {"b"}},
        {"an object switched off",
         [](Scene&, GameObject&, GameObject& b, GameObject&) { b.setActive(false); },
         {"a"}},
        {"siblings reordered",
         [](Scene&, GameObject& a, GameObject&, GameObject&) { a.setAsLastSibling(); },
         {"b", "a"}},
        {"moved under another",
         [](Scene&, GameObject& a, GameObject& b, GameObject&) { a.setParent(&b); },
         {"b", "a"}},
        {"an object destroyed",
         [](Scene&, GameObject& a, GameObject&, GameObject&) { a.destroy(); },
         {"b"}},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& a = scene.createObject("a");
        GameObject& b = scene.createObject("b");
        GameObject& spare = scene.createObject("c");
        named(a);
        named(b);
        // Lets the scene build its lists before the change. Without this frame the lists would
        // first be made afterwards, and one that failed to refresh would still pass.
        scene.frame(Clock::kFixedStep);
        c.make(scene, a, b, spare);
        scene.frame(Clock::kFixedStep);  // a destroy lands at the end of this one
        // Forgets the updates of the first two frames, so the frame below is judged alone.
        order.clear();
        scene.frame(Clock::kFixedStep);
        EXPECT_EQ(order, c.updated) << c.change;
    }
}

// The lists are kept for each tree under the root: a change deep inside one tree (or
// taking an object from one tree to another) must show in the next frame as well, and
// the trees it left alone keep their place in the order.
TEST(GameObject, TheNextFrameUpdatesWhatAChangeDeepInATreeLeaves) {
    struct Named : Component {
        std::vector<std::string>* order = nullptr;
        void update() override { order->push_back(gameObject().name()); }
    };
    struct Trees {
        GameObject *a, *a1, *a2, *b, *b1;
    };
    struct Case {
        const char* change;
        std::function<void(Scene&, const Trees&)> make;
        std::vector<std::string> updated;
    };
    std::vector<std::string> order;
    const auto named = [&](GameObject& o) {
        o.add<Named>().order = &order;
        return &o;
    };
    const Case cases[] = {
        {"nothing", [](Scene&, const Trees&) {}, {"a1", "a2", "b1"}},
        {"a deep component disabled",
         [](Scene&, const Trees& t) { t.a2->get<Named>()->setEnabled(false); },
         {"a1", "b1"}},
        {"a deep object switched off",
         [](Scene&, const Trees& t) { t.b1->setActive(false); },
         {"a1", "a2"}},
        {"a deep component added",
         [&](Scene&, const Trees& t) { named(*t.b); },
         {"a1", "a2", "b", "b1"}},
        {"a deep object made",
         [&](Scene& s, const Trees& t) { named(s.createObject("b2", t.b1)); },
         {"a1", "a2", "b1", "b2"}},
        {"a deep object moved to the other tree",
         [](Scene&, const Trees& t) { t.a1->setParent(t.b1); },
         {"a2", "b1", "a1"}},
        {"deep siblings reordered",
         [](Scene&, const Trees& t) { t.a1->parent()->setAsLastSibling(); },
         {"a2", "a1", "b1"}},
        {"a deep object destroyed", [](Scene&, const Trees& t) { t.a2->destroy(); }, {"a1", "b1"}},
        {"a tree switched off and another on",
         [](Scene&, const Trees& t) {
             t.a->setActive(false);
             t.b1->setActive(false);
             t.b1->setActive(true);
         },
         {"b1"}},
    };
    for (const Case& c : cases) {
        Scene scene;
        Trees t{};
        t.a = &scene.createObject("a");
        t.a1 = named(scene.createObject("a1", &scene.createObject("a_inner", t.a)));
        t.a2 = named(scene.createObject("a2", t.a));
        t.b = &scene.createObject("b");
        t.b1 = named(scene.createObject("b1", t.b));
        scene.frame(Clock::kFixedStep);
        c.make(scene, t);
        scene.frame(Clock::kFixedStep);  // a destroy lands at the end of this one
        order.clear();
        scene.frame(Clock::kFixedStep);
        EXPECT_EQ(order, c.updated) << c.change;
    }
}

// What looks only at its own tree (a tentacle's line looking for its points) asks for its
// tree's version: every change inside that tree moves it, a change in another does not.
TEST(GameObject, ATreesVersionMovesWithEveryChangeInItAndNoOther) {
    struct Case {
        const char* change;
        std::function<void(Scene&, GameObject& inA, GameObject& inB)> make;
        bool aMoved, bMoved;
    };
    const Case cases[] = {
        {"an object made in a",
         [](Scene& s, GameObject& a, GameObject&) { s.createObject("x", &a); }, true, false},
        {"an object of b switched off",
         [](Scene&, GameObject&, GameObject& b) { b.setActive(false); }, false, true},
        {"a component added in a", [](Scene&, GameObject& a, GameObject&) { a.add<Probe>(); }, true,
         false},
        {"an object moved from b to a",
         [](Scene&, GameObject& a, GameObject& b) { b.setParent(&a); }, true, true},
        {"a new tree made", [](Scene& s, GameObject&, GameObject&) { s.createObject("c"); }, false,
         false},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& inA = scene.createObject("a1", &scene.createObject("a"));
        GameObject& inB = scene.createObject("b1", &scene.createObject("b"));
        const std::uint64_t a = scene.treeVersion(inA), b = scene.treeVersion(inB);
        c.make(scene, inA, inB);
        EXPECT_EQ(scene.treeVersion(inA) != a, c.aMoved) << c.change;
        EXPECT_EQ(scene.treeVersion(*scene.find("b")) != b, c.bMoved) << c.change;
    }
}

// Nothing below a switched-off parent is live: changes there (a closed panel's rows
// rewritten, spare parts made ahead) leave the tree's version and the frame's lists as they
// were, and switching the parent on brings in all of them at once.
TEST(GameObject, ChangesBelowASwitchedOffParentWaitForItToBeSwitchedOn) {
    struct Named : Component {
        std::vector<std::string>* order = nullptr;
        void update() override { order->push_back(gameObject().name()); }
    };
    struct Case {
        const char* change;
        std::function<void(Scene&, GameObject& holder)> make;
        std::vector<std::string> updatedOnceOn;
    };
    std::vector<std::string> order;
    const auto named = [&](GameObject& o) -> GameObject& {
        o.add<Named>().order = &order;
        return o;
    };
    const Case cases[] = {
        {"an object made",
         [&](Scene& s, GameObject& h) { named(s.createObject("made", &h)); },
         {"kept", "made"}},
        {"a tree built from content",
         [&](Scene& s, GameObject& h) {
             GameObject* built = s.build(nlohmann::json{{"name", "built"}}, &h, "test");
             ASSERT_NE(built, nullptr);
             named(*built);
         },
         {"kept", "built"}},
        {"a component added",
         [&](Scene&, GameObject& h) { named(*h.find("kept")); },
         {"kept", "kept"}},
        {"a component disabled",
         [](Scene&, GameObject& h) { h.find("kept")->get<Named>()->setEnabled(false); },
         {}},
        {"an object switched off",
         [](Scene&, GameObject& h) { h.find("kept")->setActive(false); },
         {}},
        {"an object moved in from a switched-off tree",
         [](Scene& s, GameObject& h) { s.find("stored/item")->setParent(&h); },
         {"kept", "item"}},
        {"a part destroyed", [](Scene&, GameObject& h) { h.find("kept")->destroy(); }, {}},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& squid = scene.createObject("squid");
        named(scene.createObject("body", &squid));
        GameObject& holder = scene.createObject("holder", &squid);
        named(scene.createObject("kept", &holder));
        GameObject& stored = scene.createObject("stored");
        named(scene.createObject("item", &stored));
        stored.setActive(false);
        holder.setActive(false);
        scene.frame(Clock::kFixedStep);
        const std::uint64_t version = scene.treeVersion(squid);
        c.make(scene, holder);
        scene.frame(Clock::kFixedStep);  // a destroy lands at the end of this one
        EXPECT_EQ(scene.treeVersion(squid), version) << c.change;
        order.clear();
        scene.frame(Clock::kFixedStep);
        EXPECT_EQ(order, std::vector<std::string>{"body"}) << c.change;
        holder.setActive(true);
        order.clear();
        scene.frame(Clock::kFixedStep);
        std::vector<std::string> expected{"body"};
        expected.insert(expected.end(), c.updatedOnceOn.begin(), c.updatedOnceOn.end());
        EXPECT_EQ(order, expected) << c.change;
    }
}

// World poses are kept between changes; every way an object or an ancestor moves must
// show in its descendants' world poses at once.
TEST(GameObject, WorldPosesFollowEveryChangeOfAnAncestor) {
    struct Case {
        const char* name;
        std::function<void(GameObject& grand, GameObject& parent, GameObject& other)> change;
        Vec2 expected;          // the child's world position after the change
        bool reparent = false;  // the child goes under `other` first, keeping its local pose
    };
    // The child starts at local (1, 0) under a parent at (1, 0), so at world (2, 0). Turning the
    // grandparent by 90 degrees takes that to (0, 2).
    const Case cases[] = {
        {"parent moved",
         [](GameObject&, GameObject& p, GameObject&) {
             // The child keeps its local (1, 0), so 5 + 1 = 6.
             p.setLocalPosition({5, 0});
         },
         {6, 0}},
        {"grandparent turned",
         [](GameObject& g, GameObject&, GameObject&) { g.setRotation(90); },
         {0, 2}},
        {"grandparent scaled",
         [](GameObject& g, GameObject&, GameObject&) {
             // Scaling the grandparent stretches both offsets below it: (1 + 1) * 3 = 6.
             g.setLocalScale({3, 3});
         },
         {6, 0}},
        {"parent written by physics",
         [](GameObject&, GameObject& p, GameObject&) {
             // Physics gives a world pose, not a local one, and the child must follow it just the
             // same: (0, 4) + (1, 0).
             p.setWorldPoseFromPhysics({0, 4}, 0);
         },
         {1, 4}},
        {"child moved under another parent",
         [](GameObject&, GameObject&, GameObject& o) {
             // The child already hangs under other with its local (1, 0), so moving other to (0,
             // -1) puts it at (1, -1). The old parent no longer counts.
             o.setLocalPosition({0, -1});
         },
         {1, -1},
         true},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& grand = scene.createObject("grand");
        GameObject& parent = scene.createObject("parent", &grand);
        parent.setLocalPosition({1, 0});
        GameObject& child = scene.createObject("child", &parent);
        child.setLocalPosition({1, 0});
        GameObject& other = scene.createObject("other");
        // This read is part of the test: it makes the child work out and keep its world pose, so a
        // change that fails to discard the kept value shows up below.
        EXPECT_EQ(child.position(), (Vec2{2, 0})) << c.name;  // kept from here on
        if (c.reparent) child.setParent(&other, false);
        c.change(grand, parent, other);
        // Compared with a tolerance because turning by 90 degrees leaves small rounding errors
        // where the exact result is 0.
        EXPECT_NEAR(child.position().x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(child.position().y, c.expected.y, 1e-5f) << c.name;
    }
}

// The frame's lists grow with the sea. A tree built ahead, switched off, under the root
// (the next generation's squid) gets room for all of its parts when it first stands there,
// and the frame's own lists keep room to spare once they had to grow: switching the tree
// on later touches no heap.
TEST(GameObject, SwitchingOnATreeBuiltAheadTouchesNoHeap) {
    struct Ticking : Component {
        int ticks = 0;
        void update() override { ++ticks; }
    };
    Scene scene;
    for (int i = 0; i < 40; ++i) scene.createObject("fish").add<Ticking>();
    scene.frame(Clock::kFixedStep);
    GameObject& hatchling = scene.createObject("hatchling");
    hatchling.setActive(false);
    std::vector<Ticking*> parts;
    for (int i = 0; i < 30; ++i)
        parts.push_back(&scene.createObject("part", &hatchling).add<Ticking>());
    scene.frame(Clock::kFixedStep);

    const std::uint64_t before = test_support::allocationsOnThisThread();
    hatchling.setActive(true);
    scene.frame(Clock::kFixedStep);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    for (const Ticking* part : parts) EXPECT_EQ(part->ticks, 1);
}

// A tree under the root that outgrows its lists (a squid that gains parts) gets room for as
// much again: the next few parts it gains cost the frame no heap.
TEST(GameObject, ATreeThatOutgrewItsListsHasRoomForMore) {
    struct Ticking : Component {
        void update() override {}
    };
    Scene scene;
    for (int i = 0; i < 60; ++i) scene.createObject("fish").add<Ticking>();
    GameObject& squid = scene.createObject("squid");
    for (int i = 0; i < 8; ++i) scene.createObject("part", &squid).add<Ticking>();
    scene.frame(Clock::kFixedStep);
    std::vector<GameObject*> spares;
    for (int i = 0; i < 40; ++i) {
        GameObject& spare = scene.createObject("spare", &squid);
        spare.add<Ticking>();
        spare.setActive(false);
        spares.push_back(&spare);
    }
    scene.frame(Clock::kFixedStep);
    spares[0]->setActive(true);  // outgrows the room of the first eight
    scene.frame(Clock::kFixedStep);
    const std::uint64_t before = test_support::allocationsOnThisThread();
    for (int i = 1; i <= 8; ++i) spares[static_cast<std::size_t>(i)]->setActive(true);
    scene.frame(Clock::kFixedStep);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
}
