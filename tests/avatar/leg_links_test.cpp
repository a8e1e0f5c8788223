#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "avatar/leg_links.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"

using avatar::LegLink;
using avatar::LegLinks;
using engine::GameObject;

namespace {

class Catch final : public world::EatableInGame {
  public:
    bool dmg(float) override { return false; }
    float kill(int) override { return 0.0f; }
};

// A squid's two kinds of legs: chains of links, one holding a catch in its tip (the catch
// has a body too), one with a switched-off spare link.
class LegLinksTest : public ::testing::Test {
  protected:
    GameObject& link(const std::string& name, GameObject& under) {
        GameObject& obj = scene.createObject(name, &under);
        obj.add<engine::Rigidbody2D>();
        return obj;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const LegLink& l : links.of(shortLegs, longLegs))
            out.push_back(l.body->gameObject().name());
        return out;
    }

    engine::Scene scene;
    GameObject& squid = scene.createObject("squid");
    GameObject* shortLegs = &scene.createObject("short", &squid);
    GameObject* longLegs = &scene.createObject("long", &squid);
    LegLinks links;
};

}  // namespace

TEST_F(LegLinksTest, TheLinksAreTheBodiesBelowTheLegsInTreeOrderWithoutCatches) {
    GameObject& s1 = link("s1", *shortLegs);
    link("s2", s1);
    GameObject& l1 = link("l1", *longLegs);
    GameObject& holder = scene.createObject("holder", &l1);  // no body, but links below it
    link("l2", holder);
    GameObject& fish = link("fish", l1);
    fish.add<Catch>();
    link("fin", fish);
    link("spare", *longLegs).setActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"s1", "s2", "l1", "l2"}));
}

// Each change of the tree is seen at the next look, however the links were found before.
TEST_F(LegLinksTest, ALookAfterTheTreeChangedFindsTheLinksAgain) {
    GameObject& s1 = link("s1", *shortLegs);
    GameObject& l1 = link("l1", *longLegs);
    GameObject& spare = link("spare", *longLegs);
    spare.setActive(false);
    ASSERT_EQ(names(), (std::vector<std::string>{"s1", "l1"}));

    struct Change {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> after;
    };
    GameObject* grown = nullptr;
    const Change changes[] = {
        {"a link made", [&] { grown = &link("s2", s1); }, {"s1", "s2", "l1"}},
        {"a link switched on", [&] { spare.setActive(true); }, {"s1", "s2", "l1", "spare"}},
        {"a catch taken", [&] { grown->add<Catch>(); }, {"s1", "l1", "spare"}},
        {"a link moved", [&] { spare.setParent(&l1); }, {"s1", "l1", "spare"}},
        {"a leg switched off", [&] { l1.setActive(false); }, {"s1"}},
        {"the legs replaced", [&] { longLegs = &spare; }, {"s1"}},
        {"no long legs", [&] { longLegs = nullptr; }, {"s1"}},
    };
    for (const Change& c : changes) {
        c.change();
        EXPECT_EQ(names(), c.after) << c.what;
        EXPECT_EQ(names(), c.after) << c.what << ", looked at again";
    }
}

// Objects made under legs that are off leave the tree's version as it was; legs that are
// off are walked at every look.
TEST_F(LegLinksTest, LegsThatAreOffAreWalkedEveryTime) {
    squid.setActive(false);
    link("s1", *shortLegs);
    ASSERT_EQ(names(), (std::vector<std::string>{"s1"}));
    link("s2", *shortLegs);
    EXPECT_EQ(names(), (std::vector<std::string>{"s1", "s2"}));
}
