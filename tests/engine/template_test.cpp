/*
 * Exercises template loading and instantiation from real JSON files in a temporary folder, then
 * field checking on trees parsed in memory. The fixture writes the files and roots a Resources on
 * the folder; its tests either ask that object directly or hand it to a Scene, which fetches a
 * template and instantiates it. Component types have to be registered with the scene before the
 * build, since the type names in the JSON are looked up there. The later tests need no files: they
 * call Scene::build on a parsed tree and check both the null result and the problem text that a
 * refusal leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A component that refers to another object by path, so a test can see when references are linked:
// load queues the lookup, and awake records whether the link was already there.
struct Speed : Component {
    float speed = 0;
    GameObject* target = nullptr;
    bool sawTargetInAwake = false;
    void load(const nlohmann::json& f, TemplateContext& ctx) override {
        Component::load(f, ctx);
        speed = f.value("speed", 0.0f);
        const std::string path = f.value("target", std::string());
        // The lookup is queued instead of run here, because the object it names may not exist yet
        // while components load. The lambda copies path, a local, but holds ctx by reference and
        // the component by pointer, so it has to run while both are alive.
        ctx.later([this, path, &ctx] { target = ctx.find(path); });
    }
    void awake() override { sawTargetInAwake = target != nullptr; }
};

// Reads its fields the way game components do, through engine::field.
struct Swimmer : Component {
    float speed = 1;
    int count = 1;
    Color tint = Color::white();
    void load(const nlohmann::json& f, TemplateContext& ctx) override {
        Component::load(f, ctx);
        // The members' initial values double as defaults: each is passed as its own fallback, so
        // an absent speed stays 1.
        speed = field(f, "speed", speed);
        count = field(f, "count", count);
        tint = fieldColor(f, "tint", tint);
    }
};

class TempData : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Within one process the path is reused, which works because TearDown removes it.
        dir = fs::temp_directory_path() / ("squid-templ-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Resources" / "Fish");
        // Each temporary stream closes at the end of its statement, so the files are complete on
        // disk before Resources is made.
        std::ofstream(dir / "Resources" / "Fish" / "tuna.json") << R"({
            "name": "tuna", "tag": "fish",
            "components": [ { "type": "Speed", "speed": 2.5, "target": "mark" } ],
            "children": [ { "name": "mark", "active": false } ] })";
        std::ofstream(dir / "Resources" / "Fish" / "placed.json") << R"({
            "name": "placed", "position": [7, 7], "rotation": 30,
            "children": [ { "name": "fin", "position": [1, 0], "rotation": 10 } ] })";
        std::ofstream(dir / "Resources" / "Fish" / "broken.json") << "{ not json";
        // A repeated member is still within JSON's grammar, so refusing this file takes a check
        // beyond plain parsing.
        std::ofstream(dir / "Resources" / "Fish" / "twice.json")
            << R"({ "name": "a", "name": "b" })";
        // Well-formed, so it loads as a template; it fails only when a scene has to create the
        // unregistered type.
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
    // Both changes go to a once the two instances exist. If they shared components or children, b
    // would no longer show the file's 2.5 and its inactive child.
    a->get<Speed>()->speed = 9;
    a->find("mark")->setActive(true);
    EXPECT_EQ(b->get<Speed>()->speed, 2.5f);
    EXPECT_FALSE(b->find("mark")->activeSelf());
    EXPECT_EQ(a->tag(), "fish");
    EXPECT_EQ(b->position(), (Vec2{3, 4}));
    EXPECT_EQ(a->get<Speed>()->target, a->find("mark")) << "references resolve per instance";
    EXPECT_TRUE(a->get<Speed>()->sawTargetInAwake) << "links run before awake";
}

// The pose asked for replaces the one the template's root has, in world space under any
// parent; the objects below the root keep theirs, and the template itself is untouched.
TEST_F(TempData, AnInstanceIsPlacedWhereAskedAndOnlyItsRootMoves) {
    Scene scene(resources);
    auto t = scene.resources().templ("Fish/placed");
    ASSERT_TRUE(t);
    GameObject& parent = scene.createObject("parent");
    parent.setPosition({10, 0});
    parent.setRotation(90);
    struct Case {
        GameObject* parent;
        Vec2 at;
        float degrees;
    };
    // The parent is turned by 90 degrees, so a world rotation of 120 has to become 30 locally, and
    // -45 has to become -135. Going through the parent's transform costs some float precision,
    // hence the tolerances.
    for (const Case& c :
         {Case{nullptr, {3, 4}, 0}, Case{&parent, {10, 5}, 120}, Case{&parent, {-2, 1}, -45}}) {
        GameObject* made = scene.instantiate(*t, c.at, c.degrees, c.parent);
        ASSERT_TRUE(made);
        EXPECT_NEAR(made->position().x, c.at.x, 1e-4f);
        EXPECT_NEAR(made->position().y, c.at.y, 1e-4f);
        EXPECT_NEAR(made->rotation(), c.degrees, 1e-3f);
        const GameObject* fin = made->find("fin");
        ASSERT_TRUE(fin);
        EXPECT_EQ(fin->localPosition(), (Vec2{1, 0}));
        EXPECT_EQ(fin->localRotation(), 10.0f);
    }
    EXPECT_EQ(t->root.at("position"), nlohmann::json::array({7, 7}));
    EXPECT_EQ(scene.instantiate(*t)->localPosition(), (Vec2{7, 7}))
        << "without a pose the template's own is used";
}

TEST_F(TempData, TheCacheReadsEachPathOnceAndRemembersAMiss) {
    auto first = resources->templ("Fish/tuna");
    auto second = resources->templ("Fish/tuna");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_FALSE(resources->templ("Fish/none"));
    EXPECT_FALSE(resources->templ("Fish/none"));
    // Four requests, one load: the first read of tuna counts, the second comes from the cache, and
    // the misses add nothing.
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
    // The fixture creates nothing under this name, so resolve judges the path itself and not
    // whether a file is there.
    EXPECT_TRUE(resources->resolve("Img/ok"));
}

TEST_F(TempData, ARefusedTemplateSaysWhichFileAndWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fish/none", "Resources/Fish/none.json: missing"},
        {"Fish/broken", "Resources/Fish/broken.json: not valid JSON"},
        {"Fish/twice", "Resources/Fish/twice.json: the member \"name\" appears twice"},
    };
    for (const auto& [path, phrase] : cases) {
        std::string problem;
        EXPECT_FALSE(resources->templ(path, &problem)) << path;
        EXPECT_NE(problem.find(phrase), std::string::npos) << problem;
        // Cleared so that the cached refusal has to supply the message again and cannot pass on
        // leftover text.
        problem.clear();
        EXPECT_FALSE(resources->templ(path, &problem)) << "from the cache: " << path;
        EXPECT_NE(problem.find(phrase), std::string::npos) << problem;
    }
    // A success has to empty the string too, so a caller reusing it does not see an earlier
    // failure.
    std::string problem = "stale";
    EXPECT_TRUE(resources->templ("Fish/tuna", &problem));
    EXPECT_TRUE(problem.empty());
}

TEST(TemplateFields, AMistypedFieldRefusesTheWholeTree) {
    struct Case {
        const char* fields;  // of the Swimmer on the child
        const char* phrase;
    };
    // 2.5e10 is a whole number but lies above 2147483647, the largest 32-bit int, and true is not
    // taken as 1.
    const Case cases[] = {
        {R"("speed": "fast")", "member \"speed\" must be a number, not \"fast\""},
        {R"("count": 2.5e10)", "member \"count\" must be a whole number in range"},
        {R"("count": true)", "member \"count\""},
        {R"("tint": "blue")", "member \"tint\""},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.registry().add<Swimmer>("Swimmer");
        const auto tree = nlohmann::json::parse(
            std::string(R"({"name": "school", "children": [{"name": "fish", "components": [
                {"type": "Swimmer", )") +
            c.fields + "}]}]}");
        std::string problem;
        EXPECT_EQ(scene.build(tree, nullptr, "Fish/school", &problem), nullptr) << c.fields;
        EXPECT_TRUE(scene.roots().empty()) << "nothing half-built is left behind";
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the source name is a prefix.
        EXPECT_EQ(problem.rfind("Fish/school: ", 0), 0u) << problem;
        EXPECT_NE(problem.find(c.phrase), std::string::npos) << problem;
        EXPECT_NE(problem.find("Swimmer on \"fish\""), std::string::npos) << problem;
    }
}

TEST(TemplateFields, AMistypedOrFarAwayObjectRefusesTheTree) {
    // The limit holds on either axis and for negative values: -2e6 in y is refused like 1e30 in x.
    // Positions appear both as arrays and as objects.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "rock", "position": "left"})", "member \"position\""},
        {R"({"name": "sea", "children": [{"name": "rock", "position": [1e30, 0]}]})",
         "\"rock\" lies at (1e+30, 0), beyond 1000000 m from the origin"},
        {R"({"name": "rock", "position": {"x": 0, "y": -2e6}})", "\"rock\" lies at"},
    };
    for (const auto& [text, phrase] : cases) {
        Scene scene;
        std::string problem;
        EXPECT_EQ(scene.build(nlohmann::json::parse(text), nullptr, "Scene/game.json", &problem),
                  nullptr);
        EXPECT_NE(problem.find(phrase), std::string::npos) << problem;
        EXPECT_TRUE(scene.roots().empty());
    }
}

TEST(TemplateFields, WellTypedAndAbsentFieldsBuild) {
    Scene scene;
    scene.registry().add<Swimmer>("Swimmer");
    // Lenient but valid forms: the integer 3 fills a float, 4.0 fills an int because it is whole,
    // and a position without y gets 0 there.
    const auto tree = nlohmann::json::parse(
        R"({"name": "fish", "position": {"x": 1}, "components": [
            {"type": "Swimmer", "speed": 3, "count": 4.0, "tint": "#ff0000"}]})");
    std::string problem;
    GameObject* fish = scene.build(tree, nullptr, "Fish/one", &problem);
    ASSERT_NE(fish, nullptr) << problem;
    EXPECT_EQ(fish->get<Swimmer>()->speed, 3.0f);
    EXPECT_EQ(fish->get<Swimmer>()->count, 4);
    EXPECT_EQ(fish->position(), (Vec2{1, 0}));
    // Outside a build nothing is collected, and a mistyped read still gives the default.
    EXPECT_EQ(field(nlohmann::json{{"speed", "fast"}}, "speed", 7.0f), 7.0f);
}
