// The start opens the level a save belongs to. A save of the third depot whose stored level is
// unreadable, missing or no level of the build opens the third depot with its progress, taken
// from the names of the zones and tasks it holds, never the first depot with the third's keys.
// Ordinary saves keep their level.
#include "app/Startup.h"

#include <sqlite3.h>

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/core/SaveKeys.h"
#include "platform/loader/ScratchFolder.h"
#include "support/LogCapture.h"

namespace depot::testing {
namespace {

constexpr int kMoney = 127933;
const std::string kSaveStart =
    "INSERT INTO prefs VALUES ('userStatus', 'text', 'old'), "
    "('currentMoney', 'int', " +
    std::to_string(kMoney) + "), ('UnlockedPort', 'int', 5)";

// Most of these zone and task keys are named in other depots too; only the third has all.
const std::string kThirdDepotSave =
    kSaveStart +
    ", ('Pink Drink Machine', 'text', 'Unlocked'), ('Money Machine', 'text', 'Unlocked'), "
    "('Gold MachinePrice', 'int', 1200), ('Office 1', 'text', 'Unlocked'), "
    "('Send CarsProgress', 'int', 15), ('Deliver DiamondsProgress', 'int', 40), "
    "('Deliver SodasProgress', 'int', 60), ('Open Money Linecollect status', 'text', "
    "'Collected');";

// The first depot's zones and tasks, all of which the second depot names too.
const std::string kFirstDepotSave = kSaveStart +
                                    ", ('Egg Machine', 'text', 'Unlocked'), "
                                    "('Apple MachinePrice', 'int', 80), "
                                    "('Deliver OrangesProgress', 'int', 50);";

class StartupLevelTest : public ::testing::Test {
  protected:
    StartupLevelTest() { RegisterProgramTypes(types_); }

    // Writes a save of `rows` (SQL) and, unless `levelRow` is empty, the level's kind and value;
    // then starts the program on it and returns the build index it opens.
    int OpenedLevel(const std::string& rows, const std::string& levelRow) {
        log_.reset();
        engine_.reset();
        folder_ = std::make_unique<ScratchFolder>();
        Options options;
        options.headless = true;
        options.saveDir = folder_->Path() / "save";
        options.now = LocalDateTime::Parse("2024-03-01 09:00:00");
        WriteSave(*options.saveDir, rows, levelRow);
        std::ostringstream err;
        engine_ = StartEngine(options, types_, err);
        if (!engine_) {
            ADD_FAILURE() << err.str();
            return -1;
        }
        log_ = std::make_unique<LogCapture>();  // after the start, which opens the log file
        engine_->RunFrame(options.frameTime);
        engine_->RunFrame(options.frameTime);
        return engine_->activeScene() ? engine_->activeScene()->buildIndex() : -1;
    }

    static void WriteSave(const std::filesystem::path& saveDir, const std::string& rows,
                          const std::string& levelRow) {
        std::filesystem::create_directories(saveDir);
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open((saveDir / "save.db").string().c_str(), &database), SQLITE_OK);
        const std::string sql =
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
            "('int','text')), value NOT NULL);" +
            rows +
            (levelRow.empty() ? "" : "INSERT INTO prefs VALUES ('Level', " + levelRow + ");");
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(database);
    }

    ComponentTypes types_;
    std::unique_ptr<ScratchFolder> folder_;  // outlives the engine whose save it holds
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<LogCapture> log_;
};

TEST_F(StartupLevelTest, aSaveWithoutAReadableLevelOpensTheLevelItsZonesAndTasksBelongTo) {
    const struct {
        const char* what;
        std::string levelRow;  // kind and value of the stored level
    } cases[] = {
        {"below the first", "'int', -1"},        {"zero", "'int', 0"},
        {"beyond the last", "'int', 1000"},      {"a text", "'text', 'text'"},
        {"not a 32-bit number", "'int', 1e308"}, {"missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OpenedLevel(kThirdDepotSave, c.levelRow), 3);
        ASSERT_TRUE(engine_);
        EXPECT_EQ(log_->Count("fit level 3; opening level 3"), 1);
        EXPECT_EQ(engine_->store().GetInt(keys::kCurrentMoney, 0), kMoney);
        EXPECT_EQ(engine_->store().GetString("Money Machine", ""), keys::kUnlocked);
    }
}

TEST_F(StartupLevelTest, anOrdinarySaveKeepsItsLevel) {
    const struct {
        const char* what;
        std::string rows;
        std::string levelRow;
        int opened;
    } cases[] = {
        {"the first depot, which stores no level", kFirstDepotSave, "", 1},
        {"the second depot, just arrived", kSaveStart + ";", "'int', 2", 2},
        {"the third depot", kThirdDepotSave, "'int', 3", 3},
        {"every depot done", kSaveStart + ";", "'int', 6", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OpenedLevel(c.rows, c.levelRow), c.opened);
    }
}

// Keys of the first and the third depot together fit no level: the nearest level opens.
TEST_F(StartupLevelTest, aSaveOfNoSingleLevelWithoutAReadableLevelOpensTheNearest) {
    const std::string mixed = kSaveStart +
                              ", ('Send Cars 40Progress', 'int', 12), "
                              "('Deliver SodasProgress', 'int', 60);";
    EXPECT_EQ(OpenedLevel(mixed, "'int', -1"), 1);
    EXPECT_EQ(OpenedLevel(mixed, "'int', 1000"), 5);
    EXPECT_EQ(log_->Count("fit no level of this build; opening level 5"), 1);
}

}  // namespace
}  // namespace depot::testing
