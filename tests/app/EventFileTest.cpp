// The --events file of autopilot runs on the real scene files: every line is one JSON object
// with the event's fields, in time order; what it says was bought or claimed is what the save
// holds at the end, and every event carries the time it happened at; two runs with the same seed
// write the same file, and another seed makes other choices (not only at other times).
#include "app/EventFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/TasksManager.h"
#include "platform/loader/ScratchFolder.h"
#include "platform/store/Store.h"

namespace depot::testing {
namespace {

constexpr double kRunSeconds = 5 * 60;     // port 1, its station, upgrades, a task claimed
constexpr double kRepeatSeconds = 2 * 60;  // enough purchases and cars to tell players apart
// Seeds 1 and 2 buy the same things in the same order in the first two minutes; 1 and 4 do not.
constexpr std::uint64_t kOtherChoicesSeed = 4;

struct EventRun {
    std::string text;  // the file as written
    std::vector<nlohmann::ordered_json>
        lines;  // each line parsed; a discarded value where one is not
};

EventRun RunWithEvents(const ScratchFolder& folder, const std::string& name, std::uint64_t seed,
                       double seconds = kRunSeconds) {
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.seconds = seconds;
    options.seed = seed;
    options.saveDir = folder.Path() / name;
    options.now = LocalDateTime::Parse("2024-03-01 09:00:00");
    options.events = folder.Path() / (name + ".jsonl");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();

    EventRun run;
    std::ifstream file(*options.events);
    std::stringstream whole;
    whole << file.rdbuf();
    run.text = whole.str();
    std::istringstream lines(run.text);
    for (std::string line; std::getline(lines, line);) {
        run.lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
    }
    return run;
}

// The largest count the run's events of `kind` reached, by name.
std::map<std::string, int> LastCounts(const EventRun& run, const std::string& kind) {
    std::map<std::string, int> last;
    for (const nlohmann::ordered_json& line : run.lines) {
        if (line["kind"] == kind) {
            int& count = last[line["name"].get<std::string>()];
            count = std::max(count, line["count"].get<int>());
        }
    }
    return last;
}

// What happened, in order, without the times: kind and name of every event.
std::vector<std::string> Choices(const EventRun& run) {
    std::vector<std::string> choices;
    for (const nlohmann::ordered_json& line : run.lines) {
        choices.push_back(line["kind"].get<std::string>() + " " + line["name"].get<std::string>());
    }
    return choices;
}

TEST(EventFile, linesParseInTimeOrderAndAgreeWithTheSaveAtTheEnd) {
    ScratchFolder folder;
    const EventRun run = RunWithEvents(folder, "save", Options::kDefaultSeed);
    ASSERT_FALSE(run.lines.empty());
    const std::vector<std::string> fields{"time",  "level",  "kind", "name",
                                          "price", "wallet", "count"};
    const std::set<std::string> kinds{"purchase",     "zone opened",  "port opened", "station step",
                                      "upgrade step", "worker hired", "boost",       "level up",
                                      "task claim",   "daily claim",  "car sent",    "level change",
                                      "ad shown",     "ad closed"};
    double lastTime = 0;
    std::map<std::string, double> lastCarSent;  // by port
    std::string adOnScreen;  // a full-screen ad's show is closed before the next one shows
    for (const nlohmann::ordered_json& line : run.lines) {
        ASSERT_TRUE(line.is_object()) << run.text;
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, fields) << line.dump();
        EXPECT_TRUE(kinds.contains(line["kind"].get<std::string>())) << line.dump();
        EXPECT_EQ(line["level"], 1) << line.dump();
        EXPECT_GE(line["wallet"].get<int>(), 0) << line.dump();
        const double time = line["time"].get<double>();
        EXPECT_GT(time, 0.0) << "nothing happens in the first frame: " << line.dump();
        EXPECT_LE(time, kRunSeconds) << line.dump();
        EXPECT_GE(time, lastTime) << line.dump();
        lastTime = time;
        if (line["kind"] == "car sent") {
            const std::string port = line["name"].get<std::string>();
            if (lastCarSent.contains(port)) {
                EXPECT_GT(time, lastCarSent[port]) << "two cars left one port at once";
            }
            lastCarSent[port] = time;
        }
        if (line["kind"] == "ad shown") {
            EXPECT_EQ(adOnScreen, "") << line.dump();
            adOnScreen = line["name"].get<std::string>();
        } else if (line["kind"] == "ad closed") {
            EXPECT_EQ(adOnScreen, line["name"].get<std::string>()) << line.dump();
            adOnScreen.clear();
        }
    }

    const Store store = Store::OpenFile(folder.Path() / "save");
    const std::map<std::string, int> ports = LastCounts(run, "port opened");
    ASSERT_FALSE(ports.empty());
    for (const auto& [name, port] : ports) {
        EXPECT_GE(store.GetInt(keys::kUnlockedPort, 0), port) << name;
    }
    const std::map<std::string, int> upgrades = LastCounts(run, "upgrade step");
    ASSERT_FALSE(upgrades.empty());
    for (const auto& [key, step] : upgrades) {
        EXPECT_EQ(store.GetInt(key, 0), step) << key;
    }
    const std::map<std::string, int> levels = LastCounts(run, "level up");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(store.GetInt(keys::kPlayLevel, 0), levels.begin()->second);
    const std::map<std::string, int> claims = LastCounts(run, "task claim");
    ASSERT_FALSE(claims.empty());
    for (const auto& [task, unused] : claims) {
        EXPECT_EQ(store.GetString(keys::TaskCollectStatus(task), ""), keys::kCollected) << task;
    }
    EXPECT_FALSE(LastCounts(run, "station step").empty());
    EXPECT_FALSE(LastCounts(run, "car sent").empty());
    EXPECT_FALSE(LastCounts(run, "ad closed").empty());
}

TEST(EventFile, theSameSeedWritesTheSameFileAndAnotherSeedPlaysOtherwise) {
    ScratchFolder folder;
    const EventRun first = RunWithEvents(folder, "first", Options::kDefaultSeed, kRepeatSeconds);
    const EventRun again = RunWithEvents(folder, "again", Options::kDefaultSeed, kRepeatSeconds);
    const EventRun other = RunWithEvents(folder, "other", kOtherChoicesSeed, kRepeatSeconds);
    ASSERT_FALSE(first.text.empty());
    EXPECT_EQ(first.text, again.text);
    EXPECT_NE(Choices(first), Choices(other)) << "the other seed only bought at other times";
}

TEST(EventFile, aFileThatCannotBeMadeStopsTheRunBeforeItStartsAndNamesIt) {
    ScratchFolder folder;
    Options options;
    options.headless = true;
    options.seconds = 1;
    options.saveDir = folder.Path() / "save";
    options.events = folder.Path() / "no such folder" / "events.jsonl";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless(options, out, err), kExitFailure);
    EXPECT_NE(err.str().find("Cannot write the events to " + options.events->string()),
              std::string::npos)
        << err.str();
    EXPECT_EQ(out.str().find("Ran "), std::string::npos);
}

}  // namespace
}  // namespace depot::testing
