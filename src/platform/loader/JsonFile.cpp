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
// Scene files nest objects in "children" arrays (two levels each); the deepest shipped file
// uses about a dozen levels. The limit keeps a hostile file from costing stack, time or memory.
constexpr std::size_t kDeepestNesting = 100;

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

// Follows the parser through the document. It remembers the first key that an object holds
// twice, by the JSON pointer of the object, so that no value is silently replaced by a later one,
// and the first array or object nested deeper than the limit, which it keeps out of the
// document. It also knows the place of the value being read, for an error the parser raises.
class DocumentChecker {
  public:
    bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        const bool starts = event == Event::object_start || event == Event::array_start;
        if (problem_) {
            // The document is an error already: what follows is dropped unread.
            return !starts;
        }
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (levels_.size() >= kDeepestNesting) {
                    problem_ = Problem{PlaceOfValue(), fmt::format("nested deeper than {} levels",
                                                                   kDeepestNesting)};
                    return false;
                }
                levels_.push_back(
                    Level{.isObject = event == Event::object_start, .keys = {}, .key = {}});
                break;
            case Event::key: {
                Level& level = levels_.back();
                level.key = parsed.get<std::string>();
                if (!level.keys.insert(level.key).second) {
                    problem_ = Problem{Pointer(levels_.size() - 1),
                                       fmt::format("the key \"{}\" appears twice", level.key)};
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

    struct Problem {
        std::string pointer;
        std::string message;
    };
    const std::optional<Problem>& problem() const { return problem_; }

    // The pointer of the member or element being read.
    std::string PlaceOfValue() const { return Pointer(levels_.size()); }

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
    // The pointer through the outermost `count` levels: each names the member or element it is
    // in.
    std::string Pointer(std::size_t count) const {
        std::string pointer;
        for (std::size_t i = 0; i < count; ++i) {
            const Level& level = levels_[i];
            pointer += '/';
            pointer += level.isObject ? EscapePointerToken(level.key) : std::to_string(level.index);
        }
        return pointer;
    }

    std::vector<Level> levels_;
    std::optional<Problem> problem_;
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

Result<nlohmann::json> ParseJson(const std::string& text, const std::string& displayName,
                                 ParseDetail detail) {
    DocumentChecker checker;
    // A problem the checker found comes first: the parser may stumble over what it dropped.
    const auto found = [&]() -> std::optional<LoadError> {
        if (const auto& problem = checker.problem()) {
            return LoadError{displayName, ShownPlace(problem->pointer), problem->message};
        }
        return std::nullopt;
    };
    try {
        nlohmann::json document = nlohmann::json::parse(text, std::ref(checker));
        if (auto error = found()) {
            return *error;
        }
        return document;
    } catch (const nlohmann::json::parse_error& error) {
        if (auto problem = found()) {
            return *problem;
        }
        if (detail == ParseDetail::withoutText) {
            return LoadError{displayName, "", fmt::format("malformed JSON (byte {})", error.byte)};
        }
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
        std::string_view what = error.what();
        if (const auto end = what.find("] "); end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
        return LoadError{displayName, "",
                         fmt::format("malformed JSON (byte {}): {}", error.byte, what)};
    } catch (const nlohmann::json::out_of_range&) {
        // The one range error of parsing: a number too large for a double (1e400).
        return found().value_or(
            LoadError{displayName, ShownPlace(checker.PlaceOfValue()), "a number out of range"});
    } catch (const nlohmann::json::exception&) {
        return found().value_or(
            LoadError{displayName, ShownPlace(checker.PlaceOfValue()), "cannot be read as JSON"});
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
