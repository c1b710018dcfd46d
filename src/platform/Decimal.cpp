#include "platform/Decimal.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>

namespace depot {

namespace {

// Skips the decimal digits at `at`; how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    return at - start;
}

// Whether the whole text is [-]digits[.digits][e[+-]digits] with at least one mantissa digit.
bool IsDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    std::size_t digits = SkipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += SkipDigits(text, at);
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (SkipDigits(text, at) == 0) {
            return false;
        }
    }
    return at == text.size();
}

}  // namespace

std::string ShortestDecimal(float value) {
    return fmt::format("{}", value);
}

std::optional<double> ParseDecimal(std::string_view text) {
    if (!IsDecimal(text)) {
        return std::nullopt;
    }
    // strtod reads the same grammar (in the "C" locale the program keeps) and rounds correctly;
    // it needs the text to end in a null character.
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

}  // namespace depot
