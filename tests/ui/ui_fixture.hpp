#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "adapters/localization.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/text.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"
#include "ui/ui_manager.hpp"

namespace test_support {

// The shipped game headless on a save folder of its own, past its start-up cover (a player
// welcomed already), with
// lookups into the interface tree by path under layeredUI.
class ShippedUi : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = uniqueTempDir("squid-ui");
        std::filesystem::remove_all(saveDir);
        host = std::make_unique<app::GameHost>(headlessOptions(saveDir));
        ASSERT_TRUE(host->start()) << host->error();
        host->frames(1);
        gm = core::GameManager::getGm();
        ASSERT_NE(gm, nullptr);
        skipWelcome(*gm);
        host->advance(3.5f);
        um = ui::UIManager::getUm();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(um, nullptr);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        ASSERT_TRUE(um->missingObjects().empty()) << um->missingObjects().front();
        ASSERT_FALSE(gm->isPaused()) << "the cover is gone and nothing is open";
    }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(saveDir);
    }

    engine::GameObject& object(std::string_view path) const {
        engine::GameObject* obj = um->gameObject().find(path);
        EXPECT_NE(obj, nullptr) << path;
        if (!obj) throw std::runtime_error("no " + std::string(path));
        return *obj;
    }
    bool isOpen(std::string_view path) const { return object(path).activeSelf(); }
    std::string textAt(std::string_view path) const {
        const auto* text = object(path).get<engine::Text>();
        EXPECT_NE(text, nullptr) << path;
        return text ? text->text() : std::string();
    }
    // A tap on the middle of the object at `path` under layeredUI, as a player's finger.
    bool click(std::string_view path) { return host->clickUi("layeredUI/" + std::string(path)); }
    // The game started again in another language, as the settings' language buttons do,
    // and past its start-up cover.
    void restartIn(const char* language) {
        ASSERT_TRUE(gm->localization().setCurrentLanguage(language)) << language;
        gm->saveAndRestart();
        host->frames(2);
        gm = core::GameManager::getGm();
        um = ui::UIManager::getUm();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(um, nullptr);
        ASSERT_EQ(gm->localization().currentLanguage(), language);
        host->advance(3.5f);  // past the start-up cover again
        ASSERT_FALSE(gm->isPaused());
    }
    // One frame with the back key down.
    void back() { host->pressBack(); }

    std::filesystem::path saveDir;
    std::unique_ptr<app::GameHost> host;
    core::GameManager* gm = nullptr;
    ui::UIManager* um = nullptr;
};

}  // namespace test_support
