// JsonFile: reads a JSON document from disk for the scene loader. A file that cannot be read or
// is not well-formed JSON comes back as a LoadError that names the line, column and byte.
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

// The same for a document already in memory.
Result<nlohmann::json> ParseJson(const std::string& text, const std::string& displayName);

// A short description of a JSON value for messages: "ten" in quotes, 1.5, an array, ...
std::string DescribeJson(const nlohmann::json& value);

}  // namespace depot
