#include "platform/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace depot::Log {

void OpenFile(const std::filesystem::path& saveFolder) {
    auto logger = spdlog::default_logger();
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
            (saveFolder / "parcel-depot.log").string(), true);
        logger->sinks().push_back(file);
    } catch (const spdlog::spdlog_ex& error) {
        logger->error("Cannot open the log file in {}: {}", saveFolder.string(), error.what());
    }
}

void SetQuiet(bool quiet) {
    spdlog::set_level(quiet ? spdlog::level::err : spdlog::level::info);
}

}  // namespace depot::Log
