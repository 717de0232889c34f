/*
 * Checks the audio output that really decodes and plays sounds, on a device that runs in real
 * time. Each test writes WAV files to a temporary folder, loads them as clips, plays them and
 * calls Advance as a frame loop would, because the state of voices is checked between such calls.
 * Voices are named by ids that are separate from the mixer's channels, which are reused and grow
 * in number. The rest covers damaged or oversized files, which must be cut to size or refused
 * before the mixer sees them, and the fall back to a recorder when no device can be opened.
 */
#include "engine/audio/MixerAudioOutput.h"

#include "TestWav.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/WavFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

// These run on SDL's dummy audio driver (set for every test by the build), which consumes
// samples at the real rate: sounds take their real time to end.
namespace {

using namespace std::chrono_literals;

// The cast drops any part of a frame, and zero seconds gives a file that is all header.
TestWav Tone(std::uint16_t channels, std::uint32_t rate, double seconds) {
    TestWav wav;
    wav.channels = channels;
    wav.sampleRate = rate;
    wav.frames = static_cast<std::uint32_t>(seconds * rate);
    return wav;
}

class MixerTest : public testing::Test {
protected:
    // Both clips are written before the mixer opens. Long is mono at 22050 Hz and Short is stereo
    // at 44100 Hz, so the tests mix two formats and can tell by length which voice ended.
    void SetUp() override {
        log.SetEcho(false);
        folder.Write("Sounds/Long.wav", Tone(1, 22050, 0.6).Bytes());
        folder.Write("Sounds/Short.wav", Tone(2, 44100, 0.2).Bytes());
        std::string error;
        mixer = engine::MixerAudioOutput::TryOpen(resources, log, error);
        ASSERT_NE(mixer, nullptr) << error;
    }

    engine::AudioClipPtr Clip(const std::string& path) {
        engine::AudioClipPtr clip = mixer->LoadClip(path);
        EXPECT_NE(clip, nullptr) << path;
        return clip;
    }

    // Advances the mixer as the frame loop would until done() holds or the time runs out.
    bool AdvanceUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            // The clock argument stays at zero throughout: here voices end when the device has
            // used up their samples, not when a given time is reached.
            mixer->Advance(0.0);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The condition never holds, so this keeps advancing for the whole duration.
    void AdvanceFor(std::chrono::milliseconds duration) {
        AdvanceUntil([] { return false; }, duration);
    }

    // The mixer is declared last and so destroyed first, while the resources and log it was opened
    // with still exist.
    TempResources folder;
    engine::Resources resources{folder.Root()};
    engine::Log log;
    std::unique_ptr<engine::MixerAudioOutput> mixer;
};

TEST_F(MixerTest, ReportsClipLengthsAfterDecoding) {
    // The 5 ms of slack leaves room for decoding, which may convert samples to the device's own
    // rate.
    EXPECT_NEAR(Clip("Sounds/Long")->lengthSeconds, 0.6, 0.005);
    EXPECT_NEAR(Clip("Sounds/Short")->lengthSeconds, 0.2, 0.005);
    EXPECT_EQ(mixer->LoadClip("Sounds/Long"), mixer->LoadClip("Sounds/Long"));
}

TEST_F(MixerTest, OverlappingOneShotsPlayAndEndOnTheirOwn) {
    const std::uint64_t longVoice =
        mixer->Play(*Clip("Sounds/Long"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    const std::uint64_t shortVoice =
        mixer->Play(*Clip("Sounds/Short"), 0.5f, false, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    EXPECT_TRUE(mixer->IsPlaying(longVoice));
    EXPECT_TRUE(mixer->IsPlaying(shortVoice));

    ASSERT_TRUE(AdvanceUntil([&] { return !mixer->IsPlaying(shortVoice); }));
    EXPECT_TRUE(mixer->IsPlaying(longVoice)) << "the longer clip ended with the shorter one";
    EXPECT_TRUE(AdvanceUntil([&] { return !mixer->IsPlaying(longVoice); }));

    ASSERT_EQ(mixer->Played().size(), 2u);
    EXPECT_EQ(mixer->Played()[1].clip, "Sounds/Short");
    EXPECT_FLOAT_EQ(mixer->Played()[1].volume, 0.5f);
}

TEST_F(MixerTest, LoopPlaysPastItsLengthUntilStopped) {
    const std::uint64_t voice =
        mixer->Play(*Clip("Sounds/Short"), 0.3f, true, 0.0, engine::AudioBus::Effects);
    // 700 ms is more than three passes of the 0.2 s clip, so a voice still playing must have
    // looped.
    AdvanceFor(700ms);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    mixer->Stop(voice);
    EXPECT_FALSE(mixer->IsPlaying(voice));
}

TEST_F(MixerTest, LoopSetBeforeTheFrameEndsMakesAOneShotLoop) {
    const std::uint64_t voice =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    // No Advance has run since Play, so the loop flag changes before the first frame ends; the
    // next test sets it after one.
    mixer->SetLoop(voice, true);
    AdvanceFor(700ms);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_TRUE(mixer->Played()[0].loop);
}

TEST_F(MixerTest, LoopTurnedOnWhilePlayingContinuesAfterThePass) {
    const std::uint64_t voice =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    // The voice is already under way here, so the flag has to take effect on a sound that began as
    // a one-shot.
    mixer->SetLoop(voice, true);
    AdvanceFor(700ms);
    EXPECT_TRUE(mixer->IsPlaying(voice));
}

TEST_F(MixerTest, LoopTurnedOffFinishesThePass) {
    const std::uint64_t voice =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, true, 0.0, engine::AudioBus::Effects);
    // 300 ms falls in the second pass, which runs from 0.2 to 0.4 s. The voice then has about 0.1
    // s left, and the 1000 ms limit only allows for a slow machine.
    AdvanceFor(300ms);
    mixer->SetLoop(voice, false);
    EXPECT_TRUE(AdvanceUntil([&] { return !mixer->IsPlaying(voice); }, 1000ms));
}

TEST_F(MixerTest, StoppingAnEndedVoiceLeavesTheNextSoundOnItsChannel) {
    const std::uint64_t first =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    ASSERT_TRUE(AdvanceUntil([&] { return !mixer->IsPlaying(first); }));
    const std::uint64_t second =
        mixer->Play(*Clip("Sounds/Long"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    // The second sound may be on the channel that the first one freed. Stop has to go by voice id,
    // for stopping whatever is on the old channel would cut off the wrong sound.
    mixer->Stop(first);
    EXPECT_TRUE(mixer->IsPlaying(second));
}

TEST_F(MixerTest, ChannelsGrowSoAnyNumberPlayAtOnce) {
    constexpr int Count = 40;
    const int before = mixer->ChannelCount();
    // The test shows growth only if the mixer starts with fewer channels than the sounds to be
    // played.
    ASSERT_LT(before, Count);
    std::vector<std::uint64_t> voices;
    for (int i = 0; i < Count; ++i) {
        voices.push_back(mixer->Play(*Clip("Sounds/Long"), 0.1f, false, 0.0, engine::AudioBus::Effects));
    }
    mixer->Advance(0.0);
    EXPECT_GE(mixer->ChannelCount(), Count);
    for (std::uint64_t voice : voices) {
        EXPECT_TRUE(mixer->IsPlaying(voice)) << "voice " << voice;
    }
}

TEST_F(MixerTest, PausedVoicesHoldTheirPlace) {
    const std::uint64_t voice =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    mixer->SetPaused(true);
    // A sound asked for while paused waits too.
    const std::uint64_t later =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    // 400 ms is twice the clip's length, so without the pause both voices would have ended.
    AdvanceFor(400ms);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_TRUE(mixer->IsPlaying(later));
    mixer->SetPaused(false);
    EXPECT_TRUE(AdvanceUntil([&] { return !mixer->IsPlaying(voice) && !mixer->IsPlaying(later); }));
}

TEST_F(MixerTest, AMutedBusSilencesItsVoicesUnderWayAndLaterOnesButNotTheOtherBus) {
    // Both voices loop, so neither can end by itself while the volumes are compared.
    const std::uint64_t music = mixer->Play(*Clip("Sounds/Long"), 0.5f, true, 0.0, engine::AudioBus::Music);
    const std::uint64_t effect =
        mixer->Play(*Clip("Sounds/Long"), 1.0f, true, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    // The mixer counts volume from 0 to 128, so 0.5 becomes 64 and 1.0 becomes 128.
    EXPECT_EQ(mixer->MixerVolume(music), 64);
    mixer->SetBusMuted(engine::AudioBus::Music, true);
    const std::uint64_t laterMusic =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, false, 0.0, engine::AudioBus::Music);
    mixer->Advance(0.0);
    EXPECT_EQ(mixer->MixerVolume(music), 0);
    EXPECT_EQ(mixer->MixerVolume(laterMusic), 0);
    EXPECT_EQ(mixer->MixerVolume(effect), 128);
    // Muted music goes on, silently, and comes back at its own volume.
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->SetBusMuted(engine::AudioBus::Music, false);
    // No Advance comes between, so unmuting must set the volume of a running voice at once. The
    // voice's own 0.5 has to be kept apart from the mute, or there would be nothing to return to.
    EXPECT_EQ(mixer->MixerVolume(music), 64);
    EXPECT_FLOAT_EQ(mixer->HeardVolume(music), 0.5f);
}

// A file cut to its header decodes to no frames, which the mixer will not play: said once, at
// loading, and silent at every play after.
TEST_F(MixerTest, ClipWithoutSamplesIsReportedOnceAndPlaysAsSilence) {
    folder.Write("Sounds/Empty.wav", Tone(1, 22050, 0.0).Bytes());
    const engine::AudioClipPtr clip = Clip("Sounds/Empty");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->lengthSeconds, 0.0f);
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t voice = mixer->Play(*clip, 1.0f, false, 0.0, engine::AudioBus::Effects);
        mixer->Advance(0.0);
        EXPECT_FALSE(mixer->IsPlaying(voice));
    }
    // The one line comes from loading; the three plays add none.
    EXPECT_EQ(log.Count("Sounds/Empty"), 1u);
}

TEST_F(MixerTest, ALongRunKeepsABoundedListOfSounds) {
    const engine::AudioClipPtr clip = Clip("Sounds/Short");
    const std::uint64_t held = mixer->Play(*clip, 1.0f, true, 0.0, engine::AudioBus::Music);
    mixer->Advance(0.0);
    std::uint64_t last = 0;
    for (int i = 0; i < 3000; ++i) {
        last = mixer->Play(*clip, 0.5f, false, 0.0, engine::AudioBus::Effects);
        // Stopping each effect straight away leaves the loop as the only voice sounding, and 3000
        // sounds pass without waiting for the device.
        mixer->Stop(last);
        // By now 1501 later sounds have come and gone, yet the loop must still be known by its id.
        // After it is stopped, the list no longer has to keep its place.
        if (i == 1500) {
            EXPECT_TRUE(mixer->IsPlaying(held));
            mixer->Stop(held);
        }
    }
    // The loop took id 1 and the effects 2 to 3001.
    EXPECT_EQ(last, 3001u);
    EXPECT_LE(mixer->Played().size(), 2 * engine::VoiceList<int>::KeptVoices);
    // Entries stay consecutive, as in the recorder, so the same offset turns an index in Played
    // into an id.
    EXPECT_EQ(mixer->FirstPlayedVoice() + mixer->Played().size() - 1, last);
    EXPECT_EQ(mixer->Played().back().volume, 0.5f);
}

TEST_F(MixerTest, UnreadableClipIsLoggedOnceAndSilent) {
    // Four bytes are too few for even a RIFF header.
    folder.Write("Sounds/Junk.wav", {'n', 'o', 'p', 'e'});
    EXPECT_EQ(mixer->LoadClip("Sounds/Junk"), nullptr);
    EXPECT_EQ(mixer->LoadClip("Sounds/Junk"), nullptr);
    EXPECT_EQ(mixer->LoadClip("Sounds/Missing"), nullptr);
    EXPECT_EQ(log.Count("Sounds/Junk"), 1u);
    EXPECT_EQ(log.Count("Sounds/Missing"), 1u);
    // Asked for anyway (a clip made by hand): recorded, never heard.
    const std::uint64_t voice =
        mixer->Play(engine::AudioClip{"Sounds/Junk", 1.0f}, 1.0f, false, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    EXPECT_FALSE(mixer->IsPlaying(voice));
    // Played lists what was asked for, whether or not it could be heard.
    EXPECT_EQ(mixer->Played().size(), 1u);
}

// A header that claims more than the file, or samples far beyond any sound of the game: the
// mixer's own arithmetic would wrap (a 256 MiB 8-bit 4 kHz file overflowed its buffer), so such a
// sound never reaches it. It is said once and left out; other sounds play on.
TEST_F(MixerTest, ASoundOutOfBoundsNeverReachesTheMixer) {
    struct Case {
        const char* path;
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
        std::uint64_t dataBytes;
    };
    // Huge holds 268435456 one-byte frames at 4000 Hz, over 18 hours. SevenMinutes has a playable
    // rate but lasts 420 s. ManyBytes has an ordinary format, and at 176400 bytes a second its 100
    // MiB last about 594 s.
    const Case cases[] = {
        {"Sounds/Huge", 1, 4000, 8, 256u << 20}, // the music that overflowed the heap
        {"Sounds/OneHertz", 1, 1, 16, 40000},
        {"Sounds/SevenMinutes", 1, 8000, 8, 8000u * 420},
        {"Sounds/ManyBytes", 2, 44100, 16, 100u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // With no frames the file is 44 bytes of header, so its last four bytes are the data
        // chunk's size field, which is patched below.
        TestWav wav = Tone(c.channels, c.rate, 0.0);
        wav.bitsPerSample = c.bits;
        std::vector<unsigned char> bytes = wav.Bytes();
        // The header says dataBytes, and the file holds them (sparse: no disk is spent on them).
        const auto put32 = [&bytes](std::size_t at, std::uint64_t value) {
            for (int i = 0; i < 4; ++i) {
                bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
            }
        };
        // The RIFF size leaves out its own first 8 bytes: 44 + dataBytes - 8 is 36 + dataBytes.
        put32(4, 36 + c.dataBytes);
        put32(bytes.size() - 4, c.dataBytes);
        folder.Write(std::string(c.path) + ".wav", bytes);
        std::filesystem::resize_file(folder.Root() / (std::string(c.path) + ".wav"),
                                     bytes.size() + c.dataBytes);

        EXPECT_EQ(mixer->LoadClip(c.path), nullptr);
        // Played as a loop, the sound could not have ended by the check below, so silence means it
        // never started.
        const std::uint64_t voice =
            mixer->Play(engine::AudioClip{c.path, 1.0f}, 1.0f, true, 0.0, engine::AudioBus::Music);
        mixer->Advance(0.0);
        EXPECT_FALSE(mixer->IsPlaying(voice));
        EXPECT_EQ(log.Count(c.path), 1u);
    }
    const std::uint64_t voice =
        mixer->Play(*Clip("Sounds/Short"), 1.0f, false, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    EXPECT_TRUE(mixer->IsPlaying(voice));
}

// A data chunk that claims 3.7 GB in a file of a fifth of a second: the mixer's reader would ask
// for all of it (the fuzzer's out-of-memory). It gets the samples the file holds, and plays them.
TEST_F(MixerTest, AChunkClaimingMoreThanTheFilePlaysWhatTheFileHolds) {
    std::vector<unsigned char> bytes = Tone(1, 22050, 0.2).Bytes();
    const std::vector<unsigned char> claim{0x20, 0xe1, 0xe1, 0xe1};
    // 0.2 s is 4410 frames of 2 bytes, 8820 bytes at the end of the file, and the chunk's size
    // field is the four bytes just before them.
    std::copy(claim.begin(), claim.end(), bytes.end() - 22050 / 5 * 2 - 4);
    folder.Write("Sounds/Claims.wav", bytes);
    const engine::AudioClipPtr clip = Clip("Sounds/Claims");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->lengthSeconds, 0.2f, 0.01f);
    const std::uint64_t voice = mixer->Play(*clip, 1.0f, false, 0.0, engine::AudioBus::Effects);
    mixer->Advance(0.0);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    // Cutting the claim to the file's real size is not a fault to report, so nothing is logged.
    EXPECT_EQ(log.Count("Sounds/Claims"), 0u);
}

// What the mixer is handed: each chunk no longer than the file holds, a sound file as it was.
TEST(CutRiffChunksToFile, CutsWhatRunsPastTheEndAndNothingElse) {
    // Each byte is widened to 32 unsigned bits before the shift, since shifting a promoted int by
    // 24 could run into its sign bit.
    const auto u32 = [](const std::vector<unsigned char>& b, std::size_t at) {
        return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
               std::uint32_t(b[at + 3]) << 24;
    };
    TestWav wav = Tone(1, 22050, 0.1);
    // The extra chunk makes sure that chunks other than fmt and data are walked over and left as
    // they were.
    wav.extraChunk = true;
    const std::vector<unsigned char> sound = wav.Bytes();
    std::vector<unsigned char> same = sound;
    engine::CutRiffChunksToFile(same);
    EXPECT_EQ(same, sound);

    std::vector<unsigned char> claims = sound;
    // The samples take 2205 * 2 = 4410 bytes, so the size field starts 4414 bytes before the end.
    const std::size_t dataSize = claims.size() - 22050 / 10 * 2 - 4;
    // Sizes are stored lowest byte first, so changing the fourth byte raises the claim to
    // billions. The same is done to the RIFF size at offset 4, and both must come back to what the
    // file holds.
    claims[dataSize + 3] = 0xe1;
    claims[4 + 3] = 0xe1;
    engine::CutRiffChunksToFile(claims);
    EXPECT_EQ(u32(claims, dataSize), 22050 / 10 * 2);
    EXPECT_EQ(u32(claims, 4), claims.size() - 8);

    // Bytes 4 to 7 would read as a huge size if this were taken for RIFF, so the first tag has to
    // be checked before anything is changed.
    std::vector<unsigned char> notRiff{'O', 'g', 'g', 'S', 0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4};
    const std::vector<unsigned char> ogg = notRiff;
    engine::CutRiffChunksToFile(notRiff);
    EXPECT_EQ(notRiff, ogg);
}

TEST_F(MixerTest, WithoutADeviceCreateFallsBackToTheRecorder) {
    // The open mixer holds the process's one device.
    std::unique_ptr<engine::AudioOutput> output = engine::MixerAudioOutput::Create(resources, log);
    EXPECT_NE(dynamic_cast<engine::AudioRecorder*>(output.get()), nullptr);
    // The fall back is announced with one line and is otherwise no failure: the caller still gets
    // a working output.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("No sound device"));
}

// Uses no fixture, because the fixture's own mixer would be holding the device.
TEST(MixerAudioOutput, CreateOpensTheDeviceWhenItCan) {
    TempResources folder;
    engine::Resources resources(folder.Root());
    engine::Log log;
    log.SetEcho(false);
    // The first output is destroyed at the end of its round. The second round can open the device
    // only if that released it.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<engine::AudioOutput> output = engine::MixerAudioOutput::Create(resources, log);
        EXPECT_NE(dynamic_cast<engine::MixerAudioOutput*>(output.get()), nullptr) << "round " << round;
    }
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
