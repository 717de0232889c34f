#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Resources;
}

// Turns the match trace into a readable account of the turns: who was asked what, who answered
// what, who fell, and how the level ended. Question texts come from the question assets.
class TranscriptPrinter {
public:
    TranscriptPrinter(const engine::Resources& resources, std::FILE* out)
        : _resources(resources), _out(out) {}

    // One trace record; events that do not tell the story are skipped.
    void Feed(const nlohmann::json& record);
    // The line a record adds, or empty; Feed prints it.
    std::string Describe(const nlohmann::json& record);

private:
    std::string QuestionLines(int number, int right) const;
    std::string AnswerText(int number, int shown) const;

    const engine::Resources& _resources;
    std::FILE* _out;
    int _turn = 0;
    std::string _challenger;
    int _question = 0;
    bool _finished = false;
};
