// The shipped clips: each decodes, none is clipped, the music loops are long enough not
// to tire the ear.
#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

// Decodes every clip through the mixer on the dummy device, as mono 16-bit at kRate.
class SoundContent : public ::testing::Test {
  protected:
    // Runs once for the suite. The 0 keeps an audio driver already set in the environment, and the
    // device is opened only if SDL's audio came up.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                 Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) == 0;
        Mix_Init(MIX_INIT_OGG);
    }
    static void TearDownTestSuite() {
        if (opened) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    static inline bool opened = false;
};

struct Decoded {
    double seconds = 0;
    double peakDb = -200;
};

std::optional<Decoded> decode(const fs::path& clip) {
    Mix_Chunk* chunk = Mix_LoadWAV(clip.c_str());
    if (!chunk) return std::nullopt;
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    // alen counts bytes, two to a mono sample: 88200 bytes are 44100 samples, or one second.
    const std::size_t count = chunk->alen / sizeof(std::int16_t);
    int peak = 0;
    // Widened to int, where -32768 has a positive counterpart.
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    Mix_FreeChunk(chunk);
    // Decibels below full scale: a peak of 16384 gives about -6. The floor of 1 keeps a silent
    // clip from taking the logarithm of zero; it comes out near -90.
    return Decoded{double(count) / kRate, 20 * std::log10(std::max(peak, 1) / 32768.0)};
}

}  // namespace

TEST_F(SoundContent, EveryClipDecodesUnclippedAndTheLoopsLastHalfAMinute) {
    ASSERT_TRUE(opened) << Mix_GetError();
    const fs::path folder = fs::path(SQUID_SOURCE_DIR) / "data" / "Sound";
    const std::set<std::string> loops = {"bgm", "bgm_powerup"};
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& file = entry.path();
        if (file.extension() != ".wav" && file.extension() != ".ogg") continue;
        SCOPED_TRACE(file.filename().string());
        found.insert(file.stem().string());
        const std::optional<Decoded> clip = decode(file);
        // An undecodable clip ends the test here, since the checks below read its values.
        ASSERT_TRUE(clip) << Mix_GetError();
        EXPECT_GT(clip->seconds, 0.03);
        // The two bounds admit peaks from 1037 to 29204 out of 32768.
        EXPECT_LE(clip->peakDb, -1.0) << "clipped, or too close to it";
        EXPECT_GT(clip->peakDb, -30.0) << "next to silent";
        if (loops.contains(file.stem().string())) {
            EXPECT_GE(clip->seconds, 30.0);
        }
    }
    // A missing loop would otherwise go unnoticed, its length never having been checked.
    for (const std::string& loop : loops) EXPECT_TRUE(found.contains(loop)) << loop;
}
