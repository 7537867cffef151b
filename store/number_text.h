// Numbers as the save files hold them: read and written by hand, the same
// text on every build (some standard libraries lack the floating-point
// std::from_chars and std::to_chars).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace property {

// A plain decimal: digits with an optional point and an optional exponent
// ("12", "0.5", ".5", "3.", "1e-3", "2.5E+4"), no sign, no blanks. Anything
// else, and a value too large for a double, is no number.
std::optional<double> parseDecimal(std::string_view s);

// The shortest decimal that reads back as the same double, written fixed or
// with an exponent, whichever is shorter (fixed on a tie): 1 as "1", 0.1 as
// "0.1", 1e+20 as "1e+20", 1234.5 as "1234.5".
std::string shortestDecimal(double value);

}  // namespace property
