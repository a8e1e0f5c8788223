#pragma once

// What the physics tests share: a scene stepped one fixed step at a time, a probe of
// trigger calls, and names for parameterised cases.

#include <box2d/b2_timer.h>
#include <box2d/b2_world.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/layers.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene.hpp"

namespace physicstest {

using namespace engine;

constexpr float kStep = Clock::kFixedStep;

enum class ParentMotion { ByCode, Falling, KinematicMove };

// Counts the trigger callbacks it receives, and can act on the first one.
struct TriggerProbe : Component {
    int calls = 0;
    int exits = 0;
    std::uint64_t firstCallStep = 0;
    Collider2D* lastOther = nullptr;
    std::function<void(Collider2D&)> onFirst;
    void onTrigger(Collider2D& other) override {
        if (calls++ == 0) {
            firstCallStep = scene().clock().fixedStepCount;
            if (onFirst) onFirst(other);
        }
        lastOther = &other;
    }
    void onTriggerExit(Collider2D&) override { ++exits; }
};

class Physics : public testing::Test {
  protected:
    void SetUp() override { Layers::reset(); }
    void TearDown() override { Layers::reset(); }

    // Exactly one fixed step per call.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) scene.frame(kStep);
    }

    GameObject& circle(const std::string& name, Vec2 at, float radius,
                       GameObject* parent = nullptr) {
        GameObject& o = scene.createObject(name, parent);
        o.setPosition(at);
        o.add<CircleCollider2D>().setRadius(radius);
        return o;
    }

    Scene scene;
};

// Names parameterised cases after their `name` field.
struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

struct ParentMotionName {
    std::string operator()(const testing::TestParamInfo<ParentMotion>& p) const {
        const char* names[] = {"ParentMovedByCode", "ParentFalling", "ParentMovedKinematically"};
        return names[static_cast<int>(p.param)];
    }
};

inline void expectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace physicstest
