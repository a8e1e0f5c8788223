// The cost of saveData: put about 200 entries (some 20 KB of JSON) into the save store
// and write the file; and the parts of it, to show where the time goes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "adapters/file_io.hpp"
#include "adapters/save_envelope.hpp"
#include "adapters/save_store.hpp"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
    BenchFolder() {
        // mkdtemp overwrites the six X's in place, so pattern already holds the new folder's name
        // when path is built from it.
        std::string pattern = (fs::temp_directory_path() / "squid-save-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    }
    ~BenchFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// Shaped like the game's records: JSON texts of fish levels and counts, a few numbers.
void putSaveSizedEntries(adapters::SaveStore& store) {
    // Keys depend only on i, so each call puts the same 160 + 20 + 20 = 200 keys.
    for (int i = 0; i < 160; ++i) {
        store.putString(
            "fish_level_" + std::to_string(i),
            R"({"key":"fish_)" + std::to_string(i) + R"(","level":12,"count":3456,"tag":"reef"})");
    }
    for (int i = 0; i < 20; ++i) store.putInt("attendance_day_" + std::to_string(i), i);
    for (int i = 0; i < 20; ++i)
        store.putLong("play_time_" + std::to_string(i), 1700000000000LL + i);
}

// Fills a store that is neither opened nor saved here, and returns its entries as plain JSON,
// before any encryption.
std::string saveSizedText() {
    adapters::SaveStore store({fs::temp_directory_path() / "unused.es3"});
    putSaveSizedEntries(store);
    return adapters::writeEntries(store.entries(), adapters::kSaveFormat);
}

void BM_SaveData(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the folder is removed only once the
    // store is gone.
    const BenchFolder folder;
    adapters::SaveStore store({folder.path / "encSaveData.es3"});
    store.open();
    for (auto _ : state) {
        // Putting the entries is timed together with the save; BM_SaveData_PutEntries measures
        // that share alone.
        putSaveSizedEntries(store);
        benchmark::DoNotOptimize(store.save());
    }
    // Computed after the loop, so it adds nothing to the timing. It counts the JSON text, not the
    // written file.
    state.counters["json_bytes"] = static_cast<double>(saveSizedText().size());
}
// Wall time is used because waiting for the disk does not show up as processor time.
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveData_PutEntries(benchmark::State& state) {
    adapters::SaveStore store({fs::temp_directory_path() / "unused.es3"});
    // One store serves all iterations, so from the second one on the same keys are put again.
    for (auto _ : state) putSaveSizedEntries(store);
}
BENCHMARK(BM_SaveData_PutEntries)->Unit(benchmark::kMicrosecond);

void BM_SaveData_Json(benchmark::State& state) {
    adapters::SaveStore store({fs::temp_directory_path() / "unused.es3"});
    // Filled before the loop, which leaves only the writing of JSON in the timing.
    putSaveSizedEntries(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(adapters::writeEntries(store.entries(), adapters::kSaveFormat));
    }
}
BENCHMARK(BM_SaveData_Json)->Unit(benchmark::kMicrosecond);

void BM_SaveData_Pbkdf2(benchmark::State& state) {
    // A fixed iv gives every iteration the same derivation to do.
    const adapters::envelope::Iv iv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (auto _ : state) {
        benchmark::DoNotOptimize(adapters::envelope::deriveKey(adapters::kDefaultSavePassword, iv));
    }
}
BENCHMARK(BM_SaveData_Pbkdf2)->Unit(benchmark::kMicrosecond);

void BM_SaveData_Aes(benchmark::State& state) {
    const std::string text = saveSizedText();
    const adapters::envelope::Iv iv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Derived once, outside the loop, so the cost measured by BM_SaveData_Pbkdf2 stays out of this
    // figure.
    const adapters::envelope::Key key =
        adapters::envelope::deriveKey(adapters::kDefaultSavePassword, iv);
    for (auto _ : state) benchmark::DoNotOptimize(adapters::envelope::encrypt(text, key, iv));
    // Throughput is reckoned in bytes of plain text: iterations times the JSON's length.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaveData_Aes)->Unit(benchmark::kMicrosecond);

void BM_SaveData_AtomicWrite(benchmark::State& state) {
    const BenchFolder folder;
    // Sealed before the loop, so key derivation and encryption are not timed, only the file write.
    // Every iteration writes the same bytes to the same path.
    const std::string bytes =
        *adapters::envelope::seal(saveSizedText(), adapters::kDefaultSavePassword);
    for (auto _ : state) {
        benchmark::DoNotOptimize(adapters::writeFileAtomic(folder.path / "encSaveData.es3", bytes));
    }
}
BENCHMARK(BM_SaveData_AtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
