/*
 * Checks the synthesised sounds as plain samples first, then the SDL player that plays them. The
 * synthesis tests need no audio device: they measure length, peak and loudness, and read back a
 * WAV file. The player tests choose an SDL driver through the environment before they make an
 * SdlSound, because the device is opened at the first sound or warm-up and not before. That
 * setting outlives a test within the process, so each player test sets its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sound_sdl.h"
#include "platform/sound_synth.h"

namespace platform {
namespace {

// Lengths are given as ranges, so a sound can be retuned a little without touching the test.
TEST(SoundSynthesis, EachSoundIsAudibleUnclippedAndStartsAndEndsInSilence) {
    struct Case {
        std::string name;
        int shortestMillis, longestMillis;
    };
    for (const Case& c : std::vector<Case>{{"selectionsound", 30, 60},
                                           {"certo", 300, 450},
                                           {"wrong", 350, 500}}) {
        std::vector<std::int16_t> samples = synthesise(c.name);
        double millis = 1000.0 * samples.size() / soundSampleRate;
        EXPECT_GE(millis, c.shortestMillis) << c.name;
        EXPECT_LE(millis, c.longestMillis) << c.name;
        // Must hold before front() and back() are read further down, which an empty vector does
        // not allow.
        ASSERT_FALSE(samples.empty());

        int peak = 0;
        // Widened to int before abs, so that -32768 has a positive counterpart.
        for (std::int16_t sample : samples) peak = std::max(peak, std::abs(int(sample)));
        EXPECT_GT(peak, 32767 / 5) << c.name;
        // A sample at full scale counts as clipped, so the peak must stay below 32767; the lower
        // bound is a fifth of that, 6553.
        EXPECT_LT(peak, 32767) << c.name;
        // Near zero at both ends: no click when a sound starts or stops.
        EXPECT_LT(std::abs(int(samples.front())), 300) << c.name;
        // 300 is under one hundredth of full scale.
        EXPECT_LT(std::abs(int(samples.back())), 300) << c.name;
    }
}

TEST(SoundSynthesis, TheRightAndTheWrongSoundAreAsLoudAsEachOther) {
    // Root mean square as a fraction of full scale, which follows loudness better than the peak
    // does. Sounds of different lengths compare fairly because the sum is divided by the number of
    // samples.
    auto rms = [](const std::vector<std::int16_t>& samples) {
        double sum = 0;
        for (std::int16_t s : samples) sum += double(s) * s;
        return std::sqrt(sum / double(samples.size())) / 32767.0;
    };
    // As an example of the limit below, 0.20 against 0.22 differs by about 0.83 dB and passes;
    // 0.20 against 0.23 is about 1.21 dB and fails.
    const double right = rms(synthesise("certo")), wrong = rms(synthesise("wrong"));
    // Within 1 dB: a wrong answer is not told louder than a right one.
    EXPECT_LT(std::abs(20 * std::log10(right / wrong)), 1.0) << "RMS " << right << " and " << wrong;
    EXPECT_GT(right, 0.1) << "and both well heard";
}

// "Certo" with a capital shows that names are matched by case.
TEST(SoundSynthesis, UnknownNamesGiveNoSound) {
    EXPECT_TRUE(synthesise("").empty());
    EXPECT_TRUE(synthesise("Certo").empty());
    EXPECT_TRUE(synthesise("bip").empty());
}

TEST(SoundSynthesis, WavFilesHoldTheSamplesAfterA44ByteHeader) {
    auto path = std::filesystem::temp_directory_path() / "multiplos-sound-test.wav";
    std::vector<std::int16_t> samples = synthesise("selectionsound");
    ASSERT_TRUE(writeWav(path.string(), samples));
    // Two bytes for each 16-bit sample after the header, so a stereo copy or a wider format would
    // fail here.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * samples.size());
    std::ifstream in(path, std::ios::binary);
    char riff[4], wave[4];
    in.read(riff, 4);
    // Skips the four-byte size between the two tags.
    in.seekg(8);
    in.read(wave, 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF");
    EXPECT_EQ(std::string(wave, 4), "WAVE");
    std::filesystem::remove(path);
}

// Makes 48 calls in a row, 12 of them with an unknown name, then waits so that the player is at
// work for a while before the caller checks it or destroys it.
void playEverything(SdlSound& sound) {
    for (int i = 0; i < 12; ++i) {  // more sounds at once than there are voices
        for (const char* name : {"selectionsound", "certo", "wrong", "desconhecido"}) {
            sound.play(name);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// SDL's dummy driver takes audio and discards it, so this runs on machines without a sound card.
TEST(SdlSound, PlaysThroughTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSound sound;
    EXPECT_FALSE(sound.deviceOpen()) << "nothing is opened before the first sound";
    playEverything(sound);
    EXPECT_TRUE(sound.deviceOpen());
}

// With a silence of zero the device may close as soon as the sound has ended. closeWhenSilent
// either gives the time still to wait or, when the device is closed, nothing; the caller sleeps
// that long and asks again, and it is this second call that closes.
TEST(SdlSound, ClosesTheDeviceAfterItsSilenceAndOpensItForTheNextSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSound sound(std::chrono::milliseconds(0));
    EXPECT_FALSE(sound.closeWhenSilent()) << "closed: nothing to wait for";
    sound.play("selectionsound");
    ASSERT_TRUE(sound.deviceOpen());
    auto wait = sound.closeWhenSilent();
    ASSERT_TRUE(wait) << "still playing";
    EXPECT_GT(*wait, SdlSound::Clock::duration::zero());
    std::this_thread::sleep_for(*wait);
    EXPECT_FALSE(sound.closeWhenSilent());
    EXPECT_FALSE(sound.deviceOpen());
    sound.play("certo");
    EXPECT_TRUE(sound.deviceOpen());
    // An unknown name must not disturb a device that is already open.
    sound.play("desconhecido");
    EXPECT_TRUE(sound.deviceOpen());
}

// No driver has this name, so opening fails. Playing must still return normally, and
// closeWhenSilent must give nothing, or a caller would go on waiting for a device that is not
// there.
TEST(SdlSound, IsSilentWithoutAnAudioDevice) {
    setenv("SDL_AUDIODRIVER", "nenhum", 1);
    SdlSound sound;
    playEverything(sound);
    EXPECT_FALSE(sound.deviceOpen());
    EXPECT_FALSE(sound.closeWhenSilent());
}

TEST(SdlSound, WithoutASoundCardSaysOnceThatSoundIsOffAndNothingMore) {
    // ALSA asked for a card this computer lacks: its library has eight
    // lines of its own to say about that.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:97", 1);
    // Capture starts before the player is made and ends after the inner block has destroyed it, so
    // messages from its start and its end are counted too.
    testing::internal::CaptureStderr();
    {
        SdlSound sound;
        sound.warmUp();
        playEverything(sound);
        sound.play("certo");
        EXPECT_FALSE(sound.deviceOpen());
    }
    std::string said = testing::internal::GetCapturedStderr();
    // Cleared at once so that the missing card does not carry over into later tests.
    unsetenv("AUDIODEV");
    EXPECT_EQ(said.rfind("multiplos: sound is off: ", 0), 0u) << said;
    // The warm-up and dozens of plays meet the same failure, yet a single line may come of it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

}  // namespace
}  // namespace platform
