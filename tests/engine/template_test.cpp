#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/game_object.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Speed : Component {
    float speed = 0;
    GameObject* target = nullptr;
    bool sawTargetInAwake = false;
    void load(const nlohmann::json& f, TemplateContext& ctx) override {
        Component::load(f, ctx);
        speed = f.value("speed", 0.0f);
        const std::string path = f.value("target", std::string());
        ctx.later([this, path, &ctx] { target = ctx.find(path); });
    }
    void awake() override { sawTargetInAwake = target != nullptr; }
};

class TempData : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("squid-templ-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Resources" / "Fish");
        std::ofstream(dir / "Resources" / "Fish" / "tuna.json") << R"({
            "name": "tuna", "tag": "fish",
            "components": [ { "type": "Speed", "speed": 2.5, "target": "mark" } ],
            "children": [ { "name": "mark", "active": false } ] })";
        std::ofstream(dir / "Resources" / "Fish" / "broken.json") << "{ not json";
        std::ofstream(dir / "Resources" / "Fish" / "unknown.json")
            << R"({ "name": "x", "components": [ { "type": "NoSuchThing" } ] })";
        resources = std::make_shared<Resources>(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::shared_ptr<Resources> resources;
};

}  // namespace

TEST_F(TempData, TwoInstancesOfOneTemplateAreIndependent) {
    Scene scene(resources);
    scene.registry().add<Speed>("Speed");
    auto t = scene.resources().templ("Fish/tuna");
    ASSERT_TRUE(t);
    GameObject* a = scene.instantiate(*t, Vec2{1, 2}, 0.0f);
    GameObject* b = scene.instantiate(*t, Vec2{3, 4}, 0.0f);
    ASSERT_TRUE(a && b);
    a->get<Speed>()->speed = 9;
    a->find("mark")->setActive(true);
    EXPECT_EQ(b->get<Speed>()->speed, 2.5f);
    EXPECT_FALSE(b->find("mark")->activeSelf());
    EXPECT_EQ(a->tag(), "fish");
    EXPECT_EQ(b->position(), (Vec2{3, 4}));
    EXPECT_EQ(a->get<Speed>()->target, a->find("mark")) << "references resolve per instance";
    EXPECT_TRUE(a->get<Speed>()->sawTargetInAwake) << "links run before awake";
}

TEST_F(TempData, TheCacheReadsEachPathOnceAndRemembersAMiss) {
    auto first = resources->templ("Fish/tuna");
    auto second = resources->templ("Fish/tuna");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_FALSE(resources->templ("Fish/none"));
    EXPECT_FALSE(resources->templ("Fish/none"));
    EXPECT_EQ(resources->fileLoads(), 1) << "a missing file is not looked for twice";
    EXPECT_FALSE(resources->sprite("Img/none"));
    EXPECT_FALSE(resources->sprite("Img/none"));
}

TEST_F(TempData, MalformedContentIsRefusedWithoutCrashing) {
    Scene scene(resources);
    EXPECT_FALSE(scene.resources().templ("Fish/broken"));
    auto unknown = scene.resources().templ("Fish/unknown");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(scene.instantiate(*unknown), nullptr);
    EXPECT_TRUE(scene.roots().empty()) << "nothing half-built is left behind";
}

TEST_F(TempData, PathsNeverLeaveTheDataFolder) {
    EXPECT_FALSE(resources->resolve("../etc/passwd"));
    EXPECT_FALSE(resources->resolve("/etc/passwd"));
    EXPECT_TRUE(resources->resolve("Img/ok"));
}
