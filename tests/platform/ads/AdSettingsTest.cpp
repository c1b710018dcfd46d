// Tests of the ad build settings: the shipped file reads with values of the expected forms, and
// a bad file gives an error that names the place without quoting any secret.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ads/AdSettings.h"

namespace depot {
namespace {

// The folder is set by a build macro. The tests below read this file and mostly derive their
// faulty variants from it, so a change to its keys or layout can break them.
const std::filesystem::path kShippedSettings =
    std::filesystem::path(DEPOT_SOURCE_ASSETS) / "settings.json";

// Takes a C character test such as std::isalnum. Those are undefined for negative char values,
// hence the unsigned char, and report true as any nonzero int. Empty text passes, so callers check
// the length as well.
bool AllOf(const std::string& text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

TEST(AdSettingsFile, shippedSettingsHaveTheFormsOfRealKeys) {
    const AdSettingsResult loaded = LoadAdSettings(kShippedSettings);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    const AdSettings& settings = *loaded.settings;
    // Length and character class are compared instead of the key itself, so a failed check prints
    // a number or false and not the key.
    EXPECT_EQ(settings.attributionAApiKey.size(), 32u);
    EXPECT_TRUE(std::all_of(settings.attributionAApiKey.begin(), settings.attributionAApiKey.end(),
                            [](unsigned char c) { return std::isupper(c) || std::isdigit(c); }));
    EXPECT_EQ(settings.attributionBDevKey.size(), 22u);
    EXPECT_TRUE(AllOf(settings.attributionBDevKey, std::isalnum));
    EXPECT_EQ(settings.mediationSdkKey.size(), 86u);
    EXPECT_TRUE(AllOf(settings.mediationSdkKey, std::isalnum));
    ASSERT_EQ(settings.milestoneEvents.size(), 13u);
    for (const auto& [level, name] : settings.milestoneEvents) {
        // For level 35 the suffix is "_LV35"; a 13-character name then leaves a token of 8, the
        // shortest allowed.
        const std::string suffix = "_LV" + std::to_string(level);
        // Must stop the test on failure: with a name shorter than its suffix, the unsigned
        // subtraction below would wrap.
        ASSERT_GT(name.size(), suffix.size());
        const std::string token = name.substr(0, name.size() - suffix.size());
        EXPECT_EQ(name.substr(token.size()), suffix);
        // Only the level is printed on failure, which is enough to find the entry.
        EXPECT_TRUE(token.size() >= 8 && token.size() <= 10 && AllOf(token, std::isalnum)) << level;
    }
    EXPECT_FALSE(settings.units.rewarded.empty());
    EXPECT_FALSE(settings.units.directInterstitial.empty());
}

TEST(AdSettingsFile, badFilesAreErrorsThatNeverQuoteAValue) {
    nlohmann::json good = nlohmann::json::parse(std::ifstream(kShippedSettings));
    // Kept to search the error text for it later.
    const std::string secret = good["MEDIATION_SDK_KEY"].get<std::string>();

    EXPECT_FALSE(ParseAdSettings("{ not json", "settings.json").settings);

    nlohmann::json missingUnit = good;
    // Each case alters a fresh copy of the good settings, so it carries one fault and the error
    // can only be about that one.
    missingUnit["adUnits"].erase("mrecAltAdUnit");
    AdSettingsResult result = ParseAdSettings(missingUnit.dump(), "settings.json");
    EXPECT_FALSE(result.settings);
    EXPECT_NE(result.error.find("adUnits/mrecAltAdUnit"), std::string::npos) << result.error;

    nlohmann::json wrongKind = good;
    // Still well-formed JSON, so the kind of the value has to be checked after parsing.
    wrongKind["MEDIATION_SDK_KEY"] = 12;
    result = ParseAdSettings(wrongKind.dump(), "settings.json");
    EXPECT_NE(result.error.find("MEDIATION_SDK_KEY"), std::string::npos) << result.error;

    nlohmann::json missingMilestone = good;
    // The milestone levels are a fixed set: leaving one out fails the whole file.
    missingMilestone["milestoneEvents"].erase("55");
    EXPECT_FALSE(ParseAdSettings(missingMilestone.dump(), "settings.json").settings);

    nlohmann::json badFill = good;
    // 1.5 is a valid JSON number but too large for a fill rate; 1.0 in the shipped file is
    // accepted.
    badFill["adSimulation"]["fillRate"] = 1.5;
    result = ParseAdSettings(badFill.dump(), "settings.json");
    EXPECT_NE(result.error.find("fillRate"), std::string::npos);
    // The text just parsed still holds the real key, so its absence from the message means
    // something.
    EXPECT_EQ(result.error.find(secret), std::string::npos);
}

TEST(AdSettingsFile, errorsNameTheFileAndThePlaceAndUnknownKeysAreErrors) {
    // Kept as raw text, because a parsed JSON object could not hold the same key twice or the
    // number 1e400.
    const std::string good = [] {
        std::ifstream in(kShippedSettings);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string secret = nlohmann::json::parse(good)["MEDIATION_SDK_KEY"].get<std::string>();
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        // Changes only the first occurrence. If the wanted text is not in the file, find gives
        // npos and replace throws, so the cases depend on the file's exact spacing, as in
        // "fillRate": 1.0.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each error is the start of the expected message. Renaming milestone 35 to 36 also leaves 35
    // absent, yet the unknown key is what gets reported. In the malformed case the added quote
    // ends the string right after the secret and leaves a stray x, so parsing fails just where a
    // careless message would quote the secret.
    const struct {
        std::string what;
        std::string text;
        std::string error;
    } cases[] = {
        {"misspelt simulation key", replaced("\"fillRate\"", "\"fillrate\""),
         "settings.json: /adSimulation/fillrate: is not a setting"},
        {"unknown key at the top", replaced("\"adUnits\"", "\"extra\": 1, \"adUnits\""),
         "settings.json: /extra: is not a setting"},
        {"unknown ad unit", replaced("\"rvAdUnit\"", "\"rvAdUnitt\""),
         "settings.json: /adUnits/rvAdUnitt: is not a setting"},
        {"milestone of another level", replaced("\"35\"", "\"36\""),
         "settings.json: /milestoneEvents/36: is not a setting"},
        {"number out of range", replaced("\"fillRate\": 1.0", "\"fillRate\": 1e400"),
         "settings.json: /adSimulation/fillRate: a number out of range"},
        {"key given twice", replaced("\"fillRate\"", "\"seed\": 2, \"fillRate\""),
         "settings.json: /adSimulation: the key \"seed\" appears twice"},
        {"wrong kind", replaced("\"canRequestAds\": true", "\"canRequestAds\": 1"),
         "settings.json: /adSimulation/canRequestAds: must be true or false"},
        {"not an object", "[1, 2]", "settings.json: /: expected an object"},
        {"key given twice at the top", "{\"adUnits\": {}, " + good.substr(good.find('{') + 1),
         "settings.json: /: the key \"adUnits\" appears twice"},
        {"malformed, quoting nothing", replaced(secret, secret + "\" x"),
         "settings.json: malformed JSON (byte "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AdSettingsResult result = ParseAdSettings(c.text, "settings.json");
        EXPECT_FALSE(result.settings);
        // rfind from position 0 matches only at the start, so the message may go on after the
        // prefix, as it does with the byte offset of malformed JSON.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
        EXPECT_EQ(result.error.find(secret), std::string::npos);
    }
}

TEST(AdSettingsFile, simulationPolicyIsReadFromTheFile) {
    nlohmann::json file = nlohmann::json::parse(std::ifstream(kShippedSettings));
    // Replaces the whole simulation object, so nothing from the shipped one remains.
    // consentInfoError is left out on purpose and must read as unset below.
    file["adSimulation"] = {{"fillRate", 0.25},
                            {"showOutcome", "close"},
                            {"seed", 9},
                            {"consentFormError", "form broke"},
                            {"canRequestAds", false}};
    const AdSettingsResult result = ParseAdSettings(file.dump(), "settings.json");
    ASSERT_TRUE(result.settings) << result.error;
    const AdSimulationPolicy& policy = result.settings->simulation;
    EXPECT_DOUBLE_EQ(policy.fillRate, 0.25);
    // The file's word "close" maps to closeEarly; the two names differ.
    EXPECT_EQ(policy.showOutcome, ShowOutcome::closeEarly);
    EXPECT_EQ(policy.seed, 9u);
    EXPECT_EQ(policy.consentFormError, "form broke");
    EXPECT_FALSE(policy.consentInfoError);
    EXPECT_FALSE(policy.canRequestAds);
}

}  // namespace
}  // namespace depot
