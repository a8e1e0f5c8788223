/*
 * Follows the things a squid can eat through their life in a small sea: spawned, waiting out a
 * standby, claimed or attached, bitten, faded out and handed out again by the pool. Objects come
 * from JSON templates that the tests put into resources; a drop is set going by its init, and time
 * passes through run. Pooled objects are reused, so a reference kept across a despawn may later
 * show the next life of the same object, which several tests rely on. Gates take another way: they
 * are instantiated directly, destroyed when broken and remembered in the preferences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adapters/preferences.hpp"
#include "core/store_keys.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "sea_scene.hpp"
#include "support/allocation_count.hpp"
#include "world/coin_in_game.hpp"
#include "world/fish_in_game.hpp"
#include "world/gate_in_game.hpp"
#include "world/gene_in_game.hpp"
#include "world/meat_in_game.hpp"
#include "world/pool_manager.hpp"

using nlohmann::json;
using sea_test::SeaScene;
using world::CoinInGame;
using world::EatableInGame;
using world::GateInGame;
using world::GeneInGame;
using world::MeatInGame;

namespace {

// An arrow that is pointing or not, as a test says.
class StubIndicator : public world::PointingIndicator {
  public:
    // Public so that a test can change the answer while an eatable still holds the arrow.
    bool active = true;
    void init(world::EatableInGame&) override {}
    bool isActive() const override { return active; }
};

// Drops that tell their sprites apart: each shaped coin shows a different picture.
json coinTemplate() {
    // The order of the components matters: dropTemplate replaces entry 3, the coin's own
    // component, and the test about flinging replaces entry 1, the body. The sorting order 40 is
    // also the value expected of drops that come back from the pool.
    return json::parse(R"({
      "name": "coin", "tag": "coin", "layer": "fish",
      "components": [
        {"type": "SpriteRenderer", "sprite": "Img/Demo/rock", "sortingOrder": 40},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0.15,
         "linearDamping": 2, "angularDamping": 6},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.25},
        {"type": "CoinInGame", "coinSprite": "Img/Demo/rock",
         "dalgonaSquareSprite": "Img/Demo/bubble", "dalgonaCircleSprite": "Img/Demo/weed",
         "dalgonaTriangleSprite": "Img/Demo/fish_blue",
         "dalgonaUmbrellaSprite": "Img/Demo/fish_yellow"}
      ]})");
}

// Sprite, body and collider stay those of the coin, so differences between the kinds in a test
// come from their component and not from their physics setup.
json dropTemplate(const std::string& tag, const std::string& kind) {
    json t = coinTemplate();
    t["name"] = tag;
    t["tag"] = tag;
    t["components"][3] = {{"type", kind}};
    return t;
}

// A gate with a render child, as the map places it.
json gateTemplate(int followLevel) {
    // The json library turns a brace list whose entries are all pairs starting with a string into
    // an object, and other lists into arrays. The additional braces around components and children
    // make them arrays of objects; taking a level away changes the shape without a compile error.
    return json{
        {"name", "gate"},
        {"tag", "gate"},
        {"layer", "fish"},
        {"components",
         {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
          {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.8}},
          {{"type", "GateInGame"}, {"followLevel", followLevel}}}},
        {"children",
         {{{"name", "render"},
           {"components", {{{"type", "SpriteRenderer"}, {"sprite", "Img/Demo/rock"}}}}},
          {{"name", "block"}, {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 4}}}}}}}}};
}

// A gem: a drop-like kind with a dynamic body that nothing in the sea makes yet.
class TestGem : public EatableInGame {
  public:
    // The floor test uses the gem for its motion alone and neither bites nor kills it, so the two
    // overrides below just need some result.
    void init() { initEatable("gem", true); }
    bool dmg(float) override { return true; }
    float kill(int) override { return 0.0f; }
};

// A fish whose mouth is 0.5 ahead of its centre.
json fishTemplate() {
    // The body is kinematic and without gravity, so when this fish goes down it is swimming and
    // not sinking.
    return json::parse(R"({
      "name": "fish", "tag": "fish", "layer": "fish",
      "components": [
        {"type": "SpriteRenderer", "sprite": "Img/Demo/fish_blue"},
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
        {"type": "FishInGame"}
      ],
      "children": [{"name": "mouth", "position": [-0.5, 0]}]})");
}

// Adds the templates of the drops, the gem and the fish to the sea scene. Gate templates are put
// in by the gate tests themselves, because their followLevel differs.
class EatableTest : public SeaScene {
  protected:
    void SetUp() override {
        // The base has to go first: scene and resources are used right after it.
        SeaScene::SetUp();
        scene->registry().add<TestGem>("TestGem");
        resources->putTemplate("Test/gem", dropTemplate("gem", "TestGem"));
        resources->putTemplate("Test/fish", fishTemplate());
        resources->putTemplate("Test/coin", coinTemplate());
        resources->putTemplate("Test/gene", dropTemplate("gene", "GeneInGame"));
        resources->putTemplate("Test/meat", dropTemplate("meat", "MeatInGame"));
    }

    // Gives a coin worth 5 with the fish key "sardine". The reference is to a pooled object, so
    // after a despawn a later call may return the same coin.
    CoinInGame& coinAt(engine::Vec2 at, const std::string& typeKey = "") {
        auto& coin = *spawn("Test/coin", at).get<CoinInGame>();
        coin.init(5, "sardine", typeKey);
        return coin;
    }

    // The boost that makes the squid swim by itself.
    void setAutoMove(bool on) { gm->getSquidGen().left_ads_buff_time = on ? 60.0f : 0.0f; }
};

}  // namespace

TEST_F(EatableTest, TheSquidWaitsOutTheStandbyUnlessItMovesByItselfAndPetsNeverWait) {
    struct Case {
        bool autoMove;
        float after;
        bool squidMay;
    };
    // The checks at 0.9 s and 1.05 s enclose a standby of about one second. With auto-move on, the
    // squid may take the coin at once.
    for (const Case c : {Case{false, 0.0f, false}, Case{false, 0.9f, false},
                         Case{false, 1.05f, true}, Case{true, 0.0f, true}}) {
        setAutoMove(c.autoMove);
        CoinInGame& coin = coinAt({0, 0});
        run(c.after);
        EXPECT_EQ(coin.getIsAttachable(true, 1), c.squidMay)
            << "auto-move " << c.autoMove << " after " << c.after << " s";
        EXPECT_TRUE(coin.getIsAttachableFromPet());
        coin.deSpawn();
        // Long enough for the fade-out to finish, so the coin is out of the sea before the next
        // row.
        run(0.6f);
    }
}

TEST_F(EatableTest, AnAttachedEatableStaysWithItsFirstTaker) {
    // Lifts the squid's standby, so that the refusals at the end come from the coin being attached
    // and not from its age.
    setAutoMove(true);
    CoinInGame& coin = coinAt({2, 0});
    engine::GameObject& tip = scene->createObject("tip");
    engine::GameObject& otherTip = scene->createObject("other tip");
    tip.setPosition({1, 1});
    ASSERT_TRUE(coin.attach(tip, {}, 85));
    // The second taker brings another offset and order on purpose. The coin must keep the first
    // one's parent, its order 85 rather than 90, and the position (1, 1) of the tip, with no
    // offset added.
    EXPECT_FALSE(coin.attach(otherTip, {0.5f, 0}, 90));
    EXPECT_EQ(coin.gameObject().parent(), &tip);
    EXPECT_EQ(coin.attachObj(), &tip);
    EXPECT_EQ(coin.gameObject().position(), (engine::Vec2{1, 1}));
    EXPECT_TRUE(coin.body()->isKinematic());
    EXPECT_EQ(coin.renderer()->sortingOrder, 85);
    EXPECT_FALSE(coin.getIsAttachable(true, 1));
    EXPECT_FALSE(coin.getIsAttachableFromPet());
}

TEST_F(EatableTest, AClaimBelongsToOnePetAndLapsesWhenThatPetIsPutAway) {
    CoinInGame& coin = coinAt({0, 0});
    engine::GameObject& pet = scene->createObject("pet");
    engine::GameObject& otherPet = scene->createObject("other pet");
    EXPECT_FALSE(coin.getIsReserved());
    EXPECT_TRUE(coin.reserve(pet));
    EXPECT_TRUE(coin.reserve(pet)) << "the same pet again";
    EXPECT_FALSE(coin.reserve(otherPet));
    EXPECT_TRUE(coin.isReservedObj(pet));
    EXPECT_TRUE(coin.getIsReserved());

    // Putting the pet away is enough, with no call to give the claim up. Afterwards another pet
    // can reserve the coin straight away.
    pet.setActive(false);
    EXPECT_FALSE(coin.getIsReserved()) << "the claim lapses with its pet";
    EXPECT_FALSE(coin.isReservedObj(pet)) << "and is cleared";
    EXPECT_TRUE(coin.reserve(otherPet));

    otherPet.destroy();
    // The step lets the destruction be carried out, so the coin is then asked about a claimer that
    // no longer exists.
    run(kStep);
    EXPECT_FALSE(coin.getIsReserved()) << "a destroyed claimer holds nothing either";
}

TEST_F(EatableTest, ACoinShowsTheSpriteOfItsTypeKey) {
    // Serves as the source of the expected sprites, which are compared by pointer with those that
    // later coins show.
    const CoinInGame& proto = coinAt({0, 0});
    struct Case {
        const char* typeKey;
        std::shared_ptr<const engine::Sprite> sprite;
    };
    // An empty key and "dalgona_gold" both give the plain coin picture; the four shape names each
    // pick a picture of their own.
    for (const Case& c : {Case{"", proto.coinSprite}, Case{"dalgona_gold", proto.coinSprite},
                          Case{"dalgona_square", proto.dalgonaSquareSprite},
                          Case{"dalgona_circle", proto.dalgonaCircleSprite},
                          Case{"dalgona_triangle", proto.dalgonaTriangleSprite},
                          Case{"dalgona_umbrella", proto.dalgonaUmbrellaSprite}}) {
        // Without this, a sprite that failed to load would be null on both sides and pass as a
        // match.
        ASSERT_TRUE(c.sprite) << c.typeKey;
        const CoinInGame& coin = coinAt({0, 0}, c.typeKey);
        EXPECT_EQ(coin.renderer()->sprite(), c.sprite) << '"' << c.typeKey << '"';
    }
}

TEST_F(EatableTest, DropsStopDeadOnTheFloorButAFishSwimsThroughAndAGemSinksOn) {
    // The floor is centred at -3 and 1 high, so it reaches from -3.5 to -2.5. A drop with radius
    // 0.25 touches it with its centre at -2.25, inside the 0.3 allowed around -2.5.
    floorAt({0, -3}, {20, 1});
    CoinInGame& coin = coinAt({-2, 0});
    auto& gene = *spawn("Test/gene", {0, 0}).get<GeneInGame>();
    gene.init(2, "sardine");
    auto& meat = *spawn("Test/meat", {2, 0}).get<MeatInGame>();
    meat.init({25.0f});
    auto& gem = *spawn("Test/gem", {-4, 0}).get<TestGem>();
    gem.init();
    // A fish heading for a point below the floor.
    engine::GameObject& corner = scene->createObject("corner");
    // One object stands for both corners, which shrinks the area to a single point. The fish's
    // target is then fixed at (4, -6), with the floor in between.
    corner.setPosition({4, -6});
    world::ZoneArea below;
    below.leftTop = &corner;
    below.rightBottom = &corner;
    core::Fish stat;
    stat.key = "sardine";
    stat.speed = 2;
    stat.rotate_speed = 10;
    auto& fish = *spawn("Test/fish", {4, 0}).get<world::FishInGame>();
    fish.init(stat, below);
    run(8.0f);
    for (EatableInGame* drop :
         {static_cast<EatableInGame*>(&coin), static_cast<EatableInGame*>(&gene),
          static_cast<EatableInGame*>(&meat)}) {
        const float landed = drop->gameObject().position().y;
        EXPECT_NEAR(landed, -2.5f, 0.3f) << drop->type() << " rests on the floor's top";
        EXPECT_TRUE(drop->body()->isKinematic()) << drop->type();
        EXPECT_EQ(drop->body()->velocity(), (engine::Vec2{})) << drop->type();
        run(1.0f);
        // Compared for exact equality: a drop that still crept by a little in this second would
        // fail.
        EXPECT_EQ(drop->gameObject().position().y, landed) << drop->type() << " stays";
    }
    EXPECT_LT(fish.gameObject().position().y, -5.0f) << "the fish swam through to its target";
    // The floor ends at -3.5, so the gem has to have come out underneath it and not merely sunk
    // into it.
    EXPECT_LT(gem.gameObject().position().y, -3.5f) << "the gem sank through the floor";
    EXPECT_FALSE(gem.body()->isKinematic());
    EXPECT_LT(gem.body()->velocity().y, 0.0f) << "and sinks on";
}

TEST_F(EatableTest, EachDropIsFlungOnceInSomeDirectionAndSetSpinning) {
    // Drops that neither sink nor slow, so one step shows the push whole.
    json still = coinTemplate();
    still["components"][1] = {{"type", "Rigidbody2D"},
                              {"bodyType", "Dynamic"},
                              {"gravityScale", 0},
                              {"linearDamping", 0},
                              {"angularDamping", 0}};
    resources->putTemplate("Test/still_coin", still);
    std::vector<CoinInGame*> coins;
    // Two of the 15 units between 60 and 75 lie below 62, so with an even draw about 5 of 40 coins
    // land there. Far fewer coins would make the checks near the ends of the ranges a matter of
    // luck.
    for (int i = 0; i < 40; ++i) {
        // Coins 3 apart with a radius of 0.25 do not overlap.
        auto& coin = *spawn("Test/still_coin", {3.0f * static_cast<float>(i), 0}).get<CoinInGame>();
        coin.init(1, "", "");
        coins.push_back(&coin);
    }
    run(kStep);
    float minForce = 1e9f, maxForce = 0, minTorque = 1e9f, maxTorque = 0;
    bool left = false, right = false, up = false, down = false;
    std::vector<engine::Vec2> after;
    for (const CoinInGame* coin : coins) {
        const engine::Rigidbody2D& body = *coin->body();
        // A force for one step: velocity = force / mass * step.
        const engine::Vec2 v = body.velocity();
        const float force = v.length() * body.mass() / kStep;
        // The spin is measured as an angular impulse, so unlike the force it is not divided by the
        // step. The angular velocity is in degrees and has to become radians first.
        const float torque = body.angularVelocity() * engine::kDegToRad * body.inertia();
        minForce = std::min(minForce, force);
        maxForce = std::max(maxForce, force);
        minTorque = std::min(minTorque, torque);
        maxTorque = std::max(maxTorque, torque);
        left = left || v.x < 0;
        right = right || v.x > 0;
        up = up || v.y > 0;
        down = down || v.y < 0;
        // Kept to compare with the velocities one step later: without gravity or damping they may
        // not change unless the push is applied again.
        after.push_back(v);
    }
    EXPECT_GE(minForce, 60.0f - 0.1f);
    EXPECT_LE(maxForce, 75.0f + 0.1f);
    EXPECT_LT(minForce, 62.0f) << "the force is drawn from 60 to 75";
    EXPECT_GT(maxForce, 73.0f);
    EXPECT_GE(minTorque, 1.0f - 1e-3f);
    EXPECT_LE(maxTorque, 2.0f + 1e-3f);
    EXPECT_LT(minTorque, 1.15f) << "the spin is drawn from 1 to 2";
    EXPECT_GT(maxTorque, 1.85f);
    EXPECT_TRUE(left && right && up && down) << "in every direction";
    run(kStep);
    for (std::size_t i = 0; i < coins.size(); ++i)
        EXPECT_LT(engine::distance(coins[i]->body()->velocity(), after[i]), 1e-4f)
            << "pushed for one step only";
}

TEST_F(EatableTest, DropsGiveTheirValueInOneBiteAndFadeBackToThePool) {
    CoinInGame& coin = coinAt({0, 0});
    auto& gene = *spawn("Test/gene", {0, 0}).get<GeneInGame>();
    gene.init(3, "sardine");
    auto& meat = *spawn("Test/meat", {0, 0}).get<MeatInGame>();
    meat.init({12.5f});
    struct Case {
        EatableInGame* drop;
        float value;
    };
    const Case cases[] = {{&coin, 5.0f}, {&gene, 3.0f}, {&meat, 12.5f}};
    for (const Case& c : cases) {
        EXPECT_FALSE(c.drop->isDeadEig());
        EXPECT_TRUE(c.drop->dmg(1.0f)) << c.drop->type();
        EXPECT_TRUE(c.drop->isDeadEig());
        // The argument does not change the result: a coin set up with 5 gives 5 and meat set up
        // with 12.5 gives 12.5, although 3 is passed.
        EXPECT_EQ(c.drop->kill(3), c.value) << c.drop->type();
        // Meat is set up without a fish key and so reports an empty one.
        EXPECT_EQ(c.drop->getFishKey(), c.drop == &meat ? "" : "sardine");
    }
    run(1.0f);  // past the fade-in
    for (const Case& c : cases) c.drop->deSpawn();
    coin.deSpawn();  // a second call while fading changes nothing
    // At 0.4 s the drop is still active but more than half transparent; at 0.6 s it must be
    // inactive. The fade therefore ends between the two.
    run(0.4f);
    for (const Case& c : cases) {
        EXPECT_TRUE(c.drop->gameObject().activeSelf()) << c.drop->type() << " still fading";
        EXPECT_LT(c.drop->renderer()->color.a, 0.5f);
    }
    run(0.2f);
    for (const Case& c : cases)
        EXPECT_FALSE(c.drop->gameObject().activeSelf()) << c.drop->type() << " given back";
}

TEST_F(EatableTest, ANewLifeForgetsEverythingOfTheLastOne) {
    setAutoMove(true);
    CoinInGame& coin = coinAt({0, 0});
    engine::GameObject& pet = scene->createObject("pet");
    // From here to the despawn the coin gathers state that must not last: a claim, a parent, a
    // kinematic body, a shrinking scale, death and a running fade.
    ASSERT_TRUE(coin.reserve(pet));
    ASSERT_TRUE(coin.attach(pet, {}, 5));
    coin.setScale();
    ASSERT_TRUE(coin.dmg(1));
    coin.deSpawn();
    run(0.6f);
    ASSERT_FALSE(coin.gameObject().activeSelf());

    CoinInGame& again = coinAt({3, 0});
    // The checks below mean something only for the same object; another coin from the pool would
    // pass them without having been used.
    ASSERT_EQ(&again, &coin) << "the pool hands the waiting coin out again";
    EXPECT_FALSE(coin.isAttached());
    EXPECT_FALSE(coin.isDeadEig());
    EXPECT_FALSE(coin.getIsReserved());
    EXPECT_EQ(coin.gameObject().parent(), nullptr) << "it leaves its pool for the sea";
    EXPECT_EQ(coin.gameObject().position(), (engine::Vec2{3, 0}));
    // Being attached had made the body kinematic. A coin that stayed so would not sink in its new
    // life.
    EXPECT_EQ(coin.body()->bodyType(), engine::BodyType::Dynamic);
    EXPECT_EQ(coin.gameObject().localScale(), (engine::Vec2{1, 1}));
    EXPECT_EQ(coin.renderer()->color.a, 0.0f) << "fading in from nothing";
    // A fade-out left over from the last life would have ended well within this second and
    // switched the coin off.
    run(1.0f);
    EXPECT_FLOAT_EQ(coin.renderer()->color.a, 1.0f);
    EXPECT_TRUE(coin.gameObject().activeSelf()) << "the old fade-out does not end this life";
}

TEST_F(EatableTest, ADropOutOfThePoolDrawsAtItsTemplatesOrderNotTheMouths) {
    auto& coin = *spawn("Test/coin", {0, 0}).get<CoinInGame>();
    auto& gene = *spawn("Test/gene", {1, 0}).get<GeneInGame>();
    auto& meat = *spawn("Test/meat", {2, 0}).get<MeatInGame>();
    // None of these calls names a sorting order, so the 40 expected after them has to come from
    // the template.
    const auto initAll = [&] {
        coin.init(5, "sardine", "");
        gene.init(2, "sardine");
        meat.init({25.0f});
    };
    initAll();
    for (EatableInGame* drop :
         {static_cast<EatableInGame*>(&coin), static_cast<EatableInGame*>(&gene),
          static_cast<EatableInGame*>(&meat)}) {
        EXPECT_EQ(drop->renderer()->sortingOrder, 40) << drop->type();
        drop->setSrOrder(160);  // inside the mouth, over the squid's body
        drop->deSpawn();
    }
    run(0.6f);
    // Asserted before looking at the order, because an unused instance would still have its 40 and
    // show nothing about reuse.
    ASSERT_EQ(spawn("Test/coin", {0, 0}).get<CoinInGame>(), &coin) << "the same coin again";
    ASSERT_EQ(spawn("Test/gene", {1, 0}).get<GeneInGame>(), &gene);
    ASSERT_EQ(spawn("Test/meat", {2, 0}).get<MeatInGame>(), &meat);
    initAll();
    for (const EatableInGame* drop :
         {static_cast<EatableInGame*>(&coin), static_cast<EatableInGame*>(&gene),
          static_cast<EatableInGame*>(&meat)})
        EXPECT_EQ(drop->renderer()->sortingOrder, 40) << drop->type() << " behind the squid again";
}

TEST_F(EatableTest, TheShrinkIntoTheMouthTakesHalfASecond) {
    CoinInGame& coin = coinAt({0, 0});
    coin.setScale();
    // Just short of halfway the coin must be between full size and nothing. The 0.3 s that follow
    // make 0.54 s in all, past the end of the shrink, where the scale is exactly zero.
    run(0.24f);
    const float half = coin.gameObject().localScale().x;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    run(0.3f);
    EXPECT_EQ(coin.gameObject().localScale(), (engine::Vec2{0, 0}));
}

TEST_F(EatableTest, AnIndicatorCountsOnlyWhilePointing) {
    CoinInGame& coin = coinAt({0, 0});
    EXPECT_FALSE(coin.getIsSetIndicator());
    auto& arrow = scene->createObject("arrow").add<StubIndicator>();
    coin.setIndicator(&arrow);
    EXPECT_TRUE(coin.getIsSetIndicator());
    arrow.active = false;
    // Asking while the arrow is idle makes the coin let go of it, so the same arrow pointing again
    // afterwards does not count for this coin.
    EXPECT_FALSE(coin.getIsSetIndicator());
    arrow.active = true;
    EXPECT_FALSE(coin.getIsSetIndicator()) << "a released arrow is forgotten";
}

TEST_F(EatableTest, MeatPulsesItsOutlineFromGreenToBlue) {
    auto& meat = *spawn("Test/meat", {0, 0}).get<MeatInGame>();
    meat.init({10.0f});
    // Reads the colour anew at each call, since it changes while the clock runs.
    const auto outline = [&] { return meat.renderer()->outlineColor; };
    run(2 * kStep);
    EXPECT_NEAR(outline().g, 1.0f, 0.1f);
    EXPECT_NEAR(outline().b, 0.0f, 0.1f);
    // About a second takes the outline from green to blue and the next second takes it back, a
    // full pulse of about two seconds. The tolerance of 0.1 allows for the checks not falling
    // exactly on the turning points.
    run(0.96f);
    EXPECT_NEAR(outline().g, 0.0f, 0.1f);
    EXPECT_NEAR(outline().b, 1.0f, 0.1f);
    run(1.0f);
    EXPECT_NEAR(outline().g, 1.0f, 0.1f) << "and back";
    EXPECT_EQ(outline().a, 1.0f);
}

TEST_F(EatableTest, AGateTakesThreeBitesAndStaysBrokenAfterARestart) {
    resources->putTemplate("Test/gate", gateTemplate(4));
    auto* gate = scene->instantiate(*resources->templ("Test/gate"))->get<GateInGame>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->body()->isKinematic());
    // The gate's picture sits on its child, unlike that of the drops, which carry a sprite
    // renderer themselves.
    EXPECT_EQ(gate->renderer(), gate->gameObject().find("render")->get<engine::SpriteRenderer>());

    engine::GameObject& tip = scene->createObject("tip");
    ASSERT_TRUE(gate->attach(tip, {}, 85));
    // The block is the child with the tall box collider; it goes as soon as the gate is attached,
    // before any bite.
    EXPECT_FALSE(gate->getBlock()->activeSelf()) << "taking the gate opens the way";

    EXPECT_FALSE(gate->dmg(1));
    EXPECT_FALSE(gate->dmg(1));
    EXPECT_FALSE(gate->isDeadEig()) << "two bites leave it whole";
    EXPECT_TRUE(gate->dmg(1));
    EXPECT_TRUE(gate->isDeadEig());
    EXPECT_EQ(gate->kill(2), 0.0f);
    gate->deSpawn();
    // The preference key is made from the gate's level, here 4, which is how a later scene can
    // tell this gate from others.
    EXPECT_EQ(gm->prefs().getInt(core::prefIsGateBreakKey(4)), 1);
    run(kStep);
    // Looked up under the tip because attaching had made the gate its child.
    EXPECT_EQ(scene->find("tip/gate"), nullptr) << "destroyed, not pooled";

    // Starts the scene anew, while the mark in the preferences remains. Pointers into the earlier
    // scene, such as gate and tip, are not used from here on.
    startScene();
    engine::GameObject* again = scene->instantiate(*resources->templ("Test/gate"));
    EXPECT_FALSE(again->activeSelf()) << "a broken gate never comes back";
    resources->putTemplate("Test/gate5", gateTemplate(5));
    EXPECT_TRUE(scene->instantiate(*resources->templ("Test/gate5"))->activeSelf())
        << "only the gate of that level";
}

TEST_F(EatableTest, AGateCanBePulledOnceTheSquidReachesItsLevel) {
    resources->putTemplate("Test/gate", gateTemplate(3));
    const auto* gate = scene->instantiate(*resources->templ("Test/gate"))->get<GateInGame>();
    struct Case {
        int level;
        bool follows;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        // The level changes after the gate was built, so the gate must compare at the time of the
        // question. Its own level is enough: 2 is refused, 3 and 4 are accepted.
        gm->getSquidGen().current_level = c.level;
        EXPECT_EQ(gate->isFollow(), c.follows) << "level " << c.level;
    }
}

// A drop its pool built ahead starts its routines on its first spawn as on every later
// one: the room for them came with the object, so even its first time in play (the coin a
// fish leaves) touches no heap once the sea has had as many drops out before.
TEST_F(EatableTest, ADropBuiltAheadTakesItsFirstSpawnWithoutTouchingTheHeap) {
    const auto coinTemplate = gm->resourceTemplateLoad("Eatable/coin");
    ASSERT_TRUE(coinTemplate);
    // One coin is spawned and given back so that the pool exists and can fill itself during the
    // second that follows.
    world::PoolManager::Despawn(spawn("Eatable/coin", {0, 0}));
    run(1.0f);  // the pool builds its size ahead
    std::vector<CoinInGame*> coins;
    // Room for all four is made beforehand, and clear() keeps it, so push_back does not allocate
    // inside the counted stretch.
    coins.reserve(4);
    const auto spawnCoins = [&] {
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* obj = world::PoolManager::Spawn(
                *coinTemplate, {static_cast<float>(i), 0.0f}, 0.0f, nullptr);
            ASSERT_NE(obj, nullptr);
            CoinInGame* coin = obj->get<CoinInGame>();
            ASSERT_NE(coin, nullptr);
            coin->init(5, "sardine", "");
            coins.push_back(coin);
        }
    };
    // As many out once before, through instances the next spawns do not take.
    spawnCoins();
    // Lasts longer than the standby and the fade-in, so those routines have ended before the coins
    // go back.
    run(2.0f);
    // Handed straight to the pool instead of through the coin's own deSpawn, which would fade it
    // out first.
    for (CoinInGame* coin : coins) world::PoolManager::Despawn(coin->gameObject());
    coins.clear();
    run(0.1f);

    // Read right before the spawns, so that the difference covers them and nothing of the warm-up.
    const std::uint64_t before = test_support::allocationsOnThisThread();
    spawnCoins();
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    for (const CoinInGame* coin : coins) {
        EXPECT_FALSE(coin->isStandby()) << "its standby is running";
        EXPECT_NE(coin->gameObject().name(), "coin001") << "one never spawned before";
    }
}
