/*
 * Plays a new game from its first launch for a set length of play, split into days, and collects
 * pace samples, meals and reward events. Each day starts a fresh headless host on the same
 * temporary save folder, so progress passes from day to day through the save alone, while one
 * KeenPlayer lives through them all. Within a day the player acts, one frame runs, and the time
 * that frame added is counted. An error ends the day's loop and then the run.
 */
#include "app/new_game_run.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// The first launch's local date and time: a fixed one, so a seed replays the same days.
std::chrono::system_clock::time_point firstLaunch() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 5;  // June
    local.tm_mday = 1;
    local.tm_hour = 9;
    // Lets mktime work out whether daylight saving applies, so the hour is 9 on the local clock.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The run's own save folder, removed at the end: the player's save is never touched.
class RunFolder {
  public:
    // Failure leaves path_ empty instead of throwing, and runNewGame checks for that. mkdtemp
    // fills in the X's within the string itself, hence the writable data().
    RunFolder() {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec) return;
        std::string pattern = (base / "squid-new-game-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~RunFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, or while the other still uses it.
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A cover that is missing from the scene counts as not shown.
bool coverShown(core::GameManager& gm) {
    const engine::GameObject* cover = gm.scene().find(gm.loadingObjPath);
    return cover && cover->activeInHierarchy();
}

// Adds one launch's tally of meals to the run's, fish by fish in the order first met.
void addTally(std::vector<core::SimFish>& tally, const core::GameManager& gm) {
    for (const core::SimFish& fish : gm.simFishReport) {
        auto it = std::find_if(tally.begin(), tally.end(),
                               [&](const core::SimFish& t) { return t.key == fish.key; });
        if (it == tally.end()) {
            tally.push_back(fish);
            continue;
        }
        it->eat_count += fish.eat_count;
        it->kg += fish.kg;
        it->coin_count += fish.coin_count;
        it->coin += fish.coin;
        it->gene_count += fish.gene_count;
        it->gene += fish.gene;
    }
}

}  // namespace

SimulationResult runNewGame(const SimulationSettings& settings,
                            const std::function<void(double)>& progress) {
    SimulationResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    // Declared outside the day loop so that it outlives every host: the next day loads the save
    // from it, and the log is read from it at the end.
    RunFolder folder;
    if (folder.path().empty()) {
        result.error = "cannot make a save folder for the run";
        return result;
    }
    KeenPlayer player(settings.seed, settings.habits);
    const double total = settings.minutes * 60.0;
    double played = 0.0;
    double kgBefore = 0.0;  // what the earlier days' meals weighed
    int nextMinute = 1;
    int lastPercent = -1;
    for (int day = 0; played < total && result.error.empty(); ++day) {
        HostOptions options;
        options.headless = true;
        options.dataDir = settings.dataDir;
        // Each day's sea is a new one, and still the same for the same seed.
        options.seed = settings.seed + static_cast<std::uint64_t>(day) * 7919u;
        options.saveDir = folder.path();
        options.logToConsole = false;
        options.drawn = false;
        options.wallClock = firstLaunch() + std::chrono::hours(24) * day;
        GameHost host(options);
        if (!host.start()) {
            result.error = host.error();
            break;
        }
        // One frame runs before the manager is fetched and checked. The pointer is used only
        // within this day, while its host lives.
        host.frames(1);
        core::GameManager* gm = host.gameManager();
        if (!gm || !gm->isInit() || !host.error().empty()) {
            result.error = host.error().empty() ? "the game did not start" : host.error();
            break;
        }
        // Points the player at the new host before its first act() of the day, as the last day's
        // host is gone.
        player.startSession(host);
        if (day == 0) result.pace.push_back(samplePace(*gm, 0.0));
        // With 50 minutes in days of 20, the days end at 1200, 2400 and 3000 seconds of play.
        const double dayEnd = std::min(total, (day + 1) * settings.dayMinutes * 60.0);
        double pausedSince = -1.0;
        while (played < dayEnd) {
            if (!host.error().empty() || host.quitRequested()) {
                result.error = host.error().empty() ? "the game quit by itself" : host.error();
                break;
            }
            player.act(played);
            const double before = gm->scene().clock().time;
            host.framesOf(1, kSimFrameSeconds);
            // Frames under the loading cover add no play time, so loading does not shift the
            // minutes of events and samples.
            if (!coverShown(*gm)) {
                gm->isAutoPilot = true;
                played += gm->scene().clock().time - before;
            }
            if (!gm->isPaused()) {
                pausedSince = -1.0;
            } else if (pausedSince < 0.0) {
                // Pauses are timed on the host's clock, not by play time. The mark is cleared once
                // the game runs again, so only one unbroken pause longer than kStuckSeconds ends
                // the run.
                pausedSince = host.clock();
            } else if (host.clock() - pausedSince > kStuckSeconds) {
                result.error = "the game stayed paused with nothing to close";
                break;
            }
            // A loop, not a single test, so a frame that crosses several minute marks still gives
            // a sample for each. Earlier days' weight is added to keep kg cumulative: 12 kg from
            // day one and 3 so far today read as 15.
            for (; played >= nextMinute * 60.0 && nextMinute * 60.0 <= total; ++nextMinute) {
                PaceSample s = samplePace(*gm, nextMinute);
                s.kg += kgBefore;
                result.pace.push_back(s);
            }
            const int percent = static_cast<int>(played * 100.0 / total);
            if (progress && percent != lastPercent) {
                progress(played / total);
                lastPercent = percent;
            }
        }
        // Reads the manager's report before quit(), also after an error, so the meals of a
        // broken-off day still count. kgBefore grows only here, after the day's own samples are
        // taken.
        addTally(result.fish, *gm);
        for (const core::SimFish& fish : gm->simFishReport) kgBefore += fish.kg;
        // The player puts the phone away: the game saves as it quits.
        host.quit();
        engine::log().flush();
    }
    // Read before the error check, so a failed run also returns its log, and before the folder is
    // removed on return.
    result.log = readTextFile(folder.path() / "squid.log");
    if (!result.error.empty()) return result;
    // A length that is not a whole number of minutes ends between samples: for 2.5 minutes the
    // sample of minute 2 is repeated as minute 2.5, so the pace reaches the end of the run.
    if (result.pace.back().minute < settings.minutes) {
        PaceSample last = result.pace.back();
        last.minute = settings.minutes;
        result.pace.push_back(last);
    }
    if (progress) progress(1.0);
    result.events = player.events();
    result.longestHungerSeconds = player.longestHungerSeconds();
    result.gameSeconds = total;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace app
