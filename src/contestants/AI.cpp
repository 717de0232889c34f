/*
 * Plays an opponent's turn as a small state machine driven by the match manager's calls and the
 * frame clock. ChallengerChanged sets whose turn it is, QuestionChanged opens the bubble and
 * starts the thinking, and OnFrame moves from thinking to reaction to outcome. One timer serves
 * both phases, so each phase sets it back to zero as it ends. The answer is chosen and shown when
 * thinking ends, but the turn passes on, or the contestant falls, only when the reaction ends.
 */
#include "contestants/AI.h"

#include "arena/BasePlatform.h"
#include "contestants/Character.h"
#include "contestants/FakeName.h"
#include "contestants/FlagManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Utf8.h"
#include "match/GameManager.h"
#include "sound/SoundManager.h"

#include <vector>

void AI::OnCreate() {
    Character* character = Object().GetComponent<Character>();
    if (character != nullptr) {
        character->CharacterName = FakeName::GetRandomFakeName(GetEngine().GetRandom());
        if (FlagManager* flags = FlagManager::Instance.Get()) {
            character->CharacterFlag = std::string(FlagTypeName(flags->GetRandomFlag().flagType));
        } else {
            GetEngine().GetLog().Error("AI: no FlagManager in the scene; the opponent keeps its flag");
        }
    }
    _characterController = character;
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->RegisterListener(*this);
    }
    if (engine::SceneObject* bubble = Bubble()) {
        bubble->SetActive(false);
    }
}

// Undoes the registration made in OnCreate, so that the manager is not left with a listener that
// no longer exists.
void AI::OnDestroyed() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->UnregisterListener(*this);
    }
}

// The bubble is the object that carries the animator; null without one, so callers test the
// result.
engine::SceneObject* AI::Bubble() const {
    engine::Animator* animator = _canvasAnimator.Get();
    return animator != nullptr ? &animator->Object() : nullptr;
}

void AI::ChallengerChanged(Character& character) {
    // Compares the contestant itself, not its name, and clears the turn as well when another
    // contestant is called.
    _turn = _characterController == &character;
}

void AI::QuestionChanged(QuestionPtr currentQuestion) {
    // The turn must have been set before the question comes; a question for another contestant is
    // ignored.
    if (!_turn) {
        return;
    }
    if (engine::Animator* animator = _canvasAnimator.Get()) {
        animator->SetTrigger("Open");
    }
    _question = std::move(currentQuestion);
    _think = true;
    if (engine::SceneObject* bubble = Bubble()) {
        bubble->SetActive(true);
    }
    _answerImage->SetEnabled(false);
    // A picture answer left the text switched off; the dots of this turn must show.
    _answerText->SetEnabled(true);
}

void AI::OnFrame() {
    if (!_turn) {
        return;
    }
    const float dt = DeltaTime();
    if (_think) {
        _timer += dt;
        if (_timer > _thinkingTime) {
            EndThinking();
            // Leaving here keeps the dots off the fresh answer: a blink in the same frame would
            // turn a two-character answer such as "12" into "...".
            return;
        }
        _blinkTimer += dt;
        if (_blinkTimer > 0.25f) {
            _blinkTimer = 0.0f;
            UpdateThinkingText();
        }
    } else if (_reaction) {
        _timer += dt;
        if (_timer > _reactionTime) {
            EndReaction();
        }
    }
}

void AI::EndThinking() {
    // The flags change phase before the manager is called. A right answer is reported at once, a
    // wrong one not until EndReaction.
    _timer = 0.0f;
    _think = false;
    _reaction = true;
    _win = IsAnswerCorrect();
    if (_win) {
        if (GameManager* manager = GameManager::FindOrNull(*this, "AnswerCorrectly")) {
            manager->AnswerCorrectly();
        }
    }
}

void AI::EndReaction() {
    if (engine::Animator* animator = _canvasAnimator.Get()) {
        animator->SetTrigger("Close");
    }
    // The dots take their next step from the label's length, so an answer left in it would upset
    // the next turn; one longer than three characters would stop them.
    _answerText->SetText("");
    _answerImage->ClearPicture();
    // Cleared before the manager is called, so that a new question started from within that call
    // would not be undone here.
    _timer = 0.0f;
    _reaction = false;
    Character& character = *_characterController;
    if (_win) {
        character.PlayHappyAnim(false);
        if (GameManager* manager = GameManager::FindOrNull(*this, "NextChallenger")) {
            manager->NextChallenger();
        }
    } else {
        if (GameManager* manager = GameManager::FindOrNull(*this, "EliminateChallenger")) {
            manager->EliminateChallenger(character);
        }
        if (BasePlatform* platform = character.CharacterPlatform.Get()) {
            platform->ActivatePlatform();
        }
        character.PlayFallingAnim(true);
        SoundManager::PlaySound(GetScene(), SoundType::Scream);
    }
}

// The label's own text is the counter: "", ".", "..", "..." and round again, one step per blink.
void AI::UpdateThinkingText() {
    engine::TextLabel& text = *_answerText;
    // Characters, not bytes: a left-over "é" is one character and still steps to "..".
    switch (engine::Utf8Length(text.Text())) {
    case 0:
        text.SetText(".");
        break;
    case 1:
        text.SetText("..");
        break;
    case 2:
        text.SetText("...");
        break;
    case 3:
        text.SetText("");
        break;
    default:
        break;
    }
}

bool AI::IsAnswerCorrect() {
    const QuestionObject& question = *_question;
    engine::Random& random = GetEngine().GetRandom();
    // Ten points or more above the level is surely right, more than ten below surely wrong, and
    // between them a random draw decides. With skill 50, level 40 gives 10 and is right, level 55
    // gives -5 and is drawn, level 61 gives -11 and is wrong.
    const int d = _intelegent - static_cast<int>(question.Level);
    bool right = false;
    if (d >= 10) {
        right = true;
    } else if (d >= -10) {
        right = random.Range(0, 2) == 1;
    }

    Character& character = *_characterController;
    if (right) {
        character.PlayHappyAnim(true);
    } else {
        character.PlaySadAnim(true);
    }

    int k = question.RightAnswerNo;
    if (!right) {
        // The slots left once the right one is taken out: for right answer 2 they are 1 and 3, and
        // one is picked at random.
        std::vector<int> wrong;
        for (int n = 1; n <= 3; ++n) {
            if (n != question.RightAnswerNo) {
                wrong.push_back(n);
            }
        }
        k = wrong[static_cast<std::size_t>(random.Range(0, static_cast<int>(wrong.size())))];
    }

    _shown = k;
    // A slot outside 1 to 3 has no answer to fetch, so the widgets are switched but their content
    // stays as it was.
    const bool shown = k >= 1 && k <= 3;
    if (question.Category == QuestionCategories::Math) {
        _answerText->SetEnabled(true);
        _answerImage->SetEnabled(false);
        const auto* math = dynamic_cast<const MathQuestion*>(&question);
        if (shown && math != nullptr) {
            _answerText->SetText(math->AnswerStr(k));
        }
    } else {
        _answerText->SetEnabled(false);
        _answerImage->SetEnabled(true);
        const auto* image = dynamic_cast<const ImageQuestion*>(&question);
        if (shown && image != nullptr) {
            _answerImage->SetPicture(image->AnswerImage(k));
        }
    }
    GetEngine().GetTrace().Write("answer_judged",
                                 {{"name", character.CharacterName}, {"right", right}, {"shown", k}});
    return right;
}
