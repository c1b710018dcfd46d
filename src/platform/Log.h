// Log: the game's diagnostic log, at information and error level.
// Lines go to standard error and, once a save folder is known, to a file in it; never to standard
// output, which belongs to what a run prints for others to read (a benchmark's JSON, a dump).
// Any thread may log. Nothing secret is ever passed here.
#pragma once

#include <filesystem>
#include <string_view>

#include <spdlog/spdlog.h>

namespace depot::Log {

// The log file in the save folder, and the previous run's log beside it.
inline constexpr std::string_view kFileName = "parcel-depot.log";
inline constexpr std::string_view kPreviousFileName = "parcel-depot.log.1";

// Adds a log file in the save folder beside standard error; the log of the run before is kept
// as kPreviousFileName (replacing the one before that).
void OpenFile(const std::filesystem::path& saveFolder);
// Silences information lines (tests keep errors only).
void SetQuiet(bool quiet);
// The logger, writing to standard error from its first use on.
spdlog::logger& Logger();

template <class... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().info(format, std::forward<Args>(args)...);
}

template <class... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
    Logger().error(format, std::forward<Args>(args)...);
}

}  // namespace depot::Log
