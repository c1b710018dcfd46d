// The log file: each run writes its own, and the run before stays beside it, so the log of a
// killed or set-aside session is still there after the next start.
#include "platform/Log.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace depot {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogFile, keepsThePreviousRunsLogBesideTheNewOne) {
    std::string pattern = (fs::temp_directory_path() / "depot-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;

    Log::OpenFile(folder);
    Log::Error("first run");
    spdlog::default_logger()->flush();
    Log::OpenFile(folder);
    Log::Error("second run");
    spdlog::default_logger()->flush();
    Log::OpenFile(folder);
    Log::Error("third run");
    spdlog::default_logger()->flush();

    const std::string current = ReadText(folder / Log::kFileName);
    const std::string previous = ReadText(folder / Log::kPreviousFileName);
    EXPECT_NE(current.find("third run"), std::string::npos);
    EXPECT_EQ(current.find("second run"), std::string::npos);
    EXPECT_NE(previous.find("second run"), std::string::npos);
    EXPECT_EQ(previous.find("first run"), std::string::npos) << "one previous log is kept";

    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace
}  // namespace depot
