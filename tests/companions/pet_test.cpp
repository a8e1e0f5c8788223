/*
 * Checks how a pet picks its wander point and look, comes out and goes in, claims drops and moves.
 * The first three tests call static rules with plain numbers. The rest run in a scene, with
 * helpers that equip a pet by key and put it beside the squid. A search by hand needs the pet and
 * the drops in place first, then detectCmd(), then getTarget(), with no frame between that could
 * move anything. Tests that loop over drops reuse one pet, so each case ends by despawning the
 * drops and equipping the pet again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion_scene.hpp"
#include "companions/pet_in_game.hpp"
#include "companions/swim.hpp"
#include "engine/random.hpp"
#include "world/sea_bounds.hpp"

using companions::PetInGame;

namespace {

TEST(PetWander, PointsByDistanceFromTheSquid) {
    struct Case {
        const char* what;
        engine::Vec2 squid, pet, u, expected;
        float range;
    };
    // With a range of 4 the limit is 1.5 × 4 = 6. At 6.1 the draw is ignored; at exactly 6 it
    // still counts, giving (0 + 0.5 × 4, -5 - 0.5 × 4) = (2, -7). In the third case -1 + 4 = 3
    // would be in the air, so y becomes 0.
    const Case cases[] = {
        {"far behind: straight to the squid", {0, -5}, {6.1f, -5}, {0.5f, 0.5f}, {0, -5}, 4},
        {"just within 1.5 reaches: around it", {0, -5}, {6, -5}, {0.5f, -0.5f}, {2, -7}, 4},
        {"above the surface is cut to it", {0, -1}, {0, -1}, {0, 1}, {0, 0}, 4},
        {"below stays as drawn", {3, -10}, {3, -10}, {-1, 0}, {-1, -10}, 4},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = PetInGame::wanderPoint(c.squid, c.pet, c.range, c.u);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.what;
    }
}

TEST(PetWander, NeverAboveTheSurfaceAndWithinReach) {
    // The fixed seed gives the same draws on each run, so a failure can be repeated.
    engine::Random random(3);
    const engine::Vec2 squid{2.0f, -1.0f};
    for (int i = 0; i < 2000; ++i) {
        const engine::Vec2 p =
            PetInGame::wanderPoint(squid, squid, 4.0f, random.insideUnitCircle());
        ASSERT_LE(p.y, 0.0f);
        // Cutting a point to the surface moves it nearer to a squid that is below the surface, so
        // the reach still holds after the cut. The slack is for float rounding.
        ASSERT_LE(engine::distance(p, squid), 4.0f + 1e-4f);
    }
}

TEST(PetLook, ByTheSquidsTier) {
    // The pairs sit on both sides of each change: 1 and 2, then 4 and 5.
    const std::pair<int, std::string> cases[] = {{0, "tier1"}, {1, "tier1"}, {2, "tier2"},
                                                 {4, "tier2"}, {5, "tier3"}, {9, "tier3"}};
    for (const auto& [tier, look] : cases) EXPECT_EQ(PetInGame::tierLookName(tier), look) << tier;
}

class Pets : public companion_test::CompanionScene {
  protected:
    // Returns the pet itself, which outlives an unequip, so a test may keep the reference while
    // the scene lasts. ADD_FAILURE does not leave the function, and there is no pet to return a
    // reference to, hence the throw.
    PetInGame& equip(const std::string& key) {
        gm->equipPet(key);
        for (const auto& entry : gm->equipPetList)
            if (entry.key == key) return *dynamic_cast<PetInGame*>(entry.pet.get());
        ADD_FAILURE() << key << " did not come out";
        throw std::runtime_error("no pet");
    }
    // The squid and the pet at `at`, the pet's wander point near them, so it does not
    // jump back to where it wandered before.
    void hold(PetInGame& pet, engine::Vec2 at) {
        // The squid moves first, because the wander point is chosen around it. The pet is placed
        // last, so where it was before does not matter to the test.
        squid().gameObject().setPosition(at);
        pet.equip();
        companions::placeAt(pet.gameObject(), pet.gameObject().get<engine::Rigidbody2D>(), at);
    }
    // Asks for both the mark and its owner, so a drop claimed by another pet does not count. The
    // drop must carry an EatableInGame.
    static bool claimedBy(engine::GameObject& drop, PetInGame& pet) {
        auto* eig = drop.get<world::EatableInGame>();
        return eig->getIsReserved() && eig->isReservedObj(pet.gameObject());
    }
};

TEST_F(Pets, EquipCreatesThePetOnceAndTheBuffFollows) {
    // Read before anything is equipped, so the checks measure the chicken's own 0.05 and not
    // whatever the buff starts from.
    const float base = gm->getBuff().exp_multi_const;
    gm->equipPet("no_such_pet");
    EXPECT_TRUE(gm->equipPetList.empty());

    PetInGame& chicken = equip("chicken");
    EXPECT_TRUE(gm->isPetEquip("chicken"));
    EXPECT_TRUE(chicken.gameObject().activeSelf());
    EXPECT_NEAR(gm->getBuff().exp_multi_const, base + 0.05f, 1e-5f);

    gm->unEquipPet("chicken");
    EXPECT_FALSE(gm->isPetEquip("chicken"));
    EXPECT_FALSE(chicken.gameObject().activeSelf());
    EXPECT_NEAR(gm->getBuff().exp_multi_const, base, 1e-5f);

    PetInGame& again = equip("chicken");
    // The same address shows that unequipping only put the pet to sleep. The list must not gain a
    // second entry for the key either.
    EXPECT_EQ(&again, &chicken) << "equipping again reuses the pet";
    EXPECT_EQ(gm->equipPetList.size(), 1u);

    // Equipping and unequipping the chicken may have refreshed the items too, so the count is
    // compared with its value just before the call.
    const int refreshes = ui->petItems;
    gm->unEquipPet("cat");  // never equipped: only the refreshes
    EXPECT_EQ(ui->petItems, refreshes + 1);
    EXPECT_TRUE(gm->isPetEquip("chicken"));
}

TEST_F(Pets, EquippedPetsComeBackAfterARestartAndABreeding) {
    equip("cat");
    equip("otter");
    equip("dog");
    gm->unEquipPet("otter");
    // Saved after the otter went in, so the restart must bring back two pets and not three.
    gm->saveData();
    startScene();
    EXPECT_TRUE(gm->isPetEquip("cat"));
    EXPECT_TRUE(gm->isPetEquip("dog"));
    EXPECT_FALSE(gm->isPetEquip("otter"));
    ASSERT_EQ(gm->equipPetList.size(), 2u);
    EXPECT_EQ(gm->equipPetList[0].key, "cat") << "in the order they were equipped";

    equip("pig");
    ASSERT_TRUE(gm->breed(true));
    EXPECT_EQ(gm->squidGeneration.current_generation, 2);
    for (const char* key : {"cat", "dog", "pig"}) EXPECT_TRUE(gm->isPetEquip(key)) << key;
    // The test does not call saveData() before this restart. The pig came out after the last such
    // call, so its return shows that it was stored along the way.
    startScene();
    for (const char* key : {"cat", "dog", "pig"}) EXPECT_TRUE(gm->isPetEquip(key)) << key;
}

TEST_F(Pets, LookFollowsTheTier) {
    PetInGame& otter = equip("otter");  // an event pet: three looks
    EXPECT_EQ(otter.getRenderObj()->name(), "tier1");
    // The tiers go up and then back down to 1, so a look that could only advance would fail the
    // last case.
    const std::pair<int, std::string> cases[] = {{4, "tier2"}, {5, "tier3"}, {1, "tier1"}};
    for (const auto& [tier, look] : cases) {
        gm->squidGeneration.current_tier = tier;
        // Setting the tier alone is not relied on to change the look; the refresh applies it to
        // pets already out.
        gm->refreshEquipPet();
        EXPECT_EQ(otter.getRenderObj()->name(), look) << tier;
        // getRenderObj() names one look but says nothing of the others. Counting the active ones
        // catches an old look left showing under the new one.
        int shown = 0;
        for (const char* name : {"tier1", "tier2", "tier3"})
            shown += otter.gameObject().find(name)->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << tier;
    }
    PetInGame& cat = equip("cat");
    EXPECT_EQ(cat.getRenderObj()->name(), "renderer");
}

TEST_F(Pets, SearchTakesTheNearestRingWithAFreeDrop) {
    struct Case {
        const char* what;
        std::vector<float> distances;  // coins to the right of the pet
        int expectedTarget;            // index into distances, or -1
    };
    // The second case lists the farther coin first, so taking the first one created would give the
    // wrong answer.
    const Case cases[] = {
        {"at 5 only: the second ring", {5.0f}, 0},
        {"one within 3 wins over one at 5", {5.0f, 2.0f}, 1},
        {"at 8: the third ring", {8.0f}, 0},
        {"beyond 9: nothing", {9.6f}, -1},
    };
    PetInGame& pet = equip("chicken");
    float y = -20.0f;
    // Searches are called by hand, between frames: the drops are where they were put.
    for (const Case& c : cases) {
        // Stretches 30 apart are well beyond the farthest ring of 9, so no case can find a coin of
        // another.
        y -= 30.0f;  // each case in its own stretch of sea
        const engine::Vec2 at{0.0f, y};
        hold(pet, at);
        std::vector<engine::GameObject*> coins;
        for (float d : c.distances) coins.push_back(&drop("Eatable/coin", {d, y}));
        pet.detectCmd();
        engine::GameObject* expected = c.expectedTarget < 0 ? nullptr : coins[c.expectedTarget];
        EXPECT_EQ(pet.getTarget(), expected) << c.what;
        for (engine::GameObject* coin : coins) coin->get<world::EatableInGame>()->deSpawn();
        // Going in and out again clears the target. The last case expects none, so one left from
        // the case before would fail it.
        gm->unEquipPet("chicken");
        gm->equipPet("chicken");
    }
}

TEST_F(Pets, OneSearchClaimsEveryFreeDropOfTheRing) {
    PetInGame& pet = equip("chicken");
    const engine::Vec2 at{0.0f, -40.0f};
    hold(pet, at);
    // The drops are 1, 1.5 and 2 away, all in the first ring of 3, and of three kinds, so the
    // claim cannot depend on the kind.
    engine::GameObject& a = drop("Eatable/coin", {1.0f, -40.0f});
    engine::GameObject& b = drop("Eatable/gene", {-1.5f, -40.0f});
    engine::GameObject& c = drop("Eatable/cucumber", {0.0f, -42.0f});
    pet.detectCmd();
    ASSERT_NE(pet.getTarget(), nullptr);
    for (engine::GameObject* d : {&a, &b, &c}) EXPECT_TRUE(claimedBy(*d, pet)) << d->name();

    // A second pet finds nothing free there while the first is out.
    PetInGame& other = equip("dog");
    hold(other, at);
    // The three drops are still there and in reach; being reserved is what hides them from the
    // second pet.
    EXPECT_EQ(other.detectEatableCmd(3.0f), nullptr);

    // Unequipped, the first pet's claims lapse.
    gm->unEquipPet("chicken");
    // This one call both returns a drop and reserves the whole ring for the pet that asked, as the
    // next line checks.
    EXPECT_NE(other.detectEatableCmd(3.0f), nullptr);
    for (engine::GameObject* d : {&a, &b, &c}) EXPECT_TRUE(claimedBy(*d, other)) << d->name();
}

TEST_F(Pets, FetchesADropIntoTheSquidsMouth) {
    squid().gameObject().setPosition({0.0f, -30.0f});
    PetInGame& pet = equip("cat");
    hold(pet, {0.0f, -30.0f});
    // About 2.06 away, inside the first ring. No search is called by hand here: the frames must
    // find, fetch and deliver the coin themselves.
    drop("Eatable/coin", {2.0f, -30.5f});
    run(3.0f);
    ASSERT_EQ(squid().fed.size(), 1u);
    EXPECT_EQ(squid().fed.front(), "coin");
    EXPECT_EQ(pet.getTarget(), nullptr) << "back to wandering";
}

TEST_F(Pets, WandersNearTheSquidBelowTheSurface) {
    // Only 1 below the surface, so upward draws often need the cut.
    squid().gameObject().setPosition({0.0f, -1.0f});
    PetInGame& pet = equip("pig");
    for (int i = 0; i < 400; ++i) {
        scene->frame(kStep);
        ASSERT_LE(pet.getNewPos().y, 0.0f);
        ASSERT_LE(engine::distance(pet.getNewPos(), {0.0f, -1.0f}), range() + 1e-3f);
    }
}

TEST_F(Pets, FallenFarBehindItJumpsToItsWanderPointAndFadesIn) {
    squid().gameObject().setPosition({0.0f, -10.0f});
    PetInGame& pet = equip("dog");
    // The first fade-in has to finish, or the low alpha at the end would prove nothing.
    run(1.2f);
    ASSERT_NEAR(pet.renderer()->color.a, 1.0f, 1e-3f);
    // The squid darts away: once the pet reaches its wander point, the next one is the
    // squid itself, far off.
    squid().gameObject().setPosition({50.0f, -10.0f});
    // The limit of 500 frames ends the loop if the point never moves; the assertion after it then
    // fails.
    for (int i = 0; i < 500 && pet.getNewPos().x < 49.0f; ++i) scene->frame(kStep);
    ASSERT_NEAR(pet.getNewPos().x, 50.0f, 1e-3f);
    EXPECT_LT(pet.gameObject().position().x, 10.0f) << "still back where it wandered";
    // Choosing the far point and jumping to it take separate frames, which is why the pet was
    // still behind just above.
    scene->frame(kStep);
    EXPECT_NEAR(pet.gameObject().position().x, 50.0f, 1e-3f) << "put on its point at once";
    EXPECT_LT(pet.renderer()->color.a, 0.2f) << "fading in again";
}

TEST_F(Pets, StepsAtTwiceTheSquidsSpeedOrOneAndAHalfInABoost) {
    squid().speed = 2.0f;
    squid().gameObject().setPosition({0.0f, -60.0f});
    PetInGame& pet = equip("chicken");
    // The boosted case comes last because nothing in the loop ends a boost once it has started.
    const struct {
        bool boost;
        float factor;
    } cases[] = {{false, 2.0f}, {true, 1.5f}};
    for (const auto& c : cases) {
        if (c.boost) {
            ASSERT_TRUE(gm->startBoost(false));
        }
        engine::GameObject& coin = drop("Eatable/coin", {4.0f, -60.0f});
        hold(pet, {-4.0f, -60.0f});
        pet.detectCmd();
        ASSERT_EQ(pet.getTarget(), &coin);
        const float before = pet.gameObject().position().x;
        run(0.2f);
        // At speed 2 the pet covers 2 × 2 × 0.2 = 0.8 without a boost and 2 × 1.5 × 0.2 = 0.6 in
        // one. The tolerance of 0.1 is half the gap, and the coin, 8 away, is not reached.
        EXPECT_NEAR(pet.gameObject().position().x - before, 2.0f * c.factor * 0.2f, 0.1f)
            << (c.boost ? "in a boost" : "without a boost");
        coin.get<world::EatableInGame>()->deSpawn();
        gm->unEquipPet("chicken");
        gm->equipPet("chicken");
    }
}

}  // namespace

namespace {

// A squid beside a rock wall (x 1 to 3) above a sand floor (below y -12): the pet keeps
// to the open water the squid can reach, and leaves a drop behind the rock alone.
class PetsByTheRock : public Pets {
  protected:
    void SetUp() override {
        Pets::SetUp();
        addRock("wall", {2.0f, -6.0f}, {2.0f, 12.0f});
        addRock("floor", {0.0f, -17.0f}, {40.0f, 10.0f});
        // The same two boxes as corners, low then high: centre (2, -6) and size (2, 12) give (1,
        // -12) to (3, 0). The tests check against this list and not the colliders, so change both
        // together.
        rock = {{{1, -12}, {3, 0}}, {{-20, -22}, {20, -12}}};
    }
    void addRock(const char* name, engine::Vec2 at, engine::Vec2 size) {
        engine::GameObject& obj = scene->createObject(name);
        obj.setLayer(engine::Layers::index("wall"));
        obj.setPosition(at);
        obj.add<engine::BoxCollider2D>().setSize(size);
    }
    std::vector<world::RockBox> rock;
};

TEST_F(PetsByTheRock, WandersInOpenWaterAndNeverEntersTheRock) {
    squid().gameObject().setPosition({0.0f, -10.5f});
    PetInGame& pet = equip("pig");
    for (int i = 0; i < 1500; ++i) {
        scene->frame(kStep);
        ASSERT_FALSE(world::inRock(rock, pet.getNewPos(), 0.0f))
            << pet.getNewPos().x << ", " << pet.getNewPos().y;
        ASSERT_FALSE(world::inRock(rock, pet.gameObject().position(), 0.0f))
            << "frame " << i << ": " << pet.gameObject().position().x << ", "
            << pet.gameObject().position().y;
        // The wall reaches the surface, and a point past x = 3 is open water again, so the rock
        // checks alone would accept it.
        ASSERT_LT(pet.getNewPos().x, 1.0f) << "never round the wall";
    }
}

TEST_F(PetsByTheRock, LeavesADropBehindTheRockAlone) {
    PetInGame& pet = equip("pig");
    hold(pet, {0.0f, -6.0f});
    engine::GameObject& behind = drop("Eatable/coin", {4.5f, -6.0f});
    pet.detectCmd();
    EXPECT_EQ(pet.getTarget(), nullptr) << "4.5 away, but behind the rock";
    EXPECT_FALSE(claimedBy(behind, pet));
    // At 5 this coin is farther than the hidden one at 4.5, and both lie in the second ring, so
    // distance alone would choose wrongly.
    engine::GameObject& open = drop("Eatable/coin", {-5.0f, -6.0f});
    pet.detectCmd();
    EXPECT_EQ(pet.getTarget(), &open);
}

}  // namespace
