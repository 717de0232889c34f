#pragma once

#include "engine/core/Resources.h"
#include "engine/ui/PictureCache.h"

#include <cstddef>
#include <string>
#include <vector>

// Checks the question assets Questions/1 to Questions/53 of the resources folder: each loads as
// one of the two kinds, its right answer is 1, 2 or 3, its three answers differ, every picture
// it names exists, and a maths question's expression gives the answer marked right and neither
// of the others, and its texts are no longer than the limits below. With a reader, every picture
// is decoded by it as the game decodes it. One line per fault, naming the file; empty when all is
// well.
std::vector<std::string> CheckQuestionContent(const engine::Resources& resources,
                                              const engine::ImageFileReader& reader = {});

// The checks above for one asset, question number `number`, as loaded (or not), adding to faults.
void CheckQuestionAsset(const engine::Resources& resources, int number,
                        const engine::AssetResult<engine::DataAsset>& asset, std::vector<std::string>& faults,
                        const engine::ImageFileReader& reader = {});

// What the question panel shows in full at its font size (three lines of question, one line per
// answer button); longer texts are faults. In characters, not bytes.
constexpr std::size_t MaxQuestionCharacters = 40;
constexpr std::size_t MaxAnswerCharacters = 12;
constexpr std::size_t MaxExpressionCharacters = 200;

// One line saying what the checker accepts, for its report.
std::string QuestionContentLimits();
