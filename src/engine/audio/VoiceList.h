#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The voices an audio output has started: what was played and the output's own state of each.
// Ids count up from 1 for the whole run. Once the list is long, the oldest voices that have
// ended are let go, so a run of any length keeps a bounded list (about KeptVoices entries).
template <class State> class VoiceList {
public:
    static constexpr std::size_t KeptVoices = 256;

    // Adds a voice and returns its id. ended(id, state) tells which old voices may be let go.
    template <class Ended> std::uint64_t Add(PlayedSound played, State state, Ended ended) {
        if (_played.size() >= 2 * KeptVoices) {
            // Only a run of ended voices at the front goes: a voice still sounding keeps its place
            // and every later one, so no id under way ever becomes unknown.
            std::size_t drop = 0;
            while (drop < _played.size() - KeptVoices && ended(_first + drop, _states[drop])) {
                ++drop;
            }
            _played.erase(_played.begin(), _played.begin() + static_cast<std::ptrdiff_t>(drop));
            _states.erase(_states.begin(), _states.begin() + static_cast<std::ptrdiff_t>(drop));
            _first += drop;
        }
        _played.push_back(std::move(played));
        _states.push_back(std::move(state));
        return _first + _played.size() - 1;
    }

    // Null for an id never given or let go.
    State* Find(std::uint64_t voice) { return Known(voice) ? &_states[voice - _first] : nullptr; }
    const State* Find(std::uint64_t voice) const { return Known(voice) ? &_states[voice - _first] : nullptr; }
    // What voice played; the voice must be known (Find is not null).
    PlayedSound& PlayedOf(std::uint64_t voice) { return _played[voice - _first]; }
    const PlayedSound& PlayedOf(std::uint64_t voice) const { return _played[voice - _first]; }

    const std::vector<PlayedSound>& Played() const { return _played; }
    std::uint64_t FirstVoice() const { return _first; }
    std::uint64_t EndVoice() const { return _first + _played.size(); } // one past the newest

private:
    bool Known(std::uint64_t voice) const { return voice >= _first && voice - _first < _played.size(); }

    std::vector<PlayedSound> _played;
    std::vector<State> _states;
    std::uint64_t _first = 1;
};

} // namespace engine
