#include <string>
#include <vector>

#include "adapters/localization.hpp"
#include "engine/format.hpp"
#include "engine/ui/ui_image.hpp"
#include "services/audio_manager.hpp"
#include "ui/fish_book_item.hpp"
#include "ui_fixture.hpp"

namespace {

class FishBook : public test_support::ShippedUi {
  protected:
    static std::string row(const std::string& key) {
        return "layer_panel/fish_book/scroll/Viewport/Content/" + key;
    }
    std::string term(const char* key, int value) {
        return engine::format(gm->localization().translate(key), value);
    }
    std::string label(const char* key, const std::string& value) {
        return engine::format(gm->localization().translate(key), value);
    }
    bool pictureIsBlack(const std::string& key) {
        const auto* img = object(row(key) + "/frame/img").get<engine::UiImage>();
        return img && img->color().r == 0.0f && img->color().g == 0.0f;
    }
};

}  // namespace

TEST_F(FishBook, HasARowPerBookFishInTableOrderNamedByKey) {
    const engine::GameObject& content = object("layer_panel/fish_book/scroll/Viewport/Content");
    std::vector<std::string> rows, fishes;
    for (const auto& child : content.children()) rows.push_back(child->name());
    for (const core::Fish* fish : gm->getAllFishInfo(false)) fishes.push_back(fish->key);
    EXPECT_EQ(rows, fishes);
    // Equal lists alone would also pass if both were empty or both held the event fish, so these
    // two checks rule that out.
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "pumpkin"), rows.end()) << "no event fish";
    EXPECT_FALSE(rows.empty());
}

// A locked fish within reach is bought with coins; then it shows its count and the price
// of the next one.
TEST_F(FishBook, UnlockingAFishFromItsRowPaysAndTurnsTheRowToLevelUps) {
    const core::Fish* sardine = gm->data().getFishInfo("sardine");
    ASSERT_NE(sardine, nullptr);
    ASSERT_LE(sardine->level, gm->getSquidGen().current_level);
    um->toggleFishBook(true);
    EXPECT_TRUE(gm->isPaused());
    EXPECT_TRUE(isOpen(row("sardine") + "/unlock"));
    EXPECT_FALSE(isOpen(row("sardine") + "/lvup"));
    EXPECT_EQ(textAt(row("sardine") + "/unlock/lv"), term("lv_met", sardine->level));
    EXPECT_EQ(textAt(row("sardine") + "/unlock/price"),
              label("btn_unlock_price", core::GameManager::kDigit(sardine->unlock_coin, 1000)));
    EXPECT_FALSE(pictureIsBlack("sardine"));

    gm->getSquidGen().current_coin = sardine->unlock_coin - 1;
    ASSERT_TRUE(click(row("sardine") + "/unlock"));
    EXPECT_EQ(gm->getFishLevel("sardine"), nullptr) << "one coin short";
    EXPECT_EQ(textAt("confirm_layer/msg/text"), gm->localization().translate("lack_coin_msg"));

    const auto* item = object(row("sardine")).get<ui::FishBookItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isSparkling()) << "a refused unlock does not sparkle";
    gm->getSquidGen().current_coin = sardine->unlock_coin;
    ASSERT_TRUE(click(row("sardine") + "/unlock"));
    ASSERT_NE(gm->getFishLevel("sardine"), nullptr);
    // The unlock sparkles and sounds; the sparks are gone a second later.
    EXPECT_TRUE(item->isSparkling());
    EXPECT_TRUE(services::AudioManager::getAm()->isPlaying("unlock"));
    host->advance(1.0f);
    EXPECT_FALSE(item->isSparkling());
    EXPECT_EQ(gm->getSquidGen().current_coin, 0);
    EXPECT_FALSE(isOpen(row("sardine") + "/unlock"));
    EXPECT_TRUE(isOpen(row("sardine") + "/lvup"));
    EXPECT_EQ(textAt(row("sardine") + "/lvup/count"), term("fish_count", 1));
    EXPECT_EQ(
        textAt(row("sardine") + "/lvup/panel/price"),
        label("btn_upgrade_price", core::GameManager::kDigit(sardine->count_coin.front(), 1000)));
    EXPECT_EQ(textAt("layer_panel/fish_book/scroll/coin/value"), "0");
}

TEST_F(FishBook, RowStatesByProgress) {
    um->toggleFishBook(true);
    // A fish above the squid's level shows black.
    gm->getSquidGen().current_level = 1;
    um->refreshFishBookItems();
    EXPECT_TRUE(pictureIsBlack("clownfish"));

    // At the end of its price list a fish is complete: no price, no action.
    const core::Fish* shrimp = gm->data().getFishInfo("shrimp");
    // Drops whatever entry the starting game has for this fish, so the count added next is the one
    // the row shows. That count equals the number of prices, which leaves nothing more to buy.
    gm->fishLevel.erase("shrimp");
    gm->fishLevel.add({"shrimp", static_cast<int>(shrimp->count_coin.size())});
    um->refreshFishBookItems();
    EXPECT_TRUE(isOpen(row("shrimp") + "/lvup/complete"));
    EXPECT_FALSE(isOpen(row("shrimp") + "/lvup/panel"));

    // A special fish keeps a fixed number once it is owned.
    const core::Fish* gold = gm->data().getFishInfo("s_goldfish");
    EXPECT_TRUE(isOpen(row("s_goldfish") + "/unlock"));
    // The stored number is 0, yet the row must show the first entry of count_coin, or 1 if that
    // list is empty: for this fish the label does not come from the stored number.
    gm->fishLevel.add({"s_goldfish", 0});
    um->refreshFishBookItems();
    EXPECT_TRUE(isOpen(row("s_goldfish") + "/lvup/complete"));
    EXPECT_EQ(textAt(row("s_goldfish") + "/lvup/count"),
              term("fish_count", gold->count_coin.empty() ? 1 : gold->count_coin.front()));
}

// Rows follow the collection while the book is closed too: it is current when it opens.
TEST_F(FishBook, AClosedBookIsCurrentWhenItOpens) {
    ASSERT_EQ(gm->getFishLevel("sardine"), nullptr);
    gm->getSquidGen().current_coin = 1000;
    // Buys past the panel, while it is closed and without a refresh call, so the row has to catch
    // up by itself by the time the book is open.
    ASSERT_TRUE(gm->unlockFish("sardine"));
    EXPECT_FALSE(isOpen("layer_panel/fish_book"));
    um->toggleFishBook(true);
    EXPECT_TRUE(isOpen(row("sardine") + "/lvup"));
    EXPECT_FALSE(isOpen(row("sardine") + "/unlock"));
}

// A closed book catches up with the game a row a frame, also with what no one told it
// (the squid's level set here): after as many frames as it has rows, every row shows
// the new state while the book is still closed.
TEST_F(FishBook, AClosedBookCatchesUpWithTheGameARowAFrame) {
    const core::Fish& clownfish = *gm->data().getFishInfo("clownfish");
    ASSERT_GT(clownfish.level, 1);
    const int rows =
        static_cast<int>(object("layer_panel/fish_book/scroll/Viewport/Content").children().size());
    for (const int level : {1, clownfish.level, 1}) {
        gm->getSquidGen().current_level = level;
        host->frames(rows);
        EXPECT_FALSE(isOpen("layer_panel/fish_book"));
        const bool reached = level >= clownfish.level;
        EXPECT_EQ(textAt(row("clownfish") + "/unlock/lv"),
                  term(reached ? "lv_met" : "lv_need", clownfish.level))
            << "level " << level;
        EXPECT_EQ(pictureIsBlack("clownfish"), !reached) << "level " << level;
    }
}

// Each state of a row, as the player reads it: which button shows, what it says it does
// and costs, the level as a requirement (met or not), and whether it looks usable.
TEST_F(FishBook, EachRowStateSaysWhatItsButtonDoesAndCosts) {
    const auto price = [](int coins) { return core::GameManager::kDigit(coins, 1000); };
    const core::Fish& sardine = *gm->data().getFishInfo("sardine");
    const core::Fish& clownfish = *gm->data().getFishInfo("clownfish");
    const core::Fish& gold = *gm->data().getFishInfo("s_goldfish");
    ASSERT_GT(clownfish.level, 1);
    struct Case {
        const char* what;
        const core::Fish* fish;
        int squidLevel;
        int coins;
        int bookLevel;  // -1: locked
        const char* button;
        std::string top;    // the level or count line
        std::string price;  // the action and its price, or "" when complete
        bool looksUsable;
    };
    const Case cases[] = {
        {"locked, level too low", &clownfish, 1, 1000000, -1, "unlock",
         term("lv_need", clownfish.level), label("btn_unlock_price", price(clownfish.unlock_coin)),
         false},
        {"locked, reached, coins short", &sardine, 1, sardine.unlock_coin - 1, -1, "unlock",
         term("lv_met", sardine.level), label("btn_unlock_price", price(sardine.unlock_coin)),
         false},
        {"locked, reached, affordable", &sardine, 1, sardine.unlock_coin, -1, "unlock",
         term("lv_met", sardine.level), label("btn_unlock_price", price(sardine.unlock_coin)),
         true},
        {"owned, next count affordable", &sardine, 1, sardine.count_coin[1], 1, "lvup",
         term("fish_count", 2), label("btn_upgrade_price", price(sardine.count_coin[1])), true},
        {"owned, next count too dear", &sardine, 1, sardine.count_coin[1] - 1, 1, "lvup",
         term("fish_count", 2), label("btn_upgrade_price", price(sardine.count_coin[1])), false},
        {"owned, complete", &sardine, 1, 0, static_cast<int>(sardine.count_coin.size()), "lvup",
         term("fish_count", static_cast<int>(sardine.count_coin.size()) + 1), "", true},
        {"special, locked, reached, coins short", &gold, gold.level, 0, -1, "unlock",
         term("lv_met", gold.level), label("btn_unlock_price", price(gold.unlock_coin)), false},
        {"special, owned", &gold, gold.level, 0, 0, "lvup",
         term("fish_count", gold.count_coin.empty() ? 1 : gold.count_coin.front()), "", true},
    };
    um->toggleFishBook(true);
    for (const Case& c : cases) {
        const std::string r = row(c.fish->key);
        gm->getSquidGen().current_level = c.squidLevel;
        gm->getSquidGen().current_coin = c.coins;
        gm->fishLevel.erase(c.fish->key);
        if (c.bookLevel >= 0) gm->fishLevel.add({c.fish->key, c.bookLevel});
        um->refreshFishBookItems();
        const bool unlock = std::string(c.button) == "unlock";
        EXPECT_EQ(isOpen(r + "/unlock"), unlock) << c.what;
        EXPECT_EQ(isOpen(r + "/lvup"), !unlock) << c.what;
        EXPECT_EQ(textAt(r + (unlock ? "/unlock/lv" : "/lvup/count")), c.top) << c.what;
        if (unlock)
            EXPECT_EQ(textAt(r + "/unlock/price"), c.price) << c.what;
        else if (c.price.empty())
            EXPECT_TRUE(isOpen(r + "/lvup/complete")) << c.what;
        else
            EXPECT_EQ(textAt(r + "/lvup/panel/price"), c.price) << c.what;
        const auto* item = object(r).get<ui::FishBookItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->buttonLooksEnabled(), c.looksUsable) << c.what;
        const auto* look = object(r + "/" + c.button).get<engine::UiImage>();
        const auto disabled = host->scene().resources().sprite("Img/UI/button_disabled");
        EXPECT_EQ(look->sprite() == disabled, !c.looksUsable) << c.what;
    }
    // A button that looks disabled still answers: it says why.
    gm->getSquidGen().current_level = 1;
    gm->getSquidGen().current_coin = 0;
    gm->fishLevel.erase("sardine");
    um->refreshFishBookItems();
    ASSERT_TRUE(click(row("sardine") + "/unlock"));
    EXPECT_EQ(textAt("confirm_layer/msg/text"), gm->localization().translate("lack_coin_msg"));
}
