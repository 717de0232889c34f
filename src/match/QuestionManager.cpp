#include "match/QuestionManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <charconv>

namespace {

std::string StateKey(std::string_view number) {
    return "Q" + std::string(number);
}

// The first picture of an image question that cannot be shown (missing or damaged), or null.
// Decoded now rather than a moment later, when the panel shows them; each is decoded once.
const engine::Picture* UnshowablePicture(engine::Engine& engine, const QuestionObject& question) {
    const auto* image = dynamic_cast<const ImageQuestion*>(&question);
    engine::PictureCache& pictures = engine.Interface().Pictures();
    if (image == nullptr || !pictures.HasReader()) {
        return nullptr;
    }
    for (const engine::Picture* picture :
         {&image->Question1Image, &image->Question2Image, &image->AnswerImage1, &image->AnswerImage2,
          &image->AnswerImage3}) {
        if (pictures.Load(*picture) == nullptr) {
            return picture;
        }
    }
    return nullptr;
}

} // namespace

void QuestionManager::Init(Draw draw) {
    _draw = draw;
    if (draw == Draw::AllByStream) {
        return;
    }
    auto& store = _engine.Preferences();
    for (int n = 1; n < _questionCount; ++n) {
        const int state = store.GetInt(StateKey(std::to_string(n)), 0);
        if (state == static_cast<int>(QuestionState::None) ||
            state == static_cast<int>(QuestionState::Incomplate)) {
            _incomplatedQuestions.push_back(n);
        } else if (state == static_cast<int>(QuestionState::Complate)) {
            _complatedQuestions.push_back(n);
        } else {
            // Any other value takes the question out of play, unless play would stall without it.
            _outOfPlayQuestions.push_back(n);
        }
    }
}

bool QuestionManager::ReadmitOutOfPlay() {
    if (_outOfPlayQuestions.empty()) {
        return false;
    }
    _engine.GetLog().Warning(std::to_string(_outOfPlayQuestions.size()) +
                             " question(s) have an unreadable stored state; they are in play again "
                             "for this level, as never answered right");
    _incomplatedQuestions.insert(_incomplatedQuestions.end(), _outOfPlayQuestions.begin(),
                                 _outOfPlayQuestions.end());
    _outOfPlayQuestions.clear();
    return true;
}

QuestionPtr QuestionManager::DrawFrom(std::vector<int>& list) {
    while (!list.empty()) {
        const int count = static_cast<int>(list.size());
        // Range excludes its upper bound, so the last entry is out of reach while there are two or more.
        const int index = count >= 2 ? _engine.GetRandom().Range(0, count - 1) : 0;
        const int number = list[static_cast<std::size_t>(index)];
        if (QuestionPtr loaded = LoadShowable(number)) {
            return loaded;
        }
        list.erase(list.begin() + index);
    }
    return nullptr;
}

QuestionPtr QuestionManager::LoadShowable(int number) {
    auto loaded = LoadQuestion(_engine.GetResources(), "Questions/" + std::to_string(number));
    if (!loaded) {
        _engine.GetLog().Error("Question left out of this level: " + loaded.Error().Message());
    } else if (const engine::Picture* broken = UnshowablePicture(_engine, *loaded.Value())) {
        // A puzzle with a blank answer cannot be answered fairly, and a wrong answer loses.
        _engine.GetLog().Error("Question left out of this level: Questions/" + std::to_string(number) +
                               ": its picture " + broken->path + " cannot be shown");
    } else {
        return loaded.Value();
    }
    return nullptr;
}

QuestionPtr QuestionManager::DrawByStream() {
    // Two deals at most: a question that fails to load is left out of the level, and a second
    // deal that loads nothing means none can.
    for (int deal = 0; deal < 2; ++deal) {
        if (_undealt.empty()) {
            for (int n = 1; n < _questionCount; ++n) {
                if (std::find(_leftOut.begin(), _leftOut.end(), n) == _leftOut.end()) {
                    _undealt.push_back(n);
                }
            }
        }
        while (!_undealt.empty()) {
            const int index = _engine.GetRandom().Range(0, static_cast<int>(_undealt.size()));
            const int number = _undealt[static_cast<std::size_t>(index)];
            _undealt.erase(_undealt.begin() + index);
            if (QuestionPtr loaded = LoadShowable(number)) {
                return loaded;
            }
            _leftOut.push_back(number);
        }
    }
    return nullptr;
}

QuestionPtr QuestionManager::GetNewQuestion() {
    if (_draw == Draw::AllByStream) {
        if (QuestionPtr drawn = DrawByStream()) {
            _currentQuestion = std::move(drawn);
        }
        return _currentQuestion;
    }
    QuestionPtr drawn = DrawFrom(_incomplatedQuestions);
    // A complete list of one or two entries only ever gives its first entry, so with nothing else
    // in play every turn would ask the same question: take the out-of-play ones back first.
    if (drawn == nullptr && _complatedQuestions.size() < 3 && ReadmitOutOfPlay()) {
        drawn = DrawFrom(_incomplatedQuestions);
    }
    if (drawn == nullptr) {
        drawn = DrawFrom(_complatedQuestions);
    }
    if (drawn != nullptr) {
        _currentQuestion = std::move(drawn);
    }
    return _currentQuestion;
}

void QuestionManager::SetQuestionState(QuestionState state) {
    // A daily arena is the same for everyone: it neither reads nor changes the player's progress.
    if (_currentQuestion == nullptr || _draw == Draw::AllByStream) {
        return;
    }
    const std::string& name = _currentQuestion->AssetName;
    _engine.Preferences().SetInt(StateKey(name), static_cast<int>(state));
    int number = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    _engine.GetTrace().Write("question_state", {{"question", number}, {"state", static_cast<int>(state)}});
    if (state != QuestionState::Complate || ec != std::errc() || ptr != name.data() + name.size()) {
        return;
    }
    std::erase(_incomplatedQuestions, number);
    if (std::find(_complatedQuestions.begin(), _complatedQuestions.end(), number) ==
        _complatedQuestions.end()) {
        _complatedQuestions.push_back(number);
    }
}
