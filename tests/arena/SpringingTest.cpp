#include "arena/Springing.h"

#include "arena/CatapulPlatform.h"
#include "arena/GatePlatform.h"
#include "arena/IcePlatform.h"

#include <gtest/gtest.h>

// The words the transcript prints for each trap, found from the kind the trace names; a kind the
// game does not know reads as a plain trap rather than as nothing.
TEST(Springing, EachKindTellsItsOwnFallForThePlayerAndForOthers) {
    struct Case {
        std::string_view kind;
        std::string_view who;
        std::string_view told;
    };
    const Case cases[] = {
        {GatePlatform::Springs.kind, "", "the trap opens: you fall"},
        {GatePlatform::Springs.kind, "Ana", "the trap opens: Ana falls"},
        {IcePlatform::Springs.kind, "", "the ice shatters: you drop into the water"},
        {IcePlatform::Springs.kind, "Ana", "the ice shatters: Ana drops into the water"},
        {CatapulPlatform::Springs.kind, "", "the catapult swings: you are flung away"},
        {CatapulPlatform::Springs.kind, "Ana", "the catapult swings: Ana is flung away"},
        {"TrapOfAnotherBuild", "Ana", "the trap opens: Ana falls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::string(c.who));
        EXPECT_EQ(SpringingOf(c.kind).Tell(c.who), c.told);
    }
    // The trace's names of the kinds stay their class names: traces of old runs rely on them.
    EXPECT_EQ(GatePlatform::Springs.kind, "GatePlatform");
    EXPECT_EQ(IcePlatform::Springs.kind, "IcePlatform");
    EXPECT_EQ(CatapulPlatform::Springs.kind, "CatapulPlatform");
}
