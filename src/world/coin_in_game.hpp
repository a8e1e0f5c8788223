#pragma once

#include <memory>
#include <string>

#include "core/collaborators.hpp"
#include "world/eatable_in_game.hpp"

namespace engine {
struct Sprite;
}

namespace world {

// A dropped coin: plain, or one of the four shaped coins the pumpkin drops.
//
// Template fields: coinSprite, dalgonaSquareSprite, dalgonaCircleSprite,
// dalgonaTriangleSprite, dalgonaUmbrellaSprite (sprite paths), standbyDelay.
class CoinInGame : public EatableInGame, public core::RewardDrop {
  public:
    std::shared_ptr<const engine::Sprite> coinSprite;
    std::shared_ptr<const engine::Sprite> dalgonaSquareSprite;
    std::shared_ptr<const engine::Sprite> dalgonaCircleSprite;
    std::shared_ptr<const engine::Sprite> dalgonaTriangleSprite;
    std::shared_ptr<const engine::Sprite> dalgonaUmbrellaSprite;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    // `injectedTypeKey` picks the shaped sprite ("dalgona_square", ...); anything else,
    // or empty, shows the plain coin.
    void init(int injectedCoin, std::string injectedFishKey, std::string injectedTypeKey);
    // A reward coin: plain, from no fish.
    void initReward(int value) override { init(value, "", ""); }

    bool dmg(float injectedDmg) override;
    float kill(int injectedTier) override;
    void deSpawn() override;

    int getCoin() const { return coin; }
    const std::string& getTypeKey() const { return typeKey; }

  private:
    const std::shared_ptr<const engine::Sprite>& spriteFor(const std::string& key) const;

    int coin = 0;
    std::string typeKey;
};

}  // namespace world
