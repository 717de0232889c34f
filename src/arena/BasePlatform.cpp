/*
 * Holds the steps the trap platforms share: who stands on one, when it sprang, and the hand-over
 * to the game manager. The sprung state is set whether or not the trace is enabled.
 */
#include "arena/BasePlatform.h"

#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "match/GameManager.h"

#include <string>

void BasePlatform::SetCharacter(Character& value) {
    character = value;
}

// The view does not own the name, so it must be used while the character still exists.
std::string_view BasePlatform::CharacterNameOrEmpty() const {
    const Character* standing = character.Get();
    return standing != nullptr ? std::string_view(standing->CharacterName) : std::string_view();
}

// A repeated call moves _sprungAt to the later time.
void BasePlatform::ReportActivated(const Springing& springing) {
    _sprung = true;
    _sprungAt = GetEngine().Time().time;
    engine::Trace& trace = GetEngine().GetTrace();
    if (trace.Enabled()) {
        trace.Write("platform_activated", {{"kind", springing.kind}, {"character", CharacterNameOrEmpty()}});
    }
}

void BasePlatform::RequestNextChallenger() {
    engine::Trace& trace = GetEngine().GetTrace();
    if (trace.Enabled()) {
        trace.Write("next_challenger_requested", {{"by", CharacterNameOrEmpty()}});
    }
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->NextChallenger();
    } else {
        GetEngine().GetLog().Error("A platform asked for the next challenger, but there is no game manager");
    }
}
