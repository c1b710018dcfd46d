/*
 * Turns the text of the settings file into an AdSettings, or into one error text and no settings.
 * LoadAdSettings reads the file and hands its text to ParseAdSettings, which parses it and passes
 * one SettingsReader through ReadUnits, ReadMilestones and ReadSimulation. The reader keeps the
 * first problem while the reads go on, so success is decided once, at the end. Keys, unit ids and
 * milestone names are required; the simulation section and its members are optional and keep the
 * defaults of AdSimulationPolicy.
 */
#include "platform/ads/AdSettings.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loader/JsonFile.h"

namespace depot {

namespace {

using nlohmann::json;

// A new setting needs its name both in the matching list and in a read below: CheckKeys refuses a
// name that is read but not listed, and a name listed but not read would be accepted and ignored.
constexpr std::array<std::string_view, 6> kTopKeys{"ATTRIBUTION_A_API_KEY", "ATTRIBUTION_B_DEV_KEY",
                                                   "MEDIATION_SDK_KEY",     "adUnits",
                                                   "milestoneEvents",       "adSimulation"};
constexpr std::array<std::string_view, 9> kUnitKeys{
    "rvAdUnit",      "interstitialAdUnit", "interstitialAltAdUnit",
    "bannerAdUnit",  "AppOpenAdUnitId",    "mrecAdUnit",
    "mrecAltAdUnit", "rewardDirectIdT1",   "interstitialDirectIdT1"};
constexpr std::array<std::string_view, 15> kSimulationKeys{"seed",
                                                           "initDelaySeconds",
                                                           "loadDelaySeconds",
                                                           "fillRate",
                                                           "noFillError",
                                                           "showOutcome",
                                                           "displayError",
                                                           "videoSeconds",
                                                           "closeAfterRewardSeconds",
                                                           "interstitialSeconds",
                                                           "earlyCloseSeconds",
                                                           "consentDelaySeconds",
                                                           "consentInfoError",
                                                           "consentFormError",
                                                           "canRequestAds"};
// The optional readers report their problems under this pointer, so they suit members of
// adSimulation only.
constexpr std::string_view kSimulation = "/adSimulation";

// Reads the members of one settings file, remembering the first problem found.
class SettingsReader {
  public:
    explicit SettingsReader(std::string_view fileName) : fileName_(fileName) {}

    // A missing key, another type and an empty text all give the same problem; `out` then keeps
    // what it held.
    void RequiredText(const json& object, std::string_view where, const char* key,
                      std::string& out) {
        const auto found = object.find(key);
        // The type test must come before get_ref, which throws when the value is not a string.
        if (found == object.end() || !found->is_string() ||
            found->get_ref<const std::string&>().empty()) {
            Fail(where, key, "must be a non-empty text");
            return;
        }
        out = found->get<std::string>();
    }

    // An absent key is no problem: `out` already holds the default and keeps it.
    void OptionalText(const json& object, const char* key, std::string& out) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return;
        }
        if (!found->is_string()) {
            Fail(kSimulation, key, "must be a text");
            return;
        }
        out = found->get<std::string>();
    }

    void OptionalError(const json& object, const char* key, std::optional<std::string>& out) {
        const auto found = object.find(key);
        // Null counts as absent here, so a file can spell out that the step has no error.
        if (found == object.end() || found->is_null()) {
            return;
        }
        if (!found->is_string()) {
            Fail(kSimulation, key, "must be a text or null");
            return;
        }
        out = found->get<std::string>();
    }

    void OptionalSeconds(const json& object, const char* key, double& out) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return;
        }
        // Whole numbers pass as well, so 2 is read as 2.0. The type test comes first because
        // get<double> throws on a text.
        if (!found->is_number() || found->get<double>() < 0.0) {
            Fail(kSimulation, key, "must be a number of seconds, 0 or more");
            return;
        }
        out = found->get<double>();
    }

    void OptionalBool(const json& object, const char* key, bool& out) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return;
        }
        if (!found->is_boolean()) {
            Fail(kSimulation, key, "must be true or false");
            return;
        }
        out = found->get<bool>();
    }

    // `where` is the JSON pointer of the object that holds `key`.
    void Fail(std::string_view where, std::string_view key, std::string_view problem) {
        // Later problems are dropped, so the order of the reads in ParseAdSettings decides which
        // one is reported.
        if (error_.empty()) {
            error_ = LoadError{fileName_, PointerTo(where, key), std::string(problem)}.ToText();
        }
    }

    // Every key of `object` must be one of `allowed`: a misspelt setting is an error, not a
    // silent default.
    void CheckKeys(const json& object, std::string_view where,
                   std::span<const std::string_view> allowed) {
        // The json type keeps its members sorted by key, so with several unknown keys the
        // alphabetically first is reported, not the first in the file.
        for (const auto& [key, value] : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                Fail(where, key, "is not a setting");
                return;
            }
        }
    }

    const std::string& error() const { return error_; }

  private:
    std::string fileName_;
    std::string error_;
};

void ReadUnits(SettingsReader& reader, const json& root, AdUnitIds& units) {
    const auto found = root.find("adUnits");
    // Leaving here matters: `found` may be the end iterator, which must not be dereferenced below.
    if (found == root.end() || !found->is_object()) {
        reader.Fail("", "adUnits", "must be an object of ad unit ids");
        return;
    }
    const json& ids = *found;
    // Checked before the reads, so a misspelt id is reported under the name the file uses and not
    // as a missing setting.
    reader.CheckKeys(ids, "/adUnits", kUnitKeys);
    reader.RequiredText(ids, "/adUnits", "rvAdUnit", units.rewarded);
    reader.RequiredText(ids, "/adUnits", "interstitialAdUnit", units.interstitial);
    reader.RequiredText(ids, "/adUnits", "interstitialAltAdUnit", units.interstitialAlt);
    reader.RequiredText(ids, "/adUnits", "bannerAdUnit", units.banner);
    reader.RequiredText(ids, "/adUnits", "AppOpenAdUnitId", units.appOpen);
    reader.RequiredText(ids, "/adUnits", "mrecAdUnit", units.mrec);
    reader.RequiredText(ids, "/adUnits", "mrecAltAdUnit", units.mrecAlt);
    reader.RequiredText(ids, "/adUnits", "rewardDirectIdT1", units.directRewarded);
    reader.RequiredText(ids, "/adUnits", "interstitialDirectIdT1", units.directInterstitial);
}

// Fills `events` with one name for each milestone level. From 30 to 90 in steps of 5 that makes 13
// required keys, "30" to "90"; a level between them, such as "32", is refused as unknown.
void ReadMilestones(SettingsReader& reader, const json& root, std::map<int, std::string>& events) {
    const auto found = root.find("milestoneEvents");
    if (found == root.end() || !found->is_object()) {
        reader.Fail("", "milestoneEvents", "must be an object from level to event name");
        return;
    }
    std::vector<std::string> keys;
    for (int level = AdSettings::kFirstMilestoneLevel; level <= AdSettings::kLastMilestoneLevel;
         level += AdSettings::kMilestoneLevelStep) {
        keys.push_back(std::to_string(level));
    }
    // These views point into the strings of `keys`, so they are made only once that vector is
    // complete: a later push_back could move the strings and leave the views dangling.
    const std::vector<std::string_view> allowed(keys.begin(), keys.end());
    reader.CheckKeys(*found, "/milestoneEvents", allowed);
    for (int level = AdSettings::kFirstMilestoneLevel; level <= AdSettings::kLastMilestoneLevel;
         level += AdSettings::kMilestoneLevelStep) {
        std::string name;
        // The temporary text of the level lives until the call returns, which is long enough
        // because the reader does not keep the pointer.
        reader.RequiredText(*found, "/milestoneEvents", std::to_string(level).c_str(), name);
        // After a failed read this stores an empty name, which does no harm because
        // ParseAdSettings then returns no settings.
        events[level] = std::move(name);
    }
}

// Overwrites only the members the file gives. Without an adSimulation section the policy stays as
// it was passed in, with its defaults.
void ReadSimulation(SettingsReader& reader, const json& root, AdSimulationPolicy& policy) {
    const auto found = root.find("adSimulation");
    if (found == root.end()) {
        return;
    }
    if (!found->is_object()) {
        reader.Fail("", "adSimulation", "must be an object");
        return;
    }
    const json& sim = *found;
    reader.CheckKeys(sim, kSimulation, kSimulationKeys);
    if (const auto seed = sim.find("seed"); seed != sim.end()) {
        // The parser stores whole numbers without a minus sign as unsigned, so 7 passes while -1
        // and 2.5 are refused.
        if (!seed->is_number_unsigned()) {
            reader.Fail(kSimulation, "seed", "must be a whole number, 0 or more");
        } else {
            policy.seed = seed->get<std::uint64_t>();
        }
    }
    reader.OptionalSeconds(sim, "initDelaySeconds", policy.initDelaySeconds);
    reader.OptionalSeconds(sim, "loadDelaySeconds", policy.loadDelaySeconds);
    if (const auto fill = sim.find("fillRate"); fill != sim.end()) {
        // Both ends are allowed: 0 means that no unscripted load fills and 1 that each one does.
        if (!fill->is_number() || fill->get<double>() < 0.0 || fill->get<double>() > 1.0) {
            reader.Fail(kSimulation, "fillRate", "must be a number from 0 to 1");
        } else {
            policy.fillRate = fill->get<double>();
        }
    }
    reader.OptionalText(sim, "noFillError", policy.noFillError);
    // Read into a local text first, because the policy holds the enum and the word must be
    // translated by ParseShowOutcome.
    std::string outcome;
    reader.OptionalText(sim, "showOutcome", outcome);
    if (!outcome.empty()) {
        if (const auto parsed = ParseShowOutcome(outcome)) {
            policy.showOutcome = *parsed;
        } else {
            reader.Fail(kSimulation, "showOutcome", "must be complete, close or fail");
        }
    }
    reader.OptionalText(sim, "displayError", policy.displayError);
    reader.OptionalSeconds(sim, "videoSeconds", policy.videoSeconds);
    reader.OptionalSeconds(sim, "closeAfterRewardSeconds", policy.closeAfterRewardSeconds);
    reader.OptionalSeconds(sim, "interstitialSeconds", policy.interstitialSeconds);
    reader.OptionalSeconds(sim, "earlyCloseSeconds", policy.earlyCloseSeconds);
    reader.OptionalSeconds(sim, "consentDelaySeconds", policy.consentDelaySeconds);
    reader.OptionalError(sim, "consentInfoError", policy.consentInfoError);
    reader.OptionalError(sim, "consentFormError", policy.consentFormError);
    reader.OptionalBool(sim, "canRequestAds", policy.canRequestAds);
}

}  // namespace

// Returns either settings with an empty error or no settings with an error. Syntax and the kind of
// the root are settled first, since the reader's methods look members up in an object.
AdSettingsResult ParseAdSettings(std::string_view jsonText, std::string_view fileName) {
    // A malformed file is reported without its text: the text around the fault may be a key.
    Result<json> parsed =
        ParseJson(std::string(jsonText), std::string(fileName), ParseDetail::withoutText);
    if (!parsed) {
        return {std::nullopt, parsed.error().ToText()};
    }
    const json& root = *parsed;
    // A file holding just [1, 2] is valid JSON, so it gets past the parser and is stopped here.
    if (!root.is_object()) {
        return {std::nullopt, LoadError{std::string(fileName), std::string(kDocumentRoot),
                                        "expected an object {...}"}
                                  .ToText()};
    }
    SettingsReader reader(fileName);
    // The empty `where` stands for the document root, as in the calls for the three keys below.
    reader.CheckKeys(root, "", kTopKeys);
    AdSettings settings;
    reader.RequiredText(root, "", "ATTRIBUTION_A_API_KEY", settings.attributionAApiKey);
    reader.RequiredText(root, "", "ATTRIBUTION_B_DEV_KEY", settings.attributionBDevKey);
    reader.RequiredText(root, "", "MEDIATION_SDK_KEY", settings.mediationSdkKey);
    ReadUnits(reader, root, settings.units);
    ReadMilestones(reader, root, settings.milestoneEvents);
    ReadSimulation(reader, root, settings.simulation);
    // One check covers all the reads above. By now `settings` may be partly filled, so it is
    // dropped whole and no caller sees a mixture of file values and blanks.
    if (!reader.error().empty()) {
        return {std::nullopt, reader.error()};
    }
    return {std::move(settings), {}};
}

AdSettingsResult LoadAdSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        // This error gives the path as passed in, which helps when the working directory is wrong;
        // errors from parsing carry the file name alone.
        return {std::nullopt, file.string() + ": cannot be read"};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAdSettings(text.str(), file.filename().string());
}

}  // namespace depot
