#pragma once

#include <string>
#include <vector>

namespace engine {
class Resources;
}

// Checks the question assets Questions/1 to Questions/53 of the resources folder: each loads as
// one of the two kinds, its right answer is 1, 2 or 3, its three answers differ, every picture
// it names exists, and a maths question's expression gives the answer marked right and neither
// of the others. One line per fault, naming the file; empty when all is well.
std::vector<std::string> CheckQuestionContent(const engine::Resources& resources);
