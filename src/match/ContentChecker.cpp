#include "match/ContentChecker.h"

#include "engine/core/Resources.h"
#include "match/ArithmeticExpression.h"
#include "match/QuestionObject.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int FirstQuestion = 1;
constexpr int LastQuestion = 53;

std::string Show(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

bool SameNumber(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

void CheckMath(const MathQuestion& question, const std::string& file, std::vector<std::string>& faults) {
    std::string fault;
    const auto expected = EvaluateArithmetic(question.Expression, fault);
    if (!expected) {
        faults.push_back(file + ": the expression \"" + question.Expression +
                         "\" cannot be evaluated: " + fault);
    }
    for (int k = 1; k <= 3; ++k) {
        const std::string& answer = question.AnswerStr(k);
        for (int other = 1; other < k; ++other) {
            if (question.AnswerStr(other) == answer) {
                faults.push_back(file + ": answers " + std::to_string(other) + " and " + std::to_string(k) +
                                 " are the same (\"" + answer + "\")");
            }
        }
        std::string answerFault;
        const auto value = EvaluateArithmetic(answer, answerFault);
        if (!value) {
            faults.push_back(file + ": answer " + std::to_string(k) + " \"" + answer + "\" is not a number");
            continue;
        }
        if (!expected) {
            continue;
        }
        const bool right = k == question.RightAnswerNo;
        if (right && !SameNumber(*value, *expected)) {
            faults.push_back(file + ": answer " + std::to_string(k) + " \"" + answer +
                             "\" is marked right, but \"" + question.Expression + "\" gives " +
                             Show(*expected));
        } else if (!right && SameNumber(*value, *expected)) {
            faults.push_back(file + ": answer " + std::to_string(k) + " \"" + answer +
                             "\" is also right, but answer " + std::to_string(question.RightAnswerNo) +
                             " is the one marked right");
        }
    }
}

void CheckImage(const ImageQuestion& question, const engine::Resources& resources, const std::string& file,
                std::vector<std::string>& faults) {
    const std::pair<const char*, const engine::Picture*> pictures[] = {
        {"question picture 1", &question.Question1Image}, {"question picture 2", &question.Question2Image},
        {"answer picture 1", &question.AnswerImage1},     {"answer picture 2", &question.AnswerImage2},
        {"answer picture 3", &question.AnswerImage3},
    };
    for (const auto& [role, picture] : pictures) {
        if (auto found = resources.FindFile(picture->path, ".png"); !found) {
            faults.push_back(file + ": " + role + " \"" + picture->path +
                             "\" is missing: " + found.Error().fault);
        }
    }
    for (int k = 2; k <= 3; ++k) {
        for (int other = 1; other < k; ++other) {
            if (question.AnswerImage(other) == question.AnswerImage(k)) {
                faults.push_back(file + ": answers " + std::to_string(other) + " and " + std::to_string(k) +
                                 " are the same picture (\"" + question.AnswerImage(k).path + "\")");
            }
        }
    }
}

} // namespace

std::vector<std::string> CheckQuestionContent(const engine::Resources& resources) {
    std::vector<std::string> faults;
    for (int n = FirstQuestion; n <= LastQuestion; ++n) {
        const std::string path = "Questions/" + std::to_string(n);
        const std::string file = path + ".json";
        auto loaded = LoadQuestion(resources, path);
        if (!loaded) {
            faults.push_back(file + ": " + loaded.Error().fault);
            continue;
        }
        const QuestionObject& question = *loaded.Value();
        if (question.AssetName != std::to_string(n)) {
            faults.push_back(file + ": its asset name \"" + question.AssetName + "\" is not its number");
        }
        if (const auto* math = dynamic_cast<const MathQuestion*>(&question)) {
            CheckMath(*math, file, faults);
        } else if (const auto* image = dynamic_cast<const ImageQuestion*>(&question)) {
            CheckImage(*image, resources, file, faults);
        }
    }
    return faults;
}
