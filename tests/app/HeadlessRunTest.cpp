// End-to-end tests of the headless program on the real scene files: a run writes its save and
// a state dump; a script run with no time given ends with the script; a scene file with one
// broken field stops the program before it runs, naming the file and the place.
#include "app/HeadlessRunner.h"

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Startup.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/ScratchFolder.h"

namespace depot::testing {
namespace {

using ::testing::HasSubstr;

// The common start of the tests here, which then change single fields. The fixed clock makes the
// dumped device time predictable, and the save and the dump both go into the scratch folder, so
// runs that share a folder also share a save.
Options HeadlessOptions(const ScratchFolder& folder) {
    Options options;
    options.headless = true;
    options.seconds = 5;
    options.saveDir = folder.Path() / "save";
    options.now = LocalDateTime::Parse("2024-03-01 09:00:00");
    options.dumpState = folder.Path() / "state.json";
    return options;
}

// With exceptions turned off, a file that is absent or malformed gives a discarded value instead
// of a throw, so callers check is_discarded() before they read fields.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    return nlohmann::json::parse(file, nullptr, false);
}

TEST(HeadlessRun, runsTheRealScenesAndWritesTheSaveAndTheStateDump) {
    ScratchFolder folder;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(HeadlessOptions(folder), out, err), kExitSuccess) << err.str();
    // 5 s at the default 1/60 s a frame is 300 frames.
    EXPECT_THAT(out.str(), HasSubstr("Ran 5.000 s of game time in 300 frames"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "save" / "save.db"));

    const nlohmann::json state = ReadJson(folder.Path() / "state.json");
    ASSERT_FALSE(state.is_discarded());
    // The device clock moves with game time, not wall time: 09:00:00 plus the 5 s played, however
    // fast the run went.
    EXPECT_EQ(state["deviceTime"], "2024-03-01 09:00:05");
    EXPECT_TRUE(state["objects"].is_array());
    EXPECT_FALSE(state["objects"].empty());
}

// The first run stores its start as the last claim; later runs start the clock 22 and 23 hours on.
TEST(HeadlessRun, theStateDumpShowsTheDailyRewardDue23HoursAfterTheStoredClaim) {
    ScratchFolder folder;
    // All three runs use this one save folder, which is how the claim stored by the first reaches
    // the other two. The 07:00 run must leave that claim as it is, or 08:00 would no longer be 23
    // hours after it.
    Options options = HeadlessOptions(folder);
    options.seconds = 1;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
    for (const auto& [start, due] :
         {std::pair{"2024-03-02 07:00:00", false}, std::pair{"2024-03-02 08:00:00", true}}) {
        options.now = LocalDateTime::Parse(start);
        ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
        const nlohmann::json state = ReadJson(folder.Path() / "state.json");
        ASSERT_FALSE(state.is_discarded());
        // The checks below run only for objects that are found. Counting them keeps the test from
        // passing when the dump has no DailyRewards or no badge.
        int seen = 0;
        for (const nlohmann::json& object : state["objects"]) {
            // In the dump, components is an object keyed by type name, unlike the array of entries
            // with a "type" in the scene files.
            if (object["components"].contains("DailyRewards")) {
                EXPECT_EQ(object["components"]["DailyRewards"]["isRewardReady"], due) << start;
                ++seen;
            }
            if (object["path"] == "Daily Button/Badge") {
                EXPECT_EQ(object["active"], due) << start;
                ++seen;
            }
        }
        EXPECT_EQ(seen, 2);
    }
}

TEST(HeadlessRun, stopsBeforeRunningWhenAFieldOfAListedSceneIsBroken) {
    ScratchFolder folder;
    const std::filesystem::path assets = folder.Path() / "assets";
    // The test works on a copy because it is about to damage a scene file.
    std::filesystem::copy(DEPOT_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);

    // Break the camera's field of view in level 1, wherever the camera sits in the file.
    const std::filesystem::path levelFile = assets / "scenes/level1.json";
    nlohmann::json level = ReadJson(levelFile);
    std::string pointer;
    // The empty pointer doubles as "not found yet": setting it ends this loop after the inner
    // break, so exactly one field is broken.
    for (std::size_t i = 0; i < level["objects"].size() && pointer.empty(); ++i) {
        nlohmann::json& object = level["objects"][i];
        if (!object.contains("components")) {
            continue;  // a prefab instance; reading the key would add it
        }
        nlohmann::json& components = object["components"];
        for (std::size_t j = 0; j < components.size(); ++j) {
            if (components[j]["type"] == "Camera") {
                components[j]["fieldOfView"] = "wide";
                // Builds the place in the form the error message uses, such as
                // /objects/3/components/1/fieldOfView for the second component of the fourth
                // object.
                pointer = "/objects/" + std::to_string(i) + "/components/" + std::to_string(j) +
                          "/fieldOfView";
                break;
            }
        }
    }
    ASSERT_FALSE(pointer.empty()) << "level1.json has no camera";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the run reads it.
    std::ofstream(levelFile) << level.dump(2);

    Options options = HeadlessOptions(folder);
    options.assets = assets;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless(options, out, err), kExitFailure);
    EXPECT_THAT(err.str(),
                HasSubstr("level1.json: " + pointer + ": expected a number, got \"wide\""));
    // Neither file may exist: the scene error has to end the program before it makes a save or a
    // dump.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "state.json"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save" / "save.db"));
}

TEST(HeadlessRun, printsWhatBecameOfASaveItCouldNotUse) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "save");
    folder.Write("save/save.db", "x");  // a save cut to one byte
    Options options = HeadlessOptions(folder);
    options.seconds = 0.1;
    std::ostringstream out;
    std::ostringstream err;
    // A save that cannot be read does not fail the run; it is reported on the error stream and the
    // game goes on.
    ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
    EXPECT_THAT(err.str(), HasSubstr("could not be read and was set aside"));
}

// The lines of an attribution event file that name `event`.
int CountEvents(const std::filesystem::path& file, const std::string& event) {
    // A file that does not exist yields no lines and so a count of 0, which suits the cases that
    // expect no ad.
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        // The discarded check comes first because value() throws on anything but an object. A line
        // without an "event" field counts as an empty name.
        count += !parsed.is_discarded() && parsed.value("event", "") == event ? 1 : 0;
    }
    return count;
}

TEST(HeadlessRun, comingBackFromTheBackgroundShowsTheAppOpenAd) {
    // Each script lasts 23 s in all (10 + 1 + 12, 23, and 10 + 13), so the cases differ in the
    // pause and resume and not in the time played.
    const struct {
        const char* what;
        const char* script;
        int appOpenShows;
    } cases[] = {
        {"sent to the background and back", "wait 10\npause\nwait 1\nresume\nwait 12\n", 1},
        {"in the foreground all along", "wait 23\n", 0},
        {"still in the background", "wait 10\npause\nwait 13\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that events written by an earlier one are not counted
        // again.
        ScratchFolder folder;
        Options options = HeadlessOptions(folder);
        options.seconds = 23;
        options.script = folder.Write("script.txt", c.script);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
        EXPECT_EQ(CountEvents(folder.Path() / "save" / SimulatedAdServices::kAttributionBFile,
                              "ShowAppOpenAd"),
                  c.appOpenShows);
    }
}

TEST(Startup, theCommandLinesAdPolicyReachesTheSimulation) {
    ScratchFolder folder;
    ComponentTypes types;
    // The types must be registered before StartEngine gets them, and both engines below use the
    // same set.
    RegisterProgramTypes(types);
    std::ostringstream err;
    Options options = HeadlessOptions(folder);
    std::unique_ptr<Engine> plain = StartEngine(options, types, err);
    ASSERT_TRUE(plain) << err.str();
    EXPECT_EQ(SimulatedAdServices::Of(plain->ads()).simulation().policy().fillRate, 1.0)
        << "the settings' own";
    EXPECT_EQ(SimulatedAdServices::Of(plain->ads()).simulation().policy().showOutcome,
              ShowOutcome::complete);
    // Ends the first engine before the second starts, since both are given the same save folder.
    plain.reset();

    options.adFillRate = 0.25;
    options.adOutcome = ShowOutcome::failToDisplay;
    // The run's seed is also the seed of the ad simulation, so one option fixes both.
    options.seed = 7;
    std::unique_ptr<Engine> engine = StartEngine(options, types, err);
    ASSERT_TRUE(engine) << err.str();
    const AdSimulationPolicy& policy = SimulatedAdServices::Of(engine->ads()).simulation().policy();
    EXPECT_EQ(policy.fillRate, 0.25);
    EXPECT_EQ(policy.showOutcome, ShowOutcome::failToDisplay);
    EXPECT_EQ(policy.seed, 7u);
}

TEST(HeadlessRun, aScriptRunWithNoTimeGivenEndsWithTheScript) {
    ScratchFolder folder;
    const std::filesystem::path script = folder.Path() / "play.txt";
    // The waits add up to 1.5 s, or 90 frames; the joystick line takes no time of its own.
    std::ofstream(script) << "wait 1\njoystick 1 0\nwait 0.5\n";
    Options options = HeadlessOptions(folder);
    options.seconds = 0;
    options.script = script;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("Ran 1.500 s of game time in 90 frames"));
}

TEST(HeadlessRun, aScriptsNowLineStartsTheClockInPlaceOfTheCommandLine) {
    ScratchFolder folder;
    Options options = HeadlessOptions(folder);
    options.seconds = 0;
    // The script's time replaces the 2024 start from HeadlessOptions, and the one second of
    // waiting brings the clock to 07:08:10.
    options.script = folder.Write("play.txt", "seed 9\nnow \"2030-05-06 07:08:09\"\nwait 1\n");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitSuccess) << err.str();
    EXPECT_EQ(ReadJson(folder.Path() / "state.json")["deviceTime"], "2030-05-06 07:08:10");
}

TEST(HeadlessRun, countsTheFramesAGameTimeTakes) {
    EXPECT_EQ(HeadlessFrameCount(5, 1.0 / 60.0), 300);
    EXPECT_EQ(HeadlessFrameCount(1, 0.1), 10);  // 1 / 0.1 is 9.999... in binary
    EXPECT_EQ(HeadlessFrameCount(1, 0.3), 4);   // a part frame counts as one
    // 0.001 s is only 0.06 of a frame, yet a run of any positive length here gets at least one.
    EXPECT_EQ(HeadlessFrameCount(0.001, 1.0 / 60.0), 1);
    // The quotient is about 6e301, far beyond a 64-bit integer, and converting such a double is
    // undefined in C++. The count stops at 10^15 instead.
    EXPECT_EQ(HeadlessFrameCount(1e300, 1.0 / 60.0), 1'000'000'000'000'000);  // no overflow
}

}  // namespace
}  // namespace depot::testing
