#pragma once

#include "engine/core/Component.h"
#include "match/IGameListener.h"

#include <glm/vec3.hpp>

// Slides the camera sideways to each new challenger, easing out, and draws the turn's question
// once it has arrived: the camera paces the game.
class CameraMover : public engine::Component, public IGameListener {
public:
    // Fraction of the remaining distance covered per second.
    float _speed = 5.0f;

    void ChallengerChanged(Character& character) override;
    void QuestionChanged(QuestionPtr currentQuestion) override;
    void ResultsAnnounced() {}

    bool IsMoving() const { return _move; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    bool _move = false;
    glm::vec3 _targetPos{0.0f};
    glm::vec3 _targetDirection{0.0f};
};
