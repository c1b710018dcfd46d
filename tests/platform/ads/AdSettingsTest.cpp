// Tests of the ad build settings: the shipped file reads with values of the expected forms, and
// a bad file gives an error that names the place without quoting any secret.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ads/AdSettings.h"

namespace depot {
namespace {

const std::filesystem::path kShippedSettings =
    std::filesystem::path(DEPOT_SOURCE_ASSETS) / "settings.json";

bool AllOf(const std::string& text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

TEST(AdSettingsFile, shippedSettingsHaveTheFormsOfRealKeys) {
    const AdSettingsResult loaded = LoadAdSettings(kShippedSettings);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    const AdSettings& settings = *loaded.settings;
    EXPECT_EQ(settings.attributionAApiKey.size(), 32u);
    EXPECT_TRUE(std::all_of(settings.attributionAApiKey.begin(), settings.attributionAApiKey.end(),
                            [](unsigned char c) { return std::isupper(c) || std::isdigit(c); }));
    EXPECT_EQ(settings.attributionBDevKey.size(), 22u);
    EXPECT_TRUE(AllOf(settings.attributionBDevKey, std::isalnum));
    EXPECT_EQ(settings.mediationSdkKey.size(), 86u);
    EXPECT_TRUE(AllOf(settings.mediationSdkKey, std::isalnum));
    ASSERT_EQ(settings.milestoneEvents.size(), 13u);
    for (const auto& [level, name] : settings.milestoneEvents) {
        const std::string suffix = "_LV" + std::to_string(level);
        ASSERT_GT(name.size(), suffix.size());
        const std::string token = name.substr(0, name.size() - suffix.size());
        EXPECT_EQ(name.substr(token.size()), suffix);
        EXPECT_TRUE(token.size() >= 8 && token.size() <= 10 && AllOf(token, std::isalnum)) << level;
    }
    EXPECT_FALSE(settings.units.rewarded.empty());
    EXPECT_FALSE(settings.units.directInterstitial.empty());
}

TEST(AdSettingsFile, badFilesAreErrorsThatNeverQuoteAValue) {
    nlohmann::json good = nlohmann::json::parse(std::ifstream(kShippedSettings));
    const std::string secret = good["MEDIATION_SDK_KEY"].get<std::string>();

    EXPECT_FALSE(ParseAdSettings("{ not json", "settings.json").settings);

    nlohmann::json missingUnit = good;
    missingUnit["adUnits"].erase("mrecAltAdUnit");
    AdSettingsResult result = ParseAdSettings(missingUnit.dump(), "settings.json");
    EXPECT_FALSE(result.settings);
    EXPECT_NE(result.error.find("adUnits/mrecAltAdUnit"), std::string::npos) << result.error;

    nlohmann::json wrongKind = good;
    wrongKind["MEDIATION_SDK_KEY"] = 12;
    result = ParseAdSettings(wrongKind.dump(), "settings.json");
    EXPECT_NE(result.error.find("MEDIATION_SDK_KEY"), std::string::npos) << result.error;

    nlohmann::json missingMilestone = good;
    missingMilestone["milestoneEvents"].erase("55");
    EXPECT_FALSE(ParseAdSettings(missingMilestone.dump(), "settings.json").settings);

    nlohmann::json badFill = good;
    badFill["adSimulation"]["fillRate"] = 1.5;
    result = ParseAdSettings(badFill.dump(), "settings.json");
    EXPECT_NE(result.error.find("fillRate"), std::string::npos);
    EXPECT_EQ(result.error.find(secret), std::string::npos);
}

TEST(AdSettingsFile, simulationPolicyIsReadFromTheFile) {
    nlohmann::json file = nlohmann::json::parse(std::ifstream(kShippedSettings));
    file["adSimulation"] = {{"fillRate", 0.25},
                            {"showOutcome", "close"},
                            {"seed", 9},
                            {"consentFormError", "form broke"},
                            {"canRequestAds", false}};
    const AdSettingsResult result = ParseAdSettings(file.dump(), "settings.json");
    ASSERT_TRUE(result.settings) << result.error;
    const AdSimulationPolicy& policy = result.settings->simulation;
    EXPECT_DOUBLE_EQ(policy.fillRate, 0.25);
    EXPECT_EQ(policy.showOutcome, ShowOutcome::closeEarly);
    EXPECT_EQ(policy.seed, 9u);
    EXPECT_EQ(policy.consentFormError, "form broke");
    EXPECT_FALSE(policy.consentInfoError);
    EXPECT_FALSE(policy.canRequestAds);
}

}  // namespace
}  // namespace depot
