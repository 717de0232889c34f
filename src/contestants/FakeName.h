#pragma once

#include <string>
#include <vector>

namespace engine {
class Random;
}

// Joke user names for the opponents, drawn without replacement from the built-in table until one
// is left, then refilled from the names already handed out. Both lists live for the whole run.
class FakeName {
public:
    FakeName() = delete;

    // The next name; random draws from random.
    static std::string GetRandomFakeName(engine::Random& random);

    // The names still to be handed out, and those handed out so far (in that order).
    static const std::vector<std::string>& Names() { return Pool().sNames; }
    static const std::vector<std::string>& UsedNames() { return Pool().sUsedNames; }

private:
    struct Lists {
        std::vector<std::string> sNames;
        std::vector<std::string> sUsedNames;
    };
    // Made on first use, filled with the table in table order.
    static Lists& Pool();
    // The refill: every name handed out goes back behind what is left.
    static void Init();
};
