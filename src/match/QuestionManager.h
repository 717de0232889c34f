#pragma once

#include "match/QuestionObject.h"

#include <cstdint>
#include <vector>

namespace engine {
class Engine;
}

// The question bank of one level: prefers questions never answered right and records newly
// completed ones in the preference store ("Q" + number), so the preference outlives the level.
class QuestionManager {
public:
    enum class QuestionState : std::int32_t { None = 0, Complate = 1, Incomplate = 2 };

    // The engine outlives the bank (the bank lives in a component of its scene).
    explicit QuestionManager(engine::Engine& engine) : _engine(engine) {}

    // How a level draws its questions.
    enum class Draw {
        // The stored states decide: never-completed questions first (a normal level).
        NeverRightFirst,
        // Every question alike by the engine's random stream, none twice until all have been
        // asked, and no state read or stored (a daily arena, the same for every player).
        AllByStream,
    };

    // Fills the two lists from the preference store (NeverRightFirst), or with every question;
    // once per level.
    void Init(Draw draw = Draw::NeverRightFirst);
    // Draws, loads and returns the next question, which becomes the current one. Never-completed
    // questions come first; the last entry of a list of two or more is never drawn. An asset that
    // cannot be loaded is logged and left out for the rest of the level. Questions whose stored
    // state is unreadable stay out of play unless the draw would otherwise be stuck on one
    // question (or none): then they rejoin as never completed, once per level, with a warning.
    // When not a single asset loads, the current question stays (null before the first draw).
    QuestionPtr GetNewQuestion();
    // Stores state for the current question; Complate also moves it to the complete list. Does
    // nothing in an AllByStream level.
    void SetQuestionState(QuestionState state);

    const QuestionPtr& CurrentQuestion() const { return _currentQuestion; }
    const std::vector<int>& ComplatedQuestions() const { return _complatedQuestions; }
    const std::vector<int>& IncomplatedQuestions() const { return _incomplatedQuestions; }

private:
    // Draws from list until an asset loads; removes those that do not. Null if none loads.
    QuestionPtr DrawFrom(std::vector<int>& list);
    // The question's asset if it loads and every picture of it shows, else null (logged).
    QuestionPtr LoadShowable(int number);
    // AllByStream: the next question of the deal; a new deal once every question was asked.
    QuestionPtr DrawByStream();
    // Moves the out-of-play questions to the not-completed list; false if there were none.
    bool ReadmitOutOfPlay();

    engine::Engine& _engine;
    std::int32_t _questionCount = 54;
    Draw _draw = Draw::NeverRightFirst;
    // AllByStream: the questions not yet asked in this deal.
    std::vector<int> _undealt;
    // AllByStream: questions that would not load, out for the rest of the level.
    std::vector<int> _leftOut;
    std::vector<int> _complatedQuestions;
    std::vector<int> _incomplatedQuestions;
    // Stored state neither 0, 1 nor 2; the store keeps that value until one is answered right.
    std::vector<int> _outOfPlayQuestions;
    QuestionPtr _currentQuestion;
};
