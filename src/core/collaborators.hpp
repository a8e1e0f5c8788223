#pragma once

#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

// The game controller sits below the avatar, the sea, the companions, the interface and
// the sound services, which all reach it through GameManager::getGm(). It talks back to
// them only through these roles, which those subsystems implement.

namespace core {

using Done = std::function<void()>;

// The interface controller (UIManager). Every operation has the no-interface behaviour as
// its default: nothing is shown, and what waits for the player is over at once.
class UiController {
  public:
    virtual ~UiController() = default;
    virtual void init() {}

    // Cut scenes, tutorial pages and dialogs call `done` when the player finishes them.
    virtual void hideCutScene(float /*delaySeconds*/, Done done) { finish(done); }
    virtual void showIntroCutScene(Done done) { finish(done); }
    virtual void showTutorial(const std::string& /*key*/, Done done) { finish(done); }
    // The level-up scene for the new level; it pauses the game while it plays.
    virtual void showLvUpCutScene(int /*level*/, Done done) { finish(done); }

    // The interface is told, not asked: refreshes after a displayed value changed.
    virtual void refreshTopExp() {}
    virtual void refreshTopGene() {}
    virtual void refreshTopLevel() {}
    virtual void refreshTopCoin() {}
    virtual void refreshBuff() {}
    virtual void refreshBoostBtn() {}
    virtual void refreshAdsOkBtnText(bool /*flag*/) {}
    // Opens or closes the boost offer panel; an interface without one ignores it.
    virtual void toggleAds(bool /*open*/) {}
    virtual void refreshPetItems() {}
    virtual void refreshFishBookItems() {}

    // The message toast, with a text already in the player's language.
    virtual void setMsg(const std::string& /*msg*/) {}

    // Dialogs take texts already translated. Without an interface nobody answers a
    // question, so a confirm runs neither action; an info dialog only tells, so it counts
    // as read at once.
    virtual void toggleConfirm(bool /*flag*/, const std::string& /*title*/,
                               const std::string& /*desc*/, Done /*okCallback*/,
                               Done /*cancelCallback*/) {}
    virtual void toggleInfo(bool flag, const std::string& /*title*/, const std::string& /*desc*/,
                            Done okCallback) {
        if (flag && okCallback) okCallback();
    }
    // Opens or closes the generation information panel.
    virtual void toggleGenerationInfo(bool /*flag*/) {}
    // Opens or closes the Halloween event notice; opening it marks the notice as seen.
    virtual void toggleHalloween(bool /*flag*/) {}
    // Opens the attendance calendar stamping the cell `openKey`, or closes it.
    virtual void toggleAtt(bool /*flag*/, const std::string& /*openKey*/) {}
    // Opens the turtle's reward box: `count` items of `type` ("cucumber", "gene", "coin")
    // worth `value` each. The player's choice comes back through
    // GameManager::takeTurtleReward; without an interface nobody chooses, so nothing drops.
    virtual void toggleBox(bool /*flag*/, const std::string& /*type*/, int /*value*/,
                           int /*count*/) {}
    // The egg of generation `gen` hatching (breeding), and the ending (the whale eaten).
    // Both pause the game while they play and call `done` when they are over; without an
    // interface they are over at once.
    virtual void showEggCutScene(int /*gen*/, Done done) { finish(done); }
    virtual void showEndingCutScene(Done done) { finish(done); }

    // Interface sounds.
    virtual void soundUseCoin() {}
    virtual void soundTurtleReward() {}

  protected:
    static void finish(const Done& done) {
        if (done) done();
    }
};

// The player's squid (SquidInGame): a component on the avatar's root object.
class SquidAvatar : public engine::Component {
  public:
    virtual void init() = 0;
    // After a tier change: body, mouth and legs take the new tier's layout.
    virtual bool refresh() = 0;
    // Lengthens every tentacle by `count` units (tier-ups).
    virtual void appendLongLegUnit(int count) = 0;
    // Frees tentacle tips stuck on what they cannot take (level-ups).
    virtual void releaseAll() = 0;
    // Swimming speed in world units per second.
    virtual float getSpeed() const = 0;
    // Where the mouth is in the world: gains float up from there. The avatar's own
    // position unless the avatar knows better.
    virtual engine::Vec2 getMouthPosition() const;
    // A pet hands over a drop it picked up (an eatable's component), to be eaten at once.
    virtual void eatFromPet(engine::Component& /*eatable*/) {}
    // While its egg hatches: makes one more of the units the hatchling's legs need (a
    // squid of `tier` with `longLegs` mutant tentacles). False once they are all made.
    virtual bool prepareHatchling(int /*tier*/, int /*longLegs*/) { return false; }
    // Called on the hatchling before init(): it takes the units `parent` made ahead.
    virtual void takeHatchlingUnits(SquidAvatar& /*parent*/) {}
    // init() a piece at a time, for a hatchling assembled while its egg still shows: true
    // once the squid is whole. Calling it until then does what one init() does.
    virtual bool initSlice() {
        init();
        return true;
    }
};

// A zone of the sea that spawns fish.
class SeaZone : public engine::Component {
  public:
    virtual void init(int index) = 0;
};

struct Fish;
struct Pet;
struct ZoneArea;

// The live fish on an object that zones spawn (FishInGame), handed its record and its
// area right after the pool gives it out. Not a component itself: the fish's component
// implements it beside its own base.
class SpawnedFish {
  public:
    virtual ~SpawnedFish() = default;
    // `stat` is the fish table's own record and outlives the fish.
    virtual void init(const Fish& stat, const ZoneArea& za) = 0;
};

// A pet that follows the squid and fetches drops (PetInGame). The game controller keeps
// one per pet key once it was first equipped, and composes the multipliers of the
// equipped ones.
class PetCompanion : public engine::Component {
  public:
    // `stat` is the pet table's own record and outlives the pet.
    virtual void init(const Pet& stat) = 0;
    virtual void equip() = 0;
    virtual void unEquip() = 0;
    // After a tier change: the pet adapts to the squid's new size.
    virtual void refresh() = 0;
    virtual bool isEquip() const = 0;
};

// The reward turtle.
class RewardTurtle : public engine::Component {
  public:
    // Starts a pass from `start`, swimming `length` along x (negative: to the left).
    virtual void init(engine::Vec2 start, float length) = 0;
    // True when the turtle may be claimed now.
    virtual bool use() = 0;
    virtual void showDialog() = 0;
};

// A reward drop (a coin, a DNA capsule or a cucumber) that the game controller takes from
// the pool: it is worth `value`, comes from no fish and has no special look.
class RewardDrop {
  public:
    virtual ~RewardDrop() = default;
    virtual void initReward(int value) = 0;
};

// Sounds by key (AudioManager).
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void init() = 0;
    virtual void play(const std::string& key) = 0;
    // The settings' two switches: music off (takes effect at once) and effects off (what
    // already sounds plays out). A player without switches ignores them.
    virtual void muteBgm(bool /*flag*/) {}
    virtual void muteEffect(bool /*flag*/) {}
};

// The object pool (PoolManager): short-lived objects are taken and given back, never
// created and destroyed per use.
class ObjectPool {
  public:
    virtual ~ObjectPool() = default;
    virtual engine::GameObject* spawnObject(const engine::Template& templ, engine::Vec2 position,
                                            float rotation, engine::GameObject* parent) = 0;
    virtual void despawnObject(engine::GameObject& obj, float delaySeconds) = 0;
    // Builds one waiting instance of `templ` if its pool (made now when there is none)
    // holds fewer than `count`; true when it built one. Called a frame at a time, it sizes
    // the pool ahead of play.
    virtual bool buildAhead(const engine::Template& templ, int count) {
        (void)templ;
        (void)count;
        return false;
    }
};

// The daily reminder (PushManager).
class PushScheduler {
  public:
    virtual ~PushScheduler() = default;
    virtual void setPush() = 0;
};

// Progress events for analytics (LogManager).
class EventLogger {
  public:
    virtual ~EventLogger() = default;
    virtual void lvUp(int generation, int level) = 0;
    virtual void genUp(int generation, int level) = 0;
    virtual void save() = 0;
};

}  // namespace core
