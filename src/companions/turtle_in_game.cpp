/*
 * Runs a creature's single pass across the water and works out the reward it offers. init resets
 * the state and can be called again for each pass; update swims towards newPos, and either arrival
 * or a successful use leads to leave, which fades the sprite and starts the coroutine that
 * deactivates the object. Claiming and offering are separate calls: use does not open the box,
 * showDialog does.
 */
#include "companions/turtle_in_game.hpp"

#include "companions/swim.hpp"
#include "companions/turtle_reward.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"

namespace companions {

void TurtleInGame::init(engine::Vec2 start, float length) {
    isUsed = false;
    isLeaving_ = false;
    gm = core::GameManager::getGm();
    um = gm ? &gm->ui() : nullptr;
    engine::GameObject& obj = gameObject();
    // Done on the first pass alone, because the bob loops forever and a second one would add to
    // it.
    if (!rgbd) {
        rgbd = obj.get<engine::Rigidbody2D>();
        engine::GameObject* render = obj.find("render");
        sr = render ? render->get<engine::SpriteRenderer>() : obj.get<engine::SpriteRenderer>();
        if (sr) initColor = sr->color;
        if (render)
            scene()
                .tweens()
                .localMove(*render, {0.0f, -0.5f}, 1.0f)
                .relative()
                .setEase(engine::Ease::SineInOut)
                .setLoops(-1, engine::LoopType::Yoyo);
    }
    // A departure still pending from the last pass would deactivate the turtle in the middle of
    // this one.
    if (leaveRoutine) stopRoutine(leaveRoutine);
    leaveRoutine = 0;
    if (sr) {
        engine::SpriteRenderer* r = sr;
        r->color = initColor;
        r->color.a = 0.0f;
        fadeTween.kill();
        fadeTween = scene()
                        .tweens()
                        .tweenFloat(
                            r->gameObject(), [r] { return r->color.a; },
                            [r](float a) { r->color.a = a; }, 1.0f, kFadeSeconds)
                        .from(0.0f);
    }
    outlineTween.kill();
    dummyMat = kOutlineFrom;
    outlineTween = scene()
                       .tweens()
                       .tweenColor(
                           obj, [this] { return dummyMat; },
                           [this](engine::Color c) { dummyMat = c; }, kOutlineTo, 1.0f)
                       .from(kOutlineFrom)
                       .setLoops(-1, engine::LoopType::Yoyo);
    placeAt(obj, rgbd, start);
    // The pass is level: from (-10, -3) a length of 20 ends at (10, -3), and a negative length
    // runs left.
    newPos = {start.x + length, start.y};
    obj.setActive(true);
    isInit = true;
}

bool TurtleInGame::use() {
    // Kept apart from isLeaving_, so a first tap still counts while the turtle fades at the end of
    // its pass.
    if (isUsed) return false;
    isUsed = true;
    leave();
    return true;
}

void TurtleInGame::update() {
    if (!isInit) return;
    const engine::Vec2 p = rgbd ? rgbd->position() : gameObject().position();
    // Called on every frame after arrival, which leave ignores. A turtle tapped on the way still
    // has its goal ahead and swims on.
    if (engine::distance(p, newPos) < kArriveDistance) {
        leave();
        return;
    }
    swimTowards(gameObject(), rgbd, sr, newPos, speed, rotateSpeed, scene().clock().deltaTime);
}

void TurtleInGame::fixedUpdate() {
    if (sr) sr->setColor(engine::SpriteRenderer::kOutlineColor, dummyMat);
}

// It keeps swimming while it fades; a second call while leaving changes nothing.
void TurtleInGame::leave() {
    if (isLeaving_) return;
    isLeaving_ = true;
    if (sr) {
        engine::SpriteRenderer* r = sr;
        fadeTween.kill();
        // No start value is given, so a turtle tapped while still fading in fades out from the
        // alpha it has reached.
        fadeTween = scene().tweens().tweenFloat(
            r->gameObject(), [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, 0.0f,
            kFadeSeconds);
    }
    leaveRoutine = startRoutine(goAway());
}

engine::Routine TurtleInGame::goAway() {
    // As long as the fade, so the object goes inactive once it has become invisible.
    co_await engine::waitSeconds(kFadeSeconds);
    outlineTween.kill();
    leaveRoutine = 0;
    gameObject().setActive(false);
}

TurtleReward TurtleInGame::chooseReward() {
    if (!gm) gm = core::GameManager::getGm();
    if (!gm) return {};
    const core::SquidGeneration& progress = gm->squidGeneration;
    TurtleRewardInputs in;
    in.currentExp = progress.current_exp;
    if (const core::LevelInfo* level = gm->data().getCurrentLevelInfo(progress.current_level))
        in.levelUpExp = level->level_up_exp;
    else
        in.levelUpExp = -1.0f;
    // If no generation is found, nextGene stays 0 and rules out DNA, just as the -1 above rules
    // out cucumbers.
    in.currentGene = progress.current_gene;
    if (const core::Generation* gen = gm->getCurrentSquidGenerationInfo())
        in.nextGene = gen->next_gene;
    in.adsMulti = gm->adsMulti;
    in.probPerLevel = gm->adsCcbGeneProbPerLevel;
    in.ccbProp = gm->adsCcbProp;
    in.geneProp = gm->adsGeneProp;
    in.coinPrice = gm->getLevelFishUnlockPrice(5);
    engine::Random& random = scene().random();
    // With 150 of 200 weight, 25 percent is left; a factor of 3 and 10 percent per batch give a
    // threshold of 30, so the offer is ten cucumbers worth 10 * 200 / 1000 = 2 each.
    return decideTurtleReward(in, [&random] { return random.range(0.0f, 100.0f); });
}

void TurtleInGame::showDialog() {
    // Drawn afresh on each call, so two calls may offer different rewards. An empty type, returned
    // without a game manager, opens no box.
    const TurtleReward reward = chooseReward();
    if (!um && gm) um = &gm->ui();
    if (um && !reward.type.empty()) um->toggleBox(true, reward.type, reward.value, reward.count);
}

}  // namespace companions
