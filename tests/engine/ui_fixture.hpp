#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/game_object.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"

namespace uitest {

using engine::Vec2;
using nlohmann::json;

// A scene with the real data folder (fonts, sprites) on a 540 x 960 screen: the canvas's
// 1080 x 1920 reference pixels at half scale, so a canvas point (x, y) is the screen point
// (270 + x / 2, 480 - y / 2).
class UiScene : public ::testing::Test {
  protected:
    void SetUp() override {
        resources =
            std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) / "data");
        scene = std::make_unique<engine::Scene>(resources);
        scene->setScreenSize({540, 960});
    }

    // Builds a canvas with these children (object trees as in templates).
    engine::GameObject& canvas(const json& children) {
        json tree = {{"name", "UI"},
                     {"components", json::array({{{"type", "Canvas"}}})},
                     {"children", children}};
        engine::GameObject* made = scene->build(tree, nullptr, "test canvas");
        EXPECT_NE(made, nullptr);
        return made ? *made : scene->sceneRoot();
    }

    engine::GameObject& at(const std::string& path) {
        engine::GameObject* obj = scene->find(path);
        EXPECT_NE(obj, nullptr) << path;
        return obj ? *obj : scene->sceneRoot();
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).get<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    Vec2 centerOf(const std::string& path) {
        return engine::screenCenterOf(at(path)).value_or(Vec2{-1, -1});
    }

    void frame() {
        scene->frame(1.0f / 60.0f);
        scene->input().beginFrame();
    }
    void press(Vec2 screen) {
        engine::Input& in = scene->input();
        in.pointerPosition = screen;
        in.pointerDown = in.pointerHeld = true;
        frame();
    }
    void moveTo(Vec2 screen) {
        scene->input().pointerPosition = screen;
        frame();
    }
    void release() {
        engine::Input& in = scene->input();
        in.pointerHeld = false;
        in.pointerUp = true;
        frame();
    }
    void tap(Vec2 screen) {
        press(screen);
        release();
    }

    std::shared_ptr<engine::Resources> resources;
    std::unique_ptr<engine::Scene> scene;
};

// An element: a rectangle and more components, with children.
inline json element(const std::string& name, json rect, json components = json::array(),
                    json children = json::array()) {
    rect["type"] = "RectTransform";
    components.insert(components.begin(), rect);
    return {{"name", name}, {"components", components}, {"children", children}};
}

// A plain image of a size at a canvas point (anchored at the canvas's centre).
inline json box(const std::string& name, Vec2 size, Vec2 at, json more = json::array(),
                json children = json::array()) {
    more.insert(more.begin(), json{{"type", "Image"}});
    return element(name, {{"size", {size.x, size.y}}, {"anchoredPosition", {at.x, at.y}}}, more,
                   children);
}

inline Vec2 toScreen(Vec2 canvasPoint) {
    return {270.0f + canvasPoint.x * 0.5f, 480.0f - canvasPoint.y * 0.5f};
}

}  // namespace uitest
