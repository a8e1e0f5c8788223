#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace core {
class GameManager;
}

namespace app {

class GameHost;

// One moment a player would notice as a reward, at `minute` of play.
struct GameEvent {
    double minute = 0.0;
    std::string event;  // level_up, unlock, upgrade, gift, turtle, breed, ending
    std::string detail;
};

// The habits of the player that a designer's run of a new game plays as.
struct PlayerHabits {
    // Starts the long boost each time its button is ready again.
    bool boosts = true;
    // The share of the turtles it taps (it notices them a second after they come out).
    double turtleShare = 0.8;
};

// A keen newcomer, played for the designers: between the game's frames it looks at what the
// screen shows and does what such a player would, through the game's own operations.
//
// - It closes whatever stands between it and the sea (the welcome, the level-up list, a
//   tutorial page, the calendar, a dialog) after a second; the turtle's reward box it
//   answers with the bigger reward.
// - It taps most turtles, starts the long boost whenever the button is ready (unless its
//   habits say otherwise), and otherwise leaves the steering to the squid, which swims to
//   the nearest food it can reach as on a boost, without the boost's bonuses.
// - Once a second of play it shops: the cheapest fish its level allows, as soon as it can
//   pay; with nothing left to unlock, the fish-book level-up with the most weight per coin.
//   It saves up rather than level the book while a fish is still locked.
// - It breeds as soon as the DNA bar is full.
//
// It notes every reward moment as a GameEvent: its own unlocks, level-ups of the book and
// turtle rewards, and the level-ups, breedings, calendar gifts and the ending (the first
// whale a squid eats) it sees the game give.
class KeenPlayer {
  public:
    KeenPlayer(std::uint64_t seed, PlayerHabits habits);

    // A new launch of the game in `host` (the save carries the progress on): what it
    // shows from now on is news.
    void startSession(GameHost& host);
    // Looks at the game before its next frame, at `playedSeconds` of play, and acts.
    void act(double playedSeconds);

    const std::vector<GameEvent>& events() const { return events_; }
    // The longest stretch of play without a meal so far, in seconds (a launch starts one).
    double longestHungerSeconds() const;

  private:
    void closePanels();
    void tapTurtle();
    void takeTurtleReward();
    void startBoost();
    void shop();
    bool unlockCheapest(bool& saving);
    bool levelUpBook();
    void breed();
    void watchProgress();
    void watchMeals();
    // What the squid has eaten and holds, to tell a meal by.
    struct Fed {
        long long eaten = 0;  // fish, over the fish book's counts
        int generation = 0;
        int level = 0;
        float exp = 0.0f;
        long long coins = 0;
        long long dna = 0;
    };
    Fed fedNow() const;
    void note(std::string event, std::string detail);

    PlayerHabits habits_;
    std::mt19937_64 random_;
    GameHost* host_ = nullptr;
    core::GameManager* gm_ = nullptr;
    double played_ = 0.0;
    double pausedSince_ = -1.0;  // the host's real clock when the game last paused
    double lastShop_ = -1.0;
    std::optional<double> boostReadySince_;
    std::optional<double> turtleOutSince_;
    bool turtleDecided_ = false;
    struct Reward {
        std::string type;
        int value = 0;
        int count = 0;
    };
    std::optional<Reward> offered_;  // the reward box it opened, until taken
    // What it last saw of the squid.
    int generation_ = 0;
    int level_ = 0;
    int attendanceDay_ = 0;
    bool ending_ = false;
    Fed fed_;
    double lastMeal_ = 0.0;
    double longestHunger_ = 0.0;
    std::vector<GameEvent> events_;
};

}  // namespace app
