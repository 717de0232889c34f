/*
 * Follows a match record by record and prints a line or more for those that tell its story. Feed
 * passes a record to Describe, which picks the text by event and keeps what later records need:
 * the turn count, the challenger's name and the question number. Records must therefore arrive in
 * match order, each described once, since describing a question twice would count two turns.
 */
#include "play/TranscriptPrinter.h"

#include "arena/Springing.h"
#include "engine/core/Resources.h"
#include "match/QuestionObject.h"

namespace {

std::string PlayerName(const std::string& name) {
    return name.empty() ? std::string("You") : name + " (you)";
}

} // namespace

void TranscriptPrinter::Feed(const nlohmann::json& record) {
    const std::string line = Describe(record);
    if (!line.empty()) {
        std::fprintf(_out, "%s\n", line.c_str());
        // Flushed after each record so the account keeps pace with the match even when the output
        // is a buffered file or pipe.
        std::fflush(_out);
    }
}

std::string TranscriptPrinter::QuestionLines(int number, int right) const {
    // Question 7 is read from "Questions/7"; a failed load gives a placeholder, so the turn's
    // heading still prints.
    const auto loaded = LoadQuestion(_resources, "Questions/" + std::to_string(number));
    if (!loaded) {
        return "    question " + std::to_string(number) + " (cannot be read)";
    }
    const QuestionObject& question = *loaded.Value();
    std::string text = "    asked ";
    text.append(QuestionCategoryName(question.Category)).append(", ");
    text.append(QuestionLevelName(question.Level)).append(": ");
    if (const auto* maths = dynamic_cast<const MathQuestion*>(&question)) {
        text += "\"" + maths->QuestionStr + "\"";
        // Answers count from 1, and the star marks the one equal to right; a right of 0, the
        // default when the record lacks it, stars none.
        for (int k = 1; k <= 3; ++k) {
            text += "  " + std::to_string(k) + ") " + maths->AnswerStr(k) + (k == right ? " *" : "");
        }
    } else if (const auto* picture = dynamic_cast<const ImageQuestion*>(&question)) {
        text += "picture puzzle " + picture->Question1Image.path + " + " + picture->Question2Image.path +
                ", right answer " + std::to_string(right);
    }
    return text;
}

std::string TranscriptPrinter::AnswerText(int number, int shown) const {
    const auto loaded = LoadQuestion(_resources, "Questions/" + std::to_string(number));
    if (loaded) {
        if (const auto* maths = dynamic_cast<const MathQuestion*>(loaded.Value().get())) {
            return std::to_string(shown) + ") " + maths->AnswerStr(shown);
        }
    }
    // Reached when the load fails or the question is not a maths one, giving for example "answer
    // 2".
    return "answer " + std::to_string(shown);
}

std::string TranscriptPrinter::Describe(const nlohmann::json& record) {
    const std::string event = record.value("event", "");
    const std::string name = record.value("name", "");
    // Tested before _finished, because this event is what clears it; the other way round, a level
    // loaded after a finished one would print nothing.
    if (event == "scene_loaded") {
        _turn = 0;
        _finished = false;
        return "== " + name + " ==";
    }
    if (_finished) {
        return {};
    }
    if (event == "challenger_changed") {
        // Held back until the question: the last announcement of a won level asks nothing.
        const bool player = record.value("is_player", false);
        _challenger = player ? PlayerName(name) : name;
        return {};
    }
    if (event == "question_changed") {
        // Kept for the answer_judged branch, which looks up its answer text by this number.
        _question = record.value("question", 0);
        return "Turn " + std::to_string(++_turn) + ": " + _challenger + "\n" +
               QuestionLines(_question, record.value("right", 0));
    }
    if (event == "answer_judged") {
        const bool right = record.value("right", false);
        return "    " + (name.empty() ? std::string("You") : name) + " answered " +
               AnswerText(_question, record.value("shown", 0)) + (right ? ": right" : ": wrong");
    }
    if (event == "eliminated") {
        return "    " + name + " is out";
    }
    if (event == "platform_activated") {
        const std::string who = record.value("character", "");
        // Say what the player saw: each trap throws the body off its own way.
        return "    " + SpringingOf(record.value("kind", "")).Tell(who);
    }
    if (event == "level_win" || event == "level_lose") {
        _finished = true;
        return event == "level_win" ? "Level won: every opponent fell." : "Level lost: you fell.";
    }
    return {};
}
