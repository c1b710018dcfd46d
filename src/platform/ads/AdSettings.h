// AdSettings: the build settings of the ad and attribution services, read from
// assets/settings.json: the SDK keys, every ad unit id, the level milestone event names, and
// the simulation policy (which the command line may override before the services are
// configured). Keys, ids and milestone names are secrets of the build: never log them. An error
// names the file and the JSON pointer of the setting; a key the game does not know is an error.
// Depends on: AdSimulation (the policy), loader/JsonFile, nlohmann/json.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdSimulation.h"

namespace depot {

struct AdUnitIds {
    std::string rewarded;            // mediation rewarded unit
    std::string interstitial;        // mediation main interstitial unit
    std::string interstitialAlt;     // mediation interstitial unit without the direct network
    std::string banner;              // mediation banner unit
    std::string appOpen;             // mediation app-open unit
    std::string mrec;                // main MREC unit
    std::string mrecAlt;             // MREC unit without the direct network
    std::string directRewarded;      // direct-network rewarded unit
    std::string directInterstitial;  // direct-network interstitial unit
};

struct AdSettings {
    // The milestone levels: 30, 35, ..., 90.
    static constexpr int kFirstMilestoneLevel = 30;
    static constexpr int kLastMilestoneLevel = 90;
    static constexpr int kMilestoneLevelStep = 5;

    std::string attributionAApiKey;
    std::string attributionBDevKey;
    std::string mediationSdkKey;
    AdUnitIds units;
    std::map<int, std::string> milestoneEvents;  // level -> event name
    AdSimulationPolicy simulation;
};

// The settings, or what is wrong with the file (never quoting a value).
struct AdSettingsResult {
    std::optional<AdSettings> settings;
    std::string error;
};

AdSettingsResult LoadAdSettings(const std::filesystem::path& file);
// `fileName` names the source in error texts.
AdSettingsResult ParseAdSettings(std::string_view jsonText, std::string_view fileName);

}  // namespace depot
