// BenchSupport: what the benchmarks that play the real program share: a save folder of their own
// under the temporary folder, filled from a save kept as text or from keys, the engine started
// on it as the program starts (the build's scene list, the start scene opening the level), and
// the statistics of timed frames.
// Depends on: app/Startup, the store, Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"

namespace depot::bench {

// A fresh folder, removed with everything in it.
class SaveFolder {
  public:
    SaveFolder();
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes the rows of a saved game kept as text (key, kind and value a line, tab-separated, as
// `sqlite3 -separator $'\t' save.db "SELECT * FROM prefs"` prints them) into the folder's save
// file. False when the file cannot be read.
bool WriteSaveFromText(const std::filesystem::path& text, const std::filesystem::path& folder);

// The engine of the program on that save folder, its first scene open, or null (`error` says
// why). `types` must outlive it.
std::unique_ptr<Engine> StartOnSave(const std::filesystem::path& folder,
                                    const ComponentTypes& types, std::string& error);

// Runs frames of 1/60 s until a level (not the start scene) plays; false when none does.
bool RunUntilLevel(Engine& engine);

// The value at a share of the values sorted: 0.5 the median, 0.99 the 99th percentile, 1 the
// largest. The values are not empty.
template <class T>
T ValueAtShare(std::vector<T> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Median, 99th percentile and worst of frame times in microseconds, as counters.
void ReportFrameTimes(benchmark::State& state, std::vector<double> microseconds);

}  // namespace depot::bench
