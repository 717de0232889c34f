#pragma once

#include <string>
#include <string_view>

// How a kind of trap throws its contestant off: the kind's name in the match trace and the words
// that tell a reader what happened.
struct Springing {
    // The trace's "kind" of platform_activated: the platform's class name (traces rely on it).
    std::string_view kind;
    // What the trap does: "the ice shatters".
    std::string_view sight;
    // The player's fate: "you drop into the water".
    std::string_view playerFate;
    // Another contestant's, after the name: "drops into the water".
    std::string_view otherFate;

    // "the ice shatters: Ana drops into the water"; who is empty for the player.
    std::string Tell(std::string_view who) const;
};

// The springing of the trap kind named so in the trace; the plain trap's for a kind it does not know.
const Springing& SpringingOf(std::string_view kind);
