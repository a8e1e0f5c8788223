#include "fuzz_targets.hpp"

#include <stdlib.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "adapters/paths.hpp"
#include "adapters/save_envelope.hpp"
#include "adapters/save_store.hpp"
#include "adapters/typed_entries.hpp"
#include "app/game_setup.hpp"
#include "core/game_data.hpp"
#include "core/game_manager.hpp"
#include "core/progress_check.hpp"
#include "core/progress_tables.hpp"
#include "core/squid_generation.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "core/zone_area.hpp"
#include "engine/layers.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_file.hpp"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What every target shares within one process: the shipped data, read once (sprites are
// costly and never the subject here), and a scratch folder that stands in for the phone's
// app-data folder.
class Workshop {
  public:
    static Workshop& get() {
        static Workshop w;
        return w;
    }

    const fs::path& dataDir() const { return dataDir_; }
    const fs::path& saveDir() const { return saveDir_; }
    const fs::path& scratch() const { return scratch_; }
    const std::shared_ptr<engine::Resources>& resources() const { return resources_; }
    // The shipped tables, read once: what a loaded record is made playable against.
    const core::GameData& gameData() {
        if (!gameData_) {
            gameData_ = std::make_unique<core::GameData>();
            std::string error;
            if (!gameData_->loadGameData(*resources_, error)) std::abort();  // shipped content
        }
        return *gameData_;
    }

    // The app-data folder as on a phone where the game never ran.
    void clearSaveDir() const {
        std::error_code ec;
        fs::remove_all(saveDir_, ec);
        fs::create_directories(saveDir_, ec);
    }
    // The same, quicker: what is in the folder goes, the folder stays (making a folder is
    // most of what a loader-only input costs).
    void emptySaveDir() const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(saveDir_, ec)) fs::remove_all(entry, ec);
        if (ec) clearSaveDir();
    }

    // A fresh game scene from `sceneFile` over the shared data, as the host builds it, with
    // a fixed date so a run is repeatable. Nothing when the scene file is refused.
    std::unique_ptr<engine::Scene> buildScene(const fs::path& sceneFile) const {
        // Layer names are process-wide; each run starts from none, as a new process does.
        engine::Layers::reset();
        auto scene = std::make_unique<engine::Scene>(resources_, 1);
        scene->wallClock().set(std::chrono::sys_days{std::chrono::year{2026} / 6 / 1} +
                               std::chrono::hours{12});
        scene->setScreenSize({540, 960});
        app::registerGameComponents(scene->registry());
        std::string problem;
        if (!engine::loadSceneFile(*scene, sceneFile, problem)) return nullptr;
        return scene;
    }

    // The controller's first frame (tables, progress, the squid, zones and pets), then
    // through the start-up cover and the first per-second loops. Stops where the host would:
    // at a start-up error, a quit or a reload.
    static void play(engine::Scene& scene) {
        const float realSeconds[] = {1.0f / 60.0f, 1.0f / 60.0f, 3.5f, 1.0f, 1.0f, 1.0f};
        for (float seconds : realSeconds) {
            scene.frame(seconds);
            scene.input().beginFrame();
            const engine::Application& app = scene.application();
            if (!app.fatalError.empty() || app.quitRequested || app.reloadRequested) return;
        }
    }

  private:
    Workshop() {
        // The development log is quiet unless asked for: a fuzzer runs a million inputs.
        if (!getenv("SQUID_FUZZ_LOG")) engine::setLogLevel(spdlog::level::off);
        std::string pattern = (fs::temp_directory_path() / "squid-fuzz-XXXXXX").string();
        scratch_ =
            mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / "squid-fuzz";
        saveDir_ = scratch_ / "save";
        clearSaveDir();
        adapters::setDataFolder(saveDir_);
        resources_ = std::make_shared<engine::Resources>(dataDir_);
    }
    ~Workshop() {
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    fs::path dataDir_ = fs::path(SQUID_SOURCE_DIR) / "data";
    fs::path scratch_;
    fs::path saveDir_;
    std::shared_ptr<engine::Resources> resources_;
    std::unique_ptr<core::GameData> gameData_;
};

// A game started on whatever the save folder holds; true when it read the file and the
// progress in it, setting neither aside.
bool playOnSaveFolder() {
    Workshop& w = Workshop::get();
    auto scene = w.buildScene(w.dataDir() / "Scene" / "game.json");
    if (!scene) return false;
    Workshop::play(*scene);
    const core::GameManager* gm = core::GameManager::getGm();
    if (!gm || !gm->isInit() || gm->enKeyExist("squid_generation_damaged")) return false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(w.saveDir(), ec))
        if (entry.path().filename().string().find(".damaged") != std::string::npos) return false;
    return true;
}

// What a start reads from the save folder, without the scene around it: the store, the
// progress records made playable, the calendar's entries; whatever was not read as written
// is kept aside and the store's text written as the next save would. True when the file
// loaded and every record read as written.
bool loadSaveFolder() {
    adapters::SaveStore store;
    if (store.open() != adapters::SaveStore::OpenResult::loaded) return false;
    bool clean = true;
    const auto keepAside = [&](std::string_view key, const std::vector<std::string>& problems) {
        if (problems.empty()) return;
        clean = false;
        store.keepEntryAside(key);
    };
    const auto record = [&](std::string_view key, auto read) {
        const std::optional<std::string> text = store.loadString(key);
        if (!text) return;
        std::vector<std::string> problems;
        read(*text, problems);
        keepAside(key, problems);
    };
    record(core::kSaveSquidGeneration,
           [&](const std::string& text, std::vector<std::string>& problems) {
               if (auto progress = core::SquidGeneration::fromJson(text, &problems))
                   for (std::string& change :
                        core::makePlayable(*progress, Workshop::get().gameData(), std::nullopt))
                       problems.push_back(std::move(change));
           });
    record(core::kSaveFishLevel, [](const std::string& text, std::vector<std::string>& problems) {
        core::fishLevelTableFromJson(text, &problems);
    });
    record(core::kSaveFishCount, [](const std::string& text, std::vector<std::string>& problems) {
        core::fishCountTableFromJson(text, &problems);
    });
    record(core::kSaveChargedList, [](const std::string& text, std::vector<std::string>& problems) {
        core::chargedTableFromJson(text, &problems);
    });
    record(core::kSaveLastAccessTime,
           [](const std::string& text, std::vector<std::string>& problems) {
               if (!core::parseStoredDate(text)) problems.push_back("no date");
           });
    store.loadInt(core::kSaveAttendanceDay);
    const std::string written = adapters::writeEntries(store.entries(), adapters::kSaveFormat);
    return clean && adapters::readEntries(written, adapters::kSaveFormat).has_value();
}

}  // namespace

bool loadSaveFile(std::span<const std::uint8_t> bytes) {
    Workshop& w = Workshop::get();
    w.emptySaveDir();
    writeFile(w.saveDir() / adapters::kSaveFileName, asText(bytes));
    return loadSaveFolder();
}

bool loadSaveJson(std::span<const std::uint8_t> bytes) {
    Workshop& w = Workshop::get();
    w.emptySaveDir();
    const adapters::envelope::Iv iv{};
    const auto file = adapters::envelope::seal(asText(bytes), adapters::kDefaultSavePassword, iv);
    if (!file) return false;
    writeFile(w.saveDir() / adapters::kSaveFileName, *file);
    return loadSaveFolder();
}

bool runSaveFile(std::span<const std::uint8_t> bytes) {
    Workshop& w = Workshop::get();
    w.clearSaveDir();
    writeFile(w.saveDir() / adapters::kSaveFileName, asText(bytes));
    return playOnSaveFolder();
}

bool runSaveJson(std::span<const std::uint8_t> bytes) {
    Workshop& w = Workshop::get();
    w.clearSaveDir();
    // A fixed IV keeps a run repeatable; the game reads any.
    const adapters::envelope::Iv iv{};
    const auto file = adapters::envelope::seal(asText(bytes), adapters::kDefaultSavePassword, iv);
    if (!file) return false;
    writeFile(w.saveDir() / adapters::kSaveFileName, *file);
    return playOnSaveFolder();
}

bool runTables(std::span<const std::uint8_t> bytes) {
    const std::string_view input = asText(bytes);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return false;
    const std::string path = "Json/" + std::string(input.substr(0, newline));
    const std::string_view table = input.substr(newline + 1);
    engine::Resources& shipped = *Workshop::get().resources();
    const core::TextReader reader = [&](std::string_view wanted) -> std::optional<std::string> {
        if (wanted == path) return std::string(table);
        return shipped.text(wanted);
    };
    core::GameData data;
    std::string error;
    return data.loadGameData(reader, error);
}

bool runTemplate(std::span<const std::uint8_t> bytes) {
    Workshop& w = Workshop::get();
    constexpr std::string_view kPath = "Fish/plankton";
    // Read through the loader from a data folder of its own, then handed to the shared
    // resources in place of the shipped template, so the game's spawn uses it.
    const fs::path dataDir = w.scratch() / "template";
    std::error_code ec;
    fs::create_directories(dataDir / "Resources" / "Fish", ec);
    writeFile(dataDir / "Resources" / (std::string(kPath) + ".json"), asText(bytes));
    engine::Resources reader(dataDir);
    const auto templ = reader.templ(kPath);
    if (!templ) return false;
    w.resources()->putTemplate(std::string(kPath), templ->root);

    w.clearSaveDir();
    auto scene = w.buildScene(w.dataDir() / "Scene" / "game.json");
    if (!scene) return false;
    scene->frame(1.0f / 60.0f);  // the controller's start-up
    core::GameManager* gm = core::GameManager::getGm();
    if (!gm || !gm->isInit()) return false;
    // Spawned by the controller, the way a zone does, into an area around the squid.
    engine::GameObject& leftTop = scene->createObject("fuzz_area_left_top");
    engine::GameObject& rightBottom = scene->createObject("fuzz_area_right_bottom");
    leftTop.setPosition({-6.0f, -1.0f});
    rightBottom.setPosition({6.0f, -8.0f});
    core::ZoneArea area;
    area.leftTop = &leftTop;
    area.rightBottom = &rightBottom;
    const std::string key(kPath.substr(kPath.find('/') + 1));
    const int before = gm->getLiveFishCount(key);
    gm->makeFish(key, 3, area);
    const bool spawned = gm->getLiveFishCount(key) > before;
    Workshop::play(*scene);
    return spawned;
}

bool runScene(std::span<const std::uint8_t> bytes) {
    Workshop& w = Workshop::get();
    const fs::path file = w.scratch() / "scene.json";
    writeFile(file, asText(bytes));
    w.clearSaveDir();
    auto scene = w.buildScene(file);
    if (!scene) return false;
    Workshop::play(*scene);
    // A scene with a game controller started when the controller did.
    const core::GameManager* gm = core::GameManager::getGm();
    return !gm || gm->isInit();
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seedsOf(std::string_view target) {
    const fs::path source(SQUID_SOURCE_DIR);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    // `named`: each file is preceded by its name and a newline, as the table target reads.
    auto addFolder = [&](const fs::path& folder, bool named = false) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
            std::vector<std::uint8_t> bytes;
            if (named) {
                const std::string name = entry.path().stem().string() + "\n";
                bytes.assign(name.begin(), name.end());
            }
            const auto file = readBytes(entry.path());
            bytes.insert(bytes.end(), file.begin(), file.end());
            seeds.emplace_back(entry.path().filename().string(), std::move(bytes));
        }
    };
    if (target == "tables")
        addFolder(source / "data" / "Json", true);
    else if (target == "template")
        addFolder(source / "data" / "Resources" / "Fish");
    else if (target == "scene")
        addFolder(source / "data" / "Scene");
    else if (target.ends_with("_load"))
        addFolder(source / "tests" / "fuzz" / "corpus" /
                  std::string(target.substr(0, target.size() - 5)));
    else
        addFolder(source / "tests" / "fuzz" / "corpus" / std::string(target));
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

}  // namespace fuzz
