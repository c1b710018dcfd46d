// Decimal: floating-point numbers to and from decimal text, alike on every standard library (the
// libc++ of the web build has no floating-point std::to_chars and std::from_chars).
// Depends on: fmt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace depot {

// The shortest decimal text that reads back as the same float: "0.06", not "0.0599999986".
std::string ShortestDecimal(float value);

// The number that the whole of `text` writes in decimal notation, with an optional minus sign,
// fraction and exponent ("-12", "0.5", ".5", "3e-2"); nothing for any other text (infinities
// and NaN included) and for numbers beyond the range of a double.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace depot
