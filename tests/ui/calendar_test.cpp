#include <string>

#include "adapters/localization.hpp"
#include "engine/format.hpp"
#include "ui_fixture.hpp"

namespace {

using Calendar = test_support::ShippedUi;

}  // namespace

// Each day's cell says its day and what it gives, from the calendar's rows.
TEST_F(Calendar, EachDayShowsItsRewardAndDay) {
    struct Case {
        const char* path;
        std::string title;
        std::string desc;
    };
    const auto tr = [this](const char* key) { return gm->localization().translate(key); };
    const core::AttItem& d1 = *gm->data().getAttItem("d1");
    const Case cases[] = {
        {"layer_panel/att/panel/wrapper/top/d1", engine::format(tr("att_day"), 1),
         engine::format(tr("coin"), engine::format("{0:#,###}", d1.value * d1.count))},
        {"layer_panel/att/panel/wrapper/top2/d3", engine::format(tr("att_day"), 3),
         engine::format(tr("att_dna"),
                        engine::format("{0:#,###}", gm->data().getAttItem("d3")->value *
                                                        gm->data().getAttItem("d3")->count))},
        {"layer_panel/att/panel/wrapper/top2/d4", engine::format(tr("att_day"), 4),
         engine::format(tr("att_pet"), tr(("pet_" + gm->data().getAttItem("d4")->reward).c_str()))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(textAt(std::string(c.path) + "/title"), c.title);
        EXPECT_EQ(textAt(std::string(c.path) + "/desc"), c.desc);
        EXPECT_FALSE(isOpen(std::string(c.path) + "/ok")) << "nothing claimed yet";
    }
}

// Opening for a day stamps that day and pauses; a key no cell has stamps nothing; closing
// resumes and keeps the stamp.
TEST_F(Calendar, OpeningForADayStampsItAndClosingKeepsTheStamp) {
    um->toggleAtt(true, "d0");
    EXPECT_TRUE(isOpen("layer_panel/att"));
    EXPECT_TRUE(gm->isPaused());
    for (const char* day : {"top/d1", "top/d2", "top2/d3", "bottom2/d7"})
        EXPECT_FALSE(isOpen(std::string("layer_panel/att/panel/wrapper/") + day + "/ok")) << day;
    ASSERT_TRUE(click("layer_panel/att/close"));
    EXPECT_FALSE(gm->isPaused());

    // The stamp follows the key passed in, not the days before it: d2 is marked and d1 stays bare.
    um->toggleAtt(true, "d2");
    EXPECT_TRUE(isOpen("layer_panel/att/panel/wrapper/top/d2/ok"));
    EXPECT_FALSE(isOpen("layer_panel/att/panel/wrapper/top/d1/ok"));
    host->advance(3.0f);
    back();
    EXPECT_FALSE(isOpen("layer_panel/att"));
    EXPECT_FALSE(gm->isPaused());
    // The mark still reads as open inside a closed panel, so isOpen here tells the cell's own
    // state, not what is on screen.
    EXPECT_TRUE(isOpen("layer_panel/att/panel/wrapper/top/d2/ok"));
}

// Today is marked: the day's cell on a gift day; on the first day played, which gives no
// gift yet ("d0"), a note that says so and that the first gift comes tomorrow.
TEST_F(Calendar, TodayIsMarkedAndTheFirstDaySaysTheFirstGiftComesTomorrow) {
    const std::string cells = "layer_panel/att/panel/wrapper/";
    const std::string note = "layer_panel/att/panel/note";
    um->toggleAtt(true, "d0");
    EXPECT_TRUE(isOpen(note));
    EXPECT_EQ(textAt(note + "/text"), gm->localization().translate("att_first_gift"));
    for (const char* cell : {"top/d1", "top/d2", "top2/d3", "bottom2/d7"})
        EXPECT_FALSE(isOpen(cells + cell + "/today")) << cell;
    um->toggleAtt(false, {});

    um->toggleAtt(true, "d3");
    EXPECT_FALSE(isOpen(note));
    EXPECT_TRUE(isOpen(cells + "top2/d3/today"));
    EXPECT_EQ(textAt(cells + "top2/d3/today/tag/Text"), gm->localization().translate("att_today"));
    EXPECT_FALSE(isOpen(cells + "top/d1/today"));
}
