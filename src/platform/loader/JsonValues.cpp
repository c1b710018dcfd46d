/*
 * Turns JSON values into typed values and answers with an error text, or with nothing when the
 * value was taken. The scalar readers check the JSON kind first, numbers then their range, and
 * `out` is written last. Vectors go through a shared template that calls the float reader for each
 * element, so they get its range check too. The messages quote the value but not its place in the
 * file, which the caller has to add.
 */
#include "platform/loader/JsonValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/loader/JsonFile.h"

namespace depot {

namespace {

std::string Expected(std::string_view what, const nlohmann::json& got) {
    return fmt::format("expected {}, got {}", what, DescribeJson(got));
}

// The message shows the whole array, not the failing element: [1, "a"] read as a vec2 gives
// "expected 2 numbers [x, y], got [1,"a"]".
template <int N>
std::optional<std::string> ReadNumbers(const nlohmann::json& value, glm::vec<N, float>& out,
                                       std::string_view what) {
    if (!value.is_array() || value.size() != N) {
        return Expected(what, value);
    }
    // Gathered apart from `out`, so an element that fails halfway leaves the caller's vector as it
    // was.
    glm::vec<N, float> read{};
    for (int i = 0; i < N; ++i) {
        if (auto problem = ReadValue(value[static_cast<std::size_t>(i)], read[i])) {
            return Expected(what, value);
        }
    }
    out = read;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadValue(const nlohmann::json& value, int& out) {
    // The parser stores whole numbers without a minus sign as unsigned. They are compared as
    // 64-bit unsigned numbers, so 3000000000 is refused instead of wrapping to a negative int.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return fmt::format("{} does not fit a 32-bit integer", number);
        }
        out = static_cast<int>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return fmt::format("{} does not fit a 32-bit integer", number);
        }
        out = static_cast<int>(number);
        return std::nullopt;
    }
    // A number written with a fraction lands here too, so 2.0 is not taken as an integer.
    return Expected("an integer", value);
}

std::optional<std::string> ReadValue(const nlohmann::json& value, float& out) {
    if (!value.is_number()) {
        return Expected("a number", value);
    }
    const auto number = value.get<double>();
    // 1e39 is a finite double but lies above the largest float, about 3.4e38, so the range is
    // checked before the cast.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        return fmt::format("{} is out of range for a number field", DescribeJson(value));
    }
    out = static_cast<float>(number);
    return std::nullopt;
}

std::optional<std::string> ReadValue(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) {
        return Expected("true or false", value);
    }
    out = value.get<bool>();
    return std::nullopt;
}

std::optional<std::string> ReadValue(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) {
        return Expected("a text", value);
    }
    out = value.get<std::string>();
    return std::nullopt;
}

std::optional<std::string> ReadValue(const nlohmann::json& value, glm::vec2& out) {
    return ReadNumbers<2>(value, out, "2 numbers [x, y]");
}

std::optional<std::string> ReadValue(const nlohmann::json& value, glm::vec3& out) {
    return ReadNumbers<3>(value, out, "3 numbers [x, y, z]");
}

std::optional<std::string> ReadValue(const nlohmann::json& value, glm::vec4& out) {
    constexpr std::string_view kWhat = "4 numbers [r, g, b, a] or 3 numbers [r, g, b]";
    // [1, 0, 0] becomes (1, 0, 0, 1).
    if (value.is_array() && value.size() == 3) {
        glm::vec3 rgb{};
        if (ReadNumbers<3>(value, rgb, kWhat)) {
            return Expected(kWhat, value);
        }
        out = glm::vec4(rgb, 1.0f);
        return std::nullopt;
    }
    return ReadNumbers<4>(value, out, kWhat);
}

std::optional<std::string> ReadChoice(const nlohmann::json& value,
                                      std::span<const std::string_view> names, int& out) {
    if (!value.is_string()) {
        return Expected(fmt::format("one of {}", fmt::join(names, ", ")), value);
    }
    const auto& name = value.get_ref<const std::string&>();
    // With the names "low" and "high", the text "high" stores 1; the comparison is exact, case
    // included.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            out = static_cast<int>(i);
            return std::nullopt;
        }
    }
    return fmt::format("unknown choice \"{}\" (one of {})", name, fmt::join(names, ", "));
}

}  // namespace depot
