/*
 * Plays the game unattended, with a person's delay before acting, and records what happens along
 * the way. Each call to act first compares the game with what was seen last time, to note progress
 * and meals. It then either deals with the panel that pauses the game, or taps the turtle, starts
 * the boost and, at intervals, shops and breeds. A session must be started first, since that
 * fetches the game controller and takes the values the comparisons begin from. Delays during play
 * are measured in played seconds, the delay before closing a panel on the host's clock.
 */
#include "app/keen_player.hpp"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "app/game_host.hpp"
#include "app/simulation_run.hpp"
#include "companions/turtle_in_game.hpp"
#include "companions/turtle_reward.hpp"
#include "core/game_manager.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace app {

namespace {

// How long the player takes to see something and act on it, in seconds.
constexpr double kReactSeconds = 1.0;
// A stretch without a meal this long is logged, with where the squid ended it.
constexpr double kLongHungerSeconds = 30.0;
// How often it looks into the fish book, in seconds of play.
constexpr double kShopSeconds = 1.0;

constexpr const char* kRewardBox = "layeredUI/layer_panel/box";
constexpr const char* kBiggerReward = "layeredUI/layer_panel/box/panel/btn/ads";

// An object that does not exist counts as not shown, and so does one under an inactive parent.
bool shown(GameHost& host, const char* path) {
    const engine::GameObject* obj = host.scene().find(path);
    return obj && obj->activeInHierarchy();
}

}  // namespace

// Mixing the seed with a constant gives this generator a different sequence from one of the same
// kind started with the plain seed.
KeenPlayer::KeenPlayer(std::uint64_t seed, PlayerHabits habits)
    : habits_(habits), random_(seed ^ 0x6b65656eULL) {}

// Forgets waits and offers from the session before, but keeps the played time, the events and the
// longest hunger, which run on across sessions.
void KeenPlayer::startSession(GameHost& host) {
    host_ = &host;
    gm_ = host.gameManager();
    pausedSince_ = -1.0;
    // One interval before zero, so the first look is due even at played time 0: 0 - (-1) reaches
    // the 1 second needed.
    lastShop_ = -1.0;
    boostReadySince_.reset();
    turtleOutSince_.reset();
    turtleDecided_ = false;
    offered_.reset();
    if (!gm_) return;
    generation_ = gm_->squidGeneration.current_generation;
    level_ = gm_->squidGeneration.current_level;
    attendanceDay_ = gm_->getAttendanceDay();
    ending_ = gm_->squidGeneration.is_ending;
    // Hunger is counted from the last known played time, so the gap between sessions adds nothing.
    lastMeal_ = played_;
    fed_ = fedNow();
}

void KeenPlayer::act(double playedSeconds) {
    if (!gm_ || !gm_->isInit()) return;
    // Set before the watchers run, because their notes and hunger times are stamped with it.
    played_ = playedSeconds;
    watchProgress();
    watchMeals();
    if (gm_->isPaused()) {
        closePanels();
        return;
    }
    pausedSince_ = -1.0;
    tapTurtle();
    if (habits_.boosts) startBoost();
    if (played_ - lastShop_ >= kShopSeconds) {
        lastShop_ = played_;
        shop();
        breed();
    }
}

// The log line comes first because the strings are moved away after it. Times are kept in minutes,
// so 90 played seconds become 1.5.
void KeenPlayer::note(std::string event, std::string detail) {
    engine::log().info("player: {} {} at minute {:.2f}", event, detail, played_ / 60.0);
    events_.push_back({played_ / 60.0, std::move(event), std::move(detail)});
}

// ---- What pauses the game ---------------------------------------------------------------

void KeenPlayer::closePanels() {
    // A negative value means that no pause is being timed.
    if (pausedSince_ < 0.0) pausedSince_ = host_->clock();
    if (host_->clock() - pausedSince_ < kReactSeconds) return;
    // An open reward box with an offer pending is answered, not merely closed, or the reward would
    // be lost. If no panel could be closed, the timer is left running and the next call tries
    // again.
    if (offered_ && shown(*host_, kRewardBox)) {
        takeTurtleReward();
    } else if (!closeTopmostPanel(*host_)) {
        return;
    }
    // Starts the delay afresh, so a panel that follows gets its own second.
    pausedSince_ = -1.0;
}

// ---- The turtle -------------------------------------------------------------------------

void KeenPlayer::tapTurtle() {
    auto* turtle = dynamic_cast<companions::TurtleInGame*>(gm_->getTurtleInGame());
    // The turtle's leaving clears the decision, so each time it comes out it is decided on once.
    if (!turtle || !gm_->isTurtleOut()) {
        turtleOutSince_.reset();
        turtleDecided_ = false;
        return;
    }
    if (!turtleOutSince_) turtleOutSince_ = played_;
    if (turtleDecided_ || played_ - *turtleOutSince_ < kReactSeconds) return;
    // Set before the draw, so that a "no" holds for this visit instead of being drawn again on
    // every call.
    turtleDecided_ = true;
    // The draw lies between 0 and 1, so a share of 0.3 accepts about three turtles in ten and a
    // share of 0 none.
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) >= habits_.turtleShare) return;
    if (turtle->getIsUsed() || !turtle->use()) return;
    // What the turtle's own tap does: the reward box with what the squid needs most.
    const companions::TurtleReward reward = turtle->chooseReward();
    if (reward.type.empty()) return;
    // Remembered for closePanels, which takes the reward once the box has been up long enough.
    offered_ = Reward{reward.type, reward.value, reward.count};
    gm_->ui().toggleBox(true, reward.type, reward.value, reward.count);
}

void KeenPlayer::takeTurtleReward() {
    // Copied before the reset; the caller has made sure that an offer exists.
    const Reward r = *offered_;
    offered_.reset();
    // The box's bigger button; should the box have changed shape, what that button does.
    if (!host_->clickUi(kBiggerReward)) {
        gm_->ui().toggleBox(false, {}, 0, 0);
        gm_->takeTurtleReward(r.type, r.value, r.count, true);
    }
    // Records the multiplied amount: a count of 2 with an adsMulti of 3 is noted as 6.
    note("turtle", fmt::format("{} {} of {}", r.count * gm_->adsMulti, r.type, r.value));
}

// ---- The boost --------------------------------------------------------------------------

void KeenPlayer::startBoost() {
    const core::SquidGeneration& squid = gm_->squidGeneration;
    // While either timer runs there is nothing to start, and the reaction delay begins again once
    // both have run out.
    if (squid.left_ads_buff_time > 0.0f || squid.left_ads_buff_cool_time > 0.0f) {
        boostReadySince_.reset();
        return;
    }
    if (!boostReadySince_) boostReadySince_ = played_;
    if (played_ - *boostReadySince_ >= kReactSeconds) gm_->startBoost(true);
}

// ---- The fish book ----------------------------------------------------------------------

void KeenPlayer::shop() {
    // A few purchases a look at most: each one is a tap.
    for (int taps = 0; taps < 8; ++taps) {
        // A successful unlock leads straight to another look. When the cheapest fish is still too
        // dear, `saving` ends the round, so that its coins do not go into level-ups.
        bool saving = false;
        if (unlockCheapest(saving)) continue;
        if (saving || !levelUpBook()) return;
    }
}

// Considers fish within the squid's level that are not in the book yet; of equal prices the first
// wins. `saving` is set only when coins are short, so a refused unlock still lets the caller try a
// level-up.
bool KeenPlayer::unlockCheapest(bool& saving) {
    const int level = gm_->squidGeneration.current_level;
    const core::Fish* cheapest = nullptr;
    for (const core::Fish* fish : gm_->getAllFishInfo(false)) {
        if (fish->level > level || gm_->getFishLevel(fish->key)) continue;
        if (!cheapest || fish->unlock_coin < cheapest->unlock_coin) cheapest = fish;
    }
    if (!cheapest) return false;
    if (gm_->getCurrentCoin() < cheapest->unlock_coin) {
        saving = true;
        return false;
    }
    if (!gm_->unlockFish(cheapest->key)) return false;
    note("unlock", cheapest->key);
    return true;
}

bool KeenPlayer::levelUpBook() {
    const core::Fish* best = nullptr;
    // Below zero, so that even a fish worth 0 can be chosen.
    double bestWorth = -1.0;
    for (const core::Fish* fish : gm_->getAllFishInfo(false)) {
        const core::FishLevel* book = gm_->getFishLevel(fish->key);
        // The special line keeps a fixed number alive: its list is no price of levels.
        if (!book || fish->is_charged_fish) continue;
        // The current level is the index of the next price: at level 1 the price is count_coin[1].
        // An index past the end of the list means there is no further level to buy.
        const auto step = static_cast<std::size_t>(book->level);
        if (step >= fish->count_coin.size()) continue;
        const int price = fish->count_coin[step];
        if (price > gm_->getCurrentCoin()) continue;
        // Experience per coin: 10 for 5 coins is worth 2 and beats 12 for 12 coins. The lower
        // bound of 1 keeps a free step from dividing by zero.
        const double worth = fish->exp / std::max(price, 1);
        if (worth > bestWorth) {
            best = fish;
            bestWorth = worth;
        }
    }
    if (!best || !gm_->levelUpFish(best->key)) return false;
    // The level is read again after the purchase, so the note shows the new one.
    note("upgrade", fmt::format("{} {}", best->key, gm_->getFishLevel(best->key)->level));
    return true;
}

// ---- Breeding and what the game gives ---------------------------------------------------

void KeenPlayer::breed() {
    const core::Generation* gen = gm_->getCurrentSquidGenerationInfo();
    if (!gen || gen->next_gene < 0 || gm_->isBreeding() || !gm_->isGeneFull()) return;
    gm_->breed(false);
}

void KeenPlayer::watchProgress() {
    const core::SquidGeneration& squid = gm_->squidGeneration;
    // A new generation takes over its level as it stands, so the change is noted as one breeding
    // and not as level-ups.
    if (squid.current_generation != generation_) {
        generation_ = squid.current_generation;
        level_ = squid.current_level;
        note("breed", fmt::format("generation {}", generation_));
    }
    // Several levels gained between two calls get a note each: from 3 to 5 gives level 4 and level
    // 5.
    while (level_ < squid.current_level) {
        ++level_;
        note("level_up", fmt::format("generation {} level {}", generation_, level_));
    }
    // Noted only when the flag turns on, not on each call while it stays on.
    if (squid.is_ending && !ending_) note("ending", fmt::format("generation {}", generation_));
    ending_ = squid.is_ending;
    const int day = gm_->getAttendanceDay();
    while (attendanceDay_ < day) {
        ++attendanceDay_;
        const std::string key = fmt::format("d{}", attendanceDay_);
        const core::AttItem* item = gm_->data().getAttItem(key);
        note("gift", item ? fmt::format("{} {}", key, item->reward_type) : key);
    }
}

// A snapshot of the totals that a meal can raise, compared with the one before it in watchMeals.
KeenPlayer::Fed KeenPlayer::fedNow() const {
    Fed f;
    for (const core::FishCount& c : gm_->fishCount) f.eaten += c.count;
    const core::SquidGeneration& squid = gm_->squidGeneration;
    f.generation = squid.current_generation;
    f.level = squid.current_level;
    f.exp = squid.current_exp;
    f.coins = squid.current_coin;
    f.dna = squid.current_gene;
    return f;
}

// A meal is anything eaten: a fish, or weight, coins or DNA gained (a drop, a cucumber).
// Spending coins and a new level's empty bar are none.
void KeenPlayer::watchMeals() {
    const Fed f = fedNow();
    // Experience is comparable only within one level, as the bar starts again after it; a higher
    // level counts as a meal by itself.
    const bool sameLevel = f.generation == fed_.generation && f.level == fed_.level;
    const bool fed = f.eaten > fed_.eaten || f.coins > fed_.coins || f.dna > fed_.dna ||
                     (sameLevel && f.exp > fed_.exp) || f.level > fed_.level;
    // Replaced even when nothing was eaten, so that spending lowers the mark: after going from 100
    // coins to 40, a rise to 45 counts as a meal.
    fed_ = f;
    if (!fed) return;
    if (played_ - lastMeal_ > kLongHungerSeconds) {
        const core::SquidAvatar* squid = gm_->getSquidInGame();
        const engine::Vec2 at = squid ? squid->gameObject().position() : engine::Vec2{};
        engine::log().info("player: a meal after {:.0f} s without one, at ({:.1f}, {:.1f})",
                           played_ - lastMeal_, at.x, at.y);
    }
    longestHunger_ = std::max(longestHunger_, played_ - lastMeal_);
    lastMeal_ = played_;
}

// Includes the stretch still open, so a run that ends hungry is counted up to its last moment.
double KeenPlayer::longestHungerSeconds() const {
    return std::max(longestHunger_, played_ - lastMeal_);
}

}  // namespace app
