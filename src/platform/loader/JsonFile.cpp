#include "platform/loader/JsonFile.h"

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include <fmt/format.h>

namespace depot {

namespace {

constexpr std::size_t kLongestDescription = 40;

// A key as a JSON pointer token: "~" becomes "~0" and "/" becomes "~1".
std::string EscapePointerToken(const std::string& key) {
    std::string token;
    for (const char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

// Follows the parser through the document and remembers the first key that an object holds
// twice, by the JSON pointer of the object, so that no value is silently replaced by a later one.
class DuplicateKeyFinder {
  public:
    bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
                levels_.push_back(Level{.isObject = true, .keys = {}, .key = {}});
                break;
            case Event::array_start:
                levels_.push_back(Level{.isObject = false, .keys = {}, .key = {}});
                break;
            case Event::key: {
                Level& level = levels_.back();
                level.key = parsed.get<std::string>();
                if (!level.keys.insert(level.key).second && !duplicate_) {
                    duplicate_ = Duplicate{Pointer(), level.key};
                }
                break;
            }
            case Event::object_end:
            case Event::array_end:
                levels_.pop_back();
                ElementDone();
                break;
            case Event::value:
                ElementDone();
                break;
        }
        return true;
    }

    struct Duplicate {
        std::string objectPointer;
        std::string key;
    };
    const std::optional<Duplicate>& duplicate() const { return duplicate_; }

  private:
    struct Level {
        bool isObject;
        std::set<std::string> keys;  // of an object, so far
        std::string key;             // of an object, the member being read
        std::size_t index = 0;       // of an array, the element being read
    };

    void ElementDone() {
        if (!levels_.empty() && !levels_.back().isObject) {
            ++levels_.back().index;
        }
    }
    // The pointer of the innermost object: each level names the member or element it is in.
    std::string Pointer() const {
        std::string pointer;
        for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
            const Level& level = levels_[i];
            pointer += '/';
            pointer += level.isObject ? EscapePointerToken(level.key) : std::to_string(level.index);
        }
        return pointer;
    }

    std::vector<Level> levels_;
    std::optional<Duplicate> duplicate_;
};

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
        DuplicateKeyFinder finder;
        nlohmann::json document = nlohmann::json::parse(text, std::ref(finder));
        if (const auto& duplicate = finder.duplicate()) {
            return LoadError{displayName, duplicate->objectPointer,
                             fmt::format("the key \"{}\" appears twice", duplicate->key)};
        }
        return document;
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
