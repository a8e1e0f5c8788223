#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class GameObject;
class RectTransform;
struct Sprite;
class UiImage;
}  // namespace engine

namespace ui {

// What the eye gets when something is gained, on the interface's canvas: coin and DNA
// icons fly from the squid's mouth to their counters, which pop as each lands; a burst of
// sparks round the squid marks a level-up (a bigger one a tier-up); and the DNA bar glows
// while breeding is ready. The icons and sparks are one pool of images under this object,
// made one a frame from the start, so play makes and frees nothing. Everything counts real time:
// a level-up's cut scene pauses the game. Its object stretches over the canvas, and the
// counters and the glow are found by their paths below the canvas.
//
// Template fields: coinSprite, geneSprite, sparkSprite (resource paths); coinCounter,
// geneCounter, geneGlow (paths); poolSize, iconsPerGain, iconStagger, iconSize,
// flightSeconds, arc; popScale, popSeconds; levelSparks, tierSparks, levelRadius,
// tierRadius, sparkSize, burstSeconds; glowPeriod, glowLow, glowHigh.
class GainEffects : public engine::Component {
  public:
    enum class Gain { Coin, Gene };

    std::string coinSprite = "Img/UI/icon_coin";
    std::string geneSprite = "Img/UI/icon_dna";
    std::string sparkSprite = "Img/UI/dna_ready";
    std::string coinCounter = "floating_panel/top_up/left/coin";
    std::string geneCounter = "floating_panel/top_up/left/gene_icon";
    std::string geneGlow = "floating_panel/top_up/left/gene/glow";
    int poolSize = 32;
    int iconsPerGain = 3;
    float iconStagger = 0.07f;
    float iconSize = 72.0f;
    float flightSeconds = 0.55f;
    float arc = 160.0f;
    float popScale = 1.3f;
    float popSeconds = 0.22f;
    int levelSparks = 10;
    int tierSparks = 20;
    float levelRadius = 240.0f;
    float tierRadius = 400.0f;
    float sparkSize = 64.0f;
    float burstSeconds = 0.9f;
    float glowPeriod = 1.4f;
    float glowLow = 0.35f;
    float glowHigh = 1.0f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void update() override;

    // Icons of `gain` fly from `worldFrom` (a point of the sea) to its counter.
    void fly(Gain gain, engine::Vec2 worldFrom);
    // Sparks burst out round `worldAt`: a tier-up's burst has more and goes further.
    void burst(engine::Vec2 worldAt, bool tierUp);
    // The DNA bar's glow shows, pulsing, while `ready`.
    void setGeneReady(bool ready);

    int flyingCount(Gain gain) const;
    int sparkCount() const;
    // How far a counter is popped out now (1: at rest).
    float counterScale(Gain gain) const;
    bool geneGlowShown() const;
    // This object's point (canvas units from its middle) for a point of the sea.
    engine::Vec2 canvasPoint(engine::Vec2 world) const;
    // Where the icons of `gain` land, in the same units; none without the counter.
    bool counterPoint(Gain gain, engine::Vec2& out) const;

  private:
    enum class Kind { Idle, Coin, Gene, Spark };
    struct Particle {
        engine::GameObject* obj = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::UiImage* image = nullptr;
        Kind kind = Kind::Idle;
        engine::Vec2 from, to, bend;
        float age = 0.0f;
        float delay = 0.0f;
        float spin = 0.0f;
    };
    struct Pop {
        engine::GameObject* counter = nullptr;
        float age = -1.0f;  // negative: at rest
    };

    // One more image for the pool, while it has fewer than poolSize.
    bool makeParticle();
    // The art and the counters, found at the first gain.
    void lookUp();
    engine::GameObject* below(const std::string& path) const;
    Particle* idleParticle();
    void start(Particle& p, Kind kind, float size);
    void updateFlight(Particle& p, float t);
    void updateSpark(Particle& p, float t);
    void land(Kind kind);
    void updatePops(float dt);
    void updateGlow(float dt);

    std::vector<Particle> pool;
    // Looked up once with the pool: coin, DNA, spark.
    std::array<std::shared_ptr<const engine::Sprite>, 3> art;
    std::array<Pop, 2> pops;
    bool lookedUp = false;
    engine::GameObject* glow = nullptr;
    float glowAge = 0.0f;
    int nextSeed = 0;
};

}  // namespace ui
