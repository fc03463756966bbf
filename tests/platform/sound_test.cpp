// The sound device, sound buffers and sound effects on the headless output, which records every
// play and mixes only when a test pulls frames.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "core/game.h"
#include "host/audio_device.h"
#include "host/backend_headless.h"
#include "host/clock.h"
#include "host/files.h"
#include "kit/temp_dir.h"
#include "platform/sound_buffer.h"
#include "platform/sound_effects.h"
#include "platform/ywsound.h"
#include "wav_writer.h"

namespace {

// Opens the device after the base class has set up the temporary folder. The assertion in SetUp
// also guards Mix, which uses the device without checking for null.
class SoundTest : public qvtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(sound.CreateDevice(nullptr));
    }
    host::HeadlessAudio& Audio() { return host::Headless()->audio; }
    host::Mixer& Mix() { return sound.device->GetMixer(); }
    // A mono 16-bit file at the mix rate holding one constant level.
    void WriteLevel(const char* path, int16_t level, int frames = 1000) {
        tools::WavSpec format;
        format.sampleRate = host::kMixRate;
        // With one constant level, a single output sample is enough to read off the gain, whatever
        // the position in the file.
        ASSERT_TRUE(tools::WriteWav(path, format, tools::ConstantSamples16(level, frames, 1)));
    }
    // Gives a record with buffer id -1 when nothing has been played, so a check against it fails
    // plainly instead of reading an empty list.
    host::PlayRecord LastPlay() {
        auto plays = Audio().Plays();
        return plays.empty() ? host::PlayRecord{-1, 0, 0, 0, false, 0} : plays.back();
    }

    YWSound sound;
};

using SoundDeviceTest = qvtest::TempDirTest;

TEST(PercentToAttenuationTest, Curve) {
    // The values between the ends follow 2500 * log10(percent / 100), cut towards zero: 50 gives
    // -752.6 and so -752, 10 gives -2500. From 0 down the result is held at -10000, and above 100
    // at 0.
    const int cases[][2] = {{0, -10000}, {-5, -10000}, {1, -5000}, {10, -2500}, {25, -1505}, {50, -752},
                            {75, -312},  {90, -114},   {99, -10},  {100, 0},    {150, 0}};
    for (const auto& c : cases) EXPECT_EQ(PercentToAttenuation(c[0]), c[1]) << c[0] << "%";
}

TEST_F(SoundDeviceTest, NoOutputLeavesTheGameSilent) {
    host::Headless()->audio.openFails = true;
    YWSound sound;
    EXPECT_FALSE(sound.CreateDevice(nullptr));
    EXPECT_EQ(sound.device, nullptr);
    // The file itself is good, so the missing device is what keeps Play from making a buffer.
    tools::WriteWav("a.wav", tools::WavSpec{}, tools::ConstantSamples16(100, 100, 1));
    CSoundBuffer buffer(sound.device, "a.wav", 0);
    EXPECT_EQ(buffer.Play(0, 0, 0), 0);
    EXPECT_EQ(buffer.buffers[0], nullptr);
}

// Every header fault gives no sound and an empty slot; a good file at the same path plays on the
// next try.
TEST_F(SoundTest, WavHeaderVariants) {
    struct Case {
        const char* name;
        tools::WavSpec format;
        int frames;
        size_t cut;  // bytes kept of the file, 0 = all
        // Serves as the expected return value of Play and also tells whether slot 0 gets a buffer.
        int plays;
    };
    tools::WavSpec mono16;
    tools::WavSpec stereo16;
    stereo16.channels = 2;
    tools::WavSpec mono8;
    mono8.bitsPerSample = 8;
    tools::WavSpec floatFormat;
    floatFormat.formatTag = 3;
    tools::WavSpec threeChannels;
    threeChannels.channels = 3;
    tools::WavSpec bits24;
    bits24.bitsPerSample = 24;
    tools::WavSpec wrongAlign;
    // Mono 16-bit frames take 2 bytes, so 4 contradicts the other fields.
    wrongAlign.blockAlignField = 4;
    tools::WavSpec pastEnd;
    // 1000 frames of 2 bytes make 2000; the header claims two bytes more than the file has.
    pastEnd.dataSizeField = 2000 + 2;
    tools::WavSpec hugeSize;
    // Added to the 44 header bytes in 32 bits this would wrap round to 28 and look as if it
    // fitted, so the size check must not overflow.
    hugeSize.dataSizeField = 0xFFFFFFF0;
    tools::WavSpec zeroRate;
    zeroRate.sampleRate = 0;
    const Case cases[] = {
        {"mono 16-bit", mono16, 1000, 0, 1},
        {"stereo 16-bit", stereo16, 1000, 0, 1},
        {"mono 8-bit", mono8, 1000, 0, 1},
        {"shorter than the header", mono16, 1000, 30, 0},
        {"header only, no data", mono16, 0, 0, 0},
        {"not PCM", floatFormat, 1000, 0, 0},
        {"three channels", threeChannels, 1000, 0, 0},
        {"24 bits", bits24, 1000, 0, 0},
        {"block align not matching", wrongAlign, 1000, 0, 0},
        {"data past the end", pastEnd, 1000, 0, 0},
        {"data size far past the end", hugeSize, 1000, 0, 0},
        {"data cut short", mono16, 1000, 44 + 1000, 0},
        {"rate 0", zeroRate, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int bytesPerFrame = c.format.channels * (c.format.bitsPerSample / 8);
        std::string samples(static_cast<size_t>(c.frames) * bytesPerFrame, '\x10');
        std::string file = tools::BuildWav(c.format, samples);
        // Cutting at 30 ends the file inside the 44-byte header; cutting at 44 + 1000 leaves a
        // whole header but half of the 2000 data bytes.
        if (c.cut) file.resize(c.cut);
        ASSERT_TRUE(host::WriteWholeFile("s.wav", file, false));
        CSoundBuffer buffer(sound.device, "s.wav", 0);
        EXPECT_EQ(buffer.Play(0, 0, 0), c.plays);
        EXPECT_EQ(buffer.buffers[0] != nullptr, c.plays == 1);
        if (c.plays == 0) {
            // The same CSoundBuffer is used again on purpose: a failed load must not be
            // remembered.
            WriteLevel("s.wav", 100);
            EXPECT_EQ(buffer.Play(0, 0, 0), 1);
        }
    }
    CSoundBuffer missing(sound.device, "nothing.wav", 0);
    EXPECT_EQ(missing.Play(0, 0, 0), 0);
    // The buffers of the cases went with their CSoundBuffer at the end of each pass, and the
    // missing file never made one.
    EXPECT_EQ(Mix().BufferCount(), 0);
}

TEST_F(SoundTest, ReadWavHeaderTakesTheFixedOffsets) {
    tools::WavSpec format;
    format.channels = 2;
    format.sampleRate = 11025;
    std::string file = tools::BuildWav(format, std::string(400, '\0'));
    WavHeader h{};
    ASSERT_TRUE(ReadWavHeader(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &h));
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.sampleRate, 11025u);
    // Two channels of 2 bytes each.
    EXPECT_EQ(h.blockAlign, 4);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataSize, 400u);
    // One byte short of the 400 the header announces, which is enough to refuse the file.
    EXPECT_FALSE(ReadWavHeader(reinterpret_cast<const uint8_t*>(file.data()), file.size() - 1, &h));
}

// Volume in hundredths of a decibel and pan as attenuation of the other side, heard in the mix.
TEST_F(SoundTest, VolumeAndPanInTheMix) {
    WriteLevel("c.wav", 10000);
    struct Case {
        int volume, pan;
        double left, right;
    };
    const Case cases[] = {
        {0, 0, 10000, 10000},          {-600, 0, 5011.9, 5011.9},  {-10000, 0, 0, 0},
        {0, 10000, 0, 10000},          {0, -10000, 10000, 0},      {0, 2000, 1000, 10000},
        {0, -2000, 10000, 1000},       {-2000, 20000, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // Made anew in each pass, so the previous case's sound is gone from the mix before this
        // one is measured.
        CSoundBuffer buffer(sound.device, "c.wav", 0);
        ASSERT_EQ(buffer.Play(0, c.pan, c.volume), 1);
        std::vector<int16_t> out = Audio().Render(10);
        // Samples alternate left and right, so 10 and 11 are the two sides of frame 5. A volume of
        // -600 is -6 dB: 10000 * 10^(-6/20) = 5011.9. A pan of 2000 takes 20 dB off the left,
        // leaving 1000. With -2000 and a pan of 20000 the right is 1000 and the left is silent.
        EXPECT_NEAR(out[10], c.left, 1.0);
        EXPECT_NEAR(out[11], c.right, 1.0);
    }
}

TEST_F(SoundTest, BuffersMixTogetherAndClip) {
    WriteLevel("a.wav", 20000);
    WriteLevel("b.wav", 20000);
    CSoundBuffer a(sound.device, "a.wav", 0), b(sound.device, "b.wav", 0);
    a.Play(0, 0, 0);
    b.Play(0, 0, 0);
    std::vector<int16_t> out = Audio().Render(4);
    // The sum of 40000 is beyond 16 bits and is held at the largest sample instead of wrapping to
    // a negative one.
    EXPECT_EQ(out[0], 32767);
}

// A file's own rate plays at that rate: 500 frames at 22,050 Hz last 1,000 mixed frames.
TEST_F(SoundTest, PlaysAtTheFileRateAndStopsAtTheEnd) {
    tools::WavSpec format;
    format.sampleRate = 22050;
    tools::WriteWav("h.wav", format, tools::ConstantSamples16(8000, 500, 1));
    CSoundBuffer buffer(sound.device, "h.wav", 0);
    ASSERT_EQ(buffer.Play(0, 0, 0), 1);
    EXPECT_EQ(buffer.buffers[0]->GetFrequency(), 22050u);
    std::vector<int16_t> out = Audio().Render(1010);
    // The index is doubled because a frame has two samples. Frames 998 and 1002 lie just before
    // and just after the expected end at 1000, leaving a little room for the rate conversion.
    EXPECT_EQ(out[2 * 998], 8000);
    EXPECT_EQ(out[2 * 1002], 0);
    EXPECT_EQ(buffer.buffers[0]->GetStatus(), 0u);
    // Reaching the end also rewinds, so the next play starts from the beginning.
    EXPECT_EQ(buffer.buffers[0]->GetCurrentPosition(), 0u);
}

TEST_F(SoundTest, LoopedPlayGoesOn) {
    WriteLevel("l.wav", 3000, 100);
    CSoundBuffer buffer(sound.device, "l.wav", 0);
    ASSERT_EQ(buffer.Play(1, 0, 0), 1);
    // Ten times the length of the 100-frame file, so a sound that did not loop would be silent by
    // the last frame.
    std::vector<int16_t> out = Audio().Render(1000);
    EXPECT_EQ(out[2 * 999], 3000);
    EXPECT_EQ(buffer.buffers[0]->GetStatus(), host::DSBSTATUS_PLAYING | host::DSBSTATUS_LOOPING);
    EXPECT_EQ(buffer.looping, 1);
    buffer.Stop(0);
    EXPECT_EQ(buffer.looping, 1);  // kept across a stop
}

// Restart mode 0: two plays overlap; a third restarts the slot that began first from its start.
TEST_F(SoundTest, EffectOverlapsItselfOnce) {
    WriteLevel("e.wav", 1000);
    CSoundBuffer effect(sound.device, "e.wav", 0);
    ASSERT_EQ(effect.Play(0, 0, 0), 1);
    Audio().Render(100);
    ASSERT_EQ(effect.Play(0, 0, 0), 1);
    EXPECT_EQ(effect.currentSlot, 1);
    std::vector<int16_t> both = Audio().Render(10);
    EXPECT_EQ(both[0], 2000);
    // Positions are in bytes: 100 frames before the second play and 10 after it, at 2 bytes each,
    // make 220.
    EXPECT_EQ(effect.buffers[0]->GetCurrentPosition(), 110u * 2);
    ASSERT_EQ(effect.Play(0, 0, 0), 1);
    EXPECT_EQ(effect.currentSlot, 0);
    auto plays = Audio().Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].bufferId, effect.buffers[0]->Id());
    EXPECT_EQ(plays[1].bufferId, effect.buffers[1]->Id());
    EXPECT_EQ(plays[2].bufferId, effect.buffers[0]->Id());
    EXPECT_EQ(plays[2].position, 0u);
    // Still two, since the third play took over slot 0 instead of adding a voice.
    EXPECT_EQ(Mix().PlayingCount(), 2);
}

// An idle current slot is used again as it is.
TEST_F(SoundTest, FinishedSlotIsPlayedAgain) {
    WriteLevel("e.wav", 1000, 50);
    CSoundBuffer effect(sound.device, "e.wav", 0);
    effect.Play(0, 0, 0);
    host::SoundBuffer* first = effect.buffers[0];
    // Twice the file's 50 frames, so the sound has ended before the second play and slot 1 is not
    // needed.
    Audio().Render(100);
    effect.Play(0, 0, 0);
    EXPECT_EQ(effect.currentSlot, 0);
    EXPECT_EQ(effect.buffers[0], first);
    EXPECT_EQ(effect.buffers[1], nullptr);
}

// Restart mode 1 (music): a play while it plays rewinds the one slot.
TEST_F(SoundTest, MusicRestartsInPlace) {
    WriteLevel("m.wav", 1000);
    CSoundBuffer music(sound.device, "m.wav", 1);
    music.Play(1, 0, 0);
    Audio().Render(200);
    // 200 frames of 2 bytes each.
    EXPECT_EQ(music.buffers[0]->GetCurrentPosition(), 400u);
    music.Play(1, 0, 0);
    EXPECT_EQ(music.currentSlot, 0);
    EXPECT_EQ(music.buffers[1], nullptr);
    EXPECT_EQ(LastPlay().position, 0u);
    EXPECT_EQ(LastPlay().bufferId, music.buffers[0]->Id());
}

TEST_F(SoundTest, StopKeepsOrRewindsThePosition) {
    WriteLevel("m.wav", 1000);
    CSoundBuffer music(sound.device, "m.wav", 1);
    music.Play(1, 0, 0);
    Audio().Render(300);
    // The argument decides about the position: 1 keeps it, so the next play goes on at 300 * 2 =
    // 600 bytes, and 0 rewinds. The new volume of -500 is applied on resuming as well.
    music.Stop(1);
    EXPECT_EQ(music.buffers[0]->GetStatus(), 0u);
    music.Play(1, 0, -500);
    EXPECT_EQ(LastPlay().position, 600u);
    EXPECT_EQ(LastPlay().volume, -500);
    music.Stop(0);
    EXPECT_EQ(music.buffers[0]->GetCurrentPosition(), 0u);
    music.Play(1, 0, 0);
    EXPECT_EQ(LastPlay().position, 0u);
}

TEST_F(SoundTest, ReleasedOrLostBuffersLoadAgain) {
    WriteLevel("e.wav", 1234);
    CSoundBuffer effect(sound.device, "e.wav", 0);
    effect.Play(0, 0, 0);
    effect.ReleaseBuffers();
    EXPECT_EQ(effect.buffers[0], nullptr);
    EXPECT_EQ(Mix().BufferCount(), 0);
    ASSERT_EQ(effect.Play(0, 0, 0), 1);
    EXPECT_EQ(Audio().Render(1)[0], 1234);
    int before = effect.buffers[0]->Id();
    // A lost buffer still sits in its slot, unlike a released one. The next play has to notice
    // this and load the file into a new buffer, hence the different id; the count of 1 shows that
    // the old one was given back.
    Mix().LoseBuffers();
    ASSERT_EQ(effect.Play(0, 0, 0), 1);
    EXPECT_NE(effect.buffers[0]->Id(), before);
    EXPECT_EQ(Mix().BufferCount(), 1);
    EXPECT_EQ(Audio().Render(1)[0], 1234);
}

TEST_F(SoundTest, PlayStampsLastUseAndPanIsClamped) {
    host::SetClock(777000);
    WriteLevel("e.wav", 1000);
    CSoundBuffer effect(sound.device, "e.wav", 0);
    effect.Play(0, 20000, 0);
    EXPECT_EQ(effect.lastUse, 777000u);
    // The pan is cut to the range -10000 to 10000 before it reaches the output.
    EXPECT_EQ(LastPlay().pan, 10000);
    effect.Play(0, -20000, 0);
    EXPECT_EQ(LastPlay().pan, -10000);
}

// CGame::PlaySoundEffect: the effect volume less 200 per cell, nothing from 10 cells on.
TEST_F(SoundTest, PlaySoundEffectByDistance) {
    std::unique_ptr<CGame> game(new CGame);
    WriteLevel("E5.wav", 1000);
    WriteLevel("C3.wav", 1000);
    WriteLevel("M7.wav", 1000);
    game->effectSounds[5] = new CSoundBuffer(sound.device, "E5.wav", 0);
    game->characterSounds[3] = new CSoundBuffer(sound.device, "C3.wav", 0);
    game->monsterSounds[7] = new CSoundBuffer(sound.device, "M7.wav", 0);
    // 199 is the highest number the table accepts; the cases below also try 200 and -1, which must
    // be refused without a play.
    game->monsterSounds[199] = new CSoundBuffer(sound.device, "M7.wav", 0);
    struct Case {
        const char* name;
        int available, enabled, volume;
        // Selects the array: 'E' for effectSounds, 'C' for characterSounds, 'M' for monsterSounds.
        // Other letters, lower case included, play nothing.
        char table;
        int number, distance, pan;
        bool plays;
        int expectVolume, expectPan;
    };
    const Case cases[] = {
        {"full volume, here", 1, 1, 100, 'E', 5, 0, 0, true, 0, 0},
        {"nine cells away", 1, 1, 100, 'E', 5, 9, 0, true, -1800, 0},
        {"ten cells away", 1, 1, 100, 'E', 5, 10, 0, false, 0, 0},
        {"far away", 1, 1, 100, 'E', 5, 50, 0, false, 0, 0},
        {"volume 1, nine cells", 1, 1, 1, 'E', 5, 9, 0, true, -6800, 0},
        {"volume 50, two cells", 1, 1, 50, 'C', 3, 2, -300, true, -1152, -300},
        {"volume 0", 1, 1, 0, 'E', 5, 0, 0, false, 0, 0},
        {"effects off", 1, 0, 100, 'E', 5, 0, 0, false, 0, 0},
        {"no device", 0, 1, 100, 'E', 5, 0, 0, false, 0, 0},
        {"monster table", 1, 1, 100, 'M', 7, 1, 4000, true, -200, 4000},
        {"last number", 1, 1, 100, 'M', 199, 0, 0, true, 0, 0},
        {"lower-case letter", 1, 1, 100, 'e', 5, 0, 0, false, 0, 0},
        {"other letter", 1, 1, 100, 'X', 5, 0, 0, false, 0, 0},
        {"empty entry", 1, 1, 100, 'E', 6, 0, 0, false, 0, 0},
        {"number 200", 1, 1, 100, 'M', 200, 0, 0, false, 0, 0},
        {"number -1", 1, 1, 100, 'E', -1, 0, 0, false, 0, 0},
        {"pan beyond the right", 1, 1, 100, 'E', 5, 0, 20000, true, 0, 10000},
        {"pan beyond the left", 1, 1, 100, 'E', 5, 0, -20000, true, 0, -10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->soundAvailable = c.available;
        game->soundEnabled = c.enabled;
        game->soundVolume = static_cast<int8_t>(c.volume);
        size_t before = Audio().Plays().size();
        // The expected volumes join the percent curve with the distance: 50 percent at two cells
        // is -752 - 400 = -1152, and 1 percent at nine cells is -5000 - 1800 = -6800. A volume of
        // 0 plays nothing at all, rather than a sound at -10000.
        game->PlaySoundEffect(c.table, c.number, c.distance, c.pan);
        auto plays = Audio().Plays();
        // Counting the records before and after catches a refused sound that was started anyway,
        // even one too quiet to hear.
        ASSERT_EQ(plays.size(), before + (c.plays ? 1 : 0));
        if (c.plays) {
            EXPECT_EQ(plays.back().volume, c.expectVolume);
            EXPECT_EQ(plays.back().pan, c.expectPan);
            EXPECT_FALSE(plays.back().loop);
        }
    }
    game.reset();  // deletes the sound buffers before the device goes
    EXPECT_EQ(Mix().BufferCount(), 0);
}

}  // namespace
