#include "arena/BasePlatform.h"

#include "contestants/Character.h"
#include "engine/core/Engine.h"
#include "match/GameManager.h"

void BasePlatform::SetCharacter(Character& value) {
    character = value;
}

void BasePlatform::RequestNextChallenger() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->NextChallenger();
    } else {
        GetEngine().GetLog().Error("A platform asked for the next challenger, but there is no game manager");
    }
}
