// ParsedFiles: the JSON files a program has parsed, kept for the loads that follow. Scene and
// prefab files are read again whenever a scene is made (the start's check of every scene, a
// level change), but parsed only when their text differs from the text parsed before, so each
// file is parsed once in a run and an edited file still reads as it is now. Used from one thread
// at a time (the start may run on a thread of its own and hand the engine over).
// Depends on: loader (JsonFile, Result), nlohmann/json.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/loader/Result.h"

namespace depot {

class ParsedFiles {
  public:
    using Document = std::shared_ptr<const nlohmann::json>;

    // The document of the file as it is on disk now; `displayName` is how errors name it. A file
    // that cannot be read or parsed is not kept.
    Result<Document> Read(const std::filesystem::path& path, const std::string& displayName);

  private:
    struct Parsed {
        std::string text;
        Document document;
    };
    std::map<std::filesystem::path, Parsed> files_;
};

}  // namespace depot
