#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "adapters/localization.hpp"
#include "engine/format.hpp"
#include "engine/template.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "support/allocation_count.hpp"
#include "ui/tutorial_scene.hpp"
#include "ui_fixture.hpp"

namespace {

using CutScenes = test_support::ShippedUi;

}  // namespace

// A level-up stands still for 1 s and animates for 3 s with the game paused; then play
// resumes, the caller hears of it, and 0.1 s later the level's panel opens and pauses.
TEST_F(CutScenes, ALevelUpPlaysFourSecondsThenOpensItsPanelAMomentLater) {
    int done = 0;
    um->showLvUpCutScene(2, [&done] { ++done; });
    EXPECT_TRUE(gm->isPaused());
    EXPECT_TRUE(isOpen("cut_scene/lv")) << "level 2 has no scene of its own";
    host->advance(3.9f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(gm->isPaused());
    host->advance(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(gm->isPaused());
    EXPECT_FALSE(isOpen("layer_panel/level_up")) << "not before the scene is gone";
    host->advance(0.1f);
    EXPECT_FALSE(isOpen("cut_scene/lv"));
    EXPECT_TRUE(isOpen("layer_panel/level_up"));
    EXPECT_TRUE(gm->isPaused());
    EXPECT_EQ(done, 1);
}

// Levels with a scene of their own reveal their part; the others slide the legs in.
TEST_F(CutScenes, EachLevelRevealsItsOwnPart) {
    struct Case {
        int level;
        const char* scene;
        const char* part;  // fading, or null for the sliding legs
        float from, to;
    };
    const Case cases[] = {{3, "lv3", "lv3/squid/scar", 0.0f, 1.0f},
                          {5, "lv5", "lv5/squid/ear", 1.0f, 0.0f},
                          {9, "lv9", "lv9/squid/muscle", 0.0f, 1.0f},
                          {4, "lv", nullptr, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        um->showLvUpCutScene(c.level, {});
        EXPECT_TRUE(isOpen(std::string("cut_scene/") + c.scene));
        if (c.part) {
            const auto* image = object(std::string("cut_scene/") + c.part).get<engine::UiImage>();
            ASSERT_NE(image, nullptr);
            EXPECT_FLOAT_EQ(image->alpha(), c.from);
            host->advance(2.5f);
            EXPECT_GT(std::abs(image->alpha() - c.from), 0.2f) << "on its way";
            host->advance(1.6f);
            EXPECT_FLOAT_EQ(image->alpha(), c.to);
        } else {
            engine::GameObject& legs = object("cut_scene/lv/legs1");
            host->advance(0.5f);
            const float waiting = legs.position().x;
            host->advance(3.6f);
            EXPECT_NE(legs.position().x, waiting) << "the legs slid in";
        }
        EXPECT_EQ(
            textAt(std::string("cut_scene/") + c.scene + "/level"),
            engine::format(gm->localization().translate("top_level"),
                           gm->getSquidGen().current_level, gm->getSquidGen().current_generation));
        host->advance(0.2f);
        ASSERT_TRUE(isOpen("layer_panel/level_up"));
        ASSERT_TRUE(click("layer_panel/level_up/close"));
    }
}

// The intro hands back only when its button is tapped; the egg when it has dropped in.
TEST_F(CutScenes, TheIntroWaitsForItsButtonAndTheEggForItsFall) {
    int introDone = 0;
    um->showIntroCutScene([&introDone] { ++introDone; });
    host->advance(10.0f);
    EXPECT_EQ(introDone, 0);
    EXPECT_TRUE(gm->isPaused());
    ASSERT_TRUE(click("cut_scene/intro/btn"));
    EXPECT_EQ(introDone, 1);
    EXPECT_FALSE(gm->isPaused());
    EXPECT_FALSE(isOpen("cut_scene/intro"));

    int eggDone = 0;
    um->showEggCutScene(2, [&eggDone] { ++eggDone; });
    EXPECT_TRUE(gm->isPaused());
    EXPECT_EQ(textAt("cut_scene/egg/text"),
              engine::format(gm->localization().translate("scene_egg"), 2));
    host->advance(2.9f);
    EXPECT_EQ(eggDone, 0);
    host->advance(0.2f);
    EXPECT_EQ(eggDone, 1);
    EXPECT_FALSE(gm->isPaused());
    EXPECT_FALSE(isOpen("cut_scene/egg"));
}

// Each tap shows the next page; the tap after the last closes the set and hands back.
TEST_F(CutScenes, ATutorialTurnsItsPagesAndClosesAfterTheLast) {
    auto* pages = object("tutorial/start").get<ui::TutorialScene>();
    ASSERT_NE(pages, nullptr);
    ASSERT_GE(pages->pages().size(), 2u);
    int done = 0;
    um->showTutorial("start", [&done] { ++done; });
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < pages->pages().size(); ++i) {
        EXPECT_TRUE(isOpen("tutorial/start"));
        EXPECT_TRUE(gm->isPaused());
        seen.push_back(textAt("tutorial/start/text"));
        EXPECT_EQ(seen.back(), gm->localization().translate(pages->pages()[i].desc_id));
        EXPECT_EQ(done, 0);
        ASSERT_TRUE(click("tutorial/start/btn"));
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(isOpen("tutorial/start"));
    EXPECT_FALSE(gm->isPaused());
    EXPECT_NE(seen.front(), seen.back());

    // A set with no pages closes at once.
    engine::GameObject& coin = object("tutorial/coin");
    engine::TemplateContext context(coin);
    coin.get<ui::TutorialScene>()->load(nlohmann::json{{"tutorial", nlohmann::json::array()}},
                                        context);
    um->showTutorial("coin", [&done] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(isOpen("tutorial/coin"));
    EXPECT_FALSE(gm->isPaused());
}

// A dialog or panel closed while a cut scene shows leaves the scene's pause alone: the sea
// stays still under the scene until the scene itself hands back.
TEST_F(CutScenes, ClosingADialogOrPanelDuringACutSceneKeepsThePause) {
    const std::function<void()> overTheScene[] = {
        [this] {
            back();  // nothing of the back key's lists is open: the quit dialog opens
            ASSERT_TRUE(isOpen("confirm_layer/quit"));
            back();
            ASSERT_FALSE(isOpen("confirm_layer/quit"));
        },
        [this] {
            um->toggleConfig(true);
            um->toggleConfig(false);
        }};
    for (const auto& openAndClose : overTheScene) {
        int done = 0;
        um->showLvUpCutScene(2, [&done] { ++done; });
        host->advance(1.0f);
        openAndClose();
        EXPECT_TRUE(gm->isPaused()) << "the level-up scene is still on screen";
        host->advance(3.2f);
        EXPECT_EQ(done, 1) << "the scene ends on real time as before";
        ASSERT_TRUE(isOpen("layer_panel/level_up"));
        ASSERT_TRUE(click("layer_panel/level_up/close"));
        EXPECT_FALSE(gm->isPaused());
    }
    // Under the start-up cover the sea runs, and a dialog closed there resumes it.
    object(gm->loadingObjPath.substr(std::string("layeredUI/").size())).setActive(true);
    um->toggleQuit(true);
    um->toggleQuit(false);
    EXPECT_FALSE(gm->isPaused());
}

// The whale swims to the middle of the screen; the story's lines start under its fin, in
// every language.
TEST_F(CutScenes, TheStoryStartsUnderTheWhale) {
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        restartIn(language);
        for (const char* key : {"intro", "ending"}) {
            SCOPED_TRACE(key);
            const std::string scene = std::string("cut_scene/") + key;
            if (std::string(key) == "intro")
                um->showIntroCutScene({});
            else
                um->showEndingCutScene({});
            host->advance(4.0f);  // the whale has arrived and the button popped up
            const auto whale = engine::screenRectOf(object(scene + "/whale"));
            const engine::GameObject& story = object(scene + "/story");
            const auto box = engine::screenRectOf(story);
            const auto* text = story.get<engine::Text>();
            const engine::Canvas* canvas = engine::Canvas::of(story);
            ASSERT_TRUE(whale && box && text && canvas);
            ASSERT_EQ(text->verticalAlign, engine::TextVerticalAlign::Middle);
            const float lines = text->preferredSize().y * canvas->scale();
            const float linesTop = (box->min.y + box->max.y) / 2.0f - lines / 2.0f;
            EXPECT_GT(linesTop, whale->max.y) << "the lines start above the whale's box ends";
            EXPECT_LT((box->min.y + box->max.y) / 2.0f + lines / 2.0f,
                      engine::screenRectOf(object(scene + "/btn"))->min.y)
                << "and end above the button";
            ASSERT_TRUE(click(scene + "/btn"));
        }
    }
}

// The level-up names the level reached and the squid grows while it plays; the panel after
// it leads straight to the fish book, whose rows unlock the new fish.
TEST_F(CutScenes, ALevelUpNamesTheLevelGrowsTheSquidAndLeadsToTheFishBook) {
    gm->getSquidGen().current_level = 2;  // a level with new fish, so the panel opens
    um->showLvUpCutScene(3, {});
    const std::string scene = isOpen("cut_scene/lv3") ? "cut_scene/lv3" : "cut_scene/lv";
    EXPECT_EQ(textAt(scene + "/title"),
              engine::format(gm->localization().translate("lv_up_banner"), 3));
    const float before = object(scene + "/squid").localScale().x;
    host->advance(3.0f);
    const float after = object(scene + "/squid").localScale().x;
    EXPECT_LT(before, 0.9f);
    EXPECT_NEAR(after, 1.0f, 0.02f) << "grown to its size";

    host->advance(1.5f);
    ASSERT_TRUE(isOpen("layer_panel/level_up"));
    ASSERT_TRUE(click("layer_panel/level_up/book"));
    EXPECT_FALSE(isOpen("layer_panel/level_up"));
    EXPECT_TRUE(isOpen("layer_panel/fish_book"));
    EXPECT_TRUE(gm->isPaused()) << "the book pauses as it always does";
    ASSERT_TRUE(click("layer_panel/fish_book/close"));
    EXPECT_FALSE(gm->isPaused());
}

// A level-up after the first one (its cut scene built and seen) logs its event, writes the
// scene's texts and starts its animations without touching the heap: the frame a meal
// brings the level in stays as cheap as any other.
TEST_F(CutScenes, ALevelUpAfterTheFirstTouchesNoHeap) {
    const auto playOut = [this] {
        host->advance(4.5f);
        if (isOpen("layer_panel/level_up")) {
            ASSERT_TRUE(click("layer_panel/level_up/close"));
        }
        host->advance(0.5f);
        ASSERT_FALSE(gm->isPaused());
    };
    gm->levelUp();
    playOut();
    for (int round = 0; round < 2; ++round) {
        const int level = gm->getSquidGen().current_level;
        const std::uint64_t before = test_support::allocationsOnThisThread();
        gm->levelUp();
        EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u) << "to " << level + 1;
        EXPECT_EQ(gm->getSquidGen().current_level, level + 1);
        EXPECT_TRUE(gm->isPaused()) << "its cut scene plays";
        playOut();
    }
}
