/*
 * Checks the audio output that plays nothing aloud but keeps a record of each sound and works out
 * from times whether it would be heard. WAV files built in memory are written to a temporary
 * folder and loaded through the recorder, which reads their length from the header or logs why it
 * cannot. The playback tests skip files and pass hand-made clips to Play, then move the clock with
 * Advance and query voices by id. A voice's state follows from its start, its length, its loop
 * flag and the clock, so no real time passes.
 */
#include "engine/audio/AudioRecorder.h"

#include "TestWav.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared: the folder must exist before Resources takes
// its root, and the recorder comes last because it is given both resources and log. Destruction
// runs the other way, so the recorder goes first.
class RecorderFixture {
public:
    RecorderFixture() : resources(folder.Root()), recorder(resources, log) { log.SetEcho(false); }

    // The file is written with the .wav ending but asked for without it, since clip paths carry no
    // extension.
    engine::AudioClipPtr Load(const std::string& path, const std::vector<unsigned char>& bytes) {
        folder.Write(path + ".wav", bytes);
        return recorder.LoadClip(path);
    }

    TempResources folder;
    engine::Resources resources;
    engine::Log log;
    engine::AudioRecorder recorder;
};

// One well-formed file and the length expected of it; the name becomes the suffix of the generated
// test's name.
struct LengthCase {
    const char* name;
    TestWav wav;
    double seconds;
};

class WavLength : public testing::TestWithParam<LengthCase> {};

TEST_P(WavLength, IsReadFromTheHeader) {
    RecorderFixture fixture;
    const engine::AudioClipPtr clip = fixture.Load("Sounds/Clip", GetParam().wav.Bytes());
    // On failure the last log line is printed, which gives the reason the file was refused.
    ASSERT_NE(clip, nullptr) << (fixture.log.Lines().empty() ? "" : fixture.log.Lines().back().text);
    EXPECT_EQ(clip->path, "Sounds/Clip");
    EXPECT_NEAR(clip->lengthSeconds, GetParam().seconds, 1e-6);
}

// A frame is one sample for each channel, so the length is frames / rate whatever the channel
// count: 5512 stereo frames at 22050 Hz last just under 0.25 s.
TestWav Wav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t frames) {
    TestWav wav;
    wav.channels = channels;
    wav.sampleRate = rate;
    wav.bitsPerSample = bits;
    wav.frames = frames;
    return wav;
}

TestWav WithExtraChunk(TestWav wav) {
    wav.extraChunk = true;
    return wav;
}

// Takes bytes off the end of the file while the header goes on declaring the full amount.
TestWav Cut(TestWav wav, std::uint32_t bytes) {
    wav.cutBytes = bytes;
    return wav;
}

// Lengths come from whole frames present. SamplesCutShort declares 22050 frames of 2 bytes and
// loses 22050 of its 44100 bytes, leaving 11025 frames or 0.5 s. IncompleteLastFrame has 2206
// frames of 4 bytes; cutting 3 bytes leaves 2205 whole frames and one stray byte, so 0.1 s. Silent
// is valid and has length zero, which is not a fault.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavLength,
    testing::Values(LengthCase{"Mono22050", Wav(1, 22050, 16, 11025), 0.5},
                    LengthCase{"Stereo22050", Wav(2, 22050, 16, 5512), 5512.0 / 22050.0},
                    LengthCase{"Mono44100", Wav(1, 44100, 16, 4410), 0.1},
                    LengthCase{"Stereo44100", Wav(2, 44100, 16, 88200), 2.0},
                    LengthCase{"EightBit", Wav(1, 22050, 8, 2205), 0.1},
                    LengthCase{"OtherChunkBeforeFmt", WithExtraChunk(Wav(2, 44100, 16, 4410)), 0.1},
                    // Half of the declared samples are missing: what is there counts.
                    LengthCase{"SamplesCutShort", Cut(Wav(1, 22050, 16, 22050), 22050), 0.5},
                    // A stray byte of an incomplete frame does not add to the length.
                    LengthCase{"IncompleteLastFrame", Cut(Wav(2, 22050, 16, 2206), 3), 0.1},
                    LengthCase{"Silent", Wav(1, 22050, 16, 0), 0.0}),
    [](const testing::TestParamInfo<LengthCase>& param) { return std::string(param.param.name); });

// A file that must be refused, with a piece of the message that has to appear in the log.
struct MalformedCase {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* fault;
};

class MalformedWav : public testing::TestWithParam<MalformedCase> {};

// The path is loaded twice but only one line may be logged, so a failure has to be remembered per
// path; otherwise a sound asked for every frame would flood the log.
TEST_P(MalformedWav, GivesNullAndLogsThePathAndFaultOnce) {
    RecorderFixture fixture;
    EXPECT_EQ(fixture.Load("Sounds/Broken", GetParam().bytes), nullptr);
    EXPECT_EQ(fixture.recorder.LoadClip("Sounds/Broken"), nullptr);
    ASSERT_EQ(fixture.log.Lines().size(), 1u);
    EXPECT_EQ(fixture.log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(fixture.log.Lines()[0].text.find("Sounds/Broken"), std::string::npos);
    EXPECT_NE(fixture.log.Lines()[0].text.find(GetParam().fault), std::string::npos)
        << fixture.log.Lines()[0].text;
}

// Sets a small fixed frame count, so that the header field under test is the only thing wrong with
// the file.
std::vector<unsigned char> Bytes(TestWav wav) {
    wav.frames = 100;
    return wav.Bytes();
}

// Overwrites four bytes in place, so the tag needs at least four characters and the file size
// stays the same.
std::vector<unsigned char> Patched(std::vector<unsigned char> bytes, std::size_t at, const char* tag) {
    std::copy(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

std::vector<unsigned char> Truncated(std::size_t size) {
    std::vector<unsigned char> bytes = Bytes(TestWav{});
    bytes.resize(size);
    return bytes;
}

TestWav Format(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, std::uint32_t rate = 22050) {
    TestWav wav;
    wav.formatTag = tag;
    wav.channels = channels;
    wav.bitsPerSample = bits;
    wav.sampleRate = rate;
    return wav;
}

// The offsets follow the WAV layout: 12 bytes of RIFF header, then 8 of chunk header and 16 of fmt
// body, 36 in all. A cut at 24 therefore ends inside the fmt body, and one at 36 just before the
// data chunk. Renaming the chunk at 12 to junk makes it one to skip, so data turns up with no
// format known. The last case runs 8000 * 361 frames at 8000 Hz, 361 s, one second over the limit.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedWav,
    testing::Values(MalformedCase{"Empty", {}, "truncated header"},
                    MalformedCase{"HeaderCut", Truncated(10), "truncated header"},
                    MalformedCase{"FmtCut", Truncated(24), "truncated fmt chunk"},
                    MalformedCase{"NoDataChunk", Truncated(36), "no data chunk"},
                    MalformedCase{"NotRiff", Patched(Bytes(TestWav{}), 0, "RIFX"), "not a RIFF file"},
                    MalformedCase{"NotWave", Patched(Bytes(TestWav{}), 8, "AVI "), "not WAVE"},
                    MalformedCase{"NoFmtChunk", Patched(Bytes(TestWav{}), 12, "junk"), "data chunk before"},
                    MalformedCase{"Compressed", Bytes(Format(2, 1, 4)), "not integer PCM"},
                    MalformedCase{"TwelveBit", Bytes(Format(1, 1, 12)), "12-bit"},
                    MalformedCase{"NoChannels", Bytes(Format(1, 0, 16)), "no channels"},
                    MalformedCase{"NoRate", Bytes(Format(1, 1, 16, 0)), "sample rate 0"},
                    // Headers that would cost gigabytes once decoded for a device of 44.1 kHz.
                    MalformedCase{"OneHertz", Bytes(Format(1, 1, 16, 1)), "sample rate 1 Hz is not playable"},
                    MalformedCase{"FourKilohertz", Bytes(Format(1, 1, 8, 4000)), "sample rate 4000 Hz"},
                    MalformedCase{"NineChannels", Bytes(Format(1, 9, 16)), "9 channels"},
                    MalformedCase{"LongerThanAnyMusic", Wav(1, 8000, 8, 8000 * 361).Bytes(),
                                  "longer than the 360 s"}),
    [](const testing::TestParamInfo<MalformedCase>& param) { return std::string(param.param.name); });

TEST(AudioRecorder, MissingClipIsLoggedOnceAndNull) {
    RecorderFixture fixture;
    EXPECT_EQ(fixture.recorder.LoadClip("Sounds/Nowhere"), nullptr);
    EXPECT_EQ(fixture.recorder.LoadClip("Sounds/Nowhere"), nullptr);
    EXPECT_EQ(fixture.log.Count("Sounds/Nowhere"), 1u);
}

TEST(AudioRecorder, ClipsAreSharedPerPath) {
    RecorderFixture fixture;
    const engine::AudioClipPtr first = fixture.Load("Sounds/A", Wav(1, 22050, 16, 100).Bytes());
    // Compares pointers, not contents: the second load must hand back the same clip object.
    EXPECT_EQ(fixture.recorder.LoadClip("Sounds/A"), first);
}

// Ids start at 1, so zero can stand for no voice.
constexpr std::uint64_t NoVoice = 0;

TEST(AudioRecorder, OneShotPlaysForItsLength) {
    RecorderFixture fixture;
    engine::AudioRecorder& recorder = fixture.recorder;
    const std::uint64_t voice =
        recorder.Play(engine::AudioClip{"Sounds/A", 0.5f}, 0.8f, false, 1.0, engine::AudioBus::Effects);
    EXPECT_NE(voice, NoVoice);
    // The playing time is half open: with start 1.0 and length 0.5 the voice sounds at 1.0 and is
    // over at exactly 1.5.
    EXPECT_FALSE(recorder.IsPlaying(voice, 0.99));
    EXPECT_TRUE(recorder.IsPlaying(voice, 1.0));
    EXPECT_TRUE(recorder.IsPlaying(voice, 1.49));
    EXPECT_FALSE(recorder.IsPlaying(voice, 1.5));
    // Without a time argument, IsPlaying answers for the clock that Advance last set.
    recorder.Advance(1.25);
    EXPECT_TRUE(recorder.IsPlaying(voice));
    recorder.Advance(1.6);
    EXPECT_FALSE(recorder.IsPlaying(voice));
    ASSERT_EQ(recorder.Played().size(), 1u);
    EXPECT_EQ(recorder.Played()[0].clip, "Sounds/A");
    EXPECT_DOUBLE_EQ(recorder.Played()[0].startTime, 1.0);
    EXPECT_FLOAT_EQ(recorder.Played()[0].volume, 0.8f);
    EXPECT_FALSE(recorder.Played()[0].loop);
}

TEST(AudioRecorder, LoopPlaysUntilStopped) {
    RecorderFixture fixture;
    engine::AudioRecorder& recorder = fixture.recorder;
    const std::uint64_t voice =
        recorder.Play(engine::AudioClip{"Music", 0.5f}, 0.1f, true, 2.0, engine::AudioBus::Effects);
    EXPECT_TRUE(recorder.IsPlaying(voice, 50.0));
    recorder.Advance(3.0);
    recorder.Stop(voice);
    // Stop ends the voice at the clock's 3.0 and leaves the past alone, so a question about 2.9
    // still gets yes.
    EXPECT_TRUE(recorder.IsPlaying(voice, 2.9));
    EXPECT_FALSE(recorder.IsPlaying(voice, 3.0));
    EXPECT_FALSE(recorder.IsPlaying(voice));
    EXPECT_TRUE(recorder.Played()[0].loop);
}

TEST(AudioRecorder, LoopTurnedOnKeepsAPlayingOneShotGoingButRevivesNoEndedOne) {
    RecorderFixture fixture;
    engine::AudioRecorder& recorder = fixture.recorder;
    const std::uint64_t ended =
        recorder.Play(engine::AudioClip{"A", 0.5f}, 1.0f, false, 0.0, engine::AudioBus::Effects);
    const std::uint64_t playing =
        recorder.Play(engine::AudioClip{"B", 0.5f}, 1.0f, false, 0.75, engine::AudioBus::Effects);
    // Playing B at 0.75 has moved the clock there. A ended at 0.5 and must stay ended, while B
    // would run to 1.25 and now goes on.
    recorder.SetLoop(ended, true);
    recorder.SetLoop(playing, true);
    EXPECT_FALSE(recorder.IsPlaying(ended, 0.8));
    EXPECT_TRUE(recorder.IsPlaying(playing, 10.0));
    EXPECT_TRUE(recorder.Played()[1].loop);
}

TEST(AudioRecorder, LoopTurnedOffFinishesTheCurrentPass) {
    RecorderFixture fixture;
    engine::AudioRecorder& recorder = fixture.recorder;
    const std::uint64_t voice =
        recorder.Play(engine::AudioClip{"Music", 0.5f}, 1.0f, true, 1.0, engine::AudioBus::Effects);
    recorder.Advance(1.7); // in the second pass, which ends at 2.0
    recorder.SetLoop(voice, false);
    EXPECT_TRUE(recorder.IsPlaying(voice, 1.99));
    EXPECT_FALSE(recorder.IsPlaying(voice, 2.0));
    EXPECT_FALSE(recorder.Played()[0].loop);
}

TEST(AudioRecorder, ClockNeverRunsBackwards) {
    RecorderFixture fixture;
    engine::AudioRecorder& recorder = fixture.recorder;
    const std::uint64_t voice =
        recorder.Play(engine::AudioClip{"Music", 1.0f}, 1.0f, true, 5.0, engine::AudioBus::Effects);
    recorder.Advance(4.0);
    recorder.Stop(voice);
    // Play at 5.0 had already moved the clock, so Advance(4.0) changes nothing. If it did, Stop
    // would end the voice before it began.
    EXPECT_DOUBLE_EQ(recorder.Now(), 5.0);
    EXPECT_FALSE(recorder.IsPlaying(voice, 5.0));
}

// A run of any length keeps a bounded list of what it played; a voice still sounding keeps its
// place, and ids go on counting.
TEST(AudioRecorder, ALongRunKeepsABoundedListOfSounds) {
    RecorderFixture fixture;
    engine::AudioRecorder& recorder = fixture.recorder;
    const engine::AudioClip effect{"Sounds/A", 0.1f};
    const std::uint64_t music =
        recorder.Play(engine::AudioClip{"Music", 2.0f}, 0.5f, true, 0.0, engine::AudioBus::Music);
    std::uint64_t last = 0;
    for (int i = 1; i <= 5000; ++i) {
        // Effects start 0.2 s apart and last 0.1 s, so each has ended before the next begins and
        // only the music keeps sounding.
        last = recorder.Play(effect, 1.0f, false, 0.2 * i, engine::AudioBus::Effects);
    }
    EXPECT_TRUE(recorder.IsPlaying(music));
    EXPECT_FLOAT_EQ(recorder.HeardVolume(music), 0.5f);
    recorder.Stop(music);
    for (int i = 5001; i <= 10000; ++i) {
        last = recorder.Play(effect, 0.7f, false, 0.2 * i, engine::AudioBus::Effects);
    }
    // One music voice and 10000 effects make 10001 ids; dropping old entries must not reuse or
    // renumber them.
    EXPECT_EQ(last, 10001u);
    EXPECT_LE(recorder.Played().size(), 2 * engine::VoiceList<int>::KeptVoices);
    // The list holds consecutive ids, so an entry's id is FirstPlayedVoice plus its index. Code
    // that looks up a voice in Played must subtract that offset once old entries are gone.
    EXPECT_EQ(recorder.FirstPlayedVoice() + recorder.Played().size() - 1, last);
    EXPECT_FLOAT_EQ(recorder.HeardVolume(last), 0.7f);
    EXPECT_DOUBLE_EQ(recorder.Played().back().startTime, 2000.0);
    EXPECT_FALSE(recorder.IsPlaying(music));
}

TEST(AudioRecorder, UnknownVoicesAreIgnored) {
    RecorderFixture fixture;
    engine::AudioRecorder& recorder = fixture.recorder;
    recorder.Stop(NoVoice);
    recorder.Stop(7);
    // Changing an id that was never handed out must not create an entry, which the empty list
    // below confirms.
    recorder.SetLoop(7, true);
    EXPECT_FALSE(recorder.IsPlaying(7));
    EXPECT_TRUE(recorder.Played().empty());
}

} // namespace
