#include "platform/loader/SceneLoader.h"

#include <fmt/format.h>

#include "platform/loader/JsonFile.h"
#include "platform/loader/SceneReader.h"

namespace depot {

namespace {

constexpr std::string_view kBuildFile = "build.json";
constexpr std::string_view kScenesFolder = "scenes";
constexpr std::string_view kPrefabsFolder = "prefabs";

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assets, const ComponentTypes& types)
    : assets_(std::move(assets)), types_(&types) {}

Result<std::unique_ptr<Scene>> SceneLoader::Load(Engine& engine, int buildIndex) const {
    Result<std::vector<std::string>> scenes = BuildList();
    if (!scenes) {
        return scenes.error();
    }
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes->size()) {
        return LoadError{std::string(kBuildFile), "/scenes",
                         fmt::format("no scene at build index {} (the build lists {})", buildIndex,
                                     scenes->size())};
    }
    return LoadFile(engine, assets_ / kScenesFolder / (*scenes)[buildIndex], buildIndex);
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
        return LoadError{file, "", "expected {\"scenes\": [\"start.json\", ...]}"};
    }
    for (const auto& [key, value] : document->items()) {
        if (key != "scenes") {
            return LoadError{file, PointerTo("", key),
                             fmt::format("unknown key \"{}\" (expected scenes)", key)};
        }
    }
    const nlohmann::json& list = (*document)["scenes"];
    if (!list.is_array() || list.empty()) {
        return LoadError{
            file, "/scenes",
            "expected a non-empty array of scene file names, got " + DescribeJson(list)};
    }
    std::vector<std::string> scenes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
            return LoadError{file, PointerTo("/scenes", i),
                             "expected a scene file name, got " + DescribeJson(list[i])};
        }
        scenes.push_back(list[i].get<std::string>());
    }
    return scenes;
}

}  // namespace depot
