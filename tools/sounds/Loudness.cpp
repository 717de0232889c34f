/*
 * Reduces a clip to one loudness figure. Each channel runs through a high shelf and then a
 * high-pass, and the squared outputs are added into one power value per frame. One public measure
 * takes the loudest sliding window of that series after a single filter pass, the other averages
 * the series from the second of two passes. Both end in the same logarithmic conversion, which
 * gives silent or empty audio a finite floor.
 */
#include "Loudness.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brainfall::sound {

namespace {

// Direct form I biquad, normalised by a0.
class Biquad {
public:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // Shift the older sample first; the other order would overwrite x1_ before x2_ has taken
        // it.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The two K-weighting stages, designed for the actual sample rate.
class KWeighting {
public:
    explicit KWeighting(int sampleRate) : shelf_(Shelf(sampleRate)), highPass_(HighPass(sampleRate)) {}
    double process(double x) { return highPass_.process(shelf_.process(x)); }

private:
    static Biquad Shelf(int rate) {
        const double gainDb = 3.99984385397, q = 0.7071752369554193, fc = 1681.974450955533;
        // Dividing by 40 rather than 20 gives the square root of the shelf's amplitude gain: about
        // 1.259 here, for a full boost of about 1.585.
        const double a = std::pow(10.0, gainDb / 40.0);
        const double w0 = kTwoPi * fc / rate, alpha = std::sin(w0) / (2.0 * q), c = std::cos(w0);
        const double s = 2.0 * std::sqrt(a) * alpha;
        return {a * ((a + 1) + (a - 1) * c + s), -2 * a * ((a - 1) + (a + 1) * c),
                a * ((a + 1) + (a - 1) * c - s), (a + 1) - (a - 1) * c + s,
                2 * ((a - 1) - (a + 1) * c),     (a + 1) - (a - 1) * c - s};
    }
    static Biquad HighPass(int rate) {
        const double q = 0.5003270373253953, fc = 38.13547087613982;
        const double w0 = kTwoPi * fc / rate, alpha = std::sin(w0) / (2.0 * q), c = std::cos(w0);
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }

    Biquad shelf_;
    Biquad highPass_;
};

// Per frame, the K-weighted square summed over channels; passes > 1 run the filters over the
// audio again first, as a loop played round would have them.
std::vector<double> weightedPower(const Audio& audio, int passes) {
    const std::size_t frames = audio.frames();
    const auto channels = static_cast<std::size_t>(audio.channels);
    std::vector<double> power(frames, 0.0);
    for (std::size_t c = 0; c < channels; ++c) {
        // A fresh filter per channel keeps one channel's history out of the next, while living
        // across passes carries the end of the audio into its start.
        KWeighting filter(audio.sampleRate);
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t f = 0; f < frames; ++f) {
                const double y = filter.process(audio.samples[f * channels + c]);
                if (pass == passes - 1) {
                    power[f] += y * y;
                }
            }
        }
    }
    return power;
}

double ToLufs(double meanSquare) {
    // The clamp keeps log10 away from zero, so silence reads -200.691.
    return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20));
}

} // namespace

double momentaryMaxLufs(const Audio& audio) {
    const std::vector<double> power = weightedPower(audio, 1);
    if (power.empty()) {
        return ToLufs(0.0);
    }
    const std::size_t window = std::min(power.size(), static_cast<std::size_t>(0.4 * audio.sampleRate));
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        sum += power[i];
    }
    double loudest = sum;
    for (std::size_t i = window; i < power.size(); ++i) {
        // Add the entering frame and drop the one leaving, so each step costs the same whatever
        // the window length.
        sum += power[i] - power[i - window];
        loudest = std::max(loudest, sum);
    }
    return ToLufs(loudest / static_cast<double>(window));
}

double loopLufs(const Audio& audio) {
    const std::vector<double> power = weightedPower(audio, 2);
    double sum = 0.0;
    for (double p : power) {
        sum += p;
    }
    return ToLufs(power.empty() ? 0.0 : sum / static_cast<double>(power.size()));
}

} // namespace brainfall::sound
