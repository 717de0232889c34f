// The stored notebook of mistakes on any text (a hand-edited save): what decodes is what the game
// writes, and writes back the same; the rest is refused, never a crash.
#include "FuzzCheck.h"
#include "match/MistakeNotebook.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = MistakeNotebook::Decode(text);
    if (!entries) {
        return 0;
    }
    FUZZ_CHECK(entries->size() <= MistakeNotebook::MaxEntries);
    for (const Mistake& m : *entries) {
        FUZZ_CHECK(m.question >= 1 && m.question <= MistakeNotebook::MaxQuestion);
        FUZZ_CHECK(m.answered >= 1 && m.answered <= 3);
    }
    // Leading zeros ("007") decode too; what the game writes back decodes to the same notebook.
    const auto again = MistakeNotebook::Decode(MistakeNotebook::Encode(*entries));
    FUZZ_CHECK(again.has_value() && *again == *entries);
    return 0;
}
