/*
 * Checks what the game hands out by the calendar, by direct drops and by the event notice. A
 * calendar test sets the scene's clock, empties the list of opened calendars, calls
 * checkAttendance() and then compares that list with the stored day. The list grows from call to
 * call, so it must be emptied first. Claimed days are marks named "att_" plus the day in the
 * charged list, and a marked day gives nothing again. Rewards that fall into the sea are read back
 * as the values of the active drops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "adapters/preferences.hpp"
#include "companion_scene.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "world/coin_in_game.hpp"
#include "world/gene_in_game.hpp"
#include "world/meat_in_game.hpp"

namespace {

// The members are public because lambdas in the tests reach them through a TimedRewards&, which
// protected access from a derived test class would not allow.
class TimedRewards : public companion_test::CompanionScene {
  public:
    // Takes local time as text. A failed ASSERT leaves only this helper, so the calling test goes
    // on with the clock unchanged.
    void setNow(const char* localTime) {
        const auto t = core::parseStoredTime(localTime);
        ASSERT_TRUE(t) << localTime;
        scene->wallClock().set(*t);
    }
    // The values of the active drops of a kind.
    template <class Kind>
    std::vector<int> values(const std::function<int(const Kind&)>& value) {
        std::vector<int> out;
        // Drops that have been put to sleep are not seen, so the result is what lies in the scene
        // now.
        for (const Kind* k : scene->activeComponents<Kind>()) out.push_back(value(*k));
        return out;
    }
    std::vector<int> coins() {
        return values<world::CoinInGame>([](const world::CoinInGame& c) { return c.getCoin(); });
    }
    std::vector<int> genes() {
        return values<world::GeneInGame>([](const world::GeneInGame& g) { return g.getGene(); });
    }
    // Reads each active MeatInGame, whatever dropped it, and cuts its exp to an int so that it
    // compares like coins and genes.
    std::vector<int> cucumbers() {
        return values<world::MeatInGame>(
            [](const world::MeatInGame& m) { return static_cast<int>(m.getMeat().exp); });
    }
};

TEST_F(TimedRewards, DropsMakeTheirCountOfItemsWithOneSoundEach) {
    using Make = std::function<int(core::GameManager&, int value, int count)>;
    using Items = std::function<std::vector<int>(TimedRewards&)>;
    // One reader for each kind of drop, so a plain maker and its multiplied twin are checked in
    // the same way.
    const Items coinItems = [](TimedRewards& t) { return t.coins(); };
    const Items geneItems = [](TimedRewards& t) { return t.genes(); };
    const Items cucumberItems = [](TimedRewards& t) { return t.cucumbers(); };
    const engine::Vec2 at{0.0f, -10.0f};
    struct Case {
        const char* what;
        Make make;
        Items items;
    };
    const Case cases[] = {
        {"coins", [&](core::GameManager& g, int v, int n) { return g.makeCoin(v, n, at); },
         coinItems},
        {"DNA", [&](core::GameManager& g, int v, int n) { return g.makeGene(v, n, at); },
         geneItems},
        {"cucumbers", [&](core::GameManager& g, int v, int n) { return g.makeCucumber(v, n, at); },
         cucumberItems},
        {"multiplied coins",
         [&](core::GameManager& g, int v, int n) { return g.makeAdsCoin(v, n, at); }, coinItems},
        {"multiplied DNA",
         [&](core::GameManager& g, int v, int n) { return g.makeAdsGene(v, n, at); }, geneItems},
        {"multiplied cucumbers",
         [&](core::GameManager& g, int v, int n) { return g.makeAdsCucumber(v, n, at); },
         cucumberItems},
    };
    int value = 30;
    for (const Case& c : cases) {
        // Values run from 31 to 36. Items of earlier cases are still in the scene, and coins come
        // up twice, so only a value of its own tells which items a case made.
        ++value;  // each case's own items
        const std::size_t before = c.items(*this).size();
        const int sounds = ui->rewardSounds;
        EXPECT_EQ(c.make(*gm, value, 7), 7) << c.what;
        const std::vector<int> now = c.items(*this);
        EXPECT_EQ(now.size(), before + 7) << c.what;
        EXPECT_EQ(std::count(now.begin(), now.end(), value), 7) << c.what;
        // Seven items, but one sound for the whole batch.
        EXPECT_EQ(ui->rewardSounds, sounds + 1) << c.what;
    }
    EXPECT_EQ(gm->makeCoin(30, 0, {}), 0);
}

TEST_F(TimedRewards, AttendanceAcrossDays) {
    struct Step {
        const char* now;
        const char* calendar;  // the key the calendar opens on, or nothing
        int day;
        bool restartBefore = false;
    };
    // Each step goes on from the state the last one left, so their order matters. Days are told
    // apart by date and not by hours passed: 23:59 to 00:01 is a new day. After the clock moves
    // back to the 5th, the stored date must stay the 10th, or the later visit on the 10th would
    // open d3.
    const Step steps[] = {
        {"2026-03-01 10:00:00", "d0", 0},
        {"2026-03-01 23:59:00", nullptr, 0},  // the same day
        {"2026-03-02 00:01:00", "d1", 1},     // the next day, just after midnight
        {"2026-03-02 18:00:00", nullptr, 1, true},
        {"2026-03-10 09:00:00", "d2", 2, true},  // a gap counts as one day
        {"2026-03-05 09:00:00", nullptr, 2},     // the clock moved back
        {"2026-03-10 23:00:00", nullptr, 2},     // still the stored day
        {"2026-03-11 09:00:00", "d3", 3},
        {"2026-03-12 09:00:00", "d4", 4},
        {"2026-03-13 09:00:00", "d5", 5},
        {"2026-03-14 09:00:00", "d6", 6},
        {"2026-03-15 09:00:00", "d7", 7},
        {"2026-03-16 09:00:00", nullptr, 7},  // the calendar has seven days
        {"2026-04-20 09:00:00", nullptr, 7, true},
    };
    for (const Step& s : steps) {
        if (s.restartBefore) {
            // Saved first, so the new scene starts from the day reached so far.
            gm->saveData();
            startScene();
        }
        // Set after any restart, since the clock belongs to the scene that is running now.
        setNow(s.now);
        ui->calendars.clear();
        gm->checkAttendance();
        if (s.calendar) {
            ASSERT_EQ(ui->calendars.size(), 1u) << s.now;
            EXPECT_EQ(ui->calendars.front(), s.calendar) << s.now;
        } else {
            EXPECT_TRUE(ui->calendars.empty()) << s.now;
        }
        EXPECT_EQ(gm->getAttendanceDay(), s.day) << s.now;
    }
    // The test never calls giveAttReward() itself, so these marks show that checkAttendance() also
    // grants the day it opens.
    for (const char* day : {"d1", "d2", "d3", "d4", "d5", "d6", "d7"})
        EXPECT_TRUE(gm->isCharged(std::string("att_") + day)) << day << " counts as claimed";
    EXPECT_TRUE(gm->isCharged("penguin")) << "day 4 grants its pet";
    EXPECT_TRUE(gm->isCharged("otter")) << "day 7 grants its pet";
    EXPECT_TRUE(gm->fishLevel.contains("s_sunfish")) << "day 5 grants its fish";
}

// The calendar's fish joins the book as if bought, at any level and for nothing; a player
// who has it already gets its price instead.
TEST_F(TimedRewards, TheCalendarsFishIsUnlockedForFreeOrPaidOutWhenOwned) {
    // The fish and its price come from the game's data, so the test follows a change of either. It
    // stops here if day 5 no longer gives a fish.
    const core::AttItem* day5 = gm->data().getAttItem("d5");
    ASSERT_NE(day5, nullptr);
    ASSERT_EQ(day5->reward_type, "fish");
    const core::Fish* fish = gm->data().getFishInfo(day5->reward);
    ASSERT_NE(fish, nullptr);
    ASSERT_LT(gm->squidGeneration.current_level, fish->level) << "below its level, on purpose";
    const int coins = gm->getCurrentCoin();
    gm->giveAttReward("d5");
    ASSERT_NE(gm->fishLevel.find(fish->key), nullptr);
    EXPECT_EQ(gm->fishLevel.find(fish->key)->level, 0) << "as a fresh unlock";
    EXPECT_EQ(gm->getCurrentCoin(), coins) << "nothing paid";

    // With the day's mark still there, the second call would give nothing. Emptying the list
    // leaves the book as it is, so the call meets a fish already owned.
    gm->chargedList = {};  // a calendar begun anew, with the fish in the book already
    gm->giveAttReward("d5");
    // The price goes straight to the balance, with no coins to be collected first.
    EXPECT_EQ(gm->getCurrentCoin(), coins + fish->unlock_coin);
}

// A calendar entry that cannot be read is kept aside, and the days reached stay: a day
// stored as another type is taken from the days granted, an unreadable date counts as
// today's visit.
TEST_F(TimedRewards, ADamagedCalendarEntryKeepsTheDaysReached) {
    struct Case {
        const char* name;
        std::function<void(core::GameManager&)> damage;
        // The key under which the unreadable value must still be found afterwards.
        const char* keptAside;
        const char* calendar;  // opened on the next day
        int day;
    };
    // With the day unreadable, the marks d1 to d5 give 5, and the next date opens d6. With the
    // date unreadable, the day stays 5 and nothing opens, since the visit counts as the first of
    // that date.
    const Case cases[] = {
        {"a day stored as text",
         [](core::GameManager& g) { g.enSaveString(std::string(core::kSaveAttendanceDay), "5"); },
         "attendance_day_damaged", "d6", 6},
        {"a date stored as a number",
         [](core::GameManager& g) {
             g.enSaveInt(std::string(core::kSaveLastAccessTime), 20260305);
         },
         "last_access_time_damaged", nullptr, 5},
        {"a date that is no date",
         [](core::GameManager& g) {
             g.enSaveString(std::string(core::kSaveLastAccessTime), "5th of March");
         },
         "last_access_time_damaged", nullptr, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store and a fresh scene, or marks and kept values from the case
        // before would count here.
        gm->enRemoveAll();
        startScene();
        setNow("2026-03-05 10:00:00");
        gm->saveLastAccessTime(scene->wallClock().now());
        gm->saveAttendanceDay(5);
        // The marks have to match the stored day, because they are what the day is worked out from
        // when its own entry cannot be read.
        for (const char* d : {"d1", "d2", "d3", "d4", "d5"})
            gm->setCharged({std::string("att_") + d, "att"});
        // Done last, as the saves above would write over the damage.
        c.damage(*gm);

        setNow("2026-03-06 10:00:00");
        ui->calendars.clear();
        gm->checkAttendance();
        EXPECT_TRUE(gm->enKeyExist(c.keptAside));
        if (c.calendar) {
            ASSERT_EQ(ui->calendars.size(), 1u);
            EXPECT_EQ(ui->calendars.front(), c.calendar);
        } else {
            EXPECT_TRUE(ui->calendars.empty()) << "no day can be told to have passed";
        }
        EXPECT_EQ(gm->getAttendanceDay(), c.day);

        // The entries are whole again: the next date goes on from there.
        setNow("2026-03-07 10:00:00");
        ui->calendars.clear();
        gm->checkAttendance();
        // The day goes from 6 to 7 in the first case and from 5 to 6 in the others. The latter
        // works only if the check before stored a readable date in place of the damaged one.
        EXPECT_EQ(gm->getAttendanceDay(), c.day + 1);
        ASSERT_EQ(ui->calendars.size(), 1u);
        EXPECT_EQ(ui->calendars.front(), "d" + std::to_string(c.day + 1));
    }
}

// A stored day the game never writes is played as the nearest day it does: one below the
// first gets the next day's gift as day 0 would, one past the last a finished calendar.
TEST_F(TimedRewards, AStoredAttendanceDayOutsideTheCalendarIsPlayedAsTheNearestDay) {
    struct Case {
        int stored;
        int played;
        const char* nextDay;  // the calendar the next day opens on, or nothing
    };
    // The two ends of int are here because counting on from them must not overflow: 2147483647 + 1
    // does not fit. 8 is the nearest value past the last day.
    const Case cases[] = {{-5, 0, "d1"},
                          {std::numeric_limits<int>::min(), 0, "d1"},
                          {2147483647, 7, nullptr},
                          {8, 7, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setNow("2026-03-01 10:00:00");
        // The last visit is the day before the check, so a new day is due and only the stored
        // number decides what happens.
        gm->saveLastAccessTime(scene->wallClock().now());
        gm->saveAttendanceDay(c.stored);
        // Reading alone already gives the nearest day, before any check has run.
        EXPECT_EQ(gm->getAttendanceDay(), c.played);
        setNow("2026-03-02 10:00:00");
        ui->calendars.clear();
        gm->checkAttendance();
        if (c.nextDay) {
            ASSERT_EQ(ui->calendars.size(), 1u);
            EXPECT_EQ(ui->calendars.front(), c.nextDay);
            EXPECT_EQ(gm->getAttendanceDay(), c.played + 1);
        } else {
            EXPECT_TRUE(ui->calendars.empty());
            // Read straight from the store, because getAttendanceDay() would give 7 even if the
            // old number were still there.
            EXPECT_EQ(gm->enLoadInt(std::string(core::kSaveAttendanceDay)), c.played)
                << "stored as the day it is played as";
        }
    }
}

// A last visit dated in a year the clock cannot hold is no date: it grants no day.
TEST_F(TimedRewards, ALastVisitInAYearTheClockCannotHoldGrantsNoDay) {
    // One date far ahead and one far back. Taken as a real date, the early one would make today a
    // new day and grant d4.
    for (const char* stored : {"9999-12-31", "1600-01-01"}) {
        SCOPED_TRACE(stored);
        gm->enSaveString(std::string(core::kSaveLastAccessTime), stored);
        gm->saveAttendanceDay(3);
        setNow("2026-03-02 10:00:00");
        ui->calendars.clear();
        gm->checkAttendance();
        EXPECT_FALSE(gm->isCharged("att_d4"));
        // Another calendar may open without failing the test; only the day after the stored 3 is
        // ruled out.
        for (const std::string& shown : ui->calendars) EXPECT_NE(shown, "d4");
    }
}

TEST_F(TimedRewards, CalendarDaysDropTheirRewardsAtTheMouthOnce) {
    gm->giveAttReward("d1");  // 10 coins of 100
    // Round brackets make ten items of 100; braces would make a list of the two numbers. Comparing
    // whole lists also shows that no other coins are about.
    EXPECT_EQ(coins(), std::vector<int>(10, 100));
    gm->giveAttReward("d1");
    EXPECT_EQ(coins().size(), 10u) << "a claimed day gives nothing more";
    gm->giveAttReward("d2");  // 10 cucumbers of 200
    EXPECT_EQ(cucumbers(), std::vector<int>(10, 200));
    gm->giveAttReward("d3");
    EXPECT_EQ(genes(), std::vector<int>(10, 20));
    gm->giveAttReward("d9");  // no such day
    // A key the calendar does not have must leave no mark behind.
    EXPECT_FALSE(gm->isCharged("att_d9"));
}

TEST_F(TimedRewards, AnOwnedPetFromTheCalendarAddsNothingElse) {
    ASSERT_TRUE(gm->buyPet("penguin"));
    // Counted after the purchase, so whatever buying adds to the list is not taken for part of the
    // reward.
    const std::size_t ledger = gm->chargedList.size();
    const std::size_t before = coins().size() + genes().size() + cucumbers().size();
    gm->giveAttReward("d4");
    EXPECT_EQ(coins().size() + genes().size() + cucumbers().size(), before);
    // The day is marked even though it gave nothing, so it cannot be claimed later.
    EXPECT_EQ(gm->chargedList.size(), ledger + 1) << "only the day's own mark";
}

TEST_F(TimedRewards, AttendanceRunsHalfASecondIntoPlay) {
    setNow("2026-05-01 08:00:00");
    gm->showAtt();
    run(0.4f);
    EXPECT_TRUE(ui->calendars.empty());
    // This makes 0.6 s in all. The two checks stand 0.1 s on either side of the half second, which
    // leaves room for the length of a frame.
    run(0.2f);
    ASSERT_EQ(ui->calendars.size(), 1u);
    EXPECT_EQ(ui->calendars.front(), "d0");
}

TEST_F(TimedRewards, EventNoticeOnlyWhileTheEventRunsAndUntilDismissed) {
    struct Case {
        bool event;
        int dismissed;
        int notices;
    };
    // The four pairs cover both flags in full: only a running event that has not been dismissed
    // shows the notice.
    const Case cases[] = {{false, 0, 0}, {true, 0, 1}, {true, 1, 0}, {false, 1, 0}};
    for (const Case& c : cases) {
        gm->isHalloweenEvent = c.event;
        gm->prefs().setInt(core::kPrefEventHalloweenInfo, c.dismissed);
        ui->halloweenNotices = 0;
        bool then = false;
        // The callback must run in each case, with or without a notice. No frame passes before the
        // check, so it has to be called before showEvent() returns.
        gm->showEvent([&] { then = true; });
        EXPECT_EQ(ui->halloweenNotices, c.notices) << c.event << c.dismissed;
        EXPECT_TRUE(then) << "the start of play goes on";
    }
}

}  // namespace
