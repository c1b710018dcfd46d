/*
 * Prepares a game save on disk, brings an engine up on it and condenses timed frames into
 * counters. The folder is filled before StartOnSave reads it, and RunUntilLevel then advances the
 * engine it returned. ReportFrameTimes stands apart and works only on the numbers it is given.
 */
#include "BenchSupport.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/Startup.h"
#include "platform/store/Store.h"

namespace depot::bench {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// At 1/60 s a frame, 600 frames give the level 10 s of game time to open.
constexpr int kMostFramesToLevel = 600;
}  // namespace

SaveFolder::SaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "depot-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

SaveFolder::~SaveFolder() {
    std::error_code error;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
}

bool WriteSaveFromText(const std::filesystem::path& text, const std::filesystem::path& folder) {
    std::ifstream in(text);
    if (!in) {
        return false;
    }
    Store store = Store::OpenFile(folder);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::string kind;
        std::string value;
        if (!std::getline(fields, key, '\t') || !std::getline(fields, kind, '\t')) {
            continue;
        }
        // Reads to the end of the line, so tabs inside a value are kept.
        std::getline(fields, value);
        if (kind == Store::kIntKind) {
            store.SetInt(key, std::stoi(value));
        } else {
            store.SetString(key, value);
        }
    }
    store.Save();
    return true;
}

std::unique_ptr<Engine> StartOnSave(const std::filesystem::path& folder,
                                    const ComponentTypes& types, std::string& error) {
    Options options;
    options.headless = true;
    options.saveDir = folder;
    // A fixed start time keeps the date from varying between runs.
    options.now = LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0);
    std::ostringstream err;
    std::unique_ptr<Engine> engine = StartEngine(options, types, err);
    error = err.str();
    return engine;
}

bool RunUntilLevel(Engine& engine) {
    for (int frame = 0; frame < kMostFramesToLevel; ++frame) {
        if (engine.activeScene() && engine.activeScene()->buildIndex() > 0) {
            return true;
        }
        engine.RunFrame(kFrameSeconds);
    }
    return false;
}

void ReportFrameTimes(benchmark::State& state, std::vector<double> microseconds) {
    // ValueAtShare needs at least one value; with 200, share 0.99 picks index 197.
    if (microseconds.empty()) {
        return;
    }
    state.counters["p50_us"] = ValueAtShare(microseconds, 0.5);
    state.counters["p99_us"] = ValueAtShare(microseconds, 0.99);
    state.counters["worst_us"] = ValueAtShare(microseconds, 1.0);
    state.counters["frames"] = static_cast<double>(microseconds.size());
}

}  // namespace depot::bench
