// Fuzz target: the store's opening of a save file. The input is the save.db of an empty save
// folder; the store opens it (using it, setting it aside or keeping it untouched), writes a key
// back and is opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>
#include "platform/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("depot-fuzz-store-" + std::to_string(getpid()));
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / depot::Store::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        depot::Store store = depot::Store::OpenFile(folder);
        store.GetInt("currentMoney", 0);
        store.SetInt("currentMoney", 150);
        store.Save();
    }
    depot::Store again = depot::Store::OpenFile(folder);
    again.Entries();
    return 0;
}
