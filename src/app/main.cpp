// parcel-depot: the program. It reads the command line, picks the save folder and runs the game
// headless or in its window.
// Depends on: app (CommandLine, Startup, HeadlessRunner, WindowedRunner, PlayRecorder), SDL2
// (save folder), time/DeviceClock.
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>

#include <SDL.h>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/PlayRecorder.h"
#include "app/Startup.h"
#include "app/WindowedRunner.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/time/DeviceClock.h"

namespace {

// Fills in the user's data folder when the command line names no save folder; false after
// telling why when the system names none.
bool ChooseSaveFolder(depot::Options& options) {
    if (options.saveDir) {
        return true;
    }
    char* path = SDL_GetPrefPath("ParcelDepot", "parcel-depot");
    if (!path) {
        std::cerr << "The system names no data folder for the save (" << SDL_GetError()
                  << "); choose one with --save-dir\n";
        return false;
    }
    options.saveDir = std::filesystem::path(path);
    SDL_free(path);
    return true;
}

int RunWindowedProgram([[maybe_unused]] depot::Options& options) {
#if DEPOT_HAS_RENDER
    if (!ChooseSaveFolder(options)) {
        return depot::kExitFailure;
    }
    std::unique_ptr<depot::PlayRecorder> recorder;
    if (options.record) {
        // The recorded play's device clock starts now and runs on game time.
        options.now = depot::DeviceClock::Real().Now();
        depot::PlayRecorder::Opened opened =
            depot::PlayRecorder::Open(*options.record, options.seed, *options.now);
        if (!opened.recorder) {
            std::cerr << opened.error << '\n';
            return depot::kExitFailure;
        }
        recorder = std::move(opened.recorder);
    }
    // The scene types outlive main() in a browser, where the page plays on after it returns.
    static depot::ComponentTypes types;
    depot::RegisterProgramTypes(types);
    return depot::RunWindowed(
        [&options] { return depot::StartEngine(options, types, std::cerr); },
        depot::WindowOptions{options.screenshot, options.frames, options.stats, options.windowWidth,
                             options.windowHeight},
        std::move(recorder));
#else
    std::cerr << "This build has no window; use --headless\n";
    return depot::kExitFailure;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    depot::ParsedCommandLine parsed = depot::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.options) {
        return parsed.exitStatus;
    }
    depot::Options& options = *parsed.options;
    if (!options.headless) {
        return RunWindowedProgram(options);
    }
    if (!ChooseSaveFolder(options)) {
        return depot::kExitFailure;
    }
    return depot::RunHeadless(options, std::cout, std::cerr);
}
