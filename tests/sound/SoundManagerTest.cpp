/*
 * Checks that a sound request becomes a scene object playing a clip from the scene's registry, and
 * that this object lives as long as its clip or its scene allows. The first fixture runs on a fake
 * output that takes clip lengths from a table, so timings can be chosen; the second plays the
 * built sounds through the recorder. Both start in an empty scene, so root objects counted by name
 * come from the sounds alone. Time moves only through Frame and RunFrames, so requests with no
 * frame between them fall in the same instant.
 */
#include "sound/SoundManager.h"

#include "MatchWorld.h"
#include "engine/audio/AudioRecorder.h"
#include "scenes/GameAssetsTemplate.h"
#include "sound/GameAssets.h"

#include <cstdlib>
#include <gtest/gtest.h>

using test_support::MatchWorld;

namespace {

class SoundTest : public ::testing::Test {
protected:
    // The scene's builder adds nothing. Loading "Quiet" again gives a test a fresh scene, which is
    // how the tests below show what ends with the old one.
    SoundTest() {
        world.Engine().Scenes().Register("Quiet", [](engine::Scene&) {});
        world.Engine().LoadSceneNow("Quiet");
    }

    engine::Scene& Scene() { return world.Engine().ActiveScene(); }
    // Looks at root objects only, so a sound object placed under a parent would not be counted.
    std::size_t Count(const char* name) {
        std::size_t n = 0;
        for (auto* root : world.Engine().ActiveScene().RootObjects()) {
            n += root->Name() == name ? 1 : 0;
        }
        return n;
    }

    MatchWorld world;
};

TEST_F(SoundTest, TheRegistryTemplateLoadsOneClipPerTypeByName) {
    GameAssets* registry = GameAssets::Instance(Scene());
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->SoundAudioClips.size(), 12u);
    // The list is expected in the order of the type numbers, so index and type must agree: entry 3
    // has to hold the type whose number is 3.
    for (int value = 0; value < SoundTypeCount; ++value) {
        const auto& entry = registry->SoundAudioClips[static_cast<std::size_t>(value)];
        EXPECT_EQ(static_cast<int>(entry.soundType), value);
        // Stops the test on a null clip, because the next check reads through the pointer.
        ASSERT_NE(entry.audioClip, nullptr);
        EXPECT_EQ(entry.audioClip->path, "Sounds/" + std::string(SoundTypeName(entry.soundType)));
    }
    // The fake notes load requests in order, so the two ends of its list show that loading ran
    // from the first type to the last.
    EXPECT_EQ(world.Audio().Loaded.front(), "Sounds/QuestionAnswered");
    EXPECT_EQ(world.Audio().Loaded.back(), "Sounds/CatapulSceneMusic");
}

TEST_F(SoundTest, ASceneMakesOneRegistryAndTheNextSceneItsOwn) {
    SoundManager::PlaySound(Scene(), SoundType::Flop);
    SoundManager::PlaySound(Scene(), SoundType::Scream);
    EXPECT_EQ(Count("GameAssets"), 1u);
    world.Engine().LoadSceneNow("Quiet");
    // The registry comes with the first request and not with the scene, so a newly loaded scene
    // has none until a sound is played.
    EXPECT_EQ(Count("GameAssets"), 0u);
    SoundManager::PlaySound(Scene(), SoundType::Flop);
    EXPECT_EQ(Count("GameAssets"), 1u);
    // Compares addresses: the registry handed out must belong to the scene now loaded, not to the
    // one before it.
    EXPECT_EQ(&GameAssets::Instance(Scene())->GetScene(), &Scene());
}

TEST_F(SoundTest, TwoRequestsInOneFrameOverlapOnTwoObjects) {
    SoundManager::PlaySound(Scene(), SoundType::Flop);
    SoundManager::PlaySound(Scene(), SoundType::Flop);
    // No frame runs between the requests, so a second one must neither be dropped nor reuse the
    // first one's object.
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Flop"), 2);
    EXPECT_EQ(Count("Sound"), 2u);
}

TEST_F(SoundTest, AOneShotGoesATenthOfASecondAfterItsClip) {
    // Must be set before the first request. The fake reads this table while loading, and the clip
    // keeps the length it was given then.
    world.Audio().LengthSeconds["Sounds/IceBreak"] = 0.4f;
    SoundManager::PlaySound(Scene(), SoundType::IceBreak);
    const auto& played = world.Audio().Played().back();
    // The request named neither volume nor loop, so these two checks pin the defaults: full
    // volume, played once.
    EXPECT_FLOAT_EQ(played.volume, 1.0f);
    EXPECT_FALSE(played.loop);
    world.Engine().Frame(0.25f);
    EXPECT_EQ(Count("Sound"), 1u) << "gone before its clip ended";
    world.Engine().Frame(0.25f); // 0.5 s: 0.4 s of clip and 0.1 s more
    EXPECT_EQ(Count("Sound"), 0u);
}

TEST_F(SoundTest, MusicLoopsForTheRestOfTheSceneAndStopsWithIt) {
    SoundManager::PlaySound(Scene(), SoundType::GateSceneMusic, 0.1f, true);
    ASSERT_EQ(world.Audio().Played().size(), 1u);
    EXPECT_FLOAT_EQ(world.Audio().Played()[0].volume, 0.1f);
    EXPECT_TRUE(world.Audio().IsLooping(0));
    // 100 frames of 0.25 s make 25 s, far past the fake's default clip length of 0.5 s, so an
    // object timed by its clip would be long gone.
    world.Engine().RunFrames(100, 0.25f);
    EXPECT_EQ(Count("Sound"), 1u);
    world.Engine().LoadSceneNow("Quiet");
    // Voices are numbered from 1, so the first sound is voice 1. IsLooping takes an index from 0
    // instead, so IsLooping(1) below asks about the second sound.
    EXPECT_EQ(world.Audio().StoppedVoices, (std::vector<std::uint64_t>{1}));
    SoundManager::PlaySound(Scene(), SoundType::IceSceneMusic, 0.5f, true);
    EXPECT_EQ(Count("Sound"), 1u);
    EXPECT_TRUE(world.Audio().IsLooping(1));
}

TEST_F(SoundTest, ATypeWithoutAClipLeavesASilentObject) {
    // Has to come before the first request, since that is when the registry loads its clips.
    world.Audio().Missing.insert("Sounds/Flop");
    SoundManager::PlaySound(Scene(), SoundType::Flop);
    SoundManager::PlaySound(Scene(), SoundType::Flop);
    // 20 frames of 0.25 s make 5 s. Without a clip there is no length to count down, so both
    // objects are still there.
    world.Engine().RunFrames(20, 0.25f);
    EXPECT_TRUE(world.Audio().Played().empty());
    EXPECT_EQ(Count("Sound"), 2u);
}

TEST_F(SoundTest, TheFirstEntryOfATypeWins) {
    // Takes the place of the template that MatchWorld registered under the same name. It must
    // happen before the first request, which builds the scene's registry from it.
    world.Engine().GetTemplates().Register(
        GameAssetsTemplateName, [](engine::Scene& scene) -> engine::SceneObject& {
            engine::SceneObject& object = scene.CreateObject("GameAssets");
            auto& registry = object.AddComponent<GameAssets>();
            // Both entries get the same type and differ only in path, so the play counts tell
            // which one the lookup chose.
            for (const char* path : {"Sounds/First", "Sounds/Second"}) {
                GameAssets::SoundAudioClip entry;
                entry.soundType = SoundType::Scream;
                entry.audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{path, 1.0f});
                registry.SoundAudioClips.push_back(entry);
            }
            return object;
        });
    SoundManager::PlaySound(Scene(), SoundType::Scream);
    SoundManager::PlaySound(Scene(), SoundType::Scream);
    EXPECT_EQ(world.Audio().PlayCount("Sounds/First"), 2);
    EXPECT_EQ(world.Audio().PlayCount("Sounds/Second"), 0);
}

TEST_F(SoundTest, WithoutTheTemplateSoundsAreSilentAndLogged) {
    engine::EngineConfig config;
    config.echoLog = false;
    // A plain engine beside the fixture's world, with no template registered on it, so the lookup
    // by name has to fail. The request must still return normally.
    engine::Engine bare(config);
    SoundManager::PlaySound(bare.ActiveScene(), SoundType::Flop);
    EXPECT_TRUE(bare.GetLog().Contains("No object template \"GameAssets\""));
}

// The built sounds through the recorder, so clip lengths are the real ones.
class RecordedSoundTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the recorder is moved into the engine, which owns it from
    // then on. Capture is switched on before any sound is played, so that the trace test can read
    // the events back.
    RecordedSoundTest() : engine(Config()) {
        engine.GetTrace().SetCapture(true);
        auto output = std::make_unique<engine::AudioRecorder>(engine.GetResources(), engine.GetLog());
        recorder = output.get();
        engine.SetAudio(std::move(output));
        RegisterGameAssetsTemplate(engine);
        engine.Scenes().Register("Quiet", [](engine::Scene&) {});
        engine.LoadSceneNow("Quiet");
    }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        const char* assets = std::getenv("BRAINFALL_ASSETS_DIR");
        // The variable may be unset, and getenv then returns null, which must not reach a string
        // or path constructor.
        config.assetsFolder = assets != nullptr ? assets : "";
        config.echoLog = false;
        return config;
    }
    std::size_t SoundObjects() {
        std::size_t n = 0;
        for (auto* root : engine.ActiveScene().RootObjects()) {
            n += root->Name() == "Sound" ? 1 : 0;
        }
        return n;
    }

    engine::Engine engine;
    // Not owned: it points at the output held by the engine and is valid only as long as the
    // engine keeps that output.
    engine::AudioRecorder* recorder = nullptr;
};

TEST_F(RecordedSoundTest, EachEffectsObjectGoesATenthOfASecondAfterItsClipEnds) {
    // Covers the types numbered from 0 up to ChallengerChange. An effect numbered after it would
    // not be tested here.
    for (int value = 0; value <= static_cast<int>(SoundType::ChallengerChange); ++value) {
        const auto type = static_cast<SoundType>(value);
        SCOPED_TRACE(std::string(SoundTypeName(type)));
        // A fresh scene for each type, so that the counts below see this type's object alone.
        engine.LoadSceneNow("Quiet");
        const engine::AudioClipPtr clip = recorder->LoadClip("Sounds/" + std::string(SoundTypeName(type)));
        ASSERT_NE(clip, nullptr);
        ASSERT_GT(clip->lengthSeconds, 0.05f);
        SoundManager::PlaySound(engine.ActiveScene(), type);
        // The count of sounds started equals the newest voice's number, so it must be read before
        // anything else plays.
        const std::uint64_t voice = recorder->Played().size();
        // The object should go at the clip's length plus 0.1 s. For a clip of 1 s this frame ends
        // at 1.08 s, when the clip is over but the object remains; the next ends at 1.12 s, just
        // past the limit of 1.1 s.
        engine.Frame(clip->lengthSeconds + 0.08f);
        EXPECT_FALSE(recorder->IsPlaying(voice)) << "the clip has ended";
        EXPECT_EQ(SoundObjects(), 1u) << "gone too early";
        engine.Frame(0.04f);
        EXPECT_EQ(SoundObjects(), 0u) << "still there after its clip and a tenth of a second";
    }
}

TEST_F(RecordedSoundTest, EachPlayedSoundIsTracedAndASilentOneIsNot) {
    engine::Scene& scene = engine.ActiveScene();
    SoundManager::PlaySound(scene, SoundType::Flop);
    SoundManager::PlaySound(scene, SoundType::IceSceneMusic, 0.5f, true);
    SoundManager::PlaySound(scene, static_cast<SoundType>(SoundTypeCount)); // no entry in the registry
    const auto events = engine.GetTrace().Events("sound");
    // Three requests but two events. The size is asserted first because the checks below index
    // into the list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "Flop");
    EXPECT_DOUBLE_EQ(events[0]["volume"].get<double>(), 1.0);
    EXPECT_EQ(events[0]["loop"], false);
    EXPECT_EQ(events[1]["type"], "IceSceneMusic");
    EXPECT_DOUBLE_EQ(events[1]["volume"].get<double>(), 0.5);
    EXPECT_EQ(events[1]["loop"], true);
}

} // namespace
