// JsonFile: reads a JSON document from disk for the scene loader and the settings. A file that
// cannot be read, is not well-formed JSON, holds a key twice, a number out of range or arrays and
// objects nested too deep comes back as a LoadError that names the place (line, column and byte,
// or the JSON pointer).
// Depends on nlohmann/json.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/loader/Result.h"

namespace depot {

// `displayName` is how errors name the file ("level1.json").
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path,
                                    const std::string& displayName);

// How much of the text a malformed-JSON error may quote: none for a file of secrets.
enum class ParseDetail { withText, withoutText };

// The same for a document already in memory.
Result<nlohmann::json> ParseJson(const std::string& text, const std::string& displayName,
                                 ParseDetail detail = ParseDetail::withText);

// A short description of a JSON value for messages: "ten" in quotes, 1.5, an array, ...
std::string DescribeJson(const nlohmann::json& value);

}  // namespace depot
