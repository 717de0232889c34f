#pragma once

#include <optional>
#include <string>
#include <string_view>

// Evaluates integers and decimals with + - * / ^ (right-associative power), unary minus,
// parentheses and sqrt(). Empty, with fault set, when the text is not such an expression or
// its value is not a finite number (a division by zero, the root of a negative number), or when
// it nests (parentheses, minus signs, powers) deeper than MaxArithmeticDepth.
std::optional<double> EvaluateArithmetic(std::string_view text, std::string& fault);

// Far beyond any question's arithmetic, and far within the stack.
constexpr int MaxArithmeticDepth = 200;
