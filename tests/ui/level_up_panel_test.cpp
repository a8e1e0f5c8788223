#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/localization.hpp"
#include "engine/format.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_image.hpp"
#include "support/allocation_count.hpp"
#include "ui_fixture.hpp"

namespace {

constexpr const char* kRows = "layer_panel/level_up/scroll/Viewport/Content";

// What a player reads in one row of the panel.
struct RowShown {
    std::string key, name, weight, picture;
    bool operator==(const RowShown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RowShown& r) {
    return out << r.key << " \"" << r.name << "\" \"" << r.weight << "\" " << r.picture;
}

class LevelUpPanel : public test_support::ShippedUi {
  protected:
    // The panel opened for `level`, as the end of its cut scene opens it.
    void openAt(int level) {
        gm->getSquidGen().current_level = level;
        um->toggleLevelUp(true);
    }
    std::vector<RowShown> shownRows() const {
        const auto textOf = [](const engine::GameObject& row, std::string_view part) {
            const engine::GameObject* obj = row.find(part);
            const auto* text = obj ? obj->get<engine::Text>() : nullptr;
            return text ? text->text() : std::string();
        };
        std::vector<RowShown> rows;
        for (const auto& row : object(kRows).children()) {
            if (!row->activeSelf()) continue;
            const engine::GameObject* frame = row->find("frame/img");
            const auto* img = frame ? frame->get<engine::UiImage>() : nullptr;
            rows.push_back({row->name(), textOf(*row, "desc/title"), textOf(*row, "desc/desc"),
                            img && img->sprite() ? img->sprite()->name : std::string()});
        }
        return rows;
    }
    // The rows the level's new fish call for, in the fish table's order.
    std::vector<RowShown> expectedRows() const {
        std::vector<RowShown> rows;
        const adapters::Localization& words = gm->localization();
        for (const core::Fish* fish : gm->getAllFishInfo(true))
            rows.push_back({fish->key, words.translate("fish_" + fish->key),
                            engine::format(words.translate("kg"), fish->exp), fish->key});
        return rows;
    }
    std::vector<const engine::GameObject*> rowObjects() const {
        std::vector<const engine::GameObject*> out;
        for (const auto& row : object(kRows).children()) out.push_back(row.get());
        return out;
    }
};

}  // namespace

// Level after level, more fish and fewer, in both languages: the panel shows exactly the
// fish that came within reach, each with its own picture, name and weight, and nothing of
// the rows an earlier level showed.
TEST_F(LevelUpPanel, ShowsExactlyTheNewFishOfEachLevelWhateverItShowedBefore) {
    struct Case {
        int level;
        const char* language;
    };
    const Case cases[] = {{2, "en"}, {3, "en"}, {10, "en"}, {4, "en"},
                          {4, "es"}, {2, "es"}, {2, "en"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(gm->localization().setCurrentLanguage(c.language));
        openAt(c.level);
        ASSERT_TRUE(isOpen("layer_panel/level_up")) << "level " << c.level;
        const std::vector<RowShown> expected = expectedRows();
        ASSERT_FALSE(expected.empty()) << "the table has new fish at level " << c.level;
        EXPECT_EQ(shownRows(), expected) << "level " << c.level << " in " << c.language;
        um->toggleLevelUp(false);
        host->frames(30);
    }
}

// The rows are made once: a later open shows them again, for the same fish without
// touching the heap, and for other fish in the same objects.
TEST_F(LevelUpPanel, OpensAgainWithTheRowsItMadeAndForTheSameFishWithoutTheHeap) {
    const std::vector<const engine::GameObject*> made = rowObjects();
    ASSERT_FALSE(made.empty()) << "rows are ready before the first open";
    openAt(2);
    um->toggleLevelUp(false);
    host->frames(30);

    const std::uint64_t before = test_support::allocationsOnThisThread();
    openAt(2);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(shownRows(), expectedRows());
    um->toggleLevelUp(false);
    host->frames(30);

    openAt(3);
    EXPECT_EQ(shownRows(), expectedRows());
    EXPECT_EQ(rowObjects(), made);
}

// The panel's rows are filled while the level's cut scene plays (the game is paused under
// it): when the scene ends the panel opens on them, the very rows, for the same fish.
TEST_F(LevelUpPanel, ItsRowsAreReadyWhileTheLevelsCutScenePlays) {
    gm->getSquidGen().current_level = 3;
    um->showLvUpCutScene(3, {});
    host->frames(30);
    EXPECT_FALSE(isOpen("layer_panel/level_up"));
    const std::vector<RowShown> expected = expectedRows();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shownRows(), expected) << "before the scene ends";
    const std::vector<const engine::GameObject*> ready = rowObjects();
    for (int i = 0; i < 600 && !isOpen("layer_panel/level_up"); ++i) host->frames(1);
    ASSERT_TRUE(isOpen("layer_panel/level_up"));
    EXPECT_EQ(shownRows(), expected);
    EXPECT_EQ(rowObjects(), ready);
}

// A level with nothing new opens no panel, hides no fish of an earlier one behind it, and
// play goes on.
TEST_F(LevelUpPanel, ALevelWithoutNewFishLeavesThePanelShutAndPlayGoingOn) {
    openAt(2);
    um->toggleLevelUp(false);
    host->frames(30);
    for (const core::Fish* fish : gm->getAllFishInfo(false))
        if (fish->level == 5) gm->fishLevel.add({fish->key, 0});  // all of them owned
    openAt(5);
    EXPECT_FALSE(isOpen("layer_panel/level_up"));
    EXPECT_FALSE(gm->isPaused());
    EXPECT_TRUE(shownRows().empty());
}
