#pragma once
// Numbers written in game-rule formulas.
#include <optional>
#include <string_view>

namespace vaz {

// A finite decimal number, with surrounding Unicode white space ignored: an optional sign ("+" or
// "-"), digits with an optional point, an optional exponent ("1e3"). Independent of the process
// locale. Anything else is absent: trailing text, hexadecimal, "inf", "nan", and values too large
// for a double (they would reach comparisons as infinity). Values too small for a double read as
// zero of the same sign.
std::optional<double> parse_f64_opt(std::string_view text);

}  // namespace vaz
