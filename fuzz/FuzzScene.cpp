// Fuzz target: a scene file, which is also offered as the prefab "input" beside the shipped
// prefabs, read by the scene loader as the program reads a scene of its build.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>
#include "app/Startup.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

struct World {
    World() {
        spdlog::set_level(spdlog::level::off);
        depot::RegisterProgramTypes(types);
        assets = fs::temp_directory_path() / ("depot-fuzz-scene-" + std::to_string(getpid()));
        fs::create_directories(assets / "scenes");
        fs::copy(fs::path(DEPOT_SOURCE_ASSETS) / "prefabs", assets / "prefabs",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    depot::ComponentTypes types;
    fs::path assets;
    depot::Engine engine{depot::Store::OpenInMemory(),
                         depot::DeviceClock::Virtual(depot::LocalDateTime()), 1,
                         std::make_unique<depot::SimulatedAdServices>()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(world.assets / "prefabs" / "input.json", std::ios::binary) << text;
    const fs::path scene = world.assets / "scenes" / "input.json";
    std::ofstream(scene, std::ios::binary) << text;
    depot::SceneLoader loader(world.assets, world.types);
    depot::Result<std::unique_ptr<depot::Scene>> loaded = loader.LoadFile(world.engine, scene, 1);
    if (loaded) {
        (*loaded).reset();
    }
    return 0;
}
