/*
 * Checks the music and sound switches: how stored values are read at start-up, that a change
 * carries over to a new engine on the same data folder, and that each switch mutes its own kind of
 * sound alone. A Launch stands for one run of the game, and the folder declared before it carries
 * the preferences from one run to the next. Muting is judged by the heard volume, since a muted
 * sound still gets a voice.
 */
#include "sound/SoundSettings.h"

#include "TempFolder.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Engine.h"
#include "scenes/GameAssetsTemplate.h"
#include "sound/SoundManager.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace {

// One launch of the game's sound: an engine on a save folder that outlives it, the built sounds
// played through the recorder, and the stored switches applied as at start-up.
struct Launch {
    // The stored switches are applied last, once the recorder is the engine's output, so that they
    // take effect on it.
    explicit Launch(const std::filesystem::path& data) : engine(Config(data)) {
        auto output = std::make_unique<engine::AudioRecorder>(engine.GetResources(), engine.GetLog());
        recorder = output.get();
        engine.SetAudio(std::move(output));
        RegisterGameAssetsTemplate(engine);
        engine.Scenes().Register("Quiet", [](engine::Scene&) {});
        engine.LoadSceneNow("Quiet");
        SoundSettings::ApplyStored(engine);
    }
    static engine::EngineConfig Config(const std::filesystem::path& data) {
        engine::EngineConfig config;
        const char* assets = std::getenv("BRAINFALL_ASSETS_DIR");
        config.assetsFolder = assets != nullptr ? assets : "";
        config.dataFolder = data;
        config.echoLog = false;
        return config;
    }
    // Plays the sound through the game's own path and returns its voice.
    std::uint64_t Play(SoundType type) {
        // Music starts looping at 0.5 and effects start at the default of 1, which is why the
        // tests expect those heard volumes while a switch is on.
        if (IsMusic(type)) {
            SoundManager::PlaySound(engine.ActiveScene(), type, 0.5f, true);
        } else {
            SoundManager::PlaySound(engine.ActiveScene(), type);
        }
        // Voices count from 1 in the order started, so the total is the newest voice. If no sound
        // had started, this would name the one before.
        return recorder->Played().size();
    }

    engine::Engine engine;
    engine::AudioRecorder* recorder = nullptr;
};

TEST(SoundSettings, SwitchesSurviveARestartAndSilenceOnlyTheirOwnSounds) {
    test_support::TempFolder data;
    {
        // The block ends the first engine before the second one starts, so the second can know the
        // switch only from the folder.
        Launch first(data.Path());
        // Nothing is stored yet, so this shows that a switch starts out on.
        EXPECT_TRUE(SoundSettings::IsOn(first.engine, SoundSwitch::Music));
        SoundSettings::Set(first.engine, SoundSwitch::Music, false);
    }
    Launch second(data.Path());
    EXPECT_FALSE(SoundSettings::IsOn(second.engine, SoundSwitch::Music));
    EXPECT_TRUE(SoundSettings::IsOn(second.engine, SoundSwitch::Sounds));
    const std::uint64_t music = second.Play(SoundType::GateSceneMusic);
    const std::uint64_t flop = second.Play(SoundType::Flop);
    // The music is muted but under way, which lets the switch below bring this same voice back at
    // 0.5 without a new request.
    EXPECT_EQ(second.recorder->HeardVolume(music), 0.0f);
    EXPECT_EQ(second.recorder->HeardVolume(flop), 1.0f);

    // Switched over mid-level: the music under way comes back, the effect under way goes quiet,
    // and so does every effect after it.
    SoundSettings::Set(second.engine, SoundSwitch::Music, true);
    SoundSettings::Set(second.engine, SoundSwitch::Sounds, false);
    EXPECT_EQ(second.recorder->HeardVolume(music), 0.5f);
    EXPECT_EQ(second.recorder->HeardVolume(flop), 0.0f);
    EXPECT_EQ(second.recorder->HeardVolume(second.Play(SoundType::Scream)), 0.0f);
    EXPECT_EQ(second.recorder->HeardVolume(second.Play(SoundType::IceSceneMusic)), 0.5f);
}

struct StoredCase {
    const char* name;
    nlohmann::json stored; // the value under MusicOn; null for none
    bool on;
    bool logged;
};

// GoogleTest finds this function through the argument's namespace and prints the case's name in
// place of the struct's content.
void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredSwitch : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredSwitch, ReadsAsStoredOrAsOn) {
    test_support::TempFolder data;
    // Off in every case, the opposite of the default, so a result leaking over from MusicOn would
    // show.
    nlohmann::json preferences = {{"SoundsOn", 0}};
    // A null case leaves the key out altogether; it does not write a JSON null.
    if (!GetParam().stored.is_null()) {
        preferences["MusicOn"] = GetParam().stored;
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // launch reads it.
    ASSERT_TRUE(std::ofstream(data.Path() / "preferences.json") << preferences.dump());
    Launch launch(data.Path());
    EXPECT_EQ(SoundSettings::IsOn(launch.engine, SoundSwitch::Music), GetParam().on);
    // Only the numbers 0 and 1 are accepted silently. Anything else reads as on and is logged
    // once: 7, 0.5, a text, and even false, which is not taken for 0.
    EXPECT_EQ(launch.engine.GetLog().Count("MusicOn"), GetParam().logged ? 1u : 0u);
    // The other switch reads on its own.
    EXPECT_FALSE(SoundSettings::IsOn(launch.engine, SoundSwitch::Sounds));
    EXPECT_EQ(launch.engine.GetLog().Count("SoundsOn"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredSwitch,
    testing::Values(StoredCase{"Missing", nullptr, true, false}, StoredCase{"Off", 0, false, false},
                    StoredCase{"On", 1, true, false}, StoredCase{"OtherNumber", 7, true, true},
                    StoredCase{"Text", "off", true, true}, StoredCase{"Boolean", false, true, true},
                    StoredCase{"Fraction", 0.5, true, true}),
    [](const testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.name); });

} // namespace
