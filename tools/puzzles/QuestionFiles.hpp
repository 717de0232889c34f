// Reads the picture puzzles out of the question files, so the tool can check
// that every picture they name has a drawing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace puzzles {

struct ImagePuzzle {
    int number = 0;
    std::string level;
    // Picture names without the "Puzzles/" folder.
    std::vector<std::string> shown;
    std::vector<std::string> answers;
    int rightAnswerNo = 0;
};

struct QuestionFiles {
    std::vector<ImagePuzzle> puzzles; // in file-number order
    std::vector<std::string> problems;
};

QuestionFiles readQuestionFiles(const std::filesystem::path& folder);

} // namespace puzzles
