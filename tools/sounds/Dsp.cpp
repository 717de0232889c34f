/*
 * Supplies the sample-level maths that sounds are built from: time and pitch conversion, seeded
 * noise, oscillators, envelopes, a filter and level tools for whole signals. Rng, Oscillator and
 * Svf carry state between calls, so a voice needs its own instances, advanced once per sample in
 * time order. The envelopes depend only on the time passed in and can be evaluated in any order.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace brainfall::sound {

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double timeOf(std::size_t sampleIndex) {
    return static_cast<double>(sampleIndex) / kSampleRate;
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double midiToHz(double note) {
    // Twelve steps double the frequency: note 69 gives 440 Hz and note 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

std::uint64_t Rng::nextU64() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // The top 53 bits scaled by 2^-52 run from 0 to just under 2, and each value fits a double
    // exactly, so 1.0 cannot come out.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-52 - 1.0;
}

double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * 0.5 * (uniform() + 1.0);
}

namespace {

// Correction around a jump at the phase wrap, zero further than one step dt from it. It climbs
// from 0 to 1 just before the wrap and from -1 to 0 just after, so subtracting it pulls both sides
// of the saw's jump to 0. With dt at 0 neither branch is taken, which avoids dividing by it.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double Oscillator::next(double freqHz) {
    const double dt = std::clamp(freqHz / kSampleRate, 0.0, 0.5);
    const double t = phase_;
    double out = 0.0;
    switch (shape_) {
    case Shape::Sine:
        out = std::sin(kTwoPi * t);
        break;
    case Shape::Saw:
        out = 2.0 * t - 1.0 - polyBlep(t, dt);
        break;
    case Shape::Square: {
        // The square also falls at half a cycle, so the correction is needed there too, with the
        // phase moved by 0.5: 0.75 wraps to 0.25.
        const double half = t + 0.5 - std::floor(t + 0.5);
        out = (t < 0.5 ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(half, dt);
        break;
    }
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return out;
}

double attackDecay(double t, double attack, double tau) {
    // Silence before zero lets a caller delay an envelope by passing t minus an offset.
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

double smoothRamp(double t, double length) {
    if (t <= 0.0) {
        return 0.0;
    }
    if (t >= length) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

Segments::Segments(std::initializer_list<std::pair<double, double>> points) : points_(points) {}

double Segments::at(double t) const {
    if (points_.empty()) {
        return 0.0;
    }
    if (t <= points_.front().first) {
        return points_.front().second;
    }
    // Points must be in rising time order, since the first one at or after t ends the search.
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const auto& [t1, v1] = points_[i];
        if (t <= t1) {
            const auto& [t0, v0] = points_[i - 1];
            const double span = t1 - t0;
            return span > 0.0 ? v0 + (v1 - v0) * (t - t0) / span : v1;
        }
    }
    return points_.back().second;
}

void Svf::set(double cutoffHz, double q) {
    // The upper limit keeps tan away from half the sample rate, where it grows without bound. Only
    // coefficients change here, so a sweep carries the filter's state along.
    const double f = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * f / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Svf::Out Svf::process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    // The three outputs add up to x.
    return {v2, k_ * v1, x - k_ * v1 - v2};
}

double peakOf(const Signal& s) {
    double peak = 0.0;
    for (double v : s) {
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

void scale(Signal& s, double gain) {
    for (double& v : s) {
        v *= gain;
    }
}

void normalizePeak(Signal& s, double peakDb) {
    const double peak = peakOf(s);
    // A silent signal has no peak to divide by and is left as it is.
    if (peak > 0.0) {
        scale(s, dbToGain(peakDb) / peak);
    }
}

void softLimit(Signal& s, double kneeAmp, double ceilingAmp) {
    const double room = ceilingAmp - kneeAmp;
    for (double& v : s) {
        const double a = std::abs(v);
        if (a > kneeAmp) {
            // With a knee of 0.5 and a ceiling of 1, a sample of 1.0 becomes 0.5 + 0.5 * tanh(1),
            // about 0.88. The ceiling must lie above the knee.
            v = std::copysign(kneeAmp + room * std::tanh((a - kneeAmp) / room), v);
        }
    }
}

void fadeIn(Signal& s, double seconds) {
    const std::size_t n = std::min(s.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        s[i] *= smoothRamp(static_cast<double>(i), static_cast<double>(n));
    }
}

void fadeOut(Signal& s, double seconds) {
    const std::size_t n = std::min(s.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        // i counts back from the last sample, which lands exactly on zero.
        s[s.size() - 1 - i] *= smoothRamp(static_cast<double>(i), static_cast<double>(n));
    }
}

} // namespace brainfall::sound
