/*
 * Words the throw of a contestant off a trap, and finds those words from the trap kind's trace
 * name by comparing it with three listed kinds.
 */
#include "arena/Springing.h"

#include "arena/CatapulPlatform.h"
#include "arena/GatePlatform.h"
#include "arena/IcePlatform.h"

std::string Springing::Tell(std::string_view who) const {
    std::string told(sight);
    told += ": ";
    if (who.empty()) {
        told += playerFate;
    } else {
        told.append(who).append(" ").append(otherFate);
    }
    return told;
}

const Springing& SpringingOf(std::string_view kind) {
    for (const Springing* known :
         {&GatePlatform::Springs, &IcePlatform::Springs, &CatapulPlatform::Springs}) {
        // An exact, case-sensitive match.
        if (known->kind == kind) {
            return *known;
        }
    }
    return BasePlatform::Springs;
}
