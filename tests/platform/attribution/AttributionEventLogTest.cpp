// Tests of the attribution event files: one JSON line per event, with the game time, the
// service, the event name and its values, and never a key.
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ads/SimulatedAdServices.h"

namespace depot {
namespace {

// Sends events through two simulated attribution services and reads back the file each of them
// wrote. The helper parses a file line by line, so an event spread over several lines, or a blank
// line, would make the parse throw and fail the test. A missing file gives an empty list, which
// the size checks then catch before any element is read.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(AttributionFiles, eachEventIsOneJsonLineInTheSaveFolder) {
    // The process id keeps test runs at the same time out of each other's folder, and the first
    // removal clears what an earlier run with the same id left behind.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("depot-attribution-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SimulatedAdServices ads;
    AdSettings settings;
    settings.attributionAApiKey = "SECRETKEYA";
    settings.attributionBDevKey = "secretkeyb";
    ads.Configure(settings, folder);

    ads.Advance(1.5);
    AttributionServiceA::Instance& a =
        ads.attributionA().SharedInstance(settings.attributionAApiKey);
    // Connecting is counted by the service but writes no line, so the file of A holds just the one
    // event.
    a.Connect();
    a.SendEvent("L_USER_V10");
    ads.attributionB().Init(settings.attributionBDevKey, "");
    ads.attributionB().SendEvent("ShowAppOpenAd", {{"ShowAppOpenAd", "1"}});
    ads.attributionB().SendEvent("L_USER_V10", {{"L_USER_V10", "1"}});

    const auto aLines = ReadLines(folder / SimulatedAdServices::kAttributionAFile);
    ASSERT_EQ(aLines.size(), 1u);
    EXPECT_DOUBLE_EQ(aLines[0]["time"].get<double>(), 1.5);
    EXPECT_EQ(aLines[0]["service"], "A");
    EXPECT_EQ(aLines[0]["event"], "L_USER_V10");
    EXPECT_TRUE(aLines[0]["values"].empty());
    const auto bLines = ReadLines(folder / SimulatedAdServices::kAttributionBFile);
    ASSERT_EQ(bLines.size(), 2u);
    EXPECT_EQ(bLines[0]["event"], "ShowAppOpenAd");
    EXPECT_EQ(bLines[0]["values"]["ShowAppOpenAd"], "1");

    // Searches the raw text, because checking the parsed fields one by one would miss a key
    // written under some other field.
    std::ifstream all(folder / SimulatedAdServices::kAttributionBFile);
    const std::string text((std::istreambuf_iterator<char>(all)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("secretkeyb"), std::string::npos);
    EXPECT_EQ(ads.simulatedAttributionA().connectCount(), 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace depot
