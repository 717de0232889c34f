/*
 * Builds tiny Ogg Vorbis files in memory and checks the length read from them, or the fault
 * reported. Page wraps one packet, Identification makes the packet that carries channels and rate,
 * and File joins three pages, the last holding the position that decides the length. The
 * parameterised test hands such bytes straight to the reader; the last test writes them to a
 * temporary folder and goes through the recorder's clip loading instead.
 */
#include "engine/audio/OggVorbisFormat.h"

#include "TestWav.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// One Ogg page of a single segment: its header with the given position, then the packet.
std::string Page(std::uint64_t position, const std::string& packet) {
    std::string page = "OggS";
    // Zero bytes go in as characters or counted strings: a plain literal holding just a zero would
    // count as empty and add nothing.
    page += '\0'; // version
    page += '\0'; // type
    for (int i = 0; i < 8; ++i) {
        page += static_cast<char>((position >> (8 * i)) & 0xFF);
    }
    page += std::string(12, '\0'); // serial, sequence, checksum
    page += '\1';                  // one segment
    // The single size byte limits a packet to 254 bytes; 255 would mean that it continues in
    // another segment.
    page += static_cast<char>(packet.size());
    return page + packet;
}

std::string Identification(int channels, std::uint32_t rate) {
    std::string packet = "\1vorbis";
    packet += std::string(4, '\0'); // version 0
    packet += static_cast<char>(channels);
    for (int i = 0; i < 4; ++i) {
        packet += static_cast<char>((rate >> (8 * i)) & 0xFF);
    }
    // 7 + 4 + 1 + 4 + 14 gives the 30 bytes of a Vorbis identification packet.
    return packet + std::string(14, '\0');
}

// The expected length is lastPosition / rate: 11025 at 22050 Hz is 0.5 s, whatever the middle
// page's 4096 says.
std::string File(int channels, std::uint32_t rate, std::uint64_t lastPosition) {
    return Page(0, Identification(channels, rate)) + Page(4096, std::string(60, 'a')) +
           Page(lastPosition, std::string(40, 'b'));
}

struct Case {
    const char* name;
    std::string bytes;
    double seconds; // below 0: a fault
};

class OggFormat : public testing::TestWithParam<Case> {};

TEST_P(OggFormat, GivesTheLengthOrAFault) {
    const auto format = engine::ReadOggVorbisFormat(GetParam().bytes, GetParam().bytes, "Sounds/Clip");
    if (GetParam().seconds < 0.0) {
        // ASSERT leaves the test on failure, so Error() is read only when there is a fault.
        ASSERT_FALSE(format);
        EXPECT_EQ(format.Error().path, "Sounds/Clip");
    } else {
        ASSERT_TRUE(format) << format.Error().Message();
        EXPECT_NEAR(format.Value().LengthSeconds(), GetParam().seconds, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OggFormat,
    testing::Values(Case{"Stereo", File(2, 44100, 44100 * 3), 3.0}, Case{"Mono", File(1, 22050, 11025), 0.5},
                    // A last page on which no packet ends has no position: the page before counts.
                    Case{"LastPageWithoutAnEnd",
                         File(2, 48000, 96000) + Page(~std::uint64_t{0}, std::string(30, 'c')), 2.0},
                    Case{"AWav", "RIFF\x24\0\0\0WAVEfmt " + std::string(40, '\0'), -1.0},
                    Case{"OggButNotVorbis", Page(0, "\1opushead" + std::string(20, '\0')), -1.0},
                    Case{"ThreeChannels", File(3, 44100, 44100), -1.0},
                    Case{"OneHertz", File(2, 1, 100), -1.0},
                    // A length no sound of the game has: an hour of frames.
                    Case{"AnHourLong", File(2, 44100, 44100ull * 3600), -1.0},
                    Case{"CutInItsFirstPage", File(2, 44100, 44100).substr(0, 33), -1.0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(OggSound, IsFoundWhereNoWavIsAndLastsWhatItsPagesSay) {
    // Declared first and so destroyed last, after the recorder and resources that use the folder.
    TempResources folder;
    const std::string bytes = File(2, 44100, 44100 * 2);
    folder.Write("Sounds/Tune.ogg", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    engine::Resources resources(folder.Root());
    engine::Log log;
    log.SetEcho(false);
    engine::AudioRecorder recorder(resources, log);
    const engine::AudioClipPtr clip = recorder.LoadClip("Sounds/Tune");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->lengthSeconds, 2.0f, 1e-6f);
    EXPECT_EQ(recorder.LoadClip("Sounds/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Sounds/Missing"));
}

} // namespace
