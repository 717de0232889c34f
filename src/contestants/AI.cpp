#include "contestants/AI.h"

#include "contestants/Character.h"
#include "engine/core/SceneObject.h"
#include "match/GameManager.h"

void AI::OnCreate() {
    _characterController = Object().GetComponent<Character>();
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->RegisterListener(*this);
    }
}

void AI::OnDestroyed() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->UnregisterListener(*this);
    }
}

void AI::ChallengerChanged(Character& character) {
    _turn = _characterController == &character;
}

void AI::QuestionChanged(QuestionPtr currentQuestion) {
    if (!_turn) {
        return;
    }
    _question = std::move(currentQuestion);
}
