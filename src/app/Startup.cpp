#include "app/Startup.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/AssetSceneSource.h"
#include "game/GameTypes.h"
#include "platform/Log.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/time/DeviceClock.h"

namespace depot {

namespace {

// Loads every scene of the build once, so that a broken one stops the program before anything
// runs. The scenes are made unopened, in an engine of their own, and kept for reading. Returns
// them, or nothing after telling `err` the first problem.
std::optional<CheckedScenes> CheckEveryScene(const SceneLoader& loader, std::ostream& err) {
    Result<std::vector<std::string>> scenes = loader.BuildList();
    if (!scenes) {
        err << scenes.error().ToText() << '\n';
        return std::nullopt;
    }
    CheckedScenes checked;
    checked.engine =
        std::make_unique<Engine>(Store::OpenInMemory(), DeviceClock::Virtual(LocalDateTime()), 1,
                                 std::make_unique<SimulatedAdServices>());
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        Result<std::unique_ptr<Scene>> scene = loader.Load(*checked.engine, static_cast<int>(i));
        if (!scene) {
            err << scene.error().ToText() << '\n';
            return std::nullopt;
        }
        checked.scenes.push_back(std::move(*scene));
    }
    return checked;
}

}  // namespace

void RegisterProgramTypes(ComponentTypes& types) {
    RegisterPlatformTypes(types);
    RegisterGameTypes(types);
}

std::unique_ptr<Engine> StartEngine(const Options& options, const ComponentTypes& types,
                                    std::ostream& err) {
    const std::filesystem::path& saveDir = options.saveDir.value();
    std::error_code madeError;
    std::filesystem::create_directories(saveDir, madeError);
    if (madeError) {
        err << "Cannot make the save folder " << saveDir.string() << ": " << madeError.message()
            << '\n';
        return nullptr;
    }
    Log::OpenFile(saveDir);

    const std::filesystem::path assets = options.assets.value_or(DEPOT_SOURCE_ASSETS);
    SceneLoader loader(assets, types);
    std::optional<CheckedScenes> checked = CheckEveryScene(loader, err);
    if (!checked) {
        return nullptr;
    }
    AdSettingsResult adSettings = LoadAdSettings(assets / "settings.json");
    if (!adSettings.settings) {
        err << adSettings.error << '\n';
        return nullptr;
    }
    AdSimulationPolicy& policy = adSettings.settings->simulation;
    policy.seed = options.seed;
    if (options.adFillRate) {
        policy.fillRate = *options.adFillRate;
    }
    if (options.adOutcome) {
        policy.showOutcome = *options.adOutcome;
    }

    Store store = Store::OpenFile(saveDir);
    // The store has logged what happened to the save; the window shows the notice on screen,
    // a headless run prints it.
    if (options.headless) {
        if (std::optional<std::string> notice = store.TakeNotice()) {
            err << *notice << '\n';
        }
    }
    // A recorded play runs on game time, as its replay will.
    DeviceClock clock = options.headless || options.record
                            ? DeviceClock::Virtual(options.now.value_or(DeviceClock::Real().Now()))
                            : DeviceClock::Real();
    // This machine has none of the real SDKs: the engine gets their simulations.
    auto ads = std::make_unique<SimulatedAdServices>();
    ads->Configure(*adSettings.settings, saveDir);
    auto engine = std::make_unique<Engine>(std::move(store), clock, options.seed, std::move(ads));

    // Made apart from the scene source, whose kept scenes end when it opens one: the start
    // scene reads them.
    Result<std::unique_ptr<Scene>> start = loader.Load(*engine, 0);
    if (!start) {
        err << "The start scene cannot be opened: " << start.error().ToText() << '\n';
        return nullptr;
    }
    Log::Info("Opened scene 0 \"{}\"", (*start)->name());
    engine->SetSceneSource(std::make_unique<AssetSceneSource>(loader, std::move(*checked)));
    engine->OpenScene(std::move(*start));
    return engine;
}

}  // namespace depot
