/*
 * Tests the icons that fly from the squid's mouth to the coin and DNA counters, the sparks of a
 * level-up and the glow of a full DNA bar. Gains go through the game manager and level or gene
 * changes through the um->refresh methods; the host then runs frames while the tests read
 * positions, scales and counts. Expected numbers come from the effect's own settings, such as
 * iconsPerGain and poolSize, so retuning those need not break a test.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/gain_effects.hpp"
#include "ui_fixture.hpp"

namespace {

using ui::GainEffects;

class Gains : public test_support::ShippedUi {
  protected:
    void SetUp() override {
        ShippedUi::SetUp();
        // Fetched once the base set-up is done. If the component is missing, the fatal check keeps
        // the test body from running on a null fx.
        fx = object("gain_fx").get<GainEffects>();
        ASSERT_NE(fx, nullptr);
    }
    // The mouth's position converted to the canvas space in which the flying icons' local
    // positions are measured, so the two can be compared.
    engine::Vec2 mouth() const { return fx->canvasPoint(gm->getSquidInGame()->getMouthPosition()); }
    // Icons and sparks under the effects' object, shown or not.
    std::size_t pooled() const { return object("gain_fx").childCount(); }

    GainEffects* fx = nullptr;
};

struct GainCase {
    std::string name;
    GainEffects::Gain gain;
};

class GainFlights : public Gains, public testing::WithParamInterface<GainCase> {
  protected:
    void gain() {
        if (GetParam().gain == GainEffects::Gain::Coin)
            gm->getCoin(5, false);
        else
            gm->getGene(1.0f, false);
    }
};

}  // namespace

// Coins and DNA eaten fly from the mouth to their own counter; the counter pops as they
// land and settles again.
TEST_P(GainFlights, IconsFlyFromTheMouthToTheirCounterWhichPopsAsTheyLand) {
    const GainEffects::Gain kind = GetParam().gain;
    const GainEffects::Gain other =
        kind == GainEffects::Gain::Coin ? GainEffects::Gain::Gene : GainEffects::Gain::Coin;
    engine::Vec2 counter;
    ASSERT_TRUE(fx->counterPoint(kind, counter));
    // Taken before the gain, while no frame has run, so it is the very point the icons leave from.
    const engine::Vec2 from = mouth();
    gain();
    EXPECT_EQ(fx->flyingCount(kind), fx->iconsPerGain);
    EXPECT_EQ(fx->flyingCount(other), 0);
    float popped = 1.0f;
    float closest = 1e9f;
    bool startedAtTheMouth = false;
    // 90 frames are the second and a half allowed for landing. The i < 2 part makes at least two
    // passes even if nothing is in flight.
    for (int i = 0; i < 90 && (fx->flyingCount(kind) > 0 || i < 2); ++i) {
        for (const auto& child : object("gain_fx").children())
            if (child->activeSelf()) {
                const engine::Vec2 at = child->localPosition();
                closest = std::min(closest, engine::distance(at, counter));
                startedAtTheMouth = startedAtTheMouth || engine::distance(at, from) < 1.0f;
            }
        // Positions are read before this step and the scale after it. The first pass so sees the
        // icons at their start, the last one sees them a frame short of landing, and the pop of
        // the landing frame still counts.
        host->frames(1);
        popped = std::max(popped, fx->counterScale(kind));
    }
    EXPECT_TRUE(startedAtTheMouth);
    EXPECT_EQ(fx->flyingCount(kind), 0) << "all landed within a second and a half";
    // The last step before landing is the quickest: within an icon of the counter.
    EXPECT_LT(closest, fx->iconSize) << "they land on the counter";
    EXPECT_GT(popped, 1.1f);
    EXPECT_FLOAT_EQ(fx->counterScale(other), 1.0f) << "only its own counter pops";
    host->advance(fx->popSeconds + 0.1f);
    EXPECT_FLOAT_EQ(fx->counterScale(kind), 1.0f) << "and settles";
}

// Names the two runs Coins and Dna in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Ui, GainFlights,
                         testing::Values(GainCase{"Coins", GainEffects::Gain::Coin},
                                         GainCase{"Dna", GainEffects::Gain::Gene}),
                         [](const testing::TestParamInfo<GainCase>& p) { return p.param.name; });

TEST_F(Gains, SpendingCoinsSendsNothingFlying) {
    gm->getCoin(50, false);
    // Lets the icons of the gain land first, or they would be counted as sent by the spending.
    host->advance(2.0f);
    gm->useCoin(20);
    EXPECT_EQ(fx->flyingCount(GainEffects::Gain::Coin), 0);
}

TEST_F(Gains, ALevelUpBurstsSparksAndATierUpBurstsMore) {
    core::SquidGeneration& sg = gm->getSquidGen();
    // The burst depends on the level having changed since the last refresh, which is why the
    // repeated refresh below gives none.
    sg.current_level += 1;
    um->refreshTopLevel();
    EXPECT_EQ(fx->sparkCount(), fx->levelSparks);
    host->advance(fx->burstSeconds + 0.1f);
    EXPECT_EQ(fx->sparkCount(), 0);
    um->refreshTopLevel();
    EXPECT_EQ(fx->sparkCount(), 0) << "the same level again is no burst";
    sg.current_level += 1;
    // Level and tier rise together here, and the count must be exactly tierSparks: the bigger
    // burst takes the place of the smaller one and is not added to it.
    sg.current_tier += 1;
    um->refreshTopLevel();
    EXPECT_EQ(fx->sparkCount(), fx->tierSparks);
    EXPECT_GT(fx->tierSparks, fx->levelSparks);
}

TEST_F(Gains, TheDnaBarGlowsAndPulsesOnlyWhileBreedingIsReady) {
    core::SquidGeneration& sg = gm->getSquidGen();
    const core::Generation* g = gm->data().getCurrentSquidGenerationInfo(sg.current_generation);
    ASSERT_NE(g, nullptr);
    ASSERT_GT(g->next_gene, 0);
    um->refreshTopGene();
    EXPECT_FALSE(fx->geneGlowShown());
    sg.current_gene = g->next_gene;
    um->refreshTopGene();
    ASSERT_TRUE(fx->geneGlowShown());
    const auto* glow = object("floating_panel/top_up/left/gene/glow").get<engine::UiImage>();
    // Each starts at the opposite extreme, so the first sample replaces both. A steady glow would
    // leave them equal and fail one of the two limits below.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 120; ++i) {
        host->frames(1);
        low = std::min(low, glow->alpha());
        high = std::max(high, glow->alpha());
    }
    EXPECT_LT(low, 0.5f);
    EXPECT_GT(high, 0.9f) << "it pulses";
    sg.current_gene = 0;
    um->refreshTopGene();
    EXPECT_FALSE(fx->geneGlowShown());
}

// The images are made in the first frames of the game, so the first coin eaten in play
// makes none.
TEST_F(Gains, TheImagesAreMadeBeforeTheFirstGain) {
    // The count includes hidden images, so it is already full before anything flies, and a gain
    // must not change it.
    EXPECT_EQ(pooled(), static_cast<std::size_t>(fx->poolSize));
    gm->getCoin(1, false);
    EXPECT_EQ(pooled(), static_cast<std::size_t>(fx->poolSize));
    EXPECT_EQ(fx->flyingCount(GainEffects::Gain::Coin), fx->iconsPerGain);
}

TEST_F(Gains, AFlurryOfGainsReusesOnePoolOfImages) {
    // No frame runs between these gains, so nothing can land and the demand outgrows the pool. The
    // number in flight then stops at poolSize and no images are added.
    for (int i = 0; i < 40; ++i) gm->getCoin(1, false);
    const std::size_t made = pooled();
    EXPECT_EQ(made, static_cast<std::size_t>(fx->poolSize));
    EXPECT_EQ(fx->flyingCount(GainEffects::Gain::Coin), fx->poolSize) << "as many as there are";
    host->advance(2.0f);
    for (int i = 0; i < 10; ++i) gm->getCoin(1, false);
    EXPECT_EQ(pooled(), made) << "nothing more is made";
    EXPECT_GT(fx->flyingCount(GainEffects::Gain::Coin), 0);
}
