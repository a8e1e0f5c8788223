#pragma once

#include <filesystem>
#include <memory>

#include "core/collaborators.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"

namespace test_support {

// A squid that only stands where a test puts it: for tests of the game's controller and
// its sea, which need a squid to be there and nothing more of it.
class StillSquid final : public core::SquidAvatar {
  public:
    void init() override {}
    bool refresh() override { return true; }
    void appendLongLegUnit(int) override {}
    void releaseAll() override {}
    float getSpeed() const override { return 0.0f; }
};

// A scene on the game's data with a camera, where the squid template "Test/squid" is a
// still squid (a game controller's squidInGameTemplate).
inline std::unique_ptr<engine::Scene> sceneWithAStillSquid() {
    auto resources =
        std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) / "data");
    resources->putTemplate("Test/squid",
                           {{"name", "squid"}, {"components", {{{"type", "Squid"}}}}});
    auto scene = std::make_unique<engine::Scene>(resources);
    scene->registry().add<StillSquid>("Squid");
    scene->createObject("Main Camera").add<engine::Camera>();
    return scene;
}

}  // namespace test_support
