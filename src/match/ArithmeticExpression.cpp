/*
 * Computes the value of an arithmetic text while reading it once from left to right, building no
 * tree. EvaluateArithmetic makes one Parser per call, and its methods share the read position, the
 * nesting count and the first fault. A method that meets bad text records a fault and returns a
 * number that no longer counts; the loops then stop, and Parse turns the recorded fault into an
 * empty result.
 */
#include "match/ArithmeticExpression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// Recursive descent: sum := product (('+'|'-') product)*; product := unary (('*'|'/') unary)*;
// unary := '-' unary | power; power := atom ('^' unary)?; atom := number | '(' sum ')' | sqrt(sum).
// Every way of nesting passes through unary, so its depth bounds the recursion.
class Parser {
public:
    explicit Parser(std::string_view text) : _text(text) {}

    std::optional<double> Parse(std::string& fault) {
        double value = Sum();
        Skip();
        // "1.2.3" reads as 1.2 and stops at the second point, which is reported as unexpected at
        // position 4.
        if (_fault.empty() && _at != _text.size()) {
            Fail("unexpected '" + std::string(1, _text[_at]) + "'");
        }
        // Overflow such as 10^400 and a negative base with a fractional power such as (-8)^0.5 get
        // this far as infinity and NaN.
        if (_fault.empty() && !std::isfinite(value)) {
            Fail("the value is not a finite number");
        }
        if (!_fault.empty()) {
            fault = _fault;
            return std::nullopt;
        }
        return value;
    }

private:
    void Skip() {
        // isspace is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes; hence the cast.
        while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at]))) {
            ++_at;
        }
    }
    bool Take(char c) {
        Skip();
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }
    // Keeps only the first fault: "4/" fails in Atom, whose 0 then looks like a zero divisor to
    // Product, and that second fault is dropped. The position counts bytes from 1.
    void Fail(std::string fault) {
        if (_fault.empty()) {
            _fault = std::move(fault) + " at position " + std::to_string(_at + 1);
        }
    }

    // Looping instead of recursing groups from the left: 10-3-2 is (10-3)-2 = 5, and a long chain
    // adds no depth.
    double Sum() {
        double value = Product();
        while (_fault.empty()) {
            if (Take('+')) {
                value += Product();
            } else if (Take('-')) {
                value -= Product();
            } else {
                break;
            }
        }
        return value;
    }
    double Product() {
        double value = Unary();
        while (_fault.empty()) {
            if (Take('*')) {
                value *= Unary();
            } else if (Take('/')) {
                const double divisor = Unary();
                if (divisor == 0.0) {
                    Fail("division by zero");
                    return 0.0;
                }
                value /= divisor;
            } else {
                break;
            }
        }
        return value;
    }
    double Unary() {
        // The outermost level counts too: 199 pairs of parentheses around a number pass, 200 do
        // not.
        if (_depth >= MaxArithmeticDepth) {
            Fail("the expression nests deeper than " + std::to_string(MaxArithmeticDepth) + " levels");
            return 0.0;
        }
        ++_depth;
        // The minus takes in a whole power, so -2^2 is -4.
        const double value = Take('-') ? -Unary() : Power();
        --_depth;
        return value;
    }
    double Power() {
        const double base = Atom();
        if (_fault.empty() && Take('^')) {
            // The exponent goes back through Unary, so 2^3^2 is 2^9 = 512 and 2^-1 is allowed.
            return std::pow(base, Unary());
        }
        return base;
    }
    double Atom() {
        Skip();
        if (_text.substr(_at).starts_with("sqrt")) {
            _at += 4;
            if (!Take('(')) {
                Fail("sqrt needs '('");
                return 0.0;
            }
            const double value = Sum();
            if (!Take(')')) {
                Fail("missing ')'");
                return 0.0;
            }
            if (value < 0.0) {
                Fail("square root of a negative number");
                return 0.0;
            }
            return std::sqrt(value);
        }
        if (Take('(')) {
            const double value = Sum();
            if (!Take(')')) {
                Fail("missing ')'");
            }
            return value;
        }
        const std::size_t start = _at;
        bool point = false;
        while (_at < _text.size() &&
               (std::isdigit(static_cast<unsigned char>(_text[_at])) || (_text[_at] == '.' && !point))) {
            point = point || _text[_at] == '.';
            ++_at;
        }
        // strtod needs a terminated string, which a view does not promise. The copy holds digits
        // and at most one point, so "1e5" reads as 1 and stops at the 'e'.
        const std::string number(_text.substr(start, _at - start));
        if (number.empty() || number == ".") {
            Fail(_at < _text.size() ? "expected a number, found '" + std::string(1, _text[_at]) + "'"
                                    : "expected a number");
            return 0.0;
        }
        return std::strtod(number.c_str(), nullptr);
    }

    std::string_view _text;
    std::size_t _at = 0;
    int _depth = 0;
    std::string _fault;
};

} // namespace

std::optional<double> EvaluateArithmetic(std::string_view text, std::string& fault) {
    return Parser(text).Parse(fault);
}
