#include "Effects.h"

#include "Dsp.h"
#include "Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace brainfall::sound {

namespace {

Audio finishEffect(Signal s, double fadeOutSeconds) {
    fadeIn(s, 0.0005);
    fadeOut(s, fadeOutSeconds);
    Audio audio{1, kSampleRate, std::move(s)};
    const double peak = peakOf(audio.samples);
    if (peak > 0.0) {
        const double gain = dbToGain(kEffectLufs - momentaryMaxLufs(audio));
        scale(audio.samples, std::min(gain, dbToGain(kEffectCeilingDb) / peak));
    }
    return audio;
}

// A struck bell: a few partials that die faster the higher they are; the second, slightly
// detuned copy of each partial gives the slow shimmer real bells have.
void addBell(Signal& out, double startSec, double freq, double gain) {
    struct Partial {
        double ratio, amp, tau;
    };
    constexpr std::array<Partial, 4> kPartials{
        {{1.0, 1.0, 0.32}, {2.0, 0.5, 0.16}, {3.0, 0.22, 0.09}, {4.2, 0.12, 0.05}}};
    const std::size_t start = samplesFor(startSec);
    for (std::size_t i = start; i < out.size(); ++i) {
        const double t = timeOf(i - start);
        double v = 0.0;
        for (const Partial& p : kPartials) {
            const double env = attackDecay(t, 0.002, p.tau);
            const double f = freq * p.ratio;
            v += p.amp * env * (std::sin(kTwoPi * f * t) + 0.4 * std::sin(kTwoPi * f * 1.0025 * t));
        }
        out[i] += gain * v;
    }
}

// Brass-like note: two detuned saws through a lowpass that opens on the attack ("blat") and settles.
void addBrass(Signal& out, double startSec, double durSec, double freq, double gain, double vibrato) {
    const std::size_t start = samplesFor(startSec);
    const std::size_t end = std::min(out.size(), start + samplesFor(durSec));
    Oscillator a(Oscillator::Shape::Saw), b(Oscillator::Shape::Saw, 0.37);
    Svf lp;
    for (std::size_t i = start; i < end; ++i) {
        const double t = timeOf(i - start);
        const double vib = 1.0 + vibrato * smoothRamp(t - 0.08, 0.1) * std::sin(kTwoPi * 6.0 * t);
        const double tRemain = durSec - t;
        const double env =
            smoothRamp(t, 0.012) * (0.75 + 0.25 * std::exp(-t / 0.05)) * smoothRamp(tRemain, 0.05);
        lp.set(freq * (2.5 + 5.0 * std::exp(-t / 0.06)), 0.9);
        const double raw = a.next(freq * vib) + b.next(freq * vib * 1.004);
        out[i] += gain * env * lp.process(raw).low;
    }
}

} // namespace

Audio makeQuestionAnswered() {
    Signal s(samplesFor(0.060));
    Rng rng(0x7A9u);
    Svf noiseBand(3000.0, 1.5);
    Svf soften(6000.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // A plastic tick: a high blip over a short hollow body, plus a tiny noise contact.
        const double tick = 0.55 * std::sin(kTwoPi * 1750.0 * t) * attackDecay(t, 0.0006, 0.006);
        const double body = 0.6 * std::sin(kTwoPi * 480.0 * t) * attackDecay(t, 0.001, 0.014);
        const double contact = 0.5 * noiseBand.process(rng.uniform()).band * attackDecay(t, 0.0003, 0.0025);
        s[i] = soften.process(tick + body + contact).low;
    }
    return finishEffect(std::move(s), 0.015);
}

Audio makeSuccessfulAnswer() {
    Signal s(samplesFor(0.80));
    // C6, E6, G6 rising: a major triad reads as "correct" in any language.
    addBell(s, 0.00, midiToHz(84), 0.8);
    addBell(s, 0.08, midiToHz(88), 0.8);
    addBell(s, 0.16, midiToHz(91), 1.0);
    return finishEffect(std::move(s), 0.20);
}

Audio makeFailAnswer() {
    Signal s(samplesFor(0.60));
    Oscillator sq1(Oscillator::Shape::Square), sq2(Oscillator::Shape::Square, 0.21),
        saw(Oscillator::Shape::Saw);
    Svf lp(1400.0, 0.8);
    // Two buzzes, the second lower and longer: "bzz-bzzzt". The gap and the decaying tail also keep
    // it from being far louder than the other effects at the same peak level.
    const Segments env{{0.0, 0.0},   {0.012, 1.0}, {0.14, 0.9},  {0.16, 0.0}, {0.20, 0.0},
                       {0.212, 1.0}, {0.30, 0.8},  {0.52, 0.45}, {0.6, 0.0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double f = t < 0.18 ? 110.0 : 92.0 - 8.0 * (t - 0.2) / 0.4;
        // A semitone-ish pair beats against itself: the classic "wrong" buzz.
        const double raw = sq1.next(f) + 0.8 * sq2.next(f * 1.059) + 0.5 * saw.next(f * 0.5);
        s[i] = std::tanh(0.8 * env.at(t) * lp.process(raw).low);
    }
    return finishEffect(std::move(s), 0.03);
}

Audio makeFlop() {
    Signal s(samplesFor(0.40));
    Rng rng(0xF10Bu);
    Svf thumpNoise;
    double bodyPhase = 0.0, bouncePhase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Body: a pitch-dropping sine, the weight of the landing.
        bodyPhase += (45.0 + 110.0 * std::exp(-t / 0.04)) / kSampleRate;
        const double body = std::sin(kTwoPi * bodyPhase) * attackDecay(t, 0.002, 0.085);
        // Impact: dull lowpassed noise that closes quickly.
        thumpNoise.set(150.0 + 1400.0 * std::exp(-t / 0.015), 0.7);
        const double impact = 0.8 * thumpNoise.process(rng.uniform()).low * attackDecay(t, 0.001, 0.03);
        // Phone speakers barely reproduce the body, so a short mid "thump" carries the hit on them.
        const double thump = 0.4 *
                             std::sin(kTwoPi * (170.0 * t + 70.0 * 0.02 * (1.0 - std::exp(-t / 0.02)))) *
                             attackDecay(t, 0.002, 0.03);
        // A small second bounce keeps it cartoonish.
        const double tb = t - 0.15;
        double bounce = 0.0;
        if (tb >= 0.0) {
            bouncePhase += (60.0 + 60.0 * std::exp(-tb / 0.03)) / kSampleRate;
            bounce = 0.3 * std::sin(kTwoPi * bouncePhase) * attackDecay(tb, 0.006, 0.05);
        }
        s[i] = std::tanh(1.8 * (body + thump + impact + bounce));
    }
    return finishEffect(std::move(s), 0.05);
}

Audio makeIceBreak() {
    Signal s(samplesFor(1.0));
    Rng rng(0x1CEu);

    // The crack: two sharp highpassed noise bursts, the second as the fracture runs on.
    for (double crackAt : {0.0, 0.032}) {
        Svf hp(1800.0, 0.7);
        const double level = crackAt == 0.0 ? 1.0 : 0.7;
        const std::size_t start = samplesFor(crackAt);
        for (std::size_t i = start; i < s.size() && i < start + samplesFor(0.08); ++i) {
            const double t = timeOf(i - start);
            s[i] += level * hp.process(rng.uniform()).high * attackDecay(t, 0.0004, 0.01);
        }
    }
    // The slab giving way underneath.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        s[i] += 0.35 * std::sin(kTwoPi * (120.0 * t + 60.0 * 0.05 * (1.0 - std::exp(-t / 0.05)))) *
                attackDecay(t, 0.002, 0.06);
    }
    // Debris hiss, bright and fading.
    {
        Svf band(4200.0, 0.9);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            s[i] += 0.22 * band.process(rng.uniform()).band * attackDecay(t - 0.02, 0.01, 0.22);
        }
    }
    // Shards: short inharmonic pairs at glassy frequencies, dense just after the crack and thinning out.
    constexpr int kShards = 70;
    for (int k = 0; k < kShards; ++k) {
        const double u = 0.5 * (rng.uniform() + 1.0);
        const double at = 0.03 + 0.7 * u * u;
        const double freq = rng.range(2400.0, 7500.0);
        const double tau = rng.range(0.015, 0.08);
        const double amp = rng.range(0.12, 0.4) * (1.0 - at / 0.85);
        const double ph1 = rng.range(0.0, 1.0), ph2 = rng.range(0.0, 1.0);
        const std::size_t start = samplesFor(at);
        const std::size_t len = samplesFor(6.0 * tau);
        for (std::size_t i = start; i < s.size() && i < start + len; ++i) {
            const double t = timeOf(i - start);
            const double env = attackDecay(t, 0.0005, tau);
            s[i] += amp * env *
                    (std::sin(kTwoPi * (freq * t + ph1)) + 0.6 * std::sin(kTwoPi * (freq * 1.53 * t + ph2)));
        }
    }
    return finishEffect(std::move(s), 0.12);
}

Audio makeCatapultActive() {
    Signal s(samplesFor(0.70));
    Rng rng(0xCA7u);
    Svf thwack(2500.0, 0.7);
    Svf whoosh;
    const Segments whooshEnv{{0.03, 0.0}, {0.2, 1.0}, {0.5, 0.0}};
    double boingPhase = 0.0;
    std::array<double, 3> springPhase{};
    constexpr std::array<double, 3> kSpringHz{620.0, 1630.0, 2710.0};
    constexpr std::array<double, 3> kSpringAmp{0.35, 0.2, 0.1};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The latch letting go.
        const double release = 0.9 * thwack.process(rng.uniform()).low * attackDecay(t, 0.0003, 0.008) +
                               0.5 * std::sin(kTwoPi * 90.0 * t) * attackDecay(t, 0.001, 0.035);
        // Boing: pitch wobbles fast at first and settles, drifting up as the spring unloads.
        const double wobble = 1.0 + 0.2 * std::exp(-t / 0.18) * std::sin(kTwoPi * 11.0 * t);
        const double drift = 1.0 + 0.25 * (1.0 - std::exp(-t / 0.15));
        const double f = 180.0 * wobble * drift;
        boingPhase += f / kSampleRate;
        boingPhase -= std::floor(boingPhase);
        const double tri = 4.0 * std::abs(boingPhase - 0.5) - 1.0;
        const double boing = (0.6 * tri + 0.6 * std::sin(kTwoPi * boingPhase)) * attackDecay(t, 0.004, 0.22);
        // Metallic ring of the coil itself.
        double ring = 0.0;
        for (std::size_t p = 0; p < kSpringHz.size(); ++p) {
            springPhase[p] += kSpringHz[p] * wobble / kSampleRate;
            ring += kSpringAmp[p] * std::sin(kTwoPi * springPhase[p]);
        }
        ring *= attackDecay(t, 0.002, 0.12);
        // The arm swinging through the air.
        whoosh.set(300.0 + 1500.0 * smoothRamp(t - 0.05, 0.3), 1.2);
        const double air = 0.18 * whoosh.process(rng.uniform()).band * whooshEnv.at(t);
        s[i] = release + boing + ring + air;
    }
    return finishEffect(std::move(s), 0.08);
}

Audio makeScream() {
    constexpr double kLength = 1.2;
    Signal s(samplesFor(kLength));
    Rng rng(0xAAAAu);
    Oscillator glottis(Oscillator::Shape::Saw);
    // "aa" formants, nudged up for a cartoon-sized throat. Parallel band-passes give the vowel.
    struct Formant {
        double hz, q, gain;
    };
    constexpr std::array<Formant, 3> kFormants{{{950.0, 5.0, 1.0}, {1400.0, 6.0, 0.7}, {2800.0, 8.0, 0.25}}};
    std::array<Svf, 3> filters;
    for (std::size_t f = 0; f < filters.size(); ++f) {
        filters[f].set(kFormants[f].hz, kFormants[f].q);
    }
    Svf distance;
    const Segments amp{{0.0, 0.0}, {0.06, 0.9}, {0.25, 1.0}, {0.75, 0.8}, {kLength, 0.0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // A short rise into the cry, then an accelerating fall: the contestant dropping away.
        double f0 = 0.0;
        if (t < 0.12) {
            f0 = 520.0 + 80.0 * smoothRamp(t, 0.12);
        } else {
            const double x = (t - 0.12) / (kLength - 0.12);
            f0 = 600.0 * std::pow(190.0 / 600.0, std::pow(x, 1.3));
        }
        const double vibrato = 1.0 + (0.01 + 0.02 * smoothRamp(t, 0.4)) * std::sin(kTwoPi * 5.5 * t);
        const double source = glottis.next(f0 * vibrato) + 0.08 * rng.uniform();
        double voice = 0.0;
        for (std::size_t f = 0; f < filters.size(); ++f) {
            voice += kFormants[f].gain * filters[f].process(source).band;
        }
        // Highs roll off as they fall away from the camera.
        distance.set(5000.0 - 3500.0 * smoothRamp(t - 0.6, 0.6), 0.7);
        s[i] = amp.at(t) * distance.process(voice).low;
    }
    return finishEffect(std::move(s), 0.05);
}

Audio makeShowQuestion() {
    constexpr double kLength = 0.40;
    Signal s(samplesFor(kLength));
    Rng rng(0x5005u);
    Svf bandA, bandB;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double x = t / kLength;
        // Exponential sweep up: our ears hear octaves, so this sounds like an even rush.
        const double centre = 350.0 * std::pow(16.0, x);
        bandA.set(centre, 1.6);
        bandB.set(centre * 1.5, 2.5);
        const double n = rng.uniform();
        const double env = std::pow(std::sin(kPi * std::pow(x, 0.8)), 2.0);
        s[i] = env * (bandA.process(n).band + 0.5 * bandB.process(n).band);
    }
    return finishEffect(std::move(s), 0.02);
}

Audio makeChallengerChange() {
    Signal s(samplesFor(0.70));
    // "Ta-ta-taaa": G4, C5, then a C major chord held with a little vibrato.
    addBrass(s, 0.00, 0.09, midiToHz(67), 0.5, 0.0);
    addBrass(s, 0.10, 0.09, midiToHz(72), 0.5, 0.0);
    addBrass(s, 0.20, 0.50, midiToHz(76), 0.35, 0.006);
    addBrass(s, 0.20, 0.50, midiToHz(79), 0.35, 0.006);
    addBrass(s, 0.20, 0.50, midiToHz(84), 0.45, 0.006);
    // A quick airy rush under the pickup notes.
    Rng rng(0xC4A1u);
    Svf band;
    const Segments rushEnv{{0.0, 0.0}, {0.15, 1.0}, {0.3, 0.0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        band.set(800.0 * std::pow(8.0, std::min(t / 0.25, 1.0)), 1.4);
        s[i] += 0.25 * band.process(rng.uniform()).band * rushEnv.at(t);
    }
    return finishEffect(std::move(s), 0.06);
}

// The interface's own sounds: not among the match's twelve, played by the screens.

Audio makeLevelWin() {
    Signal s(samplesFor(1.30));
    // "Ta-da-da-daaa": C5, E5, G5, then a C major chord held, with bells sparkling over it.
    addBrass(s, 0.00, 0.11, midiToHz(72), 0.5, 0.0);
    addBrass(s, 0.12, 0.11, midiToHz(76), 0.5, 0.0);
    addBrass(s, 0.24, 0.11, midiToHz(79), 0.5, 0.0);
    for (const double note : {72.0, 76.0, 79.0, 84.0}) {
        addBrass(s, 0.36, 0.85, midiToHz(note), 0.3, 0.006);
    }
    for (int k = 0; k < 4; ++k) {
        addBell(s, 0.40 + 0.09 * k, midiToHz(96.0 + (k % 2 == 0 ? 0.0 : 4.0)), 0.25);
    }
    return finishEffect(std::move(s), 0.25);
}

Audio makeLevelLose() {
    Signal s(samplesFor(1.40));
    // The sad trombone: four falling steps, the last held and wobbling.
    const double notes[] = {67.0, 66.0, 65.0, 64.0};
    for (int k = 0; k < 4; ++k) {
        const bool last = k == 3;
        addBrass(s, 0.22 * k, last ? 0.70 : 0.20, midiToHz(notes[k] - 12.0), 0.6, last ? 0.03 : 0.0);
    }
    return finishEffect(std::move(s), 0.30);
}

Audio makeBubbleAnswer() {
    Signal s(samplesFor(0.22));
    // A soft "bloop" as the answer pops into the bubble: a rising sine with a small bell on top.
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        phase += (520.0 + 380.0 * (1.0 - std::exp(-t / 0.03))) / kSampleRate;
        s[i] = 0.7 * std::sin(kTwoPi * phase) * attackDecay(t, 0.004, 0.05);
    }
    addBell(s, 0.02, midiToHz(88), 0.2);
    return finishEffect(std::move(s), 0.06);
}

} // namespace brainfall::sound
