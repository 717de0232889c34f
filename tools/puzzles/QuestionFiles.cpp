/*
 * Turns a folder of numbered JSON question files into a list of picture puzzles sorted by number,
 * gathering faults in their names and content as text so that one bad file does not hide the next.
 * A file passes a chain of checks: extension, numeric name, JSON object, then question kind. One
 * that gets through yields a puzzle even when its picture lists or right answer are faulty, so a
 * caller has to look at the problems as well as the puzzles.
 */
#include "QuestionFiles.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace puzzles {

namespace {

constexpr std::string_view kFolder = "Puzzles/";

bool numberFromStem(const std::string& stem, int& number) {
    const char* end = stem.data() + stem.size();
    const auto [ptr, ec] = std::from_chars(stem.data(), end, number);
    // "12" gives 12, while "012", "12a", "-3" and a number too big for int are refused. An empty
    // stem already fails in from_chars, so front() is not reached on an empty string.
    return ec == std::errc{} && ptr == end && number > 0 && stem.front() != '0';
}

std::vector<std::string> pictureNames(const nlohmann::json& q, const char* key, std::size_t count,
                                      const std::string& file, std::vector<std::string>& problems) {
    std::vector<std::string> names;
    const auto it = q.find(key);
    if (it == q.end() || !it->is_array() || it->size() != count) {
        // A wrong count gives up with an empty list, whereas a bad entry further down is only left
        // out, so the result can be shorter than count.
        problems.push_back(file + ": \"" + key + "\" must list " + std::to_string(count) + " pictures");
        return names;
    }
    for (const auto& entry : *it) {
        if (!entry.is_string() || !entry.get<std::string>().starts_with(kFolder)) {
            problems.push_back(file + ": \"" + key + "\" entry " + entry.dump() +
                               " is not \"Puzzles/<name>\"");
            continue;
        }
        names.push_back(entry.get<std::string>().substr(kFolder.size()));
    }
    return names;
}

} // namespace

QuestionFiles readQuestionFiles(const std::filesystem::path& folder) {
    QuestionFiles result;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        result.problems.push_back(folder.string() + ": not a folder of question files");
        return result;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string file = entry.path().filename().string();
        int number = 0;
        if (!numberFromStem(entry.path().stem().string(), number)) {
            result.problems.push_back(file + ": question files are named by number");
            continue;
        }
        std::ifstream in(entry.path());
        // With exceptions turned off, a syntax error comes back as a discarded value, which the
        // next check reports.
        const nlohmann::json q = nlohmann::json::parse(in, nullptr, false);
        if (q.is_discarded() || !q.is_object()) {
            result.problems.push_back(file + ": not a JSON object");
            continue;
        }
        const auto kind = q.find("kind");
        if (kind == q.end() || *kind != "ImageQuestion") {
            continue;
        }
        ImagePuzzle puzzle;
        puzzle.number = number;
        const auto level = q.find("level");
        puzzle.level = level != q.end() && level->is_string() ? level->get<std::string>() : "?";
        puzzle.shown = pictureNames(q, "questionImages", 2, file, result.problems);
        puzzle.answers = pictureNames(q, "answerImages", 3, file, result.problems);
        const auto right = q.find("rightAnswerNo");
        // A missing or non-integer value becomes 0, which lies outside 1 to 3 and so lands in the
        // same report.
        puzzle.rightAnswerNo = right != q.end() && right->is_number_integer() ? right->get<int>() : 0;
        if (puzzle.rightAnswerNo < 1 || puzzle.rightAnswerNo > 3) {
            result.problems.push_back(file + ": rightAnswerNo must be 1, 2 or 3");
        }
        result.puzzles.push_back(std::move(puzzle));
    }
    // Directory iteration has no specified order, and sorting by number puts 2 before 10, which
    // sorting by name would not.
    std::sort(result.puzzles.begin(), result.puzzles.end(),
              [](const ImagePuzzle& a, const ImagePuzzle& b) { return a.number < b.number; });
    return result;
}

} // namespace puzzles
