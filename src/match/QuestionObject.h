#pragma once

#include "engine/core/Resources.h"
#include "engine/ui/Picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class QuestionCategories : std::int32_t { Math = 0, Image = 1 };

// Difficulty, on the same 0-100 scale as an opponent's skill.
enum class QuestionLevel : std::int32_t { Trol = 5, Easy = 25, Medium = 50, Hard = 75, Ultra = 100 };

std::string_view QuestionCategoryName(QuestionCategories category);
std::string_view QuestionLevelName(QuestionLevel level);

// One question with three answers; answer k (1 to 3) is the k-th answer field of its kind.
class QuestionObject {
public:
    virtual ~QuestionObject() = default;

    QuestionCategories Category;
    QuestionLevel Level = QuestionLevel::Trol;
    // Defaults to the run-wide counter; the bank identifies a question by AssetName instead.
    std::int32_t QuestionNumber;
    std::int32_t RightAnswerNo = 1;
    // The name of the asset it was loaded from ("7" for Questions/7); empty when made in code.
    std::string AssetName;

    // The run-wide counter behind QuestionNumber's default; starts at 1.
    static std::int32_t _sQuestionNumber;

protected:
    explicit QuestionObject(QuestionCategories category)
        : Category(category), QuestionNumber(_sQuestionNumber++) {}
};

class MathQuestion : public QuestionObject {
public:
    MathQuestion() : QuestionObject(QuestionCategories::Math) {}

    std::string QuestionStr;
    std::string Answer1Str;
    std::string Answer2Str;
    std::string Answer3Str;
    // The arithmetic behind the right answer, for the content checker ("7+5").
    std::string Expression;

    const std::string& AnswerStr(int k) const {
        return k == 1 ? Answer1Str : k == 2 ? Answer2Str : Answer3Str;
    }
};

class ImageQuestion : public QuestionObject {
public:
    ImageQuestion() : QuestionObject(QuestionCategories::Image) {}

    engine::Picture Question1Image;
    engine::Picture Question2Image;
    engine::Picture AnswerImage1;
    engine::Picture AnswerImage2;
    engine::Picture AnswerImage3;

    const engine::Picture& AnswerImage(int k) const {
        return k == 1 ? AnswerImage1 : k == 2 ? AnswerImage2 : AnswerImage3;
    }
};

// Shared and immutable once loaded: listeners may keep the question past the turn.
using QuestionPtr = std::shared_ptr<const QuestionObject>;

// Builds a question from a data asset. A structural fault (unknown kind or level, a missing or
// mistyped field, a right answer outside 1-3) is an error naming the asset and the field.
engine::AssetResult<QuestionPtr> QuestionFromAsset(const engine::DataAsset& asset);
// A question needs a few hundred bytes; this is thousands of times that (a text too long to show
// is still read, for the checker to name). A larger file is a fault and is not read.
inline constexpr std::uint64_t MaxQuestionFileBytes = 2u << 20;
// Loads and builds the question at a resource path ("Questions/7"): the file is read and parsed
// once a run, its question (or fault) kept by the resources folder for every later turn.
engine::AssetResult<QuestionPtr> LoadQuestion(const engine::Resources& resources, std::string_view path);
// The question file's asset, bounded as LoadQuestion bounds it (for the checker).
engine::AssetResult<engine::DataAsset> LoadQuestionAsset(const engine::Resources& resources,
                                                         std::string_view path);
