#include "platform/loader/JsonFile.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace depot {

namespace {

constexpr std::size_t kLongestDescription = 40;

}  // namespace

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path,
                                    const std::string& displayName) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return LoadError{displayName, "", fmt::format("cannot read the file {}", path.string())};
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return LoadError{displayName, "", fmt::format("cannot read the file {}", path.string())};
    }
    return ParseJson(text.str(), displayName);
}

Result<nlohmann::json> ParseJson(const std::string& text, const std::string& displayName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
        std::string_view detail = error.what();
        if (const auto end = detail.find("] "); end != std::string_view::npos) {
            detail.remove_prefix(end + 2);
        }
        return LoadError{displayName, "",
                         fmt::format("malformed JSON (byte {}): {}", error.byte, detail)};
    }
}

std::string DescribeJson(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > kLongestDescription) {
        text.resize(kLongestDescription);
        text += "...";
    }
    return text;
}

}  // namespace depot
