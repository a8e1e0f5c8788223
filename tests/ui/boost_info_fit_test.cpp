#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adapters/localization.hpp"
#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"
#include "ui/ui_manager.hpp"

namespace {

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 1.0f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// The most the boost information panel can be asked to show: the last generation, every
// pet of the table equipped (the event pets granted), and a boost running.
void fillWithTheMostASaveHolds(core::GameManager& gm) {
    gm.getSquidGen().current_generation = gm.data().generationList().records().back().generation;
    for (const core::Pet* pet : gm.data().getPetList()) {
        if (!gm.isCharged(pet->key)) gm.setCharged({pet->key, "pet"});
        gm.equipPet(pet->key);
    }
    gm.getSquidGen().left_ads_buff_time = 170.0f;
    gm.refreshBuff();
    ui::UIManager::getUm()->refreshBuff();
}

}  // namespace

// Every line of each card (its title, the generation, each pet and the power-up) shows
// inside the card, in each language, on a small, a tall and a square-ish screen.
TEST(BoostInfoPanel, EveryLineShowsInsideItsCardWithTheMostASaveHolds) {
    const engine::Vec2 screens[] = {{540, 960}, {1080, 2400}, {1536, 2048}};
    for (const char* language : {"en", "es"}) {
        for (const engine::Vec2 screen : screens) {
            const std::string where = std::string(language) + " " + std::to_string(int(screen.x)) +
                                      "x" + std::to_string(int(screen.y));
            test_support::ScopedTempDir saves{"squid-boost-info"};
            {
                adapters::Preferences prefs(saves.path() / "preferences.json");
                ASSERT_TRUE(prefs.setString("language", language));
            }
            app::HostOptions options = test_support::headlessOptions(saves.path());
            options.windowSize = screen;
            app::GameHost host(options);
            ASSERT_TRUE(host.start()) << host.error();
            host.frames(1);
            core::GameManager* gm = core::GameManager::getGm();
            ASSERT_NE(gm, nullptr);
            test_support::skipWelcome(*gm);
            host.advance(3.5f);
            fillWithTheMostASaveHolds(*gm);
            ui::UIManager::getUm()->toggleBoostInfo(true);
            host.advance(1.0f);  // past the open animation

            engine::GameObject* panel = host.scene().find("layeredUI/layer_panel/boost_info");
            ASSERT_NE(panel, nullptr);
            const auto onScreen = [](const engine::GameObject& o) {
                return engine::screenRectOf(o).value_or(engine::Rect{});
            };
            EXPECT_TRUE(inside(onScreen(*panel), engine::Rect{{0, 0}, screen}))
                << where << ": the panel leaves the screen";
            const struct {
                const char* card;
                float multi;
            } cards[] = {{"exp", gm->getBuff().exp_multi_const},
                         {"coin", gm->getBuff().coin_multi_const},
                         {"speed", gm->getBuff().speed_multi_const}};
            for (const auto& c : cards) {
                engine::GameObject* card = panel->find(std::string("wrapper/panel/") + c.card);
                ASSERT_NE(card, nullptr) << c.card;
                const auto* text = card->find("desc/Text")->get<engine::Text>();
                const auto* textRect = card->find("desc/Text")->get<engine::RectTransform>();
                // The power-up's line is there to be seen, beside the generation's.
                EXPECT_NE(text->text().find(gm->localization().translate("banner_powerup")),
                          std::string::npos)
                    << where << " " << c.card;
                const engine::Vec2 need = text->preferredSize();
                const engine::Vec2 room = textRect->rect().size();
                EXPECT_LE(need.x, room.x + 1.0f) << where << " " << c.card << ": too wide";
                EXPECT_LE(need.y, room.y + 1.0f)
                    << where << " " << c.card << ": " << need.y << " tall in " << room.y;
                EXPECT_TRUE(inside(onScreen(*card->find("desc/Text")), onScreen(*card)))
                    << where << " " << c.card;
                EXPECT_GT(c.multi, 0.0f);
            }
            // The card's title is its text's first line, and no label repeats it.
            EXPECT_EQ(panel->find("wrapper/panel/exp/title"), nullptr) << where;
        }
    }
}
