/*
 * Turns a build index or a scene file into a Scene. Load takes the list from build.json, checks
 * the index against it and hands the file to LoadFile, which parses it and runs a SceneReader over
 * the document. The list is read from disk on each Load, so an edited build.json counts from the
 * next call on. Each step returns its error as a value, and the caller passes it on unchanged.
 */
#include "platform/loader/SceneLoader.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "platform/loader/JsonFile.h"
#include "platform/loader/SceneReader.h"

namespace depot {

namespace {

constexpr std::string_view kBuildFile = "build.json";
constexpr std::string_view kScenesFolder = "scenes";
constexpr std::string_view kPrefabsFolder = "prefabs";

// A relative path with no step up: it names a file inside the folder it is read from.
bool StaysInside(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.has_root_path()) {
        return false;
    }
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& step) { return step == ".."; });
}

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assets, const ComponentTypes& types)
    : assets_(std::move(assets)), types_(&types) {}

Result<std::unique_ptr<Scene>> SceneLoader::Load(Engine& engine, int buildIndex) const {
    Result<std::vector<std::string>> scenes = BuildList();
    if (!scenes) {
        return scenes.error();
    }
    // The negative test comes first, as the cast would turn -1 into a huge index. With two scenes
    // listed, 0 and 1 pass and 2 is refused.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes->size()) {
        return LoadError{std::string(kBuildFile), "/scenes",
                         fmt::format("no scene at build index {} (the build lists {})", buildIndex,
                                     scenes->size())};
    }
    const std::string& name = (*scenes)[buildIndex];
    const std::filesystem::path file = assets_ / kScenesFolder / name;
    std::error_code error;
    // The error_code overload answers false on a failed lookup instead of throwing; its text, when
    // there is one, ends the message.
    if (!std::filesystem::is_regular_file(file, error)) {
        return LoadError{std::string(kBuildFile), PointerTo("/scenes", buildIndex),
                         fmt::format("no scene file {}/{}{}", kScenesFolder, name,
                                     error ? ": " + error.message() : "")};
    }
    return LoadFile(engine, file, buildIndex);
}

Result<std::unique_ptr<Scene>> SceneLoader::LoadFile(Engine& engine,
                                                     const std::filesystem::path& sceneFile,
                                                     int buildIndex) const {
    const std::string file = sceneFile.filename().string();
    Result<nlohmann::json> document = ReadJsonFile(sceneFile, file);
    if (!document) {
        return document.error();
    }
    try {
        // Each load gets a new reader, so the prefabs, pending references and first error of one
        // load do not carry over to the next.
        SceneReader reader(*types_, assets_ / kPrefabsFolder);
        return reader.Read(engine, buildIndex, *document, file);
    } catch (const nlohmann::json::exception& error) {
        // The reader checks every kind before it reads a value, so this is a fault of the reader;
        // it still must not escape into the game loop.
        return LoadError{file, "", fmt::format("cannot be read: {}", error.what())};
    }
}

Result<std::vector<std::string>> SceneLoader::BuildList() const {
    const std::string file(kBuildFile);
    Result<nlohmann::json> document = ReadJsonFile(assets_ / kScenesFolder / kBuildFile, file);
    if (!document) {
        return document.error();
    }
    if (!document->is_object() || !document->contains("scenes")) {
        return LoadError{file, std::string(kDocumentRoot),
                         "expected {\"scenes\": [\"start.json\", ...]}"};
    }
    for (const auto& [key, value] : document->items()) {
        if (key != "scenes") {
            return LoadError{file, PointerTo("", key),
                             fmt::format("unknown key \"{}\" (expected scenes)", key)};
        }
    }
    // This relies on the contains() check above: [] on a non-const object would add a missing key
    // with a null value.
    const nlohmann::json& list = (*document)["scenes"];
    if (!list.is_array() || list.empty()) {
        return LoadError{
            file, "/scenes",
            "expected a non-empty array of scene file names, got " + DescribeJson(list)};
    }
    std::vector<std::string> scenes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An empty name would make the path point at the scenes folder itself.
        if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
            return LoadError{file, PointerTo("/scenes", i),
                             "expected a scene file name, got " + DescribeJson(list[i])};
        }
        std::string name = list[i].get<std::string>();
        // The steps are judged as written: "a/../b.json" is refused although it would end up
        // inside the folder, while "extra/b.json" passes.
        if (!StaysInside(name)) {
            return LoadError{
                file, PointerTo("/scenes", i),
                fmt::format("\"{}\" leaves the scenes folder; name a file inside it", name)};
        }
        scenes.push_back(std::move(name));
    }
    return scenes;
}

}  // namespace depot
