/*
 * Synthesises single notes and drum hits, each returned as its own Signal starting at time zero.
 * An instrument keeps its oscillators, filters and phases as locals and hands render a lambda that
 * captures them by reference; render calls it once per sample in time order, which that state
 * relies on, then fades both ends. Instruments with a gate add their release to it, so the result
 * outlasts the gate and notes placed back to back overlap. Nothing here evens out the levels
 * between instruments.
 */
#include "Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brainfall::sound::instruments {

namespace {

// Renders `seconds` of fn(t) and guarantees a clean zero at both ends.
template <typename Fn> Signal render(double seconds, Fn&& fn) {
    Signal s(samplesFor(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = fn(timeOf(i));
    }
    fadeIn(s, 0.0004);
    // The quarter-length cap keeps the fade from swallowing short hits: a 0.04 s sound fades over
    // 10 ms, one of 0.08 s or more over the full 20 ms.
    fadeOut(s, std::min(0.02, seconds * 0.25));
    return s;
}

// Amplitude of a held key that releases over `release` seconds once the gate closes.
double gateEnv(double t, double attack, double gate, double release) {
    // The second ramp runs on the time left, so it holds 1 while the gate is open and reaches 0 at
    // gate + release. With gate 0.5 and release 0.1, t = 0.55 gives 0.5. A gate shorter than the
    // attack multiplies both ramps, which lowers the note but makes no jump.
    return smoothRamp(t, attack) * smoothRamp(gate + release - t, release);
}

// ratio multiplies the note's frequency, and tau is the decay time constant in seconds.
struct Partial {
    double ratio, amp, tau;
};

} // namespace

Signal pluckBass(double hz, double gate) {
    constexpr double kRelease = 0.06;
    Oscillator saw(Oscillator::Shape::Saw);
    Oscillator sub(Oscillator::Shape::Sine);
    Svf lp;
    return render(gate + kRelease, [&](double t) {
        // Resonant filter snapping shut gives the rubbery "bwip" of a plucked synth bass.
        lp.set(hz * (1.5 + 16.0 * std::exp(-t / 0.05)), 2.2);
        // The pluck dies away even while the gate is held, down to about 37 percent after 0.35 s,
        // so a long gate adds length but no sustain.
        const double env = std::exp(-t / 0.35) * gateEnv(t, 0.002, gate, kRelease);
        return env * (0.7 * lp.process(saw.next(hz)).low + 0.6 * sub.next(hz));
    });
}

Signal marimba(double hz) {
    // Tuned-bar overtones sit near 4x and 10x the fundamental and die very quickly.
    constexpr std::array<Partial, 3> kPartials{{{1.0, 1.0, 0.42}, {3.93, 0.32, 0.06}, {9.2, 0.1, 0.02}}};
    // Seeding from the pitch makes the mallet noise repeatable: 440 Hz always uses seed 44000.
    Rng rng(static_cast<std::uint64_t>(hz * 100.0));
    Svf mallet(hz * 6.0, 1.0);
    // 1.3 s is about three time constants of the fundamental, which has dropped to some 5 percent
    // by the time the closing fade ends it.
    return render(1.3, [&](double t) {
        double v = 0.0;
        for (const Partial& p : kPartials) {
            v += p.amp * attackDecay(t, 0.001, p.tau) * std::sin(kTwoPi * hz * p.ratio * t);
        }
        return v + 0.25 * mallet.process(rng.uniform()).band * attackDecay(t, 0.0003, 0.003);
    });
}

Signal glassBell(double hz) {
    // Inharmonic ratios of a struck glass / celesta; the high ones fade first, leaving a pure ring.
    constexpr std::array<Partial, 5> kPartials{
        {{1.0, 1.0, 1.3}, {2.0, 0.35, 0.7}, {2.76, 0.22, 0.45}, {5.40, 0.1, 0.22}, {8.93, 0.05, 0.1}}};
    return render(3.0, [&](double t) {
        double v = 0.0;
        for (const Partial& p : kPartials) {
            const double f = hz * p.ratio;
            // The copy, 0.16 percent sharp, slides in and out of step with the first sine: a 1000
            // Hz partial swells 1.6 times a second, higher ones faster.
            v += p.amp * attackDecay(t, 0.0015, p.tau) *
                 (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * f * 1.0016 * t));
        }
        return v;
    });
}

Signal glassPad(double hz, double gate, std::uint64_t seed) {
    constexpr double kAttack = 0.45;
    constexpr double kRelease = 1.3;
    constexpr std::array<double, 3> kDetuneCents{-7.0, 0.0, 6.0};
    Rng rng(seed);
    Svf breath(hz * 3.0, 3.0);
    // Braces evaluate the draws left to right, so a seed gives one fixed result. The breath noise
    // continues from the same generator, and an extra draw here would change it.
    std::array<double, 3> phase{rng.range(0, 1), rng.range(0, 1), rng.range(0, 1)};
    return render(gate + kRelease, [&](double t) {
        double v = 0.0;
        // A breathing FM index gives the glassy shimmer; detuned copies give width.
        const double index = 0.35 + 0.25 * std::sin(kTwoPi * 0.4 * t);
        for (std::size_t k = 0; k < phase.size(); ++k) {
            // 1200 cents make an octave, so -7 cents turns 440 Hz into about 438.2 Hz.
            const double f = hz * std::pow(2.0, kDetuneCents[k] / 1200.0);
            phase[k] += f / kSampleRate;
            // Dropping whole cycles makes no click because both sines below use whole multiples of
            // the phase; a modulator at 1.5 times would jump at the wrap.
            phase[k] -= std::floor(phase[k]);
            v += std::sin(kTwoPi * phase[k] + index * std::sin(kTwoPi * 2.0 * phase[k]));
        }
        const double air = 0.5 * breath.process(rng.uniform()).band;
        return gateEnv(t, kAttack, gate, kRelease) * (v / 3.0 + air);
    });
}

Signal reedOrgan(double hz, double gate) {
    constexpr double kAttack = 0.04;
    constexpr double kRelease = 0.15;
    Oscillator fundamental(Oscillator::Shape::Sine), octave(Oscillator::Shape::Sine, 0.1),
        twelfth(Oscillator::Shape::Sine, 0.3);
    return render(gate + kRelease, [&](double t) {
        // Drawbar-like: fundamental, octave and twelfth, with a slow wobble of the upper two.
        const double wobble = 1.0 + 0.15 * std::sin(kTwoPi * 5.2 * t);
        const double v = fundamental.next(hz) + 0.45 * wobble * octave.next(hz * 2.0) +
                         0.2 * wobble * twelfth.next(hz * 3.0);
        // 1.65 is the sum of the three weights, 1 + 0.45 + 0.2, which holds the level near 1.
        return gateEnv(t, kAttack, gate, kRelease) * v / 1.65;
    });
}

Signal subBass(double hz, double gate) {
    constexpr double kRelease = 0.25;
    Oscillator osc(Oscillator::Shape::Sine);
    Oscillator second(Oscillator::Shape::Sine);
    return render(gate + kRelease, [&](double t) {
        // Both oscillators start at phase 0 and stay locked at 2:1, so the note begins on a zero
        // crossing.
        return gateEnv(t, 0.015, gate, kRelease) * (osc.next(hz) + 0.15 * second.next(hz * 2.0));
    });
}

Signal tuba(double hz, double gate) {
    constexpr double kRelease = 0.05;
    Oscillator a(Oscillator::Shape::Saw);
    Oscillator b(Oscillator::Shape::Square, 0.25);
    Svf lp;
    return render(gate + kRelease, [&](double t) {
        // The cutoff is a multiple of the pitch, falling from 8 times hz towards 3 times, so low
        // and high notes share one tone colour.
        lp.set(hz * (3.0 + 5.0 * std::exp(-t / 0.03)), 0.8);
        const double env = gateEnv(t, 0.012, gate, kRelease) * (0.7 + 0.3 * std::exp(-t / 0.06));
        return env * lp.process(0.6 * a.next(hz) + 0.4 * b.next(hz)).low;
    });
}

Signal brassStab(double hz, double gate) {
    constexpr double kRelease = 0.04;
    Oscillator a(Oscillator::Shape::Saw);
    Oscillator b(Oscillator::Shape::Saw, 0.41);
    Svf lp;
    return render(gate + kRelease, [&](double t) {
        lp.set(hz * (2.0 + 6.0 * std::exp(-t / 0.04)), 1.0);
        // The accent falls from 1.0 towards 0.6 independently of the gate, so a longer stab keeps
        // the same punch at its start.
        const double env = gateEnv(t, 0.006, gate, kRelease) * (0.6 + 0.4 * std::exp(-t / 0.05));
        return env * lp.process(a.next(hz) + b.next(hz * 1.005)).low;
    });
}

Signal reedLead(double hz, double gate) {
    constexpr double kRelease = 0.05;
    Oscillator sq(Oscillator::Shape::Square);
    Oscillator body(Oscillator::Shape::Sine);
    // At four times the pitch the filter passes the fundamental and third harmonic and dulls the
    // fifth upwards.
    Svf lp(hz * 4.0, 0.9);
    return render(gate + kRelease, [&](double t) {
        // Odd harmonics of a square, tamed, read as a clarinet-ish toy reed. Vibrato only on long notes.
        const double vib = 1.0 + 0.008 * smoothRamp(t - 0.15, 0.15) * std::sin(kTwoPi * 5.5 * t);
        const double env = gateEnv(t, 0.015, gate, kRelease);
        // Both oscillators take the same bent pitch, so they stay in step through the vibrato.
        return env * (0.7 * lp.process(sq.next(hz * vib)).low + 0.4 * body.next(hz * vib));
    });
}

Signal woodBlock(double hz) {
    // The length is six time constants, by which point the hit is below 1 percent.
    return render(0.15, [&](double t) {
        return attackDecay(t, 0.0005, 0.025) *
               (std::sin(kTwoPi * hz * t) + 0.4 * std::sin(kTwoPi * hz * 2.7 * t));
    });
}

Signal kick(double decay) {
    double phase = 0.0;
    return render(decay * 5.0, [&](double t) {
        // The falling frequency, from 143 Hz towards 48 Hz, is summed step by step; multiplying it
        // by t instead would give the wrong pitch while it changes.
        phase += (48.0 + 95.0 * std::exp(-t / 0.03)) / kSampleRate;
        return std::tanh(1.5 * std::sin(kTwoPi * phase) * attackDecay(t, 0.001, decay));
    });
}

Signal snare(std::uint64_t seed, double decay) {
    Rng rng(seed);
    Svf band(3200.0, 0.6);
    return render(decay * 5.0, [&](double t) {
        // The tone's decay is fixed, so the decay argument lengthens the noise and leaves the
        // drum's ring alone.
        const double tone = 0.5 * std::sin(kTwoPi * 190.0 * t) * attackDecay(t, 0.001, 0.04);
        return tone + 0.8 * band.process(rng.uniform()).band * attackDecay(t, 0.001, decay);
    });
}

Signal clap(std::uint64_t seed) {
    Rng rng(seed);
    Svf band(1600.0, 1.2);
    return render(0.3, [&](double t) {
        // A few hands slightly out of sync, then the room.
        double env = 0.0;
        for (double at : {0.0, 0.011, 0.022}) {
            // Taking the maximum instead of a sum keeps overlapping claps from piling up: at 11 ms
            // the first has faded to about 0.17 as the second begins. Bursts still to come have a
            // negative time and count as 0.
            env = std::max(env, attackDecay(t - at, 0.0005, 0.006));
        }
        env = std::max(env, 0.5 * attackDecay(t - 0.025, 0.002, 0.06));
        return env * band.process(rng.uniform()).band;
    });
}

Signal hat(std::uint64_t seed, double decay) {
    Rng rng(seed);
    Svf hp(7500.0, 0.7);
    return render(decay * 6.0,
                  [&](double t) { return hp.process(rng.uniform()).high * attackDecay(t, 0.0005, decay); });
}

Signal shaker(std::uint64_t seed) {
    Rng rng(seed);
    Svf band(6500.0, 1.0);
    // The last point matches the 0.1 s rendered below; a longer render would only add silence, a
    // shorter one would cut the tail.
    const Segments env{{0.0, 0.0}, {0.018, 1.0}, {0.06, 0.15}, {0.1, 0.0}};
    return render(0.1, [&](double t) { return env.at(t) * band.process(rng.uniform()).band; });
}

Signal rimTick(double hz) {
    return render(0.08, [&](double t) {
        // The 2.3 ratio is not a whole number, so the two sines do not blend into one clear note.
        return attackDecay(t, 0.0005, 0.012) *
               (std::sin(kTwoPi * hz * t) + 0.5 * std::sin(kTwoPi * hz * 2.3 * t));
    });
}

} // namespace brainfall::sound::instruments
