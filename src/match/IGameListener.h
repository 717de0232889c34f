#pragma once

#include "match/QuestionObject.h"

class Character;

// What reacts to the flow of a level. Registered with the game manager, told in registration
// order. A listener must not register or unregister from inside a notification.
class IGameListener {
public:
    virtual ~IGameListener() = default;
    // A new question (never null) has been drawn for the current challenger.
    virtual void QuestionChanged(QuestionPtr currentQuestion) = 0;
    // character is now the challenger whose turn it is.
    virtual void ChallengerChanged(Character& character) = 0;
};
