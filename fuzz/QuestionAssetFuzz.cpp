// A question asset of any content, loaded as the game loads it and checked as --check-content
// checks it: every fault is a line naming the file, of bounded length, never an exception.
#include "FuzzCheck.h"
#include "engine/core/Resources.h"
#include "match/ContentChecker.h"
#include "match/QuestionObject.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Pictures are looked up in a folder that holds none: each one named is a fault.
    static const engine::Resources resources(std::filesystem::temp_directory_path() /
                                             "brainfall-fuzz-no-assets");
    const auto asset = engine::Resources::ParseData("Questions/1", text);
    if (asset) {
        // The game's own loader must say yes or no, and a yes is a whole question.
        const auto question = QuestionFromAsset(asset.Value());
        if (question) {
            const QuestionObject& q = *question.Value();
            FUZZ_CHECK(q.RightAnswerNo >= 1 && q.RightAnswerNo <= 3);
            FUZZ_CHECK(q.AssetName == "1");
        } else {
            FUZZ_CHECK(!question.Error().fault.empty());
        }
    }
    std::vector<std::string> faults;
    CheckQuestionAsset(resources, 1, asset, faults);
    for (const std::string& fault : faults) {
        FUZZ_CHECK(fault.starts_with("Questions/1.json: "));
        FUZZ_CHECK(fault.size() <= 1000);
    }
    return 0;
}
