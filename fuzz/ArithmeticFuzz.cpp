// The content checker's arithmetic on any text: a finite value or a fault, never a crash.
#include "FuzzCheck.h"
#include "match/ArithmeticExpression.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    const auto value = EvaluateArithmetic(text, fault);
    if (value) {
        FUZZ_CHECK(std::isfinite(*value));
        FUZZ_CHECK(fault.empty());
    } else {
        FUZZ_CHECK(!fault.empty());
    }
    return 0;
}
