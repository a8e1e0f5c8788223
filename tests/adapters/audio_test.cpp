/*
 * Checks named voices over two backends: a silent one that only tracks time, and a mixer that
 * plays through SDL. The fixture hands the silent backend a clock the tests move by hand, so
 * lengths are checked without waiting. The mixer tests pick an SDL driver through the environment
 * before the backend is made, then poll, since playback runs on its own. With the disk driver they
 * read back the samples the device would have played. Clips are short sine waves written to a
 * temporary folder before a voice is added for them.
 */
#include "adapters/audio.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "test_support.hpp"

namespace adapters {
namespace {

using testing::TempFolder;

// A mono 16-bit sine clip, made here so no binary sits in the repository.
void writeTone(const std::filesystem::path& file, double seconds, int rate = 22050,
               double amplitude = 8000) {
    // The fraction is cut off: 0.5 s at 22050 Hz gives 11025 samples, so 22050 bytes of data.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto put = [&](std::uint32_t value, int bytes) {
        // WAV numbers are little-endian, so the low byte goes first whatever the machine's own
        // order.
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
    // 22086 for the half-second clip.
    put(36 + samples * 2, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame and bits per sample; all three must agree with 16-bit
    // mono.
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out << "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = amplitude * std::sin(2 * M_PI * 440 * i / rate);
        // Goes through the signed type first, because converting a negative double straight to an
        // unsigned type is undefined.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
}

class SilentAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeTone(folder / "eat2.wav", 0.5);
        writeTone(folder / "bgm.wav", 0.5);
    }

    TempFolder folder;
    // Declared before voices, whose backend reads it through the captured this; moving it moves
    // the time every voice sees.
    double now = 100.0;
    AudioVoices voices{folder.path(), makeSilentBackend([this] { return now; })};
};

TEST_F(SilentAudioTest, AnEffectPlaysForItsLengthAndRestartsWhenPlayedAgain) {
    ASSERT_TRUE(voices.addVoice("eat2", {"eat2"}));
    EXPECT_FALSE(voices.isPlaying("eat2"));
    voices.play("eat2");
    now += 0.4;
    EXPECT_TRUE(voices.isPlaying("eat2"));
    voices.play("eat2");  // restarts: sounds 0.5 s from here
    // Now 0.8 s after the first play but 0.4 s after the second, so only a restart keeps the 0.5 s
    // clip sounding.
    now += 0.4;
    EXPECT_TRUE(voices.isPlaying("eat2"));
    now += 0.2;
    EXPECT_FALSE(voices.isPlaying("eat2"));
}

TEST_F(SilentAudioTest, LoopsPlayUntilStoppedAndPitchChangesTheLength) {
    ASSERT_TRUE(voices.addVoice("bgm", {"bgm.wav", 0.8f, 1.0f, true}));
    ASSERT_TRUE(voices.addVoice("fast", {"eat2", 1.0f, 2.0f, false}));
    voices.play("bgm");
    voices.play("fast");
    // At pitch 2 the 0.5 s clip lasts 0.25 s, so 0.3 s is past its end.
    now += 0.3;
    EXPECT_FALSE(voices.isPlaying("fast")) << "twice the pitch, half the length";
    now += 60;
    EXPECT_TRUE(voices.isPlaying("bgm"));
    voices.stop("bgm");
    EXPECT_FALSE(voices.isPlaying("bgm"));
}

TEST_F(SilentAudioTest, UnknownNamesAndBadClipsAreIgnored) {
    EXPECT_TRUE(voices.addVoice("eat2", {"eat2"}));
    EXPECT_FALSE(voices.addVoice("eat2", {"bgm", 1.0f, 1.0f, true})) << "the first entry stays";
    EXPECT_FALSE(voices.addVoice("missing", {"no_such_clip"}));
    // The opening tags are there but no format or data follows, so the clip exists yet cannot be
    // loaded.
    testing::writeBytes(folder / "broken.wav", "RIFF....WAVE");
    EXPECT_FALSE(voices.addVoice("broken", {"broken.wav"}));
    voices.play("missing");
    voices.play("never_added");
    EXPECT_FALSE(voices.isPlaying("missing"));
    EXPECT_FALSE(voices.hasVoice("broken"));

    voices.play("eat2");
    // Past the 0.5 s effect; a looping entry under this name would still be playing.
    now += 0.7;
    EXPECT_FALSE(voices.isPlaying("eat2")) << "still the short effect, not the looping bgm";
}

// SDL's dummy driver is a device that mixes in real time but is never heard.
TEST(MixerAudioTest, PlaysAndStopsOnTheDevice) {
    const TempFolder folder;
    writeTone(folder / "btn.wav", 0.05);
    writeTone(folder / "bgm.wav", 0.5);
    // Must be set before the backend is made, as SDL picks its driver when audio is opened.
    const testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<AudioBackend> mixer = makeMixerBackend();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(makeMixerBackend(), nullptr) << "one device at a time";
    AudioVoices voices(folder.path(), std::move(mixer));
    ASSERT_EQ(voices.backendName(), "mixer");
    ASSERT_TRUE(voices.addVoice("btn", {"btn", 1.0f, 1.5f, false}));
    ASSERT_TRUE(voices.addVoice("bgm", {"bgm", 0.5f, 1.0f, true}));

    voices.play("bgm");
    voices.play("btn");
    EXPECT_TRUE(voices.isPlaying("bgm"));
    EXPECT_TRUE(voices.isPlaying("btn"));
    // Polled because the device keeps its own time; at pitch 1.5 the 0.05 s clip lasts about 0.033
    // s.
    EXPECT_TRUE(testing::waitUntil([&] { return !voices.isPlaying("btn"); }))
        << "a short effect ends by itself";
    EXPECT_TRUE(voices.isPlaying("bgm"));
    voices.stop("bgm");
    EXPECT_FALSE(voices.isPlaying("bgm"));
}

// SDL's disk driver writes what the device would play into a file. Two loud effects
// started together (each near full scale) come out loud, but never at the clamp.
TEST(MixerAudioTest, EffectsStartingTogetherNeverClip) {
    const TempFolder folder;
    // Two equal tones of 29000 in step would add up to 58000, far past the 16-bit limit of 32767.
    writeTone(folder / "btn.wav", 0.3, 22050, 29000);
    writeTone(folder / "use_coin.wav", 0.3, 22050, 29000);
    const std::filesystem::path output = folder / "device.raw";
    const testing::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const testing::ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
    // No wait between buffers, so the disk driver need not run at playing speed.
    const testing::ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    {
        std::unique_ptr<AudioBackend> mixer = makeMixerBackend();
        ASSERT_NE(mixer, nullptr);
        AudioVoices voices(folder.path(), std::move(mixer));
        ASSERT_TRUE(voices.addVoice("btn", {"btn"}));
        ASSERT_TRUE(voices.addVoice("use_coin", {"use_coin"}));
        voices.play("btn");
        voices.play("use_coin");
        EXPECT_TRUE(testing::waitUntil([&] { return !voices.isPlaying("use_coin"); }));
    }
    // Read only after the block has destroyed the voices and the backend moved into them.
    const std::string bytes = testing::readBytes(output);
    ASSERT_GT(bytes.size(), 22050u) << "the device played";
    int peak = 0;
    int clamped = 0;
    // Two bytes make a sample; an odd last byte is left out.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        if (sample == 32767 || sample == -32768) ++clamped;
    }
    EXPECT_EQ(clamped, 0);
    // One tone alone peaks at 29000, so a higher peak shows that both are in the mix.
    EXPECT_GT(peak, 30000) << "still loud";
}

// In the background every voice holds where it is, silent, and goes on from there.
TEST(MixerAudioTest, PausedSoundIsSilentAndGoesOnWhenResumed) {
    const TempFolder folder;
    writeTone(folder / "bgm.wav", 0.5);
    const std::filesystem::path output = folder / "device.raw";
    const testing::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const testing::ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
    const auto written = [&] { return testing::readBytes(output); };
    const auto silent = [](const std::string& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == 0; });
    };
    std::unique_ptr<AudioBackend> mixer = makeMixerBackend();
    ASSERT_NE(mixer, nullptr);
    AudioVoices voices(folder.path(), std::move(mixer));
    ASSERT_TRUE(voices.addVoice("bgm", {"bgm", 1.0f, 1.0f, true}));
    voices.play("bgm");
    // Waits for some output first, so that the pause falls on a voice already under way.
    EXPECT_TRUE(testing::waitUntil([&] { return written().size() > 8192; }));
    setSoundPaused(true);
    SDL_Delay(100);  // what was mixed before the pause reaches the file
    const std::size_t pausedAt = written().size();
    // The file must keep growing during the pause: the device goes on running and is fed zeros.
    EXPECT_TRUE(testing::waitUntil([&] { return written().size() > pausedAt + 8192; }));
    EXPECT_TRUE(silent(written().substr(pausedAt)));
    EXPECT_TRUE(voices.isPlaying("bgm")) << "held, not stopped";
    setSoundPaused(false);
    const std::size_t resumedAt = written().size();
    // Asks for more than the pause check did, since buffers mixed before the resume may still
    // arrive as zeros; one non-zero byte is enough below.
    EXPECT_TRUE(testing::waitUntil([&] { return written().size() > resumedAt + 16384; }));
    EXPECT_FALSE(silent(written().substr(resumedAt)));
}

TEST(MixerAudioTest, WithoutADeviceTheSoundsAreTrackedSilently) {
    const TempFolder folder;
    writeTone(folder / "btn.wav", 0.5);
    const testing::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    // Here open chooses the backend itself: the unknown driver gives no device, so it falls back
    // to the silent one, which still reports a started voice as playing.
    AudioVoices voices = AudioVoices::open(folder.path());

    EXPECT_EQ(voices.backendName(), "silent");
    ASSERT_TRUE(voices.addVoice("btn", {"btn"}));
    voices.play("btn");
    EXPECT_TRUE(voices.isPlaying("btn"));
}

}  // namespace
}  // namespace adapters
