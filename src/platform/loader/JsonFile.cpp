#include "platform/loader/JsonFile.h"

#include <fstream>
#include <optional>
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

// Builds the document from the parser's events. It stops at the first key that an object holds
// twice, so that no value is silently replaced by a later one, and at the first array or object
// nested deeper than the limit. It knows the place of the value being read, for an error the
// parser raises, which it keeps.
class DocumentBuilder {
  public:
    using Json = nlohmann::json;

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
        return Add(Json(value));
    }
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) { return Open(Json::object(), true); }
    bool start_array(std::size_t /*elements*/) { return Open(Json::array(), false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& key) {
        Level& level = levels_.back();
        auto [member, added] =
            level.container->get_ref<Json::object_t&>().try_emplace(std::move(key));
        if (!added) {
            problem_ = Problem{Pointer(levels_.size() - 1),
                               fmt::format("the key \"{}\" appears twice", member->first)};
            return false;
        }
        level.key = &member->first;
        level.member = &member->second;
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                     const Json::exception& error) {
        if (const auto* malformed = dynamic_cast<const Json::parse_error*>(&error)) {
            // what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
            std::string_view what = malformed->what();
            if (const auto end = what.find("] "); end != std::string_view::npos) {
                what.remove_prefix(end + 2);
            }
            malformed_ = Malformed{malformed->byte, std::string(what)};
        } else if (dynamic_cast<const Json::out_of_range*>(&error)) {
            // The one range error of parsing: a number too large for a double (1e400).
            problem_ = Problem{PlaceOfValue(), "a number out of range"};
        } else {
            problem_ = Problem{PlaceOfValue(), "cannot be read as JSON"};
        }
        return false;
    }

    struct Problem {
        std::string pointer;
        std::string message;
    };
    // A problem at a place in the document: a key twice, nesting too deep, a number out of range.
    const std::optional<Problem>& problem() const { return problem_; }
    // Text that is not JSON, with the parser's words for it.
    struct Malformed {
        std::size_t byte;
        std::string what;
    };
    const std::optional<Malformed>& malformed() const { return malformed_; }

    Json TakeDocument() { return std::move(document_); }

  private:
    struct Level {
        Json* container;
        bool isObject;
        const std::string* key = nullptr;  // of an object, the member being read
        Json* member = nullptr;            // of an object, where that member's value goes
        std::size_t index = 0;             // of an array, the element being read
    };

    // Puts a value where the one being read goes, and returns where it went.
    Json* Place(Json value) {
        if (levels_.empty()) {
            document_ = std::move(value);
            return &document_;
        }
        Level& level = levels_.back();
        if (level.isObject) {
            *level.member = std::move(value);
            return level.member;
        }
        // An open array is the one place that grows; its elements stay put while one is open.
        level.container->push_back(std::move(value));
        return &level.container->back();
    }
    bool Add(Json value) {
        Place(std::move(value));
        ElementDone();
        return true;
    }
    bool Open(Json container, bool isObject) {
        if (levels_.size() >= kDeepestNesting) {
            problem_ = Problem{PlaceOfValue(),
                               fmt::format("nested deeper than {} levels", kDeepestNesting)};
            return false;
        }
        levels_.push_back(Level{.container = Place(std::move(container)), .isObject = isObject});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        ElementDone();
        return true;
    }
    void ElementDone() {
        if (!levels_.empty() && !levels_.back().isObject) {
            ++levels_.back().index;
        }
    }
    // The pointer of the member or element being read.
    std::string PlaceOfValue() const { return Pointer(levels_.size()); }
    // The pointer through the outermost `count` levels: each names the member or element it is
    // in.
    std::string Pointer(std::size_t count) const {
        std::string pointer;
        for (std::size_t i = 0; i < count; ++i) {
            const Level& level = levels_[i];
            pointer += '/';
            pointer += level.isObject ? EscapePointerToken(level.key ? *level.key : std::string())
                                      : std::to_string(level.index);
        }
        return pointer;
    }

    Json document_;
    std::vector<Level> levels_;
    std::optional<Problem> problem_;
    std::optional<Malformed> malformed_;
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
    DocumentBuilder builder;
    if (nlohmann::json::sax_parse(text, &builder)) {
        return builder.TakeDocument();
    }
    if (const auto& problem = builder.problem()) {
        return LoadError{displayName, ShownPlace(problem->pointer), problem->message};
    }
    const std::optional<DocumentBuilder::Malformed>& malformed = builder.malformed();
    if (!malformed) {
        return LoadError{displayName, "", "cannot be read as JSON"};
    }
    if (detail == ParseDetail::withoutText) {
        return LoadError{displayName, "", fmt::format("malformed JSON (byte {})", malformed->byte)};
    }
    return LoadError{displayName, "",
                     fmt::format("malformed JSON (byte {}): {}", malformed->byte, malformed->what)};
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
