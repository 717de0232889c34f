/*
 * Turns a question's JSON asset into a checked question object, or into an error that names the
 * asset and its first fault. LoadQuestion finds the file and makes a key from its path, size and
 * time; under that key the resources folder keeps the outcome, and only when it has none is the
 * asset loaded and handed to QuestionFromAsset. That one checks the fields shared by both kinds,
 * then those of the kind itself, and gives out the question only when all have passed.
 */
#include "match/QuestionObject.h"

#include <array>
#include <utility>

std::int32_t QuestionObject::_sQuestionNumber = 1;

namespace {

// Read both ways: value to name in QuestionLevelName, name to value in QuestionFromAsset. A new
// level also needs the array size and the list in the unknown-level error changed.
constexpr std::array<std::pair<QuestionLevel, std::string_view>, 5> LevelNames = {{
    {QuestionLevel::Trol, "Trol"},
    {QuestionLevel::Easy, "Easy"},
    {QuestionLevel::Medium, "Medium"},
    {QuestionLevel::Hard, "Hard"},
    {QuestionLevel::Ultra, "Ultra"},
}};

// Reads the text field key, or says what is wrong with it.
bool ReadText(const nlohmann::json& data, const char* key, std::string& out, std::string& fault) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) {
        fault = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Reads a list of exactly count texts.
bool ReadTexts(const nlohmann::json& data, const char* key, std::size_t count, std::vector<std::string>& out,
               std::string& fault) {
    // The exact count lets callers index the list without a further check. After a fault out may
    // hold the entries read so far; callers drop it.
    auto it = data.find(key);
    if (it == data.end() || !it->is_array() || it->size() != count) {
        fault = std::string("\"") + key + "\" must be a list of " + std::to_string(count) + " texts";
        return false;
    }
    for (const auto& entry : *it) {
        if (!entry.is_string()) {
            fault = std::string("\"") + key + "\" must be a list of " + std::to_string(count) + " texts";
            return false;
        }
        out.push_back(entry.get<std::string>());
    }
    return true;
}

// A text of the asset quoted in a fault: a long one in part, so one asset cannot flood a report.
std::string Quoted(const std::string& text) {
    constexpr std::size_t MaxQuoted = 40;
    if (text.size() <= MaxQuoted) {
        return "\"" + text + "\"";
    }
    std::size_t cut = MaxQuoted;
    // text[cut] is the first byte left out. If a two-byte character fills bytes 39 and 40, byte 40
    // is a continuation byte, so cut drops to 39 and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) {
        --cut; // not inside a UTF-8 sequence
    }
    return "\"" + text.substr(0, cut) + "…\"";
}

} // namespace

std::string_view QuestionCategoryName(QuestionCategories category) {
    return category == QuestionCategories::Math ? "Math" : "Image";
}

std::string_view QuestionLevelName(QuestionLevel level) {
    for (const auto& [value, name] : LevelNames) {
        if (value == level) {
            return name;
        }
    }
    return "";
}

engine::AssetResult<QuestionPtr> QuestionFromAsset(const engine::DataAsset& asset) {
    const nlohmann::json& data = asset.data;
    auto error = [&asset](std::string fault) { return engine::AssetError{asset.path, std::move(fault)}; };
    if (!data.is_object()) {
        return error("a question must be a JSON object");
    }
    std::string kind;
    std::string levelName;
    std::string fault;
    if (!ReadText(data, "kind", kind, fault) || !ReadText(data, "level", levelName, fault)) {
        return error(fault);
    }
    const QuestionLevel* level = nullptr;
    for (const auto& [value, name] : LevelNames) {
        if (name == levelName) {
            // The loop binds by reference, so this points into LevelNames itself and stays valid
            // after the loop.
            level = &value;
        }
    }
    if (level == nullptr) {
        return error("unknown level " + Quoted(levelName) + " (Trol, Easy, Medium, Hard or Ultra)");
    }
    auto right = data.find("rightAnswerNo");
    if (right == data.end() || !right->is_number_integer()) {
        return error("\"rightAnswerNo\" must be an integer");
    }
    // Read in 64 bits so a huge number cannot wrap into range: 4294967298 would turn into 2 in 32
    // bits. After the check the cast below loses nothing.
    const auto rightNo = right->get<std::int64_t>();
    if (rightNo < 1 || rightNo > 3) {
        return error("\"rightAnswerNo\" is " + std::to_string(rightNo) + "; it must be 1, 2 or 3");
    }

    std::shared_ptr<QuestionObject> question;
    if (kind == "MathQuestion") {
        auto math = std::make_shared<MathQuestion>();
        std::vector<std::string> answers;
        if (!ReadText(data, "question", math->QuestionStr, fault) ||
            !ReadText(data, "expression", math->Expression, fault) ||
            !ReadTexts(data, "answers", 3, answers, fault)) {
            return error(fault);
        }
        // List order sets the numbering: answers[0] is answer 1, so a rightAnswerNo of 2 means
        // answers[1].
        math->Answer1Str = answers[0];
        math->Answer2Str = answers[1];
        math->Answer3Str = answers[2];
        question = math;
    } else if (kind == "ImageQuestion") {
        auto image = std::make_shared<ImageQuestion>();
        std::vector<std::string> questions;
        std::vector<std::string> answers;
        if (!ReadTexts(data, "questionImages", 2, questions, fault) ||
            !ReadTexts(data, "answerImages", 3, answers, fault)) {
            return error(fault);
        }
        // Only the paths are taken here; whether the pictures can be shown is tested later, by
        // QuestionManager when it draws the question.
        image->Question1Image = {questions[0]};
        image->Question2Image = {questions[1]};
        image->AnswerImage1 = {answers[0]};
        image->AnswerImage2 = {answers[1]};
        image->AnswerImage3 = {answers[2]};
        question = image;
    } else {
        return error("unknown kind " + Quoted(kind) + " (MathQuestion or ImageQuestion)");
    }
    question->Level = *level;
    question->RightAnswerNo = static_cast<std::int32_t>(rightNo);
    question->AssetName = asset.name;
    return QuestionPtr(std::move(question));
}

engine::AssetResult<engine::DataAsset> LoadQuestionAsset(const engine::Resources& resources,
                                                         std::string_view path) {
    return resources.LoadData(path, MaxQuestionFileBytes);
}

engine::AssetResult<QuestionPtr> LoadQuestion(const engine::Resources& resources, std::string_view path) {
    using Loaded = engine::AssetResult<QuestionPtr>;
    const auto file = resources.FindFile(path, ".json");
    // Returned before anything is kept, so the next call asks for the file again.
    if (!file) {
        return file.Error();
    }
    // Kept by the file's size and time: a file changed (or replaced) during the run is read again.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file.Value(), ec);
    const auto time = std::filesystem::last_write_time(file.Value(), ec).time_since_epoch().count();
    if (ec) {
        return engine::AssetError{std::string(path), "cannot be read: " + ec.message()};
    }
    const std::string key =
        // The browser build's library counts file times in 128 bits; 64 tell any two changes apart.
        "question:" + std::string(path) + ":" + std::to_string(bytes) + ":" +
        std::to_string(static_cast<long long>(time));
    // The kept outcome is copied, but the copy holds the same shared question, so repeated loads
    // of an unchanged file give one object, which can be compared by pointer.
    return *resources.Keep<Loaded>(key, [&] {
        auto asset = LoadQuestionAsset(resources, path);
        return std::make_shared<Loaded>(asset ? QuestionFromAsset(asset.Value()) : Loaded(asset.Error()));
    });
}
