#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

// Small building blocks shared by the effects and the music: noise, oscillators, envelopes, filters.
namespace brainfall::sound {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Signal = std::vector<double>;

std::size_t samplesFor(double seconds);
double timeOf(std::size_t sampleIndex);
double dbToGain(double db);
double midiToHz(double note);

// splitmix64: tiny, fast and bit-identical on every compiler, unlike std:: distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t nextU64();
    double uniform(); // [-1, 1)
    double range(double lo, double hi);

private:
    std::uint64_t state_;
};

// Phase-accumulating oscillator. Saw and square use polyBLEP so high notes don't alias into hiss.
class Oscillator {
public:
    enum class Shape { Sine, Saw, Square };

    explicit Oscillator(Shape shape, double startPhase = 0.0) : shape_(shape), phase_(startPhase) {}
    double next(double freqHz);

private:
    Shape shape_;
    double phase_;
};

// Linear attack followed by an exponential decay with time constant tau.
double attackDecay(double t, double attack, double tau);

// Raised-cosine ramp from 0 at t=0 to 1 at t=length.
double smoothRamp(double t, double length);

// Piecewise-linear envelope through (time, level) points; holds the end levels outside them.
class Segments {
public:
    Segments(std::initializer_list<std::pair<double, double>> points);
    double at(double t) const;

private:
    std::vector<std::pair<double, double>> points_;
};

// Trapezoidal state-variable filter: stays stable when cutoff is swept every sample.
class Svf {
public:
    struct Out {
        double low;
        double band; // unity gain at the centre frequency
        double high;
    };

    Svf() { set(1000.0, 0.707); }
    Svf(double cutoffHz, double q) { set(cutoffHz, q); }
    void set(double cutoffHz, double q);
    Out process(double x);

private:
    double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
    double ic1_ = 0, ic2_ = 0;
};

double peakOf(const Signal& s);
void scale(Signal& s, double gain);
void normalizePeak(Signal& s, double peakDb);
// Leaves samples below kneeAmp alone and bends the rest smoothly (slope 1 at the knee) so that
// nothing exceeds ceilingAmp. Memoryless, so a loop stays seamless.
void softLimit(Signal& s, double kneeAmp, double ceilingAmp);
// Raised-cosine fades so one-shot sounds start and stop without a click.
void fadeIn(Signal& s, double seconds);
void fadeOut(Signal& s, double seconds);

} // namespace brainfall::sound
