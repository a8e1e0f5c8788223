// The cost of the tween phase of a frame: many looping tweens on live objects, and tweens
// that start and finish all the time (fades of spawned fish, panel pops).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using namespace engine;

// Every object bobs back and forth forever, as pets and turtles do.
void BM_TweenPhaseOfLoopingTweens(benchmark::State& state) {
    Scene scene;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& obj = scene.createObject("look");
        scene.tweens()
            .localMove(obj, {0, -0.5f}, 1.0f)
            .relative()
            .setEase(Ease::SineInOut)
            .setLoops(-1, LoopType::Yoyo);
    }
    scene.clock().deltaTime = 1.0f / 60;
    scene.clock().unscaledDeltaTime = 1.0f / 60;
    for (auto _ : state) scene.tweens().update();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenPhaseOfLoopingTweens)->Arg(100)->Arg(1000)->Arg(10000);

// A tenth of a second per tween, so about one in six finishes each frame and its
// completion callback starts the next one on the same object.
void BM_TweenPhaseWithTweensComingAndGoing(benchmark::State& state) {
    Scene scene;
    const auto count = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(&scene.createObject("fish"));
    TweenManager& tweens = scene.tweens();
    struct Restart {
        TweenManager* tweens;
        GameObject* obj;
        void operator()() const {
            tweens->scale(*obj, obj->localScale().x > 1 ? 1.0f : 2.0f, 0.1f).onComplete(*this);
        }
    };
    for (GameObject* obj : objects) Restart{&tweens, obj}();
    scene.clock().deltaTime = 1.0f / 60;
    scene.clock().unscaledDeltaTime = 1.0f / 60;
    for (auto _ : state) tweens.update();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenPhaseWithTweensComingAndGoing)->Arg(1000);

}  // namespace
