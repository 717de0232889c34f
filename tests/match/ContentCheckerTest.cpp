/*
 * Checks the arithmetic evaluator by itself, then the content checker that relies on it to judge
 * maths questions. The checker's tests write a folder of good questions, spoil one or more files
 * and compare the list of faults that comes back. Most spoilt questions are built to break a
 * single rule, so that exactly one fault is expected and a check that fires twice or beside the
 * point is noticed. The last test runs the same checker over the game's real assets, found through
 * an environment variable.
 */
#include "match/ContentChecker.h"

#include "MatchWorld.h"
#include "engine/core/Resources.h"
#include "match/ArithmeticExpression.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using test_support::MathQuestionJson;
using test_support::TempFolder;
using test_support::WriteQuestion;

namespace {

struct ExpressionCase {
    const char* text;
    double value;
};

class Expressions : public ::testing::TestWithParam<ExpressionCase> {};

// The fault text goes into the failure message, so a wrongly rejected expression says why. It is
// an ASSERT because the value is read on the next line.
TEST_P(Expressions, Evaluate) {
    std::string fault;
    const auto value = EvaluateArithmetic(GetParam().text, fault);
    ASSERT_TRUE(value) << GetParam().text << ": " << fault;
    EXPECT_DOUBLE_EQ(*value, GetParam().value);
}

// Several rows tell the grouping apart by their value: 10-4-3 is (10-4)-3 = 3, not 9, and 12/4/3
// is 1, not 9. Powers group from the right, so 2^3^2 is 2^9 = 512, not 8^2 = 64. A leading minus
// binds less tightly than a power, so -2^2 is -4.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Expressions,
                         ::testing::Values(ExpressionCase{"7+5", 12}, ExpressionCase{"2+3*4", 14},
                                           ExpressionCase{"(2+3)*4", 20}, ExpressionCase{"10-4-3", 3},
                                           ExpressionCase{"12/4/3", 1}, ExpressionCase{"2^3^2", 512},
                                           ExpressionCase{"-2^2", -4}, ExpressionCase{"sqrt(81) + 0.5", 9.5},
                                           ExpressionCase{" 3 * -2 ", -6}, ExpressionCase{"1.25*4", 5},
                                           ExpressionCase{"sqrt(2^4)*(3-1)", 8}));

// A rejection needs both an empty result and a reason. The list covers text that breaks off,
// values that do not exist (1/0, sqrt(-4)), unknown names, two numbers in a row and sqrt without
// its bracket.
TEST(Expressions, RejectWhatIsNotArithmetic) {
    for (const char* text : {"", "1/0", "2+", "(1+2", "sqrt(-4)", "x+1", "1..2", "3 4", "sqrt 4"}) {
        std::string fault;
        EXPECT_FALSE(EvaluateArithmetic(text, fault)) << text;
        EXPECT_FALSE(fault.empty()) << text;
    }
}

// Nesting is bounded, so no text can run the parser out of stack; ordinary nesting still works.
TEST(Expressions, DeepNestingIsAFaultNotACrash) {
    // Four ways to nest: brackets, repeated minus signs, powers that group from the right, and
    // sqrt calls. Each needs the bound, since a limit on brackets alone would let the other forms
    // through.
    const std::string tooDeep[] = {std::string(40000, '(') + "37*43" + std::string(40000, ')'),
                                   std::string(100000, '-') + "1",
                                   [] {
                                       std::string text;
                                       for (int i = 0; i < 30000; ++i) {
                                           text += "2^";
                                       }
                                       return text + "2";
                                   }(),
                                   [] {
                                       std::string text;
                                       for (int i = 0; i < 30000; ++i) {
                                           text += "sqrt(";
                                       }
                                       return text + "4" + std::string(30000, ')');
                                   }()};
    for (const std::string& text : tooDeep) {
        std::string fault;
        EXPECT_FALSE(EvaluateArithmetic(text, fault));
        EXPECT_NE(fault.find("nests deeper than"), std::string::npos) << fault;
    }
    // 150 levels must stay within the bound, and the value must survive them: 37 * 43 = 1591.
    std::string fault;
    const auto value = EvaluateArithmetic(std::string(150, '(') + "37*43" + std::string(150, ')'), fault);
    ASSERT_TRUE(value) << fault;
    EXPECT_DOUBLE_EQ(*value, 1591);
}

// A valid picture puzzle. Answer numbers count from 1, so rightAnswerNo 1 means Puzzles/c, the
// element at index 0.
nlohmann::json Picture() {
    return {{"kind", "ImageQuestion"},
            {"level", "Trol"},
            {"questionImages", {"Puzzles/a", "Puzzles/b"}},
            {"answerImages", {"Puzzles/c", "Puzzles/d", "Puzzles/e"}},
            {"rightAnswerNo", 1}};
}

// A resources folder with 53 good questions, two of them picture puzzles.
class ContentCheck : public ::testing::Test {
protected:
    // The bank is written first, and questions 10 and 11 are then overwritten with picture
    // puzzles. The picture files hold just the text "png": the checks pass with that, so they do
    // not depend on image data that can be decoded.
    ContentCheck() {
        test_support::WriteQuestionBank(folder.Path());
        for (const char* picture : {"a", "b", "c", "d", "e"}) {
            std::filesystem::create_directories(folder.Path() / "Puzzles");
            std::ofstream(folder.Path() / "Puzzles" / (std::string(picture) + ".png")) << "png";
        }
        WriteQuestion(folder.Path(), 10, Picture());
        WriteQuestion(folder.Path(), 11, Picture());
    }

    // Builds a new Resources for each call, so a test can change files on disk and check again.
    std::vector<std::string> Check() const { return CheckQuestionContent(engine::Resources(folder.Path())); }

    TempFolder folder;
};

TEST_F(ContentCheck, GoodContentHasNoFaults) {
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

// One way to spoil the content. A null content function means the question's file is deleted
// instead of rewritten. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct FaultCase {
    const char* name;
    int number;
    nlohmann::json (*content)();
    const char* expected;
};

// ContentCheck is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class ContentFaults : public ContentCheck, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFaults, AreReportedOnceWithTheFile) {
    const FaultCase& c = GetParam();
    if (c.content == nullptr) {
        std::filesystem::remove(folder.Path() / "Questions" / (std::to_string(c.number) + ".json"));
    } else {
        WriteQuestion(folder.Path(), c.number, c.content());
    }
    const auto faults = Check();
    // Exactly one: a second fault would mean that the same mistake is reported twice or sets off
    // another check. The ASSERT also guards the indexing below.
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_TRUE(faults[0].starts_with("Questions/" + std::to_string(c.number) + ".json: ")) << faults[0];
    EXPECT_NE(faults[0].find(c.expected), std::string::npos) << faults[0];
    EXPECT_LT(faults[0].size(), 400u) << "long texts of the asset are quoted only in part";
}

nlohmann::json RightAnswerOutOfRange() {
    auto q = MathQuestionJson(20);
    q["rightAnswerNo"] = 4;
    return q;
}
// The repeated answer is a wrong one, 20 against the right 21, so the fault about a second right
// answer stays out of it.
nlohmann::json SameAnswers() {
    auto q = MathQuestionJson(20);
    q["answers"] = {"20", "21", "20"};
    return q;
}
// None of the answers is 21, the value of 20+1. Had the right value stood under another number, a
// second fault could join the one expected.
nlohmann::json WrongOneMarkedRight() {
    auto q = MathQuestionJson(20);
    q["rightAnswerNo"] = 3;
    q["answers"] = {"19", "20", "22"};
    return q;
}
// 21.0 and 21 differ as text but are equal as numbers, so this is caught by comparing values, not
// by the check for identical answers.
nlohmann::json TwoRightAnswers() {
    auto q = MathQuestionJson(20);
    q["answers"] = {"21.0", "21", "22"};
    return q;
}
nlohmann::json AnswerNotANumber() {
    auto q = MathQuestionJson(20);
    q["answers"] = {"twenty", "21", "22"};
    return q;
}
nlohmann::json BadExpression() {
    auto q = MathQuestionJson(20);
    q["expression"] = "20+";
    return q;
}
nlohmann::json LongQuestion() {
    auto q = MathQuestionJson(20);
    std::string text;
    // The <= makes it one character more than the limit, 41 against 40. Each é takes two bytes in
    // UTF-8, so a count of bytes would report 82.
    for (std::size_t i = 0; i <= MaxQuestionCharacters; ++i) {
        text += "é";
    }
    q["question"] = text;
    return q;
}
nlohmann::json LongAnswer() {
    auto q = MathQuestionJson(20);
    // 2^20 = 1048576 spaces and two digits make the 1048578 characters expected. As the text still
    // reads as a number, and a wrong answer, only its length is at fault.
    q["answers"][0] = std::string(1 << 20, ' ') + "20"; // still the number 20
    return q;
}
nlohmann::json UnknownKind() {
    auto q = MathQuestionJson(20);
    q["kind"] = "TextQuestion";
    return q;
}
nlohmann::json UnknownLevel() {
    auto q = MathQuestionJson(20);
    q["level"] = "Impossible";
    return q;
}
nlohmann::json LongLevelName() {
    auto q = MathQuestionJson(20);
    // A megabyte of text, to show that the message quotes only a part: the expected text stops
    // after a few letters, and the test caps the whole fault below 400 bytes.
    q["level"] = std::string(1 << 20, 'H');
    return q;
}
nlohmann::json LongPicturePath() {
    auto q = Picture();
    // The 8 bytes of "Puzzles/" and 100000 letters give the 100008 in the expected message. The
    // path is refused for its length rather than reported as a missing picture.
    q["answerImages"][1] = "Puzzles/" + std::string(100000, 'a');
    return q;
}
nlohmann::json MissingPicture() {
    auto q = Picture();
    // No zebra.png is written by the fixture. Index 1 is picture 2 in the message.
    q["answerImages"][1] = "Puzzles/zebra";
    return q;
}
nlohmann::json SamePictures() {
    auto q = Picture();
    // Puzzles/c exists and is also answer 1, so the repeat is the only fault.
    q["answerImages"][2] = "Puzzles/c";
    return q;
}

// The number has to suit the content: 10 and 11 already hold picture puzzles and 20 a maths
// question. Deleting 53, the last question, shows that the checker goes by an expected count and
// does not just stop where the files end.
INSTANTIATE_TEST_SUITE_P(
    EachKind, ContentFaults,
    ::testing::Values(
        FaultCase{"Missing", 53, nullptr, "no such asset"},
        FaultCase{"RightAnswerOutOfRange", 20, RightAnswerOutOfRange, "must be 1, 2 or 3"},
        FaultCase{"SameAnswers", 20, SameAnswers, "answers 1 and 3 are the same (\"20\")"},
        FaultCase{"WrongOneMarkedRight", 20, WrongOneMarkedRight, "is marked right, but \"20+1\""},
        FaultCase{"TwoRightAnswers", 20, TwoRightAnswers, "answer 1 \"21.0\" is also right"},
        FaultCase{"AnswerNotANumber", 20, AnswerNotANumber, "\"twenty\" is not a number"},
        FaultCase{"BadExpression", 20, BadExpression, "cannot be evaluated"},
        FaultCase{"LongQuestion", 20, LongQuestion, "the question is 41 characters long; at most 40"},
        FaultCase{"LongAnswer", 20, LongAnswer, "answer 1 is 1048578 characters long; at most 12"},
        FaultCase{"UnknownKind", 20, UnknownKind, "unknown kind \"TextQuestion\""},
        FaultCase{"UnknownLevel", 20, UnknownLevel, "unknown level \"Impossible\""},
        FaultCase{"MissingPicture", 11, MissingPicture, "answer picture 2 \"Puzzles/zebra\" is missing"},
        FaultCase{"LongLevelName", 20, LongLevelName, "unknown level \"HHHH"},
        FaultCase{"LongPicturePath", 11, LongPicturePath,
                  "a resource path of 100008 bytes is longer than the 200"},
        FaultCase{"SamePictures", 10, SamePictures, "answers 1 and 3 are the same picture"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// Whatever the JSON reader throws is a fault of the asset: parse errors, numbers out of range,
// and text after a NUL, which the reader would otherwise take for the end.
TEST_F(ContentCheck, MalformedJsonIsAFault) {
    const std::string good = MathQuestionJson(7).dump();
    // Dropping the closing brace of the good question lets a further field be added. 1e400 is
    // well-formed JSON but beyond the largest double, about 1.8e308. The length 2 given to
    // std::string keeps the NUL, which would otherwise end the literal at once.
    const std::string texts[] = {"{\"kind\": ", good.substr(0, good.size() - 1) + ", \"note\": 1e400}",
                                 good + std::string("\0{", 2)};
    for (const std::string& text : texts) {
        std::ofstream(folder.Path() / "Questions/7.json", std::ios::binary) << text;
        const auto faults = Check();
        ASSERT_EQ(faults.size(), 1u) << text;
        EXPECT_TRUE(faults[0].starts_with("Questions/7.json: malformed JSON")) << faults[0];
    }
}

// Two rules are broken here and both are reported, length first: 40000 + 4 + 40000 = 80004
// characters. A text that is too long is thus still evaluated, which is why the evaluator needs
// its own bound on nesting.
TEST_F(ContentCheck, DeepExpressionIsAFault) {
    auto q = MathQuestionJson(20);
    q["expression"] = std::string(40000, '(') + "20+1" + std::string(40000, ')');
    WriteQuestion(folder.Path(), 20, q);
    const auto faults = Check();
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("the expression is 80004 characters long"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("cannot be evaluated: the expression nests deeper than"), std::string::npos);
    EXPECT_LT(faults[1].size(), 300u) << "the expression is quoted in part";
}

// Exactly at the limit: 40 characters that take 80 bytes must pass. Together with the case of 41
// this pins down both sides of the boundary.
TEST_F(ContentCheck, TextLimitsCountCharactersNotBytes) {
    auto q = MathQuestionJson(20);
    std::string text;
    for (std::size_t i = 0; i < MaxQuestionCharacters; ++i) {
        text += "é";
    }
    q["question"] = text;
    WriteQuestion(folder.Path(), 20, q);
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

// Two deleted files and one unknown kind give three faults, so the checker carries on after a
// missing or bad question.
TEST_F(ContentCheck, EveryFaultGetsItsOwnLine) {
    std::filesystem::remove(folder.Path() / "Questions/1.json");
    std::filesystem::remove(folder.Path() / "Questions/2.json");
    WriteQuestion(folder.Path(), 3, UnknownKind());
    EXPECT_EQ(Check().size(), 3u);
}

} // namespace

// The questions the game ships, with the pictures the build drew for them.
TEST(ShippedContent, HasNoFaults) {
    // getenv returns null when the variable is not set, so this must be checked before a path is
    // made from it.
    const char* assets = std::getenv("BRAINFALL_ASSETS_DIR");
    ASSERT_NE(assets, nullptr) << "the test runner sets BRAINFALL_ASSETS_DIR to the built assets";
    const std::vector<std::string> faults = CheckQuestionContent(engine::Resources(assets));
    // One failure per fault, so a single run lists everything that needs mending in the assets.
    for (const auto& fault : faults) {
        ADD_FAILURE() << fault;
    }
}
