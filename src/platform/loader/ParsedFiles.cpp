/*
 * Reads the file's text on each call and reuses the document kept for that path while the text is
 * equal; otherwise it parses anew and replaces the entry. Documents are shared, so a holder of a
 * replaced one keeps it.
 */
#include "platform/loader/ParsedFiles.h"

#include "platform/loader/JsonFile.h"

namespace depot {

Result<ParsedFiles::Document> ParsedFiles::Read(const std::filesystem::path& path,
                                                const std::string& displayName) {
    Result<std::string> text = ReadTextFile(path, displayName);
    if (!text) {
        return text.error();
    }
    if (const auto kept = files_.find(path); kept != files_.end() && kept->second.text == *text) {
        return kept->second.document;
    }
    Result<nlohmann::json> parsed = ParseJson(*text, displayName);
    if (!parsed) {
        return parsed.error();
    }
    auto document = std::make_shared<const nlohmann::json>(std::move(*parsed));
    files_.insert_or_assign(path, Parsed{std::move(*text), document});
    return document;
}

}  // namespace depot
