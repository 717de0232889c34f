#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The times of the last Capacity() samples, the oldest overwritten first. Each sample has a
// slot (0 to Capacity() - 1) where the caller keeps its values in arrays of its own, and a
// sequence number counting every sample ever pushed. Memory is taken once, at construction.
class TimedRing {
public:
    // A capacity of 0 is taken as 1.
    explicit TimedRing(std::size_t capacity) : _times(capacity > 0 ? capacity : 1) {}

    std::size_t Capacity() const { return _times.size(); }
    std::size_t Size() const { return static_cast<std::size_t>(_pushed - Oldest()); }
    bool Empty() const { return _pushed == 0 || Size() == 0; }
    void Clear() { _cleared = _pushed; }

    // Takes the slot of a new sample at timeSeconds (the oldest sample's when full); times must
    // not go down. Returns the slot.
    std::size_t Push(double timeSeconds) {
        const std::size_t slot = SlotOf(_pushed);
        _times[slot] = timeSeconds;
        ++_pushed;
        return slot;
    }

    // Sequence numbers: the next sample's, and the oldest one still kept (equal when empty).
    std::uint64_t NextSequence() const { return _pushed; }
    std::uint64_t Oldest() const {
        const std::uint64_t capacity = _times.size();
        const std::uint64_t full = _pushed > capacity ? _pushed - capacity : 0;
        return full > _cleared ? full : _cleared;
    }
    bool Holds(std::uint64_t sequence) const { return sequence >= Oldest() && sequence < _pushed; }
    std::size_t SlotOf(std::uint64_t sequence) const {
        return static_cast<std::size_t>(sequence % static_cast<std::uint64_t>(_times.size()));
    }
    // Valid while Holds(sequence).
    double TimeOf(std::uint64_t sequence) const { return _times[SlotOf(sequence)]; }
    // Valid while not Empty().
    double OldestTime() const { return TimeOf(Oldest()); }
    double NewestTime() const { return TimeOf(_pushed - 1); }

    // The two samples around a time, and how far it lies from the first to the second (0 to 1).
    // A time outside the kept samples takes the nearest one, both sequences equal.
    struct Bracket {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        float fraction = 0.0f;
    };
    // False when empty.
    bool TryBracket(double timeSeconds, Bracket& out) const {
        if (Empty()) {
            return false;
        }
        std::uint64_t low = Oldest();
        std::uint64_t high = _pushed - 1;
        if (!(timeSeconds > TimeOf(low))) {
            out = {low, low, 0.0f};
            return true;
        }
        if (timeSeconds >= TimeOf(high)) {
            out = {high, high, 0.0f};
            return true;
        }
        // TimeOf(low) < time < TimeOf(high): narrow down to neighbours.
        while (high - low > 1) {
            const std::uint64_t middle = low + (high - low) / 2;
            (TimeOf(middle) <= timeSeconds ? low : high) = middle;
        }
        const double span = TimeOf(high) - TimeOf(low);
        const double fraction = span > 0.0 ? (timeSeconds - TimeOf(low)) / span : 0.0;
        out = {low, high, static_cast<float>(fraction)};
        return true;
    }

private:
    std::vector<double> _times;
    std::uint64_t _pushed = 0;
    std::uint64_t _cleared = 0;
};

} // namespace engine
