// Runs the real synth_sounds binary into a scratch folder and inspects the WAVs the game will load.
// The WAV reader here is written independently of the tool's writer so a writer bug can't hide itself.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::vector<double>> channel; // per channel, scaled so 32767 -> 1.0
    bool hitsFullScale = false;

    std::size_t frames() const { return channel.empty() ? 0 : channel[0].size(); }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Strict reader: any inconsistency in the header is reported rather than papered over.
std::optional<Wav> parseWav(const std::vector<std::uint8_t>& b, std::string& error) {
    auto tagAt = [&](std::size_t at, const char* tag) {
        return std::equal(tag, tag + 4, b.begin() + static_cast<long>(at));
    };
    if (b.size() < 12 || !tagAt(0, "RIFF") || !tagAt(8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    if (le32(b, 4) != b.size() - 8) {
        error = "RIFF size " + std::to_string(le32(b, 4)) + " does not match file size " +
                std::to_string(b.size());
        return std::nullopt;
    }
    Wav wav;
    bool haveFmt = false;
    int blockAlign = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) {
            error = "chunk runs past end of file";
            return std::nullopt;
        }
        if (tagAt(at, "fmt ")) {
            if (size < 16 || le16(b, body) != 1) {
                error = "fmt chunk is not plain integer PCM";
                return std::nullopt;
            }
            wav.channels = le16(b, body + 2);
            wav.sampleRate = static_cast<int>(le32(b, body + 4));
            const std::uint32_t byteRate = le32(b, body + 8);
            blockAlign = le16(b, body + 12);
            wav.bitsPerSample = le16(b, body + 14);
            if (wav.channels < 1 || blockAlign != wav.channels * wav.bitsPerSample / 8 ||
                byteRate != static_cast<std::uint32_t>(wav.sampleRate * blockAlign)) {
                error = "fmt chunk fields are inconsistent";
                return std::nullopt;
            }
            haveFmt = true;
        } else if (tagAt(at, "data")) {
            if (!haveFmt || wav.bitsPerSample != 16) {
                error = "data before fmt, or not 16-bit";
                return std::nullopt;
            }
            if (size % static_cast<std::uint32_t>(blockAlign) != 0) {
                error = "data is not a whole number of frames";
                return std::nullopt;
            }
            const std::size_t frames = size / static_cast<std::uint32_t>(blockAlign);
            wav.channel.assign(static_cast<std::size_t>(wav.channels), std::vector<double>(frames));
            for (std::size_t f = 0; f < frames; ++f) {
                for (std::size_t c = 0; c < wav.channel.size(); ++c) {
                    const auto v =
                        static_cast<std::int16_t>(le16(b, body + (f * wav.channel.size() + c) * 2));
                    wav.hitsFullScale |= v == 32767 || v == -32768;
                    wav.channel[c][f] = v / 32767.0;
                }
            }
            return wav;
        }
        at = body + size + (size & 1u);
    }
    error = "no data chunk";
    return std::nullopt;
}

double peakDb(const Wav& w) {
    double peak = 0.0;
    for (const auto& ch : w.channel) {
        for (double v : ch) {
            peak = std::max(peak, std::abs(v));
        }
    }
    return 20.0 * std::log10(std::max(peak, 1e-9));
}

double rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double acc = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        acc += x[i] * x[i];
    }
    return std::sqrt(acc / static_cast<double>(std::max<std::size_t>(1, to - from)));
}

double percentile(std::vector<double> v, double p) {
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// Power-weighted mean frequency, averaged over Hann-windowed frames (plain DFT: the files are short).
double spectralCentroidHz(const std::vector<double>& x) {
    constexpr std::size_t kN = 1024;
    std::vector<double> power(kN / 2, 0.0);
    std::vector<std::complex<double>> twiddle(kN);
    for (std::size_t k = 0; k < kN; ++k) {
        twiddle[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / kN);
    }
    for (std::size_t start = 0; start + kN <= x.size(); start += kN / 2) {
        std::vector<double> frame(kN);
        for (std::size_t i = 0; i < kN; ++i) {
            frame[i] =
                x[start + i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kN));
        }
        for (std::size_t bin = 1; bin < kN / 2; ++bin) {
            std::complex<double> acc = 0.0;
            for (std::size_t i = 0; i < kN; ++i) {
                acc += frame[i] * twiddle[(bin * i) % kN];
            }
            power[bin] += std::norm(acc);
        }
    }
    double num = 0.0, den = 0.0;
    for (std::size_t bin = 1; bin < power.size(); ++bin) {
        num += power[bin] * static_cast<double>(bin) * kRate / kN;
        den += power[bin];
    }
    return den > 0.0 ? num / den : 0.0;
}

// Fundamental of a voiced stretch by normalised autocorrelation over 80..1000 Hz.
double pitchHz(const std::vector<double>& x, double atSeconds) {
    constexpr std::size_t kWin = 2048;
    const auto start = static_cast<std::size_t>(atSeconds * kRate);
    const std::size_t minLag = kRate / 1000, maxLag = kRate / 80;
    double best = -1.0;
    std::size_t bestLag = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double acc = 0.0, e0 = 0.0, e1 = 0.0;
        for (std::size_t i = 0; i < kWin; ++i) {
            acc += x[start + i] * x[start + i + lag];
            e0 += x[start + i] * x[start + i];
            e1 += x[start + i + lag] * x[start + i + lag];
        }
        const double r = acc / std::sqrt(e0 * e1 + 1e-12);
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    return bestLag ? static_cast<double>(kRate) / static_cast<double>(bestLag) : 0.0;
}

// K-weighted loudness (a +4 dB shelf above about 1.7 kHz, a high-pass at about 38 Hz), as ears
// weigh it: a bright buzz and a soft chime of the same peak are not equally loud.
class KFilter {
public:
    KFilter() {
        const double w0 = 2.0 * std::numbers::pi * 1681.974450955533 / kRate;
        const double a = std::pow(10.0, 3.99984385397 / 40.0);
        const double alpha = std::sin(w0) / (2.0 * 0.7071752369554193);
        const double c = std::cos(w0);
        const double k = 2.0 * std::sqrt(a) * alpha;
        shelf_ = Stage({a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c),
                        a * ((a + 1) + (a - 1) * c - k)},
                       {(a + 1) - (a - 1) * c + k, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - k});
        const double v0 = 2.0 * std::numbers::pi * 38.13547087613982 / kRate;
        const double beta = std::sin(v0) / (2.0 * 0.5003270373253953);
        const double d = std::cos(v0);
        highPass_ = Stage({(1 + d) / 2, -(1 + d), (1 + d) / 2}, {1 + beta, -2 * d, 1 - beta});
    }
    double operator()(double x) { return highPass_(shelf_(x)); }

private:
    struct Stage {
        std::array<double, 3> b{}, a{};
        std::array<double, 2> xs{}, ys{};
        Stage() = default;
        Stage(std::array<double, 3> num, std::array<double, 3> den) {
            for (std::size_t i = 0; i < 3; ++i) {
                b[i] = num[i] / den[0];
                a[i] = den[i] / den[0];
            }
        }
        double operator()(double x) {
            const double y = b[0] * x + b[1] * xs[0] + b[2] * xs[1] - a[1] * ys[0] - a[2] * ys[1];
            xs = {x, xs[0]};
            ys = {y, ys[0]};
            return y;
        }
    };
    Stage shelf_, highPass_;
};

// Per frame, the weighted power summed over channels. A loop is filtered twice round and the
// second pass kept, as it sounds once playing.
std::vector<double> weightedPower(const Wav& w, bool loop) {
    std::vector<double> power(w.frames(), 0.0);
    for (const auto& x : w.channel) {
        KFilter k;
        if (loop) {
            for (double v : x) {
                k(v);
            }
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double y = k(x[i]);
            power[i] += y * y;
        }
    }
    return power;
}

double lufs(double meanSquare) {
    return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20));
}

// A one-shot: its loudest 400 ms (the whole of a shorter one).
double effectLufs(const Wav& w) {
    const std::vector<double> p = weightedPower(w, false);
    const std::size_t window = std::min<std::size_t>(p.size(), kRate * 2 / 5);
    double loudest = 0.0;
    for (std::size_t start = 0; start + window <= p.size(); start += kRate / 100) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            sum += p[i];
        }
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return lufs(loudest);
}

double loopLufs(const Wav& w) {
    const std::vector<double> p = weightedPower(w, true);
    double sum = 0.0;
    for (double v : p) {
        sum += v;
    }
    return lufs(sum / static_cast<double>(p.size()));
}

int runTool(const std::string& args) {
    const std::string cmd = std::string("\"") + SYNTH_SOUNDS_EXE + "\" " + args;
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path scratchDir(const std::string& tag) {
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("brainfall_sounds_" + tag + "_" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

std::string quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

// The tool runs once per test binary run, however many suites look at its output (SetUpTestSuite
// would run it again for every parameterised suite derived from the fixture).
struct Generated {
    fs::path dir = scratchDir("out");
    int exitCode = runTool(quoted(dir));
    std::map<std::string, Wav> parsed;

    ~Generated() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Generated& generated() {
    static Generated g;
    return g;
}

class GeneratedSounds : public ::testing::Test {
protected:
    static int exitCode() { return generated().exitCode; }
    static fs::path soundPath(const std::string& name) { return generated().dir / "Sounds" / name; }

    // Parses (once) and returns the named file; fails the current test if it is missing or malformed.
    static const Wav* load(const std::string& name) {
        auto& parsed = generated().parsed;
        auto it = parsed.find(name);
        if (it == parsed.end()) {
            std::string error;
            std::optional<Wav> wav = parseWav(readBytes(soundPath(name)), error);
            if (!wav) {
                ADD_FAILURE() << name << ": " << error;
                return nullptr;
            }
            it = parsed.emplace(name, std::move(*wav)).first;
        }
        return &it->second;
    }
};

struct SoundCase {
    const char* file;
    int channels;
    double minSeconds, maxSeconds;
    double minPeakDb, maxPeakDb;
};

// What each sound is meant to be: effects are short mono one-shots, music is 12-20 s stereo
// loops. They are levelled by loudness, not peak, so peaks differ; none goes above -1 dBFS, and
// none is so low that it would lose most of its 16 bits.
const SoundCase kSounds[] = {
    {"QuestionAnswered.wav", 1, 0.04, 0.09, -18.0, -0.95},
    {"SuccessfulAnswer.wav", 1, 0.6, 1.0, -18.0, -0.95},
    {"FailAnswer.wav", 1, 0.45, 0.75, -18.0, -0.95},
    {"Flop.wav", 1, 0.3, 0.5, -18.0, -0.95},
    {"IceBreak.wav", 1, 0.8, 1.2, -18.0, -0.95},
    {"CatapulActive.wav", 1, 0.55, 0.85, -18.0, -0.95},
    {"Scream.wav", 1, 1.0, 1.4, -18.0, -0.95},
    {"ShowQuestion.wav", 1, 0.3, 0.5, -18.0, -0.95},
    {"ChallengerChange.wav", 1, 0.55, 0.85, -18.0, -0.95},
    {"GateSceneMusic.wav", 2, 12.0, 20.0, -18.0, -0.95},
    {"IceSceneMusic.wav", 2, 12.0, 20.0, -18.0, -0.95},
    {"CatapulSceneMusic.wav", 2, 12.0, 20.0, -18.0, -0.95},
    {"LevelWin.wav", 1, 1.0, 1.6, -18.0, -0.95},
    {"LevelLose.wav", 1, 1.1, 1.7, -18.0, -0.95},
    {"BubbleAnswer.wav", 1, 0.12, 0.35, -18.0, -0.95},
};

class EverySound : public GeneratedSounds, public ::testing::WithParamInterface<SoundCase> {};

std::string caseName(const std::string& file) {
    return file.substr(0, file.find('.'));
}

TEST_F(GeneratedSounds, ToolSucceedsAndWritesExactlyTheExpectedFiles) {
    ASSERT_EQ(exitCode(), 0);
    std::vector<std::string> found, expected;
    for (const auto& entry : fs::directory_iterator(generated().dir / "Sounds")) {
        found.push_back(entry.path().filename().string());
    }
    for (const SoundCase& c : kSounds) {
        expected.emplace_back(c.file);
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(GeneratedSounds, TotalSizeStaysSmall) {
    std::uintmax_t total = 0;
    for (const SoundCase& c : kSounds) {
        total += fs::file_size(soundPath(c.file));
    }
    EXPECT_LT(total, 9'000'000u);
}

TEST_P(EverySound, IsA16Bit44kPcmWavWithTheRightChannels) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sampleRate, kRate);
    EXPECT_EQ(w->bitsPerSample, 16);
    EXPECT_EQ(w->channels, GetParam().channels);
}

TEST_P(EverySound, DurationIsInItsIntendedRange) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->seconds(), GetParam().minSeconds);
    EXPECT_LE(w->seconds(), GetParam().maxSeconds);
}

TEST_P(EverySound, PeakIsInRangeAndNothingClips) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->hitsFullScale);
    EXPECT_GE(peakDb(*w), GetParam().minPeakDb);
    EXPECT_LE(peakDb(*w), GetParam().maxPeakDb);
}

TEST_P(EverySound, HasNoDcOffset) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    for (const auto& ch : w->channel) {
        double mean = 0.0;
        for (double v : ch) {
            mean += v;
        }
        EXPECT_LT(std::abs(mean / static_cast<double>(ch.size())), 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySound, ::testing::ValuesIn(kSounds),
                         [](const auto& param) { return caseName(param.param.file); });

// One-shots are triggered at arbitrary moments: a non-zero first or last sample would click.
class EveryEffect : public GeneratedSounds, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(EveryEffect, StartsAndEndsInSilence) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    const auto& x = w->channel[0];
    EXPECT_LT(std::abs(x.front()), 1e-3);
    const std::size_t tail = kRate / 500; // last 2 ms
    double tailPeak = 0.0;
    for (std::size_t i = x.size() - tail; i < x.size(); ++i) {
        tailPeak = std::max(tailPeak, std::abs(x[i]));
    }
    EXPECT_LT(tailPeak, 0.01);
}

std::vector<SoundCase> effectCases() {
    std::vector<SoundCase> out;
    std::copy_if(std::begin(kSounds), std::end(kSounds), std::back_inserter(out),
                 [](const SoundCase& c) { return c.channels == 1; });
    return out;
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, ::testing::ValuesIn(effectCases()),
                         [](const auto& param) { return caseName(param.param.file); });

struct LoopCase {
    const char* file;
    int bpm;
    int beatsPerBar;
};

const LoopCase kLoops[] = {
    {"GateSceneMusic.wav", 140, 4},
    {"IceSceneMusic.wav", 105, 3},
    {"CatapulSceneMusic.wav", 147, 4},
};

class EveryLoop : public GeneratedSounds, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(EveryLoop, LengthIsAWholeNumberOfBarsAtItsTempo) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    const auto samplesPerBar = static_cast<std::size_t>(60 * kRate * GetParam().beatsPerBar);
    // frames = bars * samplesPerBar / bpm, exactly.
    EXPECT_EQ(w->frames() * static_cast<std::size_t>(GetParam().bpm) % samplesPerBar, 0u)
        << w->frames() << " frames is not whole bars at " << GetParam().bpm << " BPM";
}

TEST_P(EveryLoop, NotesLandOnTheBeatsOfItsTempo) {
    // The loop starts on beat one, so if the music really is at the stated tempo its onsets sit on
    // the beat grid. Compare onset strength there with points a little under half a beat later,
    // which miss every 8th, 16th and triplet position. At a wrong tempo the grid drifts through the
    // music and both sets of points see the same average.
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    constexpr std::size_t kHop = kRate / 400;    // 2.5 ms steps...
    constexpr std::size_t kWindow = kRate / 100; // ...of a 10 ms loudness window
    std::vector<double> mono(w->frames());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = w->channel[0][i] + w->channel[1][i];
    }
    std::vector<double> onset;
    double prev = 0.0;
    for (std::size_t at = 0; at + kWindow <= mono.size(); at += kHop) {
        const double e = rms(mono, at, at + kWindow);
        onset.push_back(std::max(0.0, e - prev));
        prev = e;
    }
    auto strongestNear = [&](double seconds) {
        const auto centre = static_cast<long>(std::lround(seconds * kRate / kHop));
        const auto n = static_cast<long>(onset.size());
        double best = 0.0;
        for (long d = -4; d <= 4; ++d) { // +-10 ms
            best = std::max(best, onset[static_cast<std::size_t>(((centre + d) % n + n) % n)]);
        }
        return best;
    };
    const double beatSeconds = 60.0 / GetParam().bpm;
    const auto beats = static_cast<int>(std::lround(w->seconds() / beatSeconds));
    double onGrid = 0.0, offGrid = 0.0;
    for (int b = 0; b < beats; ++b) {
        onGrid += strongestNear(b * beatSeconds);
        offGrid += strongestNear((b + 0.42) * beatSeconds);
    }
    // Measured on these loops: about 2.7-6 at the right tempo, under 1.9 when 3% or more off.
    EXPECT_GT(onGrid, 2.2 * offGrid);
}

TEST_P(EveryLoop, JoinIsNoBiggerThanATypicalStep) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    for (std::size_t c = 0; c < w->channel.size(); ++c) {
        const auto& x = w->channel[c];
        const std::size_t n = x.size();
        // Index i of `step` is x[i] - x[i-1] with circular wrap, so step[0] is the join itself;
        // `bend` likewise measures how far x[i] lands from where x[i-2], x[i-1] were heading,
        // which shows a click far more clearly than the step does.
        auto at = [&](std::size_t i) { return x[i % n]; };
        auto step = [&](std::size_t i) { return std::abs(at(i + n) - at(i + n - 1)); };
        auto bend = [&](std::size_t i) { return std::abs(at(i + n) - 2.0 * at(i + n - 1) + at(i + n - 2)); };
        std::vector<double> steps, bends;
        for (std::size_t i = 1; i < n; ++i) {
            steps.push_back(step(i));
            bends.push_back(bend(i));
        }
        // Compared with the whole loop...
        EXPECT_LE(step(0), percentile(steps, 0.99)) << "channel " << c;
        EXPECT_LE(bend(0), percentile(bends, 0.99)) << "channel " << c;
        // ...and with the 5 ms either side, where the music is doing the same thing as at the join.
        const std::size_t near = kRate / 200;
        double nearStep = 0.0, nearBend = 0.0;
        for (std::size_t d = 1; d <= near; ++d) {
            nearStep = std::max({nearStep, step(d), step(n - d)});
            // bend(1) reaches back across the join, so the neighbourhood starts at bend(2).
            nearBend = std::max({nearBend, bend(d + 1), bend(n - d)});
        }
        EXPECT_LE(step(0), nearStep) << "channel " << c;
        EXPECT_LE(bend(0), nearBend) << "channel " << c;
        EXPECT_LE(bend(1), nearBend) << "channel " << c;
    }
}

TEST_P(EveryLoop, HasNoFadeInOrOut) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    for (const auto& x : w->channel) {
        const double whole = rms(x, 0, x.size());
        const std::size_t edge = kRate / 2;
        EXPECT_GT(rms(x, 0, edge), 0.5 * whole);
        EXPECT_GT(rms(x, x.size() - edge, x.size()), 0.5 * whole);
        // The very first and last 20 ms too: a short fade would slip past the half-second check.
        EXPECT_GT(rms(x, 0, kRate / 50), 0.1 * whole);
        EXPECT_GT(rms(x, x.size() - kRate / 50, x.size()), 0.1 * whole);
    }
}

TEST_P(EveryLoop, IsRealStereo) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->channel.size(), 2u);
    double diff = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < w->frames(); ++i) {
        diff += std::abs(w->channel[0][i] - w->channel[1][i]);
        sum += std::abs(w->channel[0][i]) + std::abs(w->channel[1][i]);
    }
    EXPECT_GT(diff / sum, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Music, EveryLoop, ::testing::ValuesIn(kLoops),
                         [](const auto& param) { return caseName(param.param.file); });

TEST_F(GeneratedSounds, EffectsSitTogetherInLoudness) {
    double quietest = 0.0, loudest = -100.0;
    for (const SoundCase& c : effectCases()) {
        const Wav* w = load(c.file);
        ASSERT_NE(w, nullptr);
        const double l = effectLufs(*w);
        quietest = std::min(quietest, l);
        loudest = std::max(loudest, l);
    }
    EXPECT_LE(loudest - quietest, 1.0) << "from " << quietest << " to " << loudest << " LUFS";
}

// The level manager plays the gate loop at volume 0.1 and the others at 0.5 (20 dB and 6 dB down).
struct PlayedMusic {
    const char* file;
    double volume;
};

const PlayedMusic kPlayedMusic[] = {
    {"GateSceneMusic.wav", 0.1}, {"IceSceneMusic.wav", 0.5}, {"CatapulSceneMusic.wav", 0.5}};

TEST_F(GeneratedSounds, MusicsSoundEquallyLoudAsPlayedAndSitUnderTheEffects) {
    std::vector<double> played;
    for (const PlayedMusic& m : kPlayedMusic) {
        const Wav* w = load(m.file);
        ASSERT_NE(w, nullptr);
        played.push_back(loopLufs(*w) + 20.0 * std::log10(m.volume));
    }
    const auto [low, high] = std::minmax_element(played.begin(), played.end());
    EXPECT_LE(*high - *low, 1.0) << "gate " << played[0] << ", ice " << played[1] << ", catapult "
                                 << played[2] << " LUFS as played";
    // Background: clearly under the effects, yet not lost beneath them.
    const Wav* chime = load("SuccessfulAnswer.wav");
    ASSERT_NE(chime, nullptr);
    const double gap = effectLufs(*chime) - *high;
    EXPECT_GE(gap, 6.0);
    EXPECT_LE(gap, 16.0);
}

// Coarse timbre bounds: a low buzz must be dark, a chime and ice bright. Catches a generator
// wired to the wrong file or a filter that has stopped working.
struct TimbreCase {
    const char* file;
    double minCentroidHz, maxCentroidHz;
};

const TimbreCase kTimbres[] = {
    {"FailAnswer.wav", 100.0, 1200.0},        {"Flop.wav", 40.0, 600.0},
    {"SuccessfulAnswer.wav", 1000.0, 4000.0}, {"IceBreak.wav", 2500.0, 9000.0},
    {"ShowQuestion.wav", 1000.0, 8000.0},     {"Scream.wav", 400.0, 2500.0},
    {"LevelLose.wav", 100.0, 1500.0},         {"LevelWin.wav", 500.0, 4000.0},
};

class EveryTimbre : public GeneratedSounds, public ::testing::WithParamInterface<TimbreCase> {};

TEST_P(EveryTimbre, SpectralCentroidFitsTheSound) {
    const Wav* w = load(GetParam().file);
    ASSERT_NE(w, nullptr);
    const double centroid = spectralCentroidHz(w->channel[0]);
    EXPECT_GE(centroid, GetParam().minCentroidHz);
    EXPECT_LE(centroid, GetParam().maxCentroidHz);
}

INSTANTIATE_TEST_SUITE_P(Timbre, EveryTimbre, ::testing::ValuesIn(kTimbres),
                         [](const auto& param) { return caseName(param.param.file); });

TEST_F(GeneratedSounds, ScreamPitchFallsAsTheyDrop) {
    const Wav* w = load("Scream.wav");
    ASSERT_NE(w, nullptr);
    const double early = pitchHz(w->channel[0], 0.2);
    const double late = pitchHz(w->channel[0], 0.95);
    EXPECT_GT(early, 350.0);
    EXPECT_LT(late, 0.7 * early);
}

TEST_F(GeneratedSounds, OutputIsDeterministic) {
    const fs::path again = scratchDir("again");
    ASSERT_EQ(runTool(quoted(again)), 0);
    for (const SoundCase& c : kSounds) {
        EXPECT_TRUE(readBytes(soundPath(c.file)) == readBytes(again / "Sounds" / c.file)) << c.file;
    }
    fs::remove_all(again);
}

struct BadInvocation {
    const char* name;
    std::string args; // appended to the tool path; "{file}" is replaced by a path to a regular file
};

class BadInvocations : public ::testing::TestWithParam<BadInvocation> {};

TEST_P(BadInvocations, ExitWithOneAndSayWhy) {
    const fs::path dir = scratchDir("bad");
    const fs::path file = dir / "not_a_folder";
    std::ofstream(file) << "x";
    std::string args = GetParam().args;
    if (const auto at = args.find("{file}"); at != std::string::npos) {
        args.replace(at, 6, quoted(file));
    }
    const fs::path err = dir / "stderr.txt";
    EXPECT_EQ(runTool(args + " 2>" + quoted(err)), 1);
    EXPECT_GT(fs::file_size(err), 0u) << "no message on stderr";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cli, BadInvocations,
                         ::testing::Values(BadInvocation{"NoArguments", ""},
                                           BadInvocation{"TwoArguments", "a b"},
                                           BadInvocation{"OutdirIsAFile", "{file}"},
                                           BadInvocation{"OutdirUnderAFile", "{file}/sub"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
