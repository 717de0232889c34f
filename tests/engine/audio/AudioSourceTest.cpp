/*
 * Checks how sound components in a scene drive the audio output over whole engine frames. Sources
 * start voices through the engine's output, here a recorder, and the tests read the result back
 * from that recorder by voice id. Ids count up from 1 in order of playing, which is why the tests
 * can use literal numbers.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

constexpr float Step = 0.05f;

// An engine with a recorder as its audio output, as a headless run has.
class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() : engine(Config()) {
        // The engine owns the recorder; the raw pointer is kept for queries and is valid only
        // while the engine keeps this output.
        recorder =
            &engine.SetAudio(std::make_unique<engine::AudioRecorder>(engine.GetResources(), engine.GetLog()));
        engine.Scenes().Register("Empty", [](engine::Scene&) {});
    }

    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }

    engine::AudioSource& NewSource(const char* name = "Sound") {
        return engine.ActiveScene().CreateObject(name).AddComponent<engine::AudioSource>();
    }

    engine::Engine engine;
    engine::AudioRecorder* recorder = nullptr;
    // At 0.3 s the clip spans six frames of Step.
    engine::AudioClipPtr clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Sounds/Flop", 0.3f});
};

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoicesAndNoOthers) {
    engine::AudioSource& doomed = NewSource();
    // Looping keeps these voices from ending by themselves, so only the destruction can silence
    // them.
    doomed.SetLoop(true);
    doomed.PlayOneShot(clip);
    doomed.PlayOneShot(clip);
    engine::AudioSource& other = NewSource();
    other.SetLoop(true);
    other.PlayOneShot(clip);
    engine.RunFrames(2, Step);
    ASSERT_EQ(recorder->PlayingCount(), 3u);

    // Destroy takes effect in the next frame, so a Frame call must follow before the voices are
    // checked.
    engine.ActiveScene().Destroy(doomed.Object());
    engine.Frame(Step);
    EXPECT_FALSE(recorder->IsPlaying(1));
    EXPECT_FALSE(recorder->IsPlaying(2));
    EXPECT_TRUE(recorder->IsPlaying(3));
    // Stopped at the frame that destroyed it, not earlier.
    EXPECT_TRUE(recorder->IsPlaying(1, engine.Time().time - Step / 2));
}

TEST_F(AudioSourceTest, SceneChangeSilencesLoopingMusic) {
    engine::AudioSource& music = NewSource("Music");
    music.PlayOneShot(clip, 0.5f);
    music.SetLoop(true);
    // Twenty frames are 1.0 s, over three passes of the clip, so the loop set after the start must
    // have reached the voice already playing.
    engine.RunFrames(20, Step);
    ASSERT_TRUE(recorder->IsPlaying(1));
    ASSERT_TRUE(recorder->Played()[0].loop);

    ASSERT_TRUE(engine.LoadSceneNow("Empty"));
    EXPECT_FALSE(recorder->IsPlaying(1));
}

TEST_F(AudioSourceTest, ManySoundsPlayAtOnce) {
    constexpr std::size_t Count = 200;
    for (std::size_t i = 0; i < Count; ++i) {
        NewSource().PlayOneShot(clip, 1.0f);
    }
    engine.Frame(Step);
    EXPECT_EQ(recorder->Played().size(), Count);
    EXPECT_EQ(recorder->PlayingCount(), Count);
    // One-shots left alone end with their clip, objects or not.
    engine.RunFrames(7, Step);
    // Eight frames make 0.4 s, past the clip's 0.3 s.
    EXPECT_EQ(recorder->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOnOneSourceOverlap) {
    engine::AudioSource& source = NewSource();
    source.PlayOneShot(clip);
    engine.RunFrames(2, Step);
    source.PlayOneShot(clip, 0.25f);
    ASSERT_EQ(recorder->Played().size(), 2u);
    EXPECT_TRUE(recorder->IsPlaying(1));
    EXPECT_TRUE(recorder->IsPlaying(2));
    EXPECT_FLOAT_EQ(recorder->Played()[1].volume, 0.25f);
    // Step is widened from float before doubling, as a plain 0.1 would differ by more than this
    // comparison allows.
    EXPECT_DOUBLE_EQ(recorder->Played()[1].startTime, 2 * static_cast<double>(Step));
}

TEST_F(AudioSourceTest, NullClipPlaysNothing) {
    NewSource().PlayOneShot(nullptr);
    EXPECT_TRUE(recorder->Played().empty());
}

} // namespace
