#include "Music.h"

#include "Dsp.h"
#include "Instruments.h"
#include "Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace brainfall::sound {

namespace ins = instruments;

namespace {

// Freeverb-style comb: a delay line with a damped feedback path.
class Comb {
public:
    Comb(std::size_t delay, double feedback, double damp)
        : buf_(delay, 0.0), feedback_(feedback), damp_(damp) {}
    double process(double x) {
        const double out = buf_[idx_];
        store_ = out * (1.0 - damp_) + store_ * damp_;
        buf_[idx_] = x + store_ * feedback_;
        idx_ = (idx_ + 1) % buf_.size();
        return out;
    }

private:
    Signal buf_;
    std::size_t idx_ = 0;
    double store_ = 0.0;
    double feedback_, damp_;
};

class Allpass {
public:
    explicit Allpass(std::size_t delay) : buf_(delay, 0.0) {}
    double process(double x) {
        const double delayed = buf_[idx_];
        buf_[idx_] = x + delayed * 0.5;
        idx_ = (idx_ + 1) % buf_.size();
        return delayed - x;
    }

private:
    Signal buf_;
    std::size_t idx_ = 0;
};

class Reverb {
public:
    Reverb(double room, double damp, std::size_t spread) {
        for (std::size_t d : {1557u, 1617u, 1491u, 1422u, 1277u, 1356u, 1188u, 1116u}) {
            combs_.emplace_back(d + spread, room, damp);
        }
        for (std::size_t d : {556u, 441u, 341u, 225u}) {
            allpasses_.emplace_back(d + spread);
        }
    }
    double process(double x) {
        double acc = 0.0;
        for (Comb& c : combs_) {
            acc += c.process(x);
        }
        for (Allpass& a : allpasses_) {
            acc = a.process(acc);
        }
        return acc;
    }

private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
};

// A circular stereo mix buffer exactly one loop long. Anything written past the end wraps to the
// start, and the effects are computed circularly, so the last sample flows into the first one
// exactly as any two neighbouring samples do: the loop has no seam to hide.
class Loop {
public:
    explicit Loop(LoopTiming timing) : timing_(timing) {
        constexpr int kSamplesPerMinute = 60 * kSampleRate;
        if (timing.bpm <= 0 || kSamplesPerMinute % timing.bpm != 0) {
            throw std::logic_error("tempo " + std::to_string(timing.bpm) + " BPM has no whole-sample beat");
        }
        beatSamples_ = static_cast<std::size_t>(kSamplesPerMinute / timing.bpm);
        length_ = beatSamples_ * static_cast<std::size_t>(timing.beatsPerBar * timing.bars);
        for (Signal* bus : {&dryL_, &dryR_, &sendL_, &sendR_, &wetL_, &wetR_}) {
            bus->assign(length_, 0.0);
        }
    }

    double beatSeconds() const { return 60.0 / timing_.bpm; }
    int beatsPerBar() const { return timing_.beatsPerBar; }
    int bars() const { return timing_.bars; }

    // pan: -1 left .. +1 right (constant power). fx: how much goes to the echo/reverb send.
    void add(const Signal& note, double beat, double gain, double pan, double fx) {
        if (note.size() > length_) {
            throw std::logic_error("note longer than the whole loop");
        }
        const auto offset = static_cast<long long>(std::llround(beat * static_cast<double>(beatSamples_)));
        const auto n = static_cast<long long>(length_);
        const auto start = static_cast<std::size_t>(((offset % n) + n) % n);
        const double angle = (pan + 1.0) * kPi / 4.0;
        const double gl = gain * std::cos(angle);
        const double gr = gain * std::sin(angle);
        for (std::size_t i = 0; i < note.size(); ++i) {
            const std::size_t j = (start + i) % length_;
            dryL_[j] += gl * note[i];
            dryR_[j] += gr * note[i];
            sendL_[j] += fx * gl * note[i];
            sendR_[j] += fx * gr * note[i];
        }
    }

    // Ping-pong echo summed tap by tap with circular indexing, so it is exact around the loop point.
    void echo(double delayBeats, double feedback, double level) {
        const auto delay =
            static_cast<std::size_t>(std::llround(delayBeats * static_cast<double>(beatSamples_)));
        double gain = level;
        for (std::size_t tap = 1; gain > 1e-4; ++tap, gain *= feedback) {
            const std::size_t shift = (tap * delay) % length_;
            // Odd taps cross to the other side, even taps come back.
            const Signal& srcL = tap % 2 == 1 ? sendR_ : sendL_;
            const Signal& srcR = tap % 2 == 1 ? sendL_ : sendR_;
            for (std::size_t i = 0; i < length_; ++i) {
                const std::size_t from = (i + length_ - shift) % length_;
                wetL_[i] += gain * srcL[from];
                wetR_[i] += gain * srcR[from];
            }
        }
    }

    // A recursive reverb is run over the loop twice: the first pass fills its delay lines with the
    // end of the loop, the second is kept, so the tail that spills over the end reappears at the start.
    void reverb(double room, double damp, double level) {
        Reverb left(room, damp, 0), right(room, damp, 23);
        constexpr double kInputGain = 0.015;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < length_; ++i) {
                const double in = kInputGain * (sendL_[i] + sendR_[i]);
                const double l = left.process(in);
                const double r = right.process(in);
                if (pass == 1) {
                    wetL_[i] += level * l;
                    wetR_[i] += level * r;
                }
            }
        }
    }

    // Brings the mix to targetLufs. Above half the ceiling the peaks are bent down smoothly, so a
    // loop played quietly can be loud enough on its own without clipping.
    Audio finish(double targetLufs) {
        Signal l(length_), r(length_);
        double meanL = 0.0, meanR = 0.0;
        for (std::size_t i = 0; i < length_; ++i) {
            l[i] = dryL_[i] + wetL_[i];
            r[i] = dryR_[i] + wetR_[i];
            meanL += l[i];
            meanR += r[i];
        }
        // Removing the mean over a whole period is an exact DC block for a loop.
        meanL /= static_cast<double>(length_);
        meanR /= static_cast<double>(length_);
        Audio mix{2, kSampleRate, {}};
        mix.samples.resize(2 * length_);
        for (std::size_t i = 0; i < length_; ++i) {
            mix.samples[2 * i] = l[i] - meanL;
            mix.samples[2 * i + 1] = r[i] - meanR;
        }
        const double ceiling = dbToGain(kMusicCeilingDb);
        auto rendered = [&](double gainDb) {
            Audio out = mix;
            scale(out.samples, dbToGain(gainDb));
            softLimit(out.samples, 0.5 * ceiling, ceiling);
            return out;
        };
        // Below the knee the gain is plain arithmetic; above it loudness still rises with the
        // gain, so bisect between that gain and 12 dB more.
        const double linearDb = targetLufs - loopLufs(mix);
        if (dbToGain(linearDb) * peakOf(mix.samples) <= 0.5 * ceiling) {
            return rendered(linearDb);
        }
        double low = linearDb, high = linearDb + 12.0;
        for (int step = 0; step < 16; ++step) {
            const double mid = 0.5 * (low + high);
            (loopLufs(rendered(mid)) < targetLufs ? low : high) = mid;
        }
        return rendered(0.5 * (low + high));
    }

private:
    LoopTiming timing_;
    std::size_t beatSamples_ = 0;
    std::size_t length_ = 0;
    Signal dryL_, dryR_, sendL_, sendR_, wetL_, wetR_;
};

struct Note {
    double beat; // within the bar
    int midi;
    double beats; // held length
};

using Chord = std::array<int, 4>; // unused slots are 0

double hz(int midi) {
    return midiToHz(static_cast<double>(midi));
}

} // namespace

double musicLufsAt(double volume) {
    return kMusicPlayedLufs - 20.0 * std::log10(volume);
}

Audio makeGateSceneMusic() {
    Loop loop(kGateLoop);
    const double beat = loop.beatSeconds();
    // C | Am | Dm | G | C | Am | F | G, ending on G so it falls naturally back into bar one.
    constexpr std::array<int, 8> kRoots{36, 33, 38, 31, 36, 33, 41, 31};
    constexpr std::array<Chord, 8> kComp{{{60, 64, 67, 0},
                                          {60, 64, 69, 0},
                                          {62, 65, 69, 0},
                                          {59, 62, 67, 0},
                                          {60, 64, 67, 0},
                                          {60, 64, 69, 0},
                                          {60, 65, 69, 0},
                                          {59, 62, 67, 0}}};
    const std::array<std::vector<Note>, 8> kTune{{
        {{0, 76, .5}, {.5, 79, .5}, {1, 84, 1}, {2, 83, .5}, {2.5, 84, .5}, {3, 79, 1}},
        {{0, 81, .5}, {.5, 84, .5}, {1, 88, 1}, {2, 86, .5}, {2.5, 84, .5}, {3, 81, 1}},
        {{0, 77, .5}, {.5, 81, .5}, {1, 86, 1}, {2, 84, .5}, {2.5, 81, .5}, {3, 77, .5}, {3.5, 81, .5}},
        {{0, 79, .5}, {.5, 83, .5}, {1, 86, .5}, {1.5, 83, .5}, {2, 79, 1}, {3, 71, .5}, {3.5, 74, .5}},
        {{0, 76, .5}, {.5, 79, .5}, {1, 84, 1}, {2, 88, .5}, {2.5, 86, .5}, {3, 84, 1}},
        {{0, 81, .5}, {.5, 84, .5}, {1, 88, .5}, {1.5, 84, .5}, {2, 81, .5}, {2.5, 84, .5}, {3, 88, 1}},
        {{0, 81, .5}, {.5, 84, .5}, {1, 89, 1}, {2, 88, .5}, {2.5, 86, .5}, {3, 84, .5}, {3.5, 81, .5}},
        {{0, 83, .5}, {.5, 86, .5}, {1, 79, .5}, {1.5, 81, .5}, {2, 83, .5}, {2.5, 86, .5}, {3, 79, 1}},
    }};
    // Root, octave jumps and fifths on the off-beats: the bounce.
    constexpr std::array<Note, 8> kBassPattern{{{0, 0, .4},
                                                {.75, 0, .2},
                                                {1, 12, .3},
                                                {1.5, 0, .3},
                                                {2, 7, .4},
                                                {2.5, 12, .3},
                                                {3, 0, .3},
                                                {3.5, 7, .3}}};

    std::uint64_t seed = 1;
    for (int bar = 0; bar < loop.bars(); ++bar) {
        const double b0 = bar * loop.beatsPerBar();
        const auto ub = static_cast<std::size_t>(bar);
        for (const Note& n : kBassPattern) {
            loop.add(ins::pluckBass(hz(kRoots[ub] + n.midi), n.beats * beat), b0 + n.beat, 0.55, 0.0, 0.05);
        }
        for (const Note& n : kTune[ub]) {
            loop.add(ins::marimba(hz(n.midi)), b0 + n.beat, 0.5, 0.2, 0.35);
        }
        for (double at : {1.5, 3.5}) {
            for (int m : kComp[ub]) {
                if (m != 0) {
                    loop.add(ins::marimba(hz(m)), b0 + at, 0.16, -0.35, 0.3);
                }
            }
        }
        // A soft organ holds each chord under the bounce: this loop plays quietest of the three,
        // and sustained tones carry loudness without the peaks that would then need squashing.
        constexpr std::array<double, 3> kOrganPan{-0.5, 0.0, 0.5};
        for (std::size_t v = 0; v < 3; ++v) {
            loop.add(ins::reedOrgan(hz(kComp[ub][v] - 12), 3.8 * beat), b0, 0.25, kOrganPan[v], 0.4);
        }
        for (double at : {0.0, 2.0}) {
            loop.add(ins::kick(0.09), b0 + at, 0.5, 0.0, 0.0);
        }
        if (bar % 4 == 3) {
            loop.add(ins::kick(0.07), b0 + 2.75, 0.5, 0.0, 0.0);
        }
        for (double at : {1.0, 3.0}) {
            loop.add(ins::clap(seed++), b0 + at, 0.45, 0.0, 0.2);
        }
        for (int e = 0; e < 4; ++e) {
            loop.add(ins::hat(seed++, 0.03), b0 + e + 0.5, 0.25, 0.35, 0.0);
            loop.add(ins::shaker(seed++), b0 + e + 0.25, 0.1, -0.4, 0.0);
            loop.add(ins::shaker(seed++), b0 + e + 0.75, 0.1, -0.4, 0.0);
        }
    }
    loop.echo(0.75, 0.3, 0.3);
    loop.reverb(0.75, 0.35, 0.6);
    return loop.finish(musicLufsAt(kGateMusicVolume));
}

Audio makeIceSceneMusic() {
    Loop loop(kIceLoop);
    const double beat = loop.beatSeconds();
    // Dmaj7 | Gmaj7 | Em7 | A | Dmaj7 | Bm7 | Gmaj7 | Aadd9: sevenths and ninths sound cool and open.
    constexpr std::array<Chord, 8> kPads{{{62, 66, 69, 73},
                                          {62, 66, 67, 71},
                                          {62, 64, 67, 71},
                                          {61, 64, 69, 0},
                                          {62, 66, 69, 73},
                                          {62, 66, 69, 71},
                                          {62, 66, 67, 71},
                                          {61, 64, 69, 71}}};
    constexpr std::array<int, 8> kRoots{38, 43, 40, 45, 38, 35, 43, 45};
    const std::array<std::vector<Note>, 8> kTune{{
        {{0, 81, 1}, {1, 85, 1}, {2, 88, 1}},
        {{0, 86, 1}, {1, 83, .5}, {1.5, 81, .5}, {2, 78, 1}},
        {{0, 79, 1}, {1, 83, 1}, {2, 86, .5}, {2.5, 88, .5}},
        {{0, 85, 1}, {1, 81, 1}, {2, 76, 1}},
        {{0, 81, 1}, {1, 86, .5}, {1.5, 88, .5}, {2, 90, 1}},
        {{0, 86, 1}, {1, 83, 1}, {2, 78, .5}, {2.5, 81, .5}},
        {{0, 83, 1}, {1, 86, 1}, {2, 90, 1}},
        {{0, 88, 1}, {1, 85, 1}, {2, 81, .5}, {2.5, 76, .5}},
    }};

    std::uint64_t seed = 100;
    const double barSeconds = beat * loop.beatsPerBar();
    for (int bar = 0; bar < loop.bars(); ++bar) {
        const double b0 = bar * loop.beatsPerBar();
        const auto ub = static_cast<std::size_t>(bar);
        constexpr std::array<double, 4> kPadPan{-0.6, -0.2, 0.2, 0.6};
        for (std::size_t v = 0; v < kPads[ub].size(); ++v) {
            if (kPads[ub][v] != 0) {
                loop.add(ins::glassPad(hz(kPads[ub][v]), barSeconds, seed++), b0, 0.22, kPadPan[v], 0.8);
            }
        }
        loop.add(ins::subBass(hz(kRoots[ub]), 2.0 * beat), b0, 0.45, 0.0, 0.0);
        for (const Note& n : kTune[ub]) {
            loop.add(ins::glassBell(hz(n.midi)), b0 + n.beat, 0.3, 0.15, 0.7);
        }
        // A music-box sparkle an octave up on the off-beats, walking through the chord.
        for (int k = 0; k < 3; ++k) {
            const int tone = kPads[ub][static_cast<std::size_t>((bar + k) % 3)];
            loop.add(ins::glassBell(hz(tone + 24)), b0 + k + 0.5, 0.08, k % 2 == 0 ? -0.5 : 0.5, 0.9);
        }
        // Light waltz pulse: soft kick on one, ticks on two and three, a whisper of shaker.
        loop.add(ins::kick(0.12), b0, 0.75, 0.0, 0.05);
        for (double at : {1.0, 2.0}) {
            loop.add(ins::rimTick(1900.0), b0 + at, 0.3, 0.3, 0.3);
        }
        for (int e = 0; e < 6; ++e) {
            loop.add(ins::shaker(seed++), b0 + 0.5 * e, e % 2 == 0 ? 0.12 : 0.18, -0.3, 0.2);
        }
    }
    loop.echo(0.75, 0.4, 0.35);
    loop.reverb(0.86, 0.25, 1.0);
    return loop.finish(musicLufsAt(kIceMusicVolume));
}

Audio makeCatapultSceneMusic() {
    Loop loop(kCatapultLoop);
    const double beat = loop.beatSeconds();
    constexpr double kS = 2.0 / 3.0; // swung off-beat: the last third of a triplet
    // G | G | C | D | G | Em | A7 | D7, the D7 pulling straight back home to G.
    constexpr std::array<Chord, 8> kStabs{{{62, 67, 71, 0},
                                           {62, 67, 71, 0},
                                           {64, 67, 72, 0},
                                           {62, 66, 69, 0},
                                           {62, 67, 71, 0},
                                           {64, 67, 71, 0},
                                           {61, 64, 67, 0},
                                           {60, 66, 69, 0}}};
    // Oom on one and three: root then the fifth.
    constexpr std::array<std::array<int, 2>, 8> kOom{
        {{43, 38}, {43, 38}, {36, 43}, {38, 45}, {43, 38}, {40, 47}, {45, 40}, {38, 45}}};
    const std::vector<Note> kPhraseG{{0, 74, .6}, {kS, 79, .3},     {1, 83, .6}, {1 + kS, 81, .3},
                                     {2, 79, .6}, {2 + kS, 74, .3}, {3, 76, .6}, {3 + kS, 78, .3}};
    const std::array<std::vector<Note>, 8> kTune{{
        kPhraseG,
        {{0, 79, .9}, {1 + kS, 74, .3}, {2, 79, .3}, {2 + kS, 81, .3}, {3, 83, .6}, {3 + kS, 81, .3}},
        {{0, 76, .6},
         {kS, 79, .3},
         {1, 84, .6},
         {1 + kS, 83, .3},
         {2, 81, .6},
         {2 + kS, 79, .3},
         {3, 76, .6},
         {3 + kS, 79, .3}},
        {{0, 78, .6},
         {kS, 81, .3},
         {1, 86, .9},
         {2, 84, .3},
         {2 + kS, 81, .3},
         {3, 78, .3},
         {3 + kS, 74, .3}},
        kPhraseG,
        {{0, 79, .6},
         {kS, 83, .3},
         {1, 88, .9},
         {2, 86, .3},
         {2 + kS, 83, .3},
         {3, 79, .6},
         {3 + kS, 76, .3}},
        {{0, 81, .6},
         {kS, 85, .3},
         {1, 88, .6},
         {1 + kS, 85, .3},
         {2, 81, .6},
         {2 + kS, 79, .3},
         {3, 76, .3},
         {3 + kS, 73, .3}},
        {{0, 74, .6},
         {kS, 78, .3},
         {1, 81, .6},
         {1 + kS, 84, .3},
         {2, 81, .6},
         {2 + kS, 78, .3},
         {3, 76, .3},
         {3 + kS, 72, .3}},
    }};

    std::uint64_t seed = 500;
    for (int bar = 0; bar < loop.bars(); ++bar) {
        const double b0 = bar * loop.beatsPerBar();
        const auto ub = static_cast<std::size_t>(bar);
        loop.add(ins::tuba(hz(kOom[ub][0]), 0.6 * beat), b0, 0.6, 0.0, 0.05);
        loop.add(ins::tuba(hz(kOom[ub][1]), 0.6 * beat), b0 + 2, 0.6, 0.0, 0.05);
        if (bar == 7) {
            // Walk up E, F# into the G at the top of the loop.
            loop.add(ins::tuba(hz(40), 0.4 * beat), b0 + 3, 0.5, 0.0, 0.05);
            loop.add(ins::tuba(hz(42), 0.3 * beat), b0 + 3 + kS, 0.5, 0.0, 0.05);
        }
        for (double at : {1.0, 3.0}) {
            for (int m : kStabs[ub]) {
                if (m != 0) {
                    loop.add(ins::brassStab(hz(m), 0.22 * beat), b0 + at, 0.15, -0.3, 0.2);
                }
            }
        }
        for (const Note& n : kTune[ub]) {
            loop.add(ins::reedLead(hz(n.midi), n.beats * beat), b0 + n.beat, 0.32, 0.2, 0.3);
        }
        // Second half: a glockenspiel doubles the tune an octave up for lift.
        if (bar >= 4) {
            for (const Note& n : kTune[ub]) {
                loop.add(ins::glassBell(hz(n.midi + 12)), b0 + n.beat, 0.05, 0.45, 0.3);
            }
        }
        // March kit, swung: kick on one and three, snare on two and four, ghost notes on the swing.
        for (double at : {0.0, 2.0}) {
            loop.add(ins::kick(0.08), b0 + at, 0.75, 0.0, 0.0);
        }
        for (double at : {1.0, 3.0}) {
            loop.add(ins::snare(seed++, 0.07), b0 + at, 0.4, 0.05, 0.15);
        }
        for (double at : {1.0 + kS, 3.0 + kS}) {
            loop.add(ins::snare(seed++, 0.03), b0 + at, 0.1, 0.05, 0.0);
        }
        if (bar == 7) {
            for (double at : {3.0 + 1.0 / 3.0, 3.0 + kS}) {
                loop.add(ins::snare(seed++, 0.05), b0 + at, 0.28, 0.05, 0.15);
            }
        }
        for (int b = 0; b < 4; ++b) {
            loop.add(ins::hat(seed++, 0.04), b0 + b, 0.2, 0.4, 0.0);
            if (b % 2 == 1) {
                loop.add(ins::hat(seed++, 0.025), b0 + b + kS, 0.14, 0.4, 0.0);
            }
        }
        if (bar % 2 == 1) {
            loop.add(ins::woodBlock(1200.0), b0 + 3 + kS, 0.2, -0.5, 0.2);
        }
    }
    loop.echo(1.0 / 3.0, 0.2, 0.15);
    loop.reverb(0.7, 0.4, 0.5);
    return loop.finish(musicLufsAt(kCatapultMusicVolume));
}

} // namespace brainfall::sound
