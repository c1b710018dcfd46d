// Store benchmarks: the cost of one frame's write-back of two keys (one transaction, not synced)
// against a durable Save() after every single write. Runs on a temporary folder on disk.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "depot-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A payment step: the remaining price and the wallet, written back at the end of the frame.
void StoreTwoKeysThenWriteBack(benchmark::State& state) {
    BenchFolder folder;
    depot::Store store = depot::Store::OpenFile(folder.Path());
    int step = 0;
    for (auto _ : state) {
        ++step;
        store.SetInt("1Price", 100000 - step);
        store.SetInt("currentMoney", step);
        store.WriteBack();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(StoreTwoKeysThenWriteBack)->Unit(benchmark::kMicrosecond);

// The same two keys, each made durable on its own.
void StoreTwoKeysSavingEach(benchmark::State& state) {
    BenchFolder folder;
    depot::Store store = depot::Store::OpenFile(folder.Path());
    int step = 0;
    for (auto _ : state) {
        ++step;
        store.SetInt("1Price", 100000 - step);
        store.Save();
        store.SetInt("currentMoney", step);
        store.Save();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(StoreTwoKeysSavingEach)->Unit(benchmark::kMicrosecond);

}  // namespace
