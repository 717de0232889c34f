/*
 * Checks the numbered question assets and gathers what is wrong with them as lines of text, going
 * on after a fault instead of stopping at the first. CheckQuestionContent loads the assets in
 * number order and hands each load result to CheckQuestionAsset, which gives up early on one that
 * cannot be loaded or read as a question. Otherwise it picks CheckMath or CheckImage by the
 * question's dynamic type. They all append to one faults vector, each line starting with the
 * question's file name, so an empty vector means that no check failed.
 */
#include "match/ContentChecker.h"

#include "engine/ui/Utf8.h"
#include "match/ArithmeticExpression.h"
#include "match/QuestionObject.h"

#include <cmath>
#include <cstdio>

namespace {

// Both ends are checked. A number in this range whose asset fails to load is itself a fault, so
// the range has to follow the set of questions.
constexpr int FirstQuestion = 1;
constexpr int LastQuestion = 53;

// Keeps up to ten significant digits and drops trailing zeros: 0.5 gives "0.5", a third gives
// "0.3333333333".
std::string Show(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// A text quoted in a fault line: long ones are cut, so one bad asset cannot flood the report.
std::string Quote(std::string_view text) {
    constexpr std::size_t MaxQuoted = 60;
    if (engine::Utf8Length(text) <= MaxQuoted) {
        return "\"" + std::string(text) + "\"";
    }
    // A code point takes at most 4 bytes, so 240 bytes of well-formed text hold at least 60 of
    // them, and this first cut keeps the loop short for huge texts. If it splits a code point, the
    // loop removes the broken end first. 300 ASCII letters become 240, then 60.
    std::string cut(text.substr(0, MaxQuoted * 4));
    while (engine::Utf8Length(cut) > MaxQuoted) {
        engine::Utf8PopBack(cut);
    }
    return "\"" + cut + "…\" (" + std::to_string(engine::Utf8Length(text)) + " characters)";
}

// The limit counts code points, not bytes, and a text exactly at the limit passes.
void CheckLength(std::string_view role, std::string_view text, std::size_t limit, const std::string& file,
                 std::vector<std::string>& faults) {
    if (const std::size_t length = engine::Utf8Length(text); length > limit) {
        faults.push_back(file + ": " + std::string(role) + " is " + std::to_string(length) +
                         " characters long; at most " + std::to_string(limit) + " are accepted");
    }
}

bool SameNumber(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

void CheckMath(const MathQuestion& question, const std::string& file, std::vector<std::string>& faults) {
    CheckLength("the question", question.QuestionStr, MaxQuestionCharacters, file, faults);
    CheckLength("the expression", question.Expression, MaxExpressionCharacters, file, faults);
    for (int k = 1; k <= 3; ++k) {
        CheckLength("answer " + std::to_string(k), question.AnswerStr(k), MaxAnswerCharacters, file, faults);
    }
    std::string fault;
    const auto expected = EvaluateArithmetic(question.Expression, fault);
    // No return here: the answers can still be checked for repeats and readability without the
    // expected value.
    if (!expected) {
        faults.push_back(file + ": the expression " + Quote(question.Expression) +
                         " cannot be evaluated: " + fault);
    }
    for (int k = 1; k <= 3; ++k) {
        const std::string& answer = question.AnswerStr(k);
        // Looking only at earlier answers reports each pair once. The texts are compared, not the
        // values, so "2" and "2.0" differ here.
        for (int other = 1; other < k; ++other) {
            if (question.AnswerStr(other) == answer) {
                faults.push_back(file + ": answers " + std::to_string(other) + " and " + std::to_string(k) +
                                 " are the same (" + Quote(answer) + ")");
            }
        }
        // Answers go through the same evaluator as the expression, so "1/2" or "sqrt(4)" counts as
        // a number.
        std::string answerFault;
        const auto value = EvaluateArithmetic(answer, answerFault);
        if (!value) {
            faults.push_back(file + ": answer " + std::to_string(k) + " " + Quote(answer) +
                             " is not a number");
            continue;
        }
        if (!expected) {
            continue;
        }
        // RightAnswerNo counts from 1, as k does. With 6*7 and RightAnswerNo 2, "42" as answer 2
        // passes, and "84/2" as answer 3 is reported as also right.
        const bool right = k == question.RightAnswerNo;
        if (right && !SameNumber(*value, *expected)) {
            faults.push_back(file + ": answer " + std::to_string(k) + " " + Quote(answer) +
                             " is marked right, but " + Quote(question.Expression) + " gives " +
                             Show(*expected));
        } else if (!right && SameNumber(*value, *expected)) {
            faults.push_back(file + ": answer " + std::to_string(k) + " " + Quote(answer) +
                             " is also right, but answer " + std::to_string(question.RightAnswerNo) +
                             " is the one marked right");
        }
    }
}

void CheckImage(const ImageQuestion& question, const engine::Resources& resources,
                const engine::ImageFileReader& reader, const std::string& file,
                std::vector<std::string>& faults) {
    const std::pair<const char*, const engine::Picture*> pictures[] = {
        {"question picture 1", &question.Question1Image}, {"question picture 2", &question.Question2Image},
        {"answer picture 1", &question.AnswerImage1},     {"answer picture 2", &question.AnswerImage2},
        {"answer picture 3", &question.AnswerImage3},
    };
    for (const auto& [role, picture] : pictures) {
        // found stays in scope in the else branch, which decodes the file just located. With an
        // empty reader only the file's presence is checked.
        if (auto found = resources.FindFile(picture->path, ".png"); !found) {
            faults.push_back(file + ": " + role + " " + Quote(picture->path) +
                             " is missing: " + found.Error().fault);
        } else if (std::string error; reader && reader(found.Value(), error) == nullptr) {
            // Decoded as the game decodes it: a picture it cannot show leaves the question out.
            faults.push_back(file + ": " + role + " " + Quote(picture->path) + " cannot be shown: " + error);
        }
    }
    for (int k = 2; k <= 3; ++k) {
        for (int other = 1; other < k; ++other) {
            if (question.AnswerImage(other) == question.AnswerImage(k)) {
                faults.push_back(file + ": answers " + std::to_string(other) + " and " + std::to_string(k) +
                                 " are the same picture (" + Quote(question.AnswerImage(k).path) + ")");
            }
        }
    }
}

} // namespace

void CheckQuestionAsset(const engine::Resources& resources, int number,
                        const engine::AssetResult<engine::DataAsset>& asset, std::vector<std::string>& faults,
                        const engine::ImageFileReader& reader) {
    const std::string file = "Questions/" + std::to_string(number) + ".json";
    if (!asset) {
        faults.push_back(file + ": " + asset.Error().fault);
        return;
    }
    auto loaded = QuestionFromAsset(asset.Value());
    if (!loaded) {
        faults.push_back(file + ": " + loaded.Error().fault);
        return;
    }
    const QuestionObject& question = *loaded.Value();
    // A wrong name does not end the check. The number is written without leading zeros, so "07"
    // does not match 7.
    if (question.AssetName != std::to_string(number)) {
        faults.push_back(file + ": its asset name " + Quote(question.AssetName) + " is not its number");
    }
    // A question of neither type gets no content check, so a new type needs its own branch here.
    if (const auto* math = dynamic_cast<const MathQuestion*>(&question)) {
        CheckMath(*math, file, faults);
    } else if (const auto* image = dynamic_cast<const ImageQuestion*>(&question)) {
        CheckImage(*image, resources, reader, file, faults);
    }
}

std::vector<std::string> CheckQuestionContent(const engine::Resources& resources,
                                              const engine::ImageFileReader& reader) {
    std::vector<std::string> faults;
    for (int n = FirstQuestion; n <= LastQuestion; ++n) {
        CheckQuestionAsset(resources, n, LoadQuestionAsset(resources, "Questions/" + std::to_string(n)),
                           faults, reader);
    }
    return faults;
}

// Built from the constants that the checks and the evaluator's contract use, so the text follows
// when a limit changes.
std::string QuestionContentLimits() {
    return "accepted: questions of up to " + std::to_string(MaxQuestionCharacters) +
           " characters, answers of up to " + std::to_string(MaxAnswerCharacters) +
           ", expressions of up to " + std::to_string(MaxExpressionCharacters) +
           " characters nesting at most " + std::to_string(MaxArithmeticDepth) + " deep";
}
