// JsonValues: converts JSON values of a scene file into field values, strictly: an integer field
// takes only whole numbers that fit 32 bits, a vector only an array of the right length, a
// choice only one of its names. Nothing is converted loosely or defaulted.
// Depends on nlohmann/json and GLM.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace depot {

// Each reads `value` into `out`. On a value of the wrong kind `out` keeps what it held and the
// result says what is wrong ("expected an integer, got \"ten\"").
std::optional<std::string> ReadValue(const nlohmann::json& value, int& out);
std::optional<std::string> ReadValue(const nlohmann::json& value, float& out);
std::optional<std::string> ReadValue(const nlohmann::json& value, bool& out);
std::optional<std::string> ReadValue(const nlohmann::json& value, std::string& out);
std::optional<std::string> ReadValue(const nlohmann::json& value, glm::vec2& out);
std::optional<std::string> ReadValue(const nlohmann::json& value, glm::vec3& out);
// Four numbers, or three for a colour whose alpha is then 1.
std::optional<std::string> ReadValue(const nlohmann::json& value, glm::vec4& out);

// One of `names`, stored as its index.
std::optional<std::string> ReadChoice(const nlohmann::json& value,
                                      std::span<const std::string_view> names, int& out);

}  // namespace depot
