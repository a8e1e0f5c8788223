#include "adapters/localization.hpp"
#include "avatar/squid_in_game.hpp"
#include "engine/format.hpp"
#include "ui_fixture.hpp"

namespace {

using Breeding = test_support::ShippedUi;

}  // namespace

// A full gene bar, bred as a player does it: the gene button, the breed button, the
// question's OK, and the egg that hatches a generation-2 squid with the coins it had,
// no DNA, and the tentacles its generation gives.
TEST_F(Breeding, FromTheGeneButtonThroughTheEggToTheNextGeneration) {
    core::SquidGeneration& sg = gm->getSquidGen();
    const core::Generation* first = gm->getCurrentSquidGenerationInfo();
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->next_gene, 0);
    sg.current_gene = first->next_gene;
    sg.current_coin = 1234;
    um->refreshTopGene();

    ASSERT_TRUE(click("floating_panel/top_right/gene"));
    ASSERT_TRUE(isOpen("layer_panel/gene_info"));
    ASSERT_TRUE(click("layer_panel/gene_info/panel/gene"));
    ASSERT_TRUE(isOpen("confirm_layer/confirm"));
    ASSERT_TRUE(click("confirm_layer/confirm/ok"));
    EXPECT_TRUE(isOpen("cut_scene/egg"));
    EXPECT_EQ(sg.current_generation, 1) << "not before the egg hatches";

    host->advance(3.2f);
    EXPECT_FALSE(isOpen("cut_scene/egg"));
    EXPECT_FALSE(gm->isPaused());
    const core::SquidGeneration& bred = gm->getSquidGen();
    EXPECT_EQ(bred.current_generation, 2);
    EXPECT_EQ(bred.current_level, 1);
    EXPECT_EQ(bred.current_coin, 1234);
    EXPECT_EQ(bred.current_gene, 0);
    const core::Generation* second = gm->getGenerationInfo(2);
    ASSERT_NE(second, nullptr);
    auto* squid = dynamic_cast<avatar::SquidInGame*>(gm->getSquidInGame());
    ASSERT_NE(squid, nullptr);
    EXPECT_EQ(static_cast<int>(squid->getTentacleList().size()), 2 + bred.current_mutant_long_leg);
    EXPECT_EQ(bred.current_mutant_long_leg, second->mutant_long_leg ? 1 : 0);
    EXPECT_EQ(textAt("floating_panel/top_up/left/level"),
              engine::format(gm->localization().translate("top_level"), 1, 2));
}
