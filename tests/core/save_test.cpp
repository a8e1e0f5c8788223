#include <gtest/gtest.h>

#include "support/allocation_count.hpp"
#include "support/still_squid.hpp"
#include "support/temp_dir.hpp"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "adapters/paths.hpp"
#include "adapters/save_store.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"

namespace fs = std::filesystem;

namespace {

// What the JSON library makes of a text it reads and writes again: the stored records keep
// their members in order with 32-bit floats, the save document sorts them, as the writers
// before did. A text equal to this is the library's own, byte for byte.
std::string recordAsTheLibraryWritesIt(const std::string& text) {
    using Record = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                        std::int64_t, std::uint64_t, float>;
    return Record::parse(text).dump(-1, ' ', false, Record::error_handler_t::replace);
}
std::string documentAsTheLibraryWritesIt(const std::string& text) {
    return nlohmann::json::parse(text).dump(-1, ' ', false,
                                            nlohmann::json::error_handler_t::replace);
}

// The real tables on a fresh save folder, with a stand-in squid. The controller has started.
class Saving : public ::testing::Test {
  protected:
    void SetUp() override {
        adapters::setDataFolder(folder.path());
        scene = test_support::sceneWithAStillSquid();
        gm = &scene->createObject("GameManager").add<core::GameManager>();
        gm->squidInGameTemplate = "Test/squid";
        scene->frame(1.0f / 60);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
    }
    void TearDown() override {
        scene.reset();
        adapters::resetDataFolder();
    }

    // Every kind of value the records hold, with texts that need escaping and floats
    // without a short decimal form.
    void makeTheSaveRich() {
        core::SquidGeneration& progress = gm->getSquidGen();
        progress.current_generation = 7;
        progress.current_level = 43;
        progress.current_exp = 0.1f;
        progress.current_coin = std::numeric_limits<int>::max();
        progress.current_gene = -3;
        progress.is_ads_buff = true;
        progress.left_ads_buff_time = 1e-7f;
        progress.left_ads_buff_cool_time = 3.4e38f;
        // Pets this run cannot bring out stay in the record as they are.
        progress.equip_pet_list = {"a \"quoted\" pet",
                                   "\xc3\xbcnic\xc3\xb6"
                                   "de \xf0\x9f\xa6\x91",
                                   "tab\tand\\slash"};
        for (const core::Fish& fish : gm->gameData.fishInfoList()) {
            gm->fishLevel.add({fish.key, fish.level * 3});
            gm->fishCount.add({fish.key, fish.level * 1000 + 7});
        }
        gm->fishLevel.add({"control \x01 key", 1});
        gm->chargedList.add({"otter", "pet"});
        gm->chargedList.add({"s_sunfish", "fish"});
        gm->enSaveString("a note", "line\nbreak \x7f and \x1f");
        gm->enSaveInt("the least int", std::numeric_limits<std::int32_t>::min());
        gm->enSaveLong("the most long", std::numeric_limits<std::int64_t>::max());
    }

    test_support::ScopedTempDir folder{"squid-saving"};
    std::unique_ptr<engine::Scene> scene;
    core::GameManager* gm = nullptr;
};

}  // namespace

TEST_F(Saving, TheFileIsTheTextTheJsonLibraryWritesForARichSave) {
    makeTheSaveRich();
    gm->saveData();
    const std::optional<std::string> text = gm->getSaveFileJsonString();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, documentAsTheLibraryWritesIt(*text));
    for (std::string_view key : {core::kSaveSquidGeneration, core::kSaveFishLevel,
                                 core::kSaveFishCount, core::kSaveChargedList}) {
        const std::optional<std::string> record = gm->enLoadString(std::string(key));
        ASSERT_TRUE(record) << key;
        EXPECT_EQ(*record, recordAsTheLibraryWritesIt(*record)) << key;
    }
    // And it reads back as what was saved.
    const core::SquidGeneration saved = gm->getSquidGen();
    adapters::SaveStore reader;
    ASSERT_EQ(reader.open(), adapters::SaveStore::OpenResult::loaded);
    EXPECT_EQ(reader.loadString("a note"), "line\nbreak \x7f and \x1f");
    EXPECT_EQ(core::SquidGeneration::fromJson(*reader.loadString(core::kSaveSquidGeneration)),
              saved);
    EXPECT_EQ(core::fishCountTableFromJson(*reader.loadString(core::kSaveFishCount)),
              gm->fishCount);
    EXPECT_EQ(reader.loadInt("the least int"), std::numeric_limits<std::int32_t>::min());
}

// The save is made in a frame (a level-up, the end of a breed): it hands the records to the
// store's thread without touching the heap of the frame's.
TEST_F(Saving, ASaveCostsTheCallersThreadNoHeap) {
    makeTheSaveRich();
    // A save before, as play has made (the first level-up saves): its texts keep their room.
    gm->saveData();
    gm->waitForSave();
    const std::uint64_t before = test_support::allocationsOnThisThread();
    gm->saveData();
    // A count that grew a digit, and a second save right behind the first.
    gm->fishCount.find(gm->gameData.fishInfoList().begin()->key)->count *= 10;
    gm->getSquidGen().current_level += 1;
    gm->saveData();
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    gm->waitForSave();
    adapters::SaveStore reader;
    ASSERT_EQ(reader.open(), adapters::SaveStore::OpenResult::loaded);
    EXPECT_EQ(core::SquidGeneration::fromJson(*reader.loadString(core::kSaveSquidGeneration))
                  ->current_level,
              44);
}
