// The start opens the level a save belongs to. A save of the third depot whose stored level is
// unreadable, missing or no level of the build opens the third depot with its progress, taken
// from the names of the zones and tasks it holds, never the first depot with the third's keys.
#include "app/Startup.h"

#include <sqlite3.h>

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/core/SaveKeys.h"
#include "platform/loader/ScratchFolder.h"
#include "support/LogCapture.h"

namespace depot::testing {
namespace {

constexpr int kThirdDepotMoney = 127933;

// A save of the third depot, as the game writes it, with the given row for the level (none:
// missing). Its zone and task keys are named in the third depot's scene data; most of them are
// named in other depots too, and only the third has all of them.
void WriteThirdDepotSave(const std::filesystem::path& saveDir, const std::string& levelRow) {
    std::filesystem::create_directories(saveDir);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((saveDir / "save.db").string().c_str(), &database), SQLITE_OK);
    const std::string sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
        "('int','text')), value NOT NULL);"
        "INSERT INTO prefs VALUES ('userStatus', 'text', 'old'), ('currentMoney', 'int', " +
        std::to_string(kThirdDepotMoney) +
        "), ('UnlockedPort', 'int', 5), ('Pink Drink Machine', 'text', 'Unlocked'), "
        "('Money Machine', 'text', 'Unlocked'), ('Gold MachinePrice', 'int', 1200), "
        "('Office 1', 'text', 'Unlocked'), ('Send CarsProgress', 'int', 15), "
        "('Deliver DiamondsProgress', 'int', 40), ('Deliver SodasProgress', 'int', 60), "
        "('Open Money Linecollect status', 'text', 'Collected');" +
        (levelRow.empty() ? "" : "INSERT INTO prefs VALUES ('Level', " + levelRow + ");");
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(database);
}

TEST(Startup, aSaveWithoutAReadableLevelOpensTheLevelItsZonesAndTasksBelongTo) {
    const struct {
        const char* what;
        std::string levelRow;  // kind and value of the stored level
    } cases[] = {
        {"below the first", "'int', -1"},        {"zero", "'int', 0"},
        {"beyond the last", "'int', 1000"},      {"a text", "'text', 'text'"},
        {"not a 32-bit number", "'int', 1e308"}, {"missing", ""},
    };
    ComponentTypes types;
    RegisterProgramTypes(types);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        Options options;
        options.headless = true;
        options.saveDir = folder.Path() / "save";
        options.now = LocalDateTime::Parse("2024-03-01 09:00:00");
        WriteThirdDepotSave(*options.saveDir, c.levelRow);
        std::ostringstream err;
        std::unique_ptr<Engine> engine = StartEngine(options, types, err);
        ASSERT_TRUE(engine) << err.str();
        const LogCapture log;  // after the start, which opens the log file
        engine->RunFrame(options.frameTime);
        engine->RunFrame(options.frameTime);

        ASSERT_NE(engine->activeScene(), nullptr);
        EXPECT_EQ(engine->activeScene()->buildIndex(), 3);
        EXPECT_EQ(engine->store().GetInt(keys::kCurrentMoney, 0), kThirdDepotMoney);
        EXPECT_EQ(engine->store().GetString("Money Machine", ""), keys::kUnlocked);
        EXPECT_EQ(log.Count("fit level 3; opening level 3"), 1);
    }
}

}  // namespace
}  // namespace depot::testing
