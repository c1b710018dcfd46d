// End-to-end runs of level 1 from the real scene files, headless, through the runner's own
// functions: the autopilot plays 45 minutes from a fresh save, opens everything, buys every
// upgrade step and hires every worker, never waiting long for its next purchase, then pays the
// next-level zone and level 2 opens from the carried wallet alone; 15 more minutes from level
// 1's end take every kind of boost; a script pays
// port 1's zone and every step moves money from the wallet into the zone; a second run on the same
// save folder restores the first one's zones, stations and wallet; two autopilot runs with the
// same seed end in the same state.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptParser.h"
#include "app/ScriptPlayer.h"
#include "app/Startup.h"
#include "game/ads/MyAdsManager.h"
#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/UnlockNextLevel.h"
#include "game/unlocks/UnlockPort.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/ScratchFolder.h"
#include "platform/loader/StateDump.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "support/Sanitized.h"

namespace depot::testing {
namespace {

// Plays level 1 headless and compares three records of each run: the save store, the JSON state
// dump and the autopilot's events. `RunLevel` is the common path: it starts the engine, wraps the
// autopilot in a `WalletWatch` that samples the store before every frame, and packs the results
// into a `LevelRun`. The two script tests step the engine themselves, so that they can look at it
// between frames or stop when the script ends. `TasksManager` and `MyAdsManager` keep state
// outside the engine, so it is reset before each engine starts, or one run would leak into the
// next.
constexpr double kFortyFiveMinutes = 45 * 60;    // everything of level 1 is bought by then
constexpr double kLevelChangeSeconds = 50 * 60;  // and the next-level zone paid
// The sanitizer build runs about ten times slower; there the long run stops after a quarter of
// an hour and checks what holds at any time, not that everything is open.
constexpr double kSanitizedLongRunSeconds = 15 * 60;
// The long test compares this with `kLevelChangeSeconds` to choose its checks: 3000 s turns on
// those that need a finished level, while 900 s leaves them out.
constexpr double kLongRunSeconds = kSanitized ? kSanitizedLongRunSeconds : kLevelChangeSeconds;
// Used twice: the first opening must come before this time, and waits between purchases are
// measured only from a purchase made at or after it.
constexpr double kFirstPurchaseSeconds = 60;
constexpr double kLongestWaitForAPurchase = 3 * 60;  // after the first minute
constexpr int kLeastPlayerLevel = 5;
// Long enough for the first run to open at least two zones and buy a car station step, which the
// restart test demands so that its comparison means something.
constexpr double kRestartRunSeconds = 400;
constexpr double kWorkersBackSeconds = 5;  // the last hired worker is back after 4.5 s
constexpr double kComebackRunSeconds = 15 * 60;
constexpr double kDeterminismRunSeconds = 120;

// Level 1's state when the courier last stepped on its next-level zone before the level change:
// everything else is bought by then. (He may cross the zone earlier on his way elsewhere.)
struct LevelEnd {
    std::vector<Store::Entry> entries;
    nlohmann::json dump;
};

// Drives the input through `inner`, notes the lowest wallet the store held before any frame and
// keeps level 1's state at its end, before the level change clears the store.
class WalletWatch : public InputDriver {
  public:
    // `inner` may be null: the run then gets no input but is still watched. It is not owned and
    // must outlive the watch.
    explicit WalletWatch(InputDriver* inner) : inner_(inner) {}
    bool BeforeFrame(Engine& engine) override {
        // A store without the key counts as 0, so a frame before the first write lowers the
        // minimum to 0 but cannot fail the later check for a negative wallet.
        lowest_ = std::min(lowest_, engine.store().GetInt(keys::kCurrentMoney, 0));
        // Sampling comes before the inner driver acts, so it sees the state the previous frame
        // left. The state after the very last frame is never seen here, and `RunLevel` adds that
        // one itself.
        KeepLevelOneEnd(engine);
        // True lets the run go on. Without an inner driver nothing can stop it from here.
        return !inner_ || inner_->BeforeFrame(engine);
    }
    int lowest() const { return lowest_; }
    const std::optional<LevelEnd>& levelOneEnd() const { return levelOneEnd_; }
    // The store as level 2 found it before its first frame.
    const std::optional<std::vector<Store::Entry>>& levelTwoStart() const { return levelTwoStart_; }

  private:
    void KeepLevelOneEnd(Engine& engine) {
        Scene* scene = engine.activeScene();
        // The first sample on level 2 wins: once `levelTwoStart_` is set, later frames leave it
        // alone.
        if (!levelTwoStart_ && scene && scene->buildIndex() == 2) {
            levelTwoStart_ = engine.store().Entries();
        }
        if (!scene || scene->buildIndex() != 1) {
            return;
        }
        // The zone is looked up once per scene and kept as a bare pointer into it. A new scene
        // must replace both pointers together, or `zone_` would point into the scene that was
        // left.
        if (scene != scene_) {
            scene_ = scene;
            zone_ = scene->FindObjectOfType<UnlockNextLevel>();
        }
        // True only on the frame where the courier goes from outside to inside. Outside, inside,
        // inside, outside, inside gives two captures, and the second overwrites the first, so the
        // last visit is the one kept.
        const bool entered = zone_ && zone_->_isInside && !wasInside_;
        // Updated before the early return, because leaving the zone must be recorded too.
        // Otherwise a second visit would not count as an entry.
        wasInside_ = zone_ && zone_->_isInside;
        if (!entered) {
            return;
        }
        nlohmann::ordered_json dump = DumpState(engine);
        const GameManager* manager = scene->FindObjectOfType<GameManager>();
        // The wallet is taken from the live manager, so that the test can hold it against the
        // stored amount. -1 marks a scene without a manager and cannot be mistaken for an empty
        // wallet.
        dump["wallet"] = manager ? manager->currentMoney : -1;
        // Writing the dump out and parsing it again turns the ordered JSON into the plain type
        // that `RunLevel` reads from its file, so the same checks work on either. The entries are
        // copied at the same moment, so both describe one state.
        levelOneEnd_ = LevelEnd{engine.store().Entries(), nlohmann::json::parse(dump.dump())};
    }

    InputDriver* inner_;
    // Starts at the largest int so that the first sample always replaces it.
    int lowest_ = std::numeric_limits<int>::max();
    const Scene* scene_ = nullptr;
    const UnlockNextLevel* zone_ = nullptr;
    bool wasInside_ = false;
    std::optional<LevelEnd> levelOneEnd_;
    std::optional<std::vector<Store::Entry>> levelTwoStart_;
};

struct LevelRun {
    // Kept after the run so that tests can still read its store. The other members are copies and
    // do not depend on it.
    std::unique_ptr<Engine> engine;
    nlohmann::json dump;
    int lowestWallet = 0;
    std::deque<Autopilot::Event> events;
    // Empty when the courier never stepped on the next-level zone, as in a run that is too short.
    std::optional<LevelEnd> levelOneEnd;
    std::optional<std::vector<Store::Entry>> levelTwoStart;
};

Options RunOptions(const std::filesystem::path& saveDir, double seconds, std::uint64_t seed) {
    Options options;
    options.headless = true;
    options.seconds = seconds;
    options.saveDir = saveDir;
    options.seed = seed;
    // A fixed start time keeps anything that depends on the date the same on every machine and in
    // every run.
    options.now = LocalDateTime::Parse("2024-03-01 09:00:00");
    // The dump goes beside the save folder, not into it: a save in `first` gives
    // `first-state.json` next to it. Runs on different folders therefore never overwrite each
    // other's dump, while a second run on the same folder does, which is harmless once the first
    // has been parsed.
    options.dumpState = saveDir.parent_path() / (saveDir.filename().string() + "-state.json");
    return options;
}

// One headless run of the program's scenes on `saveDir`; with the autopilot or with no input.
LevelRun RunLevel(const std::filesystem::path& saveDir, double seconds, bool autoplay,
                  std::uint64_t seed = Options::kDefaultSeed,
                  std::optional<std::filesystem::path> assets = std::nullopt) {
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();
    Options options = RunOptions(saveDir, seconds, seed);
    options.assets = std::move(assets);
    ComponentTypes types;
    RegisterProgramTypes(types);
    std::ostringstream out;
    std::ostringstream err;
    LevelRun run;
    run.engine = StartEngine(options, types, err);
    // Not an `ASSERT`, because those return without a value and cannot be used in a function that
    // returns one. The caller must check `run.engine` before using anything else.
    EXPECT_TRUE(run.engine) << err.str();
    if (!run.engine) {
        return run;
    }
    Autopilot autopilot(out, options.frameTime, options.seed);
    // The autopilot is built in either case, so its events can be read below, but without
    // `autoplay` it never gets to drive.
    WalletWatch watch(autoplay ? &autopilot : nullptr);
    EXPECT_EQ(RunHeadlessFrames(*run.engine, options, &watch, out, err), kExitSuccess) << err.str();
    // Adds the wallet after the last frame, which the watch could not see because it looks only
    // before frames.
    run.lowestWallet = std::min(watch.lowest(), run.engine->store().GetInt(keys::kCurrentMoney, 0));
    run.events = autopilot.events();
    run.levelOneEnd = watch.levelOneEnd();
    run.levelTwoStart = watch.levelTwoStart();
    std::ifstream file(*options.dumpState);
    // With exceptions turned off, a missing or broken dump gives a discarded value, which the next
    // check reports as an ordinary test failure.
    run.dump = nlohmann::json::parse(file, nullptr, false);
    EXPECT_FALSE(run.dump.is_discarded());
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();
    return run;
}

// Every object of the dump that carries a component of `type`, with that component.
std::vector<std::pair<std::string, nlohmann::json>> WithComponent(const nlohmann::json& dump,
                                                                  const std::string& type) {
    // Results keep the order of the dump's objects. The restart test depends on this when it pairs
    // two runs' zones by index.
    std::vector<std::pair<std::string, nlohmann::json>> found;
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["components"].contains(type)) {
            found.emplace_back(object["path"].get<std::string>(), object["components"][type]);
        }
    }
    return found;
}

void CopyEntries(const std::vector<Store::Entry>& entries, Store& into) {
    for (const Store::Entry& entry : entries) {
        // Values keep their type, since the tests read numbers and texts back through different
        // getters. Keys already in `into` but not in `entries` stay, and nothing is saved here: a
        // caller with a file must do that.
        if (const int* number = std::get_if<int>(&entry.value)) {
            into.SetInt(entry.key, *number);
        } else {
            into.SetString(entry.key, std::get<std::string>(entry.value));
        }
    }
}

std::string Text(const Store& store, std::string_view key) {
    return store.GetString(key, "");
}

// What the autopilot printed for a purchase: a zone, pad, port or station step, an upgrade, or
// the next-level zone, paid in full.
bool IsPurchase(const Autopilot::Event& event) {
    // The trailing spaces make the prefix end at a whole word. "level change" has none because a
    // colon follows it in the event, as in `level change: "Level 2"`.
    for (const std::string_view start :
         {"zone ", "pad ", "port ", "station ", "upgrade ", "level change"}) {
        if (event.text.starts_with(start)) {
            return true;
        }
    }
    return false;
}

TEST(LevelOneEndToEnd, theAutopilotOpensAndBuysEverythingOfLevelOneWithinFortyFiveMinutes) {
    ScratchFolder folder;
    LevelRun run = RunLevel(folder.Path() / "save", kLongRunSeconds, true);
    ASSERT_TRUE(run.engine);
    // False in the sanitizer build, where 900 s is less than 3000 s. The checks outside
    // `everything` must therefore hold at any moment of a run, not only at its end.
    const bool everything = kLongRunSeconds >= kLevelChangeSeconds;
    // Level 1 ends at its next-level zone once all else is bought; its state is checked as it
    // was then, and the level change must have followed within the time.
    Store levelOneStore = Store::OpenInMemory();
    if (everything) {
        ASSERT_TRUE(run.levelOneEnd) << "the courier never stepped on the next-level zone";
        CopyEntries(run.levelOneEnd->entries, levelOneStore);
        // Replaces the dump of the run's end, which shows level 2, so that every loop below looks
        // at level 1.
        run.dump = run.levelOneEnd->dump;
        const Store& after = run.engine->store();
        EXPECT_EQ(after.GetInt(keys::kLevel, 0), 2) << "level 2 was not reached";
        const auto change = std::find_if(
            run.events.begin(), run.events.end(),
            [](const auto& event) { return event.text.starts_with("level change: \"Level 2\""); });
        ASSERT_NE(change, run.events.end());
        // Level 2 starts from the carried wallet alone: of level 1 nothing is left, and level 2
        // has only stored its first start's time ("inst_time") on opening.
        ASSERT_TRUE(run.levelTwoStart);
        Store levelTwoStore = Store::OpenInMemory();
        CopyEntries(*run.levelTwoStart, levelTwoStore);
        std::vector<std::string> keysAtStart;
        for (const Store::Entry& entry : *run.levelTwoStart) {
            keysAtStart.push_back(entry.key);
        }
        // Comparing the whole list also catches a key left over from level 1. The expected order
        // is byte order, which puts the capital L first.
        EXPECT_EQ(keysAtStart,
                  (std::vector<std::string>{"Level", "currentMoney", "inst_time", "userStatus"}));
        EXPECT_EQ(levelTwoStore.GetInt(keys::kLevel, 0), 2);
        EXPECT_EQ(levelTwoStore.GetString(keys::kUserStatus, ""), keys::kOld);
        const int carried = levelTwoStore.GetInt(keys::kCurrentMoney, -1);
        // The space in front stops a partial match: a carried 50 must not be found in "150 in the
        // wallet".
        EXPECT_NE(change->text.find(" " + std::to_string(carried) + " in the wallet"),
                  std::string::npos)
            << change->text;
    }
    // The checks below read through this reference: the kept copy of level 1 after a full run, or
    // the live store of a shortened one.
    const Store& store = everything ? levelOneStore : run.engine->store();

    ASSERT_FALSE(run.events.empty());
    const auto firstOpening =
        std::find_if(run.events.begin(), run.events.end(), [](const Autopilot::Event& event) {
            // Events that mention a scene are left out, since a scene that opened is not something
            // bought.
            return event.text.find("opened") != std::string::npos &&
                   event.text.find("scene") == std::string::npos;
        });
    ASSERT_NE(firstOpening, run.events.end());
    EXPECT_LT(firstOpening->time, kFirstPurchaseSeconds) << firstOpening->text;
    double lastPurchase = 0;
    for (const Autopilot::Event& event : run.events) {
        if (IsPurchase(event)) {
            // Only gaps that start at or after 60 s are measured. After a purchase at 45 s the
            // next may come at any time; after one at 70 s, the next at 240 s passes with a gap of
            // 170 s, and at 260 s it fails with 190 s.
            if (lastPurchase >= kFirstPurchaseSeconds) {
                EXPECT_LE(event.time - lastPurchase, kLongestWaitForAPurchase)
                    << "no purchase between " << lastPurchase << " s and " << event.text;
            }
            lastPurchase = event.time;
        }
    }
    if (everything) {
        double lastOnLevelOne = 0;
        for (const Autopilot::Event& event : run.events) {
            // Stops at the level change, so neither that payment nor anything bought on level 2
            // counts towards the 45 minutes.
            if (event.text.starts_with("level change")) {
                break;
            }
            lastOnLevelOne = IsPurchase(event) ? event.time : lastOnLevelOne;
        }
        EXPECT_LE(lastOnLevelOne, kFortyFiveMinutes) << "the last purchase of level 1";
    }

    EXPECT_GE(run.lowestWallet, 0);
    // The manager's wallet and the stored one must agree, or a restart would bring back a
    // different amount than the player had.
    EXPECT_EQ(run.dump["wallet"], store.GetInt(keys::kCurrentMoney, -1));
    for (const Store::Entry& entry : store.Entries()) {
        // The kind is checked first because `std::get<int>` throws on a text entry. A negative
        // value would mean that a payment took more than was left to pay.
        if (entry.kind == "int" && entry.key.ends_with("Price")) {
            EXPECT_GE(std::get<int>(entry.value), 0) << entry.key;
        }
    }

    // One number stands for all opened ports: with 2 stored, ports 1 and 2 count as open and port
    // 3 does not. Without the key, no port is open.
    const int lastPort = store.GetInt(keys::kUnlockedPort, 0);
    for (const std::string type : {"UnlockMachine", "UnlockMachineWithRV"}) {
        for (const auto& [path, zone] : WithComponent(run.dump, type)) {
            const std::string name = zone["machineName"];
            // Holds at any time: a zone that is open in the scene must be recorded as open in the
            // save, or it would be closed again at the next start.
            if (zone["_unlocked"] == true) {
                EXPECT_EQ(Text(store, name), "Unlocked") << path;
            }
            if (everything) {
                EXPECT_EQ(Text(store, name), "Unlocked") << path << " is still closed";
            }
        }
    }
    for (const std::string type : {"UnlockPort", "UnlockPortWithRV"}) {
        for (const auto& [path, zone] : WithComponent(run.dump, type)) {
            const int port = zone["portNumber"];
            // `contains` comes first because indexing a const JSON object with an absent key is
            // not allowed.
            if (zone.contains("_unlocked") && zone["_unlocked"] == true) {
                EXPECT_GE(lastPort, port) << path;
            }
            if (everything) {
                EXPECT_GE(lastPort, port) << path << " is still closed";
            }
        }
    }
    // Offices and bonuses are stored under their own names, as machines are, but each type keeps
    // its name in a different field, so the field travels with the type.
    for (const auto& [type, nameField] :
         {std::pair{"UnlockOffice", "officeName"}, std::pair{"UnlockBonus", "bonusName"}}) {
        for (const auto& [path, zone] : WithComponent(run.dump, type)) {
            if (everything) {
                EXPECT_EQ(Text(store, zone[nameField].get<std::string>()), "Unlocked")
                    << path << " is still closed";
            }
        }
    }
    for (const auto& [path, station] : WithComponent(run.dump, "UpgradeCar")) {
        const int port = station["portNumber"];
        const int index = station["carUpgradeIndex"];
        // The scene's step and the stored one must match at any time. A port without a stored step
        // counts as step 0.
        EXPECT_EQ(store.GetInt(keys::CarUpgradeIndex(port), 0), index) << path;
        if (everything) {
            // The index is that of the step in use, counted from 0, so a list of four is finished
            // at index 3.
            EXPECT_EQ(index + 1, static_cast<int>(station["carCapacityList"].size()))
                << path << " has steps left";
        }
    }
    for (const std::string type : {"UpgradePlayer", "UpgradeWorkers"}) {
        const auto stations = WithComponent(run.dump, type);
        ASSERT_EQ(stations.size(), 1u) << type;
        const nlohmann::json& station = stations.front().second;
        // Pairs each step counter with the list it walks through. The component keeps both, so the
        // end of a ladder is read from the dump and no length is fixed here.
        const std::vector<std::pair<std::string, std::string>> ladders =
            type == "UpgradePlayer"
                ? std::vector<std::pair<std::string, std::string>>{{"_playerCapacityIndex",
                                                                    "playerCapacityList"},
                                                                   {"_playerSpeedIndex",
                                                                    "playerSpeedList"},
                                                                   {"_machinesCapacityIndex",
                                                                    "machinesCapacityList"}}
                : std::vector<std::pair<std::string, std::string>>{
                      {"_hireWorkerIndex", "hireList"},
                      {"_workerCapacityIndex", "workerCapacityList"},
                      {"_workerSpeedIndex", "workerSpeedList"}};
        for (const auto& [step, list] : ladders) {
            if (everything) {
                EXPECT_EQ(station[step].get<int>() + 1, static_cast<int>(station[list].size()))
                    << type << " has " << list << " steps left";
            }
        }
    }
    const auto hired = WithComponent(run.dump, "TargetSetter");
    // The stored index equals the number of hired workers, each with one `TargetSetter`. Index 0
    // means nobody is hired, so a finished `hireList` of n entries gives n - 1 workers.
    EXPECT_EQ(static_cast<int>(hired.size()), store.GetInt(keys::kHireWorkerIndex, 0));
    if (everything) {
        EXPECT_GE(store.GetInt(keys::kPlayLevel, 0), kLeastPlayerLevel);
        // A player coming back past level 5 gets the HUD's boost offers and takes them.
        // From level 1's end, since the level change has cleared the save.
        // The comeback is about the boosts: a next-level zone out of reach keeps it on level 1.
        const std::filesystem::path assets = folder.Path() / "comeback-assets";
        // The price is changed in a copy, so the source scenes stay as they are. The recursive
        // option is needed because a plain directory copy leaves out the subfolders, `scenes`
        // among them.
        std::filesystem::copy(DEPOT_SOURCE_ASSETS, assets,
                              std::filesystem::copy_options::recursive);
        {
            const std::filesystem::path level = assets / "scenes" / "level1.json";
            std::ifstream in(level);
            std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // This matches the exact spacing and field order of the scene file. If the file is
            // laid out differently, the assertion below fails, and the comeback does not run with
            // the old price.
            const std::string zone = R"("type": "UnlockNextLevel", "price": )";
            const std::size_t at = text.find(zone);
            ASSERT_NE(at, std::string::npos);
            const std::size_t price = at + zone.size();
            // Replaces only the digits between the end of the match and the next comma: for a
            // four-digit price, four characters give way to the largest int.
            text.replace(price, text.find(',', price) - price,
                         std::to_string(std::numeric_limits<int>::max()));
            // The text is complete before the same file is opened for writing, which empties it.
            // The temporary stream closes at the end of the statement, so the run below reads a
            // finished file.
            std::ofstream(level) << text;
        }
        {
            Store atLevelEnd = Store::OpenFile(folder.Path() / "comeback");
            CopyEntries(store.Entries(), atLevelEnd);
            // Set after the copy, because the copied entries may hold a partly paid price for this
            // zone, which has to go as well as the one in the scene.
            atLevelEnd.SetInt(keys::kNextLevelPrice, std::numeric_limits<int>::max());
            // Saved and closed by the end of this block, before `RunLevel` opens the same folder.
            atLevelEnd.Save();
        }
        const LevelRun comeback = RunLevel(folder.Path() / "comeback", kComebackRunSeconds, true,
                                           Options::kDefaultSeed, assets);
        for (const std::string boost : {"boost: a drone", "boost: hover board ride",
                                        "boost: double experience", "gift room bonus started"}) {
            EXPECT_TRUE(std::any_of(
                comeback.events.begin(), comeback.events.end(),
                [&](const Autopilot::Event& event) { return event.text.starts_with(boost); }))
                << boost;
        }
    }

    // The orange task is reached early and claimed when its badge shows.
    EXPECT_TRUE(std::any_of(run.events.begin(), run.events.end(), [](const Autopilot::Event& e) {
        // Checked in the shortened run too: the task has to be claimed within a quarter of an
        // hour.
        return e.text.starts_with("task \"Deliver Oranges\" claimed");
    }));
    EXPECT_EQ(Text(store, keys::TaskCollectStatus("Deliver Oranges")), "Collected");
}

TEST(LevelOneEndToEnd, aScriptPaysPortOnesZoneStepByStepAndTheCarComes) {
    ScratchFolder folder;
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();
    // The length is 0 because the script decides when this run ends, not `RunHeadlessFrames`.
    const Options options = RunOptions(folder.Path() / "save", 0, Options::kDefaultSeed);
    ComponentTypes types;
    RegisterProgramTypes(types);
    std::ostringstream err;
    std::unique_ptr<Engine> engine = StartEngine(options, types, err);
    ASSERT_TRUE(engine) << err.str();
    // The 30 s wait is also the deadline: the loop ends with the script, so the payment must
    // finish and the car must park before then.
    ScriptParser::Parsed parsed = ScriptParser::Parse(
        "wait 0.5\nfinger up\ngoto \"Port 1 Zone\"\nwait 30\n", "pay-port-1.txt");
    ASSERT_TRUE(parsed.script) << parsed.error;
    ScriptPlayer player(std::move(*parsed.script), options.frameTime);

    const Store& store = engine->store();
    const std::string priceKey = keys::PortPrice(1);
    std::optional<int> balance;  // wallet minus remaining price: what a step takes from one
                                 // it takes off the other
    std::optional<int> lastPrice;
    int steps = 0;
    std::optional<double> openedAt;
    std::optional<double> carParkedAt;
    for (long long frame = 0; !player.Finished(); ++frame) {
        ASSERT_TRUE(player.BeforeFrame(*engine)) << player.error();
        ASSERT_TRUE(engine->RunFrame(options.frameTime));
        // The time at the end of the frame, hence the + 1: after frame 0, one frame time has
        // passed.
        const double now = static_cast<double>(frame + 1) * options.frameTime;
        Scene& scene = *engine->activeScene();
        if (!balance) {
            const GameManager* manager = scene.FindObjectOfType<GameManager>();
            for (UnlockPort* zone : scene.FindObjectsOfType<UnlockPort>()) {
                if (manager && zone->portNumber == 1) {
                    // Taken from the live objects before anything is paid. With 100 in the wallet
                    // and a price of 60 the balance is 40; a step of 10 leaves 90 and 50, and the
                    // difference is still 40.
                    balance = manager->currentMoney - zone->price;
                }
            }
        }
        // The price is stored only from the first payment on, so until then there is no pair of
        // stored values to compare.
        if (!store.HasKey(priceKey)) {
            continue;  // no step yet
        }
        ASSERT_TRUE(balance);
        const int price = store.GetInt(priceKey, 0);
        if (!openedAt) {
            // Wallet and price are read after the same frame, so a step that had changed only one
            // of them would show here. The opening frame is still checked, because `openedAt` is
            // set further down.
            EXPECT_EQ(store.GetInt(keys::kCurrentMoney, 0) - price, *balance)
                << "at " << now << " s: price " << price << ", wallet "
                << store.GetInt(keys::kCurrentMoney, 0);
            // An empty `lastPrice` differs from every number, so the first stored price counts as
            // a step. Prices of 50, 50 and 40 make two steps.
            steps += lastPrice != price ? 1 : 0;
            lastPrice = price;
            if (store.GetInt(keys::kUnlockedPort, 0) == 1) {
                openedAt = now;
            }
        }
        for (CarManager* car : scene.FindObjectsOfType<CarManager>()) {
            const CarController* controller = car->carController.get();
            // Only the first arrival is kept. Cars for other ports, or with no controller, do not
            // count.
            if (!carParkedAt && car->isReadyToLoad && controller && controller->portNumber == 1) {
                carParkedAt = now;
            }
        }
    }
    ASSERT_TRUE(openedAt) << "port 1 never opened";
    // The default of -1 tells a missing key from a price paid down to 0.
    EXPECT_EQ(store.GetInt(priceKey, -1), 0);
    // A zone paid in one go would pass the balance check without testing it, so more than one step
    // is required.
    EXPECT_GT(steps, 1);
    ASSERT_TRUE(carParkedAt) << "no car came to port 1";
    EXPECT_GT(*carParkedAt, *openedAt);
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();
}

TEST(LevelOneEndToEnd, aScriptStepsOnTheCourierStationAndTapsItsCapacityButton) {
    ScratchFolder folder;
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();
    {
        Store store = Store::OpenFile(folder.Path() / "save");
        store.SetInt(keys::kUnlockedPort, 1);  // the stations come with the first port
        // The block closes this store before `StartEngine` opens the same folder.
        store.Save();
    }
    const Options options = RunOptions(folder.Path() / "save", 0, Options::kDefaultSeed);
    ComponentTypes types;
    RegisterProgramTypes(types);
    std::ostringstream err;
    std::unique_ptr<Engine> engine = StartEngine(options, types, err);
    ASSERT_TRUE(engine) << err.str();
    // The waits give the courier's arrival time to open the panel before the tap, and the tap time
    // to take effect before the checks.
    ScriptParser::Parsed parsed = ScriptParser::Parse(
        "wait 0.5\ngoto \"Port 1 Extras/Courier Station\"\nwait 0.5\n"
        "tap \"HUD/Courier Upgrades/Row 1/Buy Button\"\nwait 0.5\n",
        "buy-capacity.txt");
    ASSERT_TRUE(parsed.script) << parsed.error;
    ScriptPlayer player(std::move(*parsed.script), options.frameTime);
    while (!player.Finished()) {
        ASSERT_TRUE(player.BeforeFrame(*engine)) << player.error();
        ASSERT_TRUE(engine->RunFrame(options.frameTime));
    }
    const Store& store = engine->store();
    Scene& scene = *engine->activeScene();
    EXPECT_TRUE(scene.FindObjectOfType<GameManager>()->opnedUI);
    EXPECT_EQ(store.GetInt(keys::kPlayerCapacityIndex, 0), 1);
    // The save above holds no wallet, so the game begins with its first-start money. The first
    // capacity step costs 40, and this also shows that one tap buys only one step.
    EXPECT_EQ(store.GetInt(keys::kCurrentMoney, 0), GameManager::kFirstStartMoney - 40);
    TasksManager::ResetClassState();
    MyAdsManager::ResetClassState();
}

TEST(LevelOneEndToEnd, aSecondRunOnTheSaveRestoresTheZonesStationsAndWalletOfTheFirst) {
    ScratchFolder folder;
    const std::filesystem::path save = folder.Path() / "save";
    const LevelRun first = RunLevel(save, kRestartRunSeconds, true);
    ASSERT_TRUE(first.engine);
    const int wallet = first.dump["wallet"];
    // Without the autopilot nothing is bought, so differences come from the restore alone. The 5 s
    // leave time for the last worker, who needs 4.5 s.
    const LevelRun second = RunLevel(save, kWorkersBackSeconds, false);
    ASSERT_TRUE(second.engine);

    EXPECT_EQ(second.dump["wallet"], wallet);
    int openedBefore = 0;
    for (const std::string type : {"UnlockMachine", "UnlockMachineWithRV", "UnlockPort"}) {
        const auto before = WithComponent(first.dump, type);
        const auto after = WithComponent(second.dump, type);
        ASSERT_EQ(before.size(), after.size());
        // Pairing by index works because both dumps list the same scene's objects in the same
        // order; the size check above keeps the index in range.
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i].second["_unlocked"] == true) {
                ++openedBefore;
                EXPECT_EQ(after[i].second["_unlocked"], true) << after[i].first;
            }
        }
    }
    // Without this the loop above would also pass if the first run had opened nothing.
    EXPECT_GE(openedBefore, 2) << "the first run opened too little to tell";
    const auto stationsBefore = WithComponent(first.dump, "UpgradeCar");
    const auto stationsAfter = WithComponent(second.dump, "UpgradeCar");
    ASSERT_EQ(stationsBefore.size(), stationsAfter.size());
    int stepsBefore = 0;
    for (std::size_t i = 0; i < stationsBefore.size(); ++i) {
        stepsBefore += stationsBefore[i].second["carUpgradeIndex"].get<int>();
        EXPECT_EQ(stationsAfter[i].second["carUpgradeIndex"],
                  stationsBefore[i].second["carUpgradeIndex"])
            << stationsAfter[i].first;
        // The price is compared as well as the step, so money already paid towards the next step
        // must survive the restart.
        EXPECT_EQ(stationsAfter[i].second["upgradePrice"], stationsBefore[i].second["upgradePrice"])
            << stationsAfter[i].first;
    }
    EXPECT_GE(stepsBefore, 1) << "the first run bought no station step";
    for (const std::string type : {"UpgradePlayer", "UpgradeWorkers"}) {
        const nlohmann::json before = WithComponent(first.dump, type).at(0).second;
        const nlohmann::json after = WithComponent(second.dump, type).at(0).second;
        for (const auto& [field, value] : before.items()) {
            // Picks the step counters by the shape of their names, such as `_playerSpeedIndex`,
            // and so covers a counter added later under the same pattern. Other fields may differ
            // between the runs.
            if (field.starts_with("_") && field.ends_with("Index")) {
                EXPECT_EQ(after[field], value) << type << "." << field;
            }
        }
    }
    EXPECT_EQ(WithComponent(second.dump, "TargetSetter").size(),
              WithComponent(first.dump, "TargetSetter").size());
}

TEST(LevelOneEndToEnd, hiredWorkersComeBackWithTheStoredStackAndSpeedAtTheNextStart) {
    ScratchFolder folder;
    const std::filesystem::path save = folder.Path() / "save";
    {
        Store store = Store::OpenFile(save);
        // Marks a returning player, so the start reads the save and is not treated as a first one.
        store.SetString(keys::kUserStatus, "old");
        store.SetInt(keys::kLevel, 1);
        store.SetInt(keys::kUnlockedPort, 1);  // the stations come with the first port
        store.SetInt(keys::kHireWorkerIndex, 2);
        store.SetInt(keys::kWorkerCapacityIndex, 1);
        store.SetInt(keys::kWorkerSpeedIndex, 1);
        store.Save();
    }
    const LevelRun run = RunLevel(save, kWorkersBackSeconds, false);
    ASSERT_TRUE(run.engine);
    const nlohmann::json station = WithComponent(run.dump, "UpgradeWorkers").at(0).second;
    const nlohmann::json manager = WithComponent(run.dump, "WorkersManager").at(0).second;
    // The stored index 1 must select the second entry of the station's own list. Reading the
    // expected value from the dump keeps the test valid when the lists are rebalanced.
    EXPECT_EQ(manager["maxHold"], station["workerCapacityList"][1]);
    EXPECT_EQ(manager["workerSpeed"], station["workerSpeedList"][1]);
    EXPECT_EQ(WithComponent(run.dump, "TargetSetter").size(), 2u);
    EXPECT_EQ(WithComponent(run.dump, "WorkerController").size(), 2u);
}

TEST(LevelOneEndToEnd, twoAutopilotRunsWithTheSameSeedEndInTheSameState) {
    ScratchFolder folder;
    // Each run gets its own empty folder, since a shared one would let the second run continue the
    // first. The seed is passed to both so that they draw the same random numbers.
    const LevelRun first = RunLevel(folder.Path() / "first", kDeterminismRunSeconds, true, 7);
    const LevelRun second = RunLevel(folder.Path() / "second", kDeterminismRunSeconds, true, 7);
    ASSERT_TRUE(first.engine && second.engine);
    // Compares the whole dump, so a difference in any object's dumped state fails the test, even
    // when the events agree.
    EXPECT_EQ(first.dump, second.dump);
    ASSERT_EQ(first.events.size(), second.events.size());
    for (std::size_t i = 0; i < first.events.size(); ++i) {
        EXPECT_EQ(first.events[i].text, second.events[i].text);
        // Times are compared exactly, without a tolerance: both runs add up the same frame times
        // in the same order, so any difference means that they took different paths.
        EXPECT_EQ(first.events[i].time, second.events[i].time);
    }
}

}  // namespace
}  // namespace depot::testing
