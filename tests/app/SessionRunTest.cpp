// Headless autoplay in sessions on the real scene files: each session starts the program afresh
// from the save and is marked in the events and the printout, the clock moves on by the breaks,
// the same seed gives the same event file, and a level that opens after a break offers the
// workers' earnings, which the autopilot takes.
#include "app/HeadlessRunner.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/SaveKeys.h"
#include "platform/loader/ScratchFolder.h"
#include "platform/store/Store.h"

namespace depot::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* kStart = "2024-03-01 09:00:00";

Options SessionOptions(const std::filesystem::path& folder) {
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.sessions = true;
    options.seconds = 150;  // of play, over the sessions
    options.habits = PlayerHabits{1.0, 2, 30.0};
    options.saveDir = folder / "save";
    options.now = LocalDateTime::Parse(kStart);
    options.events = folder / "events.jsonl";
    options.sessionDumps = folder / "dumps";
    return options;
}

std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& path) {
    std::vector<nlohmann::json> events;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(SessionRun, eachSessionStartsAfreshAfterItsBreakAndIsMarkedInTheEventsAndThePrintout) {
    ScratchFolder folder;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(SessionOptions(folder.Path()), out, err), kExitSuccess) << err.str();

    std::vector<nlohmann::json> marks;
    double lastTime = 0;
    for (const nlohmann::json& event : ReadEvents(folder.Path() / "events.jsonl")) {
        EXPECT_GE(event["time"].get<double>(), lastTime) << event;  // play time of the whole run
        lastTime = event["time"];
        if (event["kind"] == "session start" || event["kind"] == "session end") {
            marks.push_back(event);
        }
    }
    // Sessions of one minute or more: 150 s of play make three, the last one cut short.
    ASSERT_EQ(marks.size(), 6u);
    std::optional<LocalDateTime> endedAt;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const nlohmann::json& mark = marks[i];
        SCOPED_TRACE(mark.dump());
        EXPECT_EQ(mark["kind"], i % 2 == 0 ? "session start" : "session end");
        EXPECT_EQ(mark["count"], static_cast<int>(i / 2 + 1));
        const std::optional<LocalDateTime> at =
            LocalDateTime::Parse(mark["name"].get<std::string>());
        ASSERT_TRUE(at);
        if (i == 0) {
            EXPECT_EQ(mark["name"], kStart);
            EXPECT_EQ(mark["seconds"], 0);
        } else if (i % 2 == 0) {
            // The clock moved on by the break the start names.
            EXPECT_EQ(at->SecondsSince(*endedAt), mark["seconds"].get<double>());
            EXPECT_GE(mark["seconds"].get<double>(), 30 * 60 * 0.02 - 1);
        }
        endedAt = at;
        if (i % 2 == 1) {
            EXPECT_TRUE(std::filesystem::exists(
                folder.Path() / "dumps" / ("session-" + std::to_string(i / 2 + 1) + ".json")));
        }
    }
    // A player leaves after the full-screen ad on screen, not in the middle of it.
    EXPECT_GE(marks.back()["time"].get<double>(), 150.0);
    EXPECT_LE(marks.back()["time"].get<double>(), 150.0 + 120.0);
    EXPECT_THAT(out.str(), HasSubstr("session 1 starts at 2024-03-01 09:00:00"));
    EXPECT_THAT(out.str(), HasSubstr("session 3 ends at"));
    EXPECT_THAT(out.str(), HasSubstr("Ran 3 sessions: "));
}

TEST(SessionRun, theSameSeedAndOptionsGiveTheSameEventFile) {
    ScratchFolder first;
    ScratchFolder second;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(SessionOptions(first.Path()), out, err), kExitSuccess) << err.str();
    ASSERT_EQ(RunHeadless(SessionOptions(second.Path()), out, err), kExitSuccess) << err.str();
    const std::string events = ReadText(first.Path() / "events.jsonl");
    EXPECT_THAT(events, HasSubstr("session end"));
    EXPECT_EQ(events, ReadText(second.Path() / "events.jsonl"));
}

// What a returning player sees: app-open ads when the app comes back to the front, and the daily
// reward coming due on the second day.
TEST(SessionRun, twoDaysShowAppOpenAdsOnResumeAndClaimTheDailyRewardOnTheSecondDay) {
    ScratchFolder folder;
    Options options = SessionOptions(folder.Path());
    options.seconds = 0;
    options.days = 2;
    options.habits = PlayerHabits{2.0, 3, 30.0};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
    std::string day;
    std::vector<std::string> claimDays;
    for (const nlohmann::json& event : ReadEvents(folder.Path() / "events.jsonl")) {
        if (event["kind"] == "session start") {
            day = event["name"].get<std::string>().substr(0, 10);
        } else if (event["kind"] == "daily claim") {
            claimDays.push_back(day);
        }
    }
    EXPECT_EQ(claimDays, std::vector<std::string>{"2024-03-02"});
    EXPECT_THAT(ReadText(*options.saveDir / "attribution-b.jsonl"), HasSubstr("ShowAppOpenAd"));
}

// The save as a session with two workers left it an hour before: the level that opens offers an
// hour of their income, and the autopilot takes it (once or twice over, by its seed's choice).
TEST(SessionRun, aLevelOpeningAfterABreakOffersTheWorkersEarningsAndTheAutopilotTakesThem) {
    ScratchFolder folder;
    Options options = SessionOptions(folder.Path());
    options.seconds = 20;
    {
        Store store = Store::OpenFile(*options.saveDir);
        store.SetString(keys::kUserStatus, keys::kOld);
        store.SetInt(keys::kCurrentMoney, 10);
        store.SetInt(keys::kHireWorkerIndex, 2);
        store.SetInt(keys::kAwayIncomePerHour, 600);
        store.SetString(keys::kAwaySince, LocalDateTime::Parse(kStart)->AddSeconds(-3600).ToText());
        store.Save();
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
    int claims = 0;
    for (const nlohmann::json& event : ReadEvents(folder.Path() / "events.jsonl")) {
        if (event["kind"] == "welcome back") {
            ++claims;
            // The level's workers earn a tenth of their 600-an-hour rate while away: 60 an hour.
            EXPECT_EQ(event["price"].get<int>(), 60 * event["count"].get<int>()) << event;
        }
    }
    EXPECT_EQ(claims, 1);
    EXPECT_THAT(out.str(), HasSubstr("welcome back: "));
    EXPECT_EQ(Store::OpenFile(*options.saveDir).GetInt(keys::kWelcomeBackMoney, -1), 0);
}

}  // namespace
}  // namespace depot::testing
