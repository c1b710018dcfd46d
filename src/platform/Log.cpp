#include "platform/Log.h"

#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <algorithm>
#include <system_error>

namespace depot::Log {

namespace {
// The log file of the current save folder; opening another one replaces it.
std::shared_ptr<spdlog::sinks::sink> fileSink;
}  // namespace

spdlog::logger& Logger() {
    // spdlog's default logger writes to standard output; its console sink is swapped for one on
    // standard error. Sinks added before (a test's capture) stay.
    static spdlog::logger& logger = []() -> spdlog::logger& {
        spdlog::logger& defaultLogger = *spdlog::default_logger_raw();
        for (auto& sink : defaultLogger.sinks()) {
            if (dynamic_cast<spdlog::sinks::ansicolor_stdout_sink_mt*>(sink.get()) != nullptr) {
                sink = std::make_shared<spdlog::sinks::ansicolor_stderr_sink_mt>();
            }
        }
        return defaultLogger;
    }();
    return logger;
}

void OpenFile(const std::filesystem::path& saveFolder) {
    auto logger = spdlog::default_logger();
    Logger();
    if (fileSink) {
        std::erase(logger->sinks(), fileSink);
        fileSink.reset();
    }
    // The previous run's log stays beside the new one: it tells what a killed session did.
    const std::filesystem::path file = saveFolder / kFileName;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        std::filesystem::rename(file, saveFolder / kPreviousFileName, error);
        if (error) {
            logger->error("The previous log in {} cannot be kept: {}", saveFolder.string(),
                          error.message());
        }
    }
    try {
        fileSink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        logger->sinks().push_back(fileSink);
    } catch (const spdlog::spdlog_ex& error) {
        logger->error("Cannot open the log file in {}: {}", saveFolder.string(), error.what());
    }
}

void SetQuiet(bool quiet) {
    Logger();
    spdlog::set_level(quiet ? spdlog::level::err : spdlog::level::info);
}

}  // namespace depot::Log
