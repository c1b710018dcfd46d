// The level change is one durable step: a child process plays the next-level zone to the end on
// a save file and is killed before its first, second, third ... file write (SQLite's own writes,
// syncs and deletions, through a counting file layer). After every kill the save holds either
// the old level, with no "Level" and its other keys, or exactly the three keys of the new one.
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/unlocks/PayZoneTestWorld.h"
#include "game/unlocks/UnlockNextLevel.h"
#include "platform/ads/SimulatedAdServices.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Each round of the test writes a fresh old-level save, forks a child and checks what that child
// left behind. The round number passes through PlayTheLevelChange and InstallCountingFiles into
// writesLeft, which the wrapped file calls count down until the process kills itself. The parent
// never installs the counting layer, so its own seeding and checking are not counted. Rounds go on
// with a later kill point until one child survives to its exit with kChildDone.
constexpr int kOldMoney = 180;
constexpr int kZonePrice = 120;
// Bounds the search, so a change that never completes fails the test instead of looping for ever.
constexpr int kMostKillPoints = 400;
constexpr int kChildDone = 0;
constexpr int kChildFailed = 3;

// The counting file layer, installed in the child only: before its `killAt`-th write, sync,
// truncation or deletion the process is killed, as a crash or a task killer would.
struct CountingFile {
    // Must stay the first member: SQLite passes around a sqlite3_file pointer, and Real casts that
    // same address back to CountingFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_vfs* realVfs = nullptr;
int writesLeft = 0;

void CountWrite() {
    // The count drops before the real call is made, so with killAt 1 not even the first write
    // reaches the file, and with killAt 3 exactly two calls get through. SIGKILL cannot be caught,
    // so no destructor or SQLite cleanup runs afterwards.
    if (--writesLeft == 0) {
        raise(SIGKILL);
    }
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->real;
}

// The entries are positional and must keep the order of sqlite3_io_methods; version 3 is what
// makes SQLite look at the shared-memory and fetch entries. Just the write, truncate and sync
// entries count, the others forward at once.
const sqlite3_io_methods kCountingMethods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* data, int size, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), data, size, at);
    },
    [](sqlite3_file* f, const void* data, int size, sqlite3_int64 at) {
        CountWrite();
        return Real(f)->pMethods->xWrite(Real(f), data, size, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
        CountWrite();
        return Real(f)->pMethods->xTruncate(Real(f), size);
    },
    [](sqlite3_file* f, int flags) {
        CountWrite();
        return Real(f)->pMethods->xSync(Real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 at, int size, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, size, out);
    },
    [](sqlite3_file* f, sqlite3_int64 at, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, page);
    },
};

// Has static lifetime because SQLite keeps the registered pointer instead of copying the struct.
sqlite3_vfs countingVfs;

void InstallCountingFiles(int killAt) {
    writesLeft = killAt;
    realVfs = sqlite3_vfs_find(nullptr);
    // Starting from a copy keeps the platform's own path, access, time and randomness functions;
    // just opening and deleting are replaced below.
    countingVfs = *realVfs;
    countingVfs.zName = "counting";
    countingVfs.pNext = nullptr;
    // SQLite allocates szOsFile bytes for each file, so this reserves the wrapper and the real
    // file in one block. With 8-byte pointers the wrapper takes 16 bytes and the real file starts
    // at offset 16, which is where `counting + 1` points.
    countingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + realVfs->szOsFile;
    countingVfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                           int* outFlags) {
        auto* counting = reinterpret_cast<CountingFile*>(file);
        counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
        const int result = realVfs->xOpen(realVfs, name, counting->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so the wrapper
        // must show null exactly when the real file does.
        counting->base.pMethods = counting->real->pMethods ? &kCountingMethods : nullptr;
        return result;
    };
    // Deletions count because in SQLite's default journal mode removing the rollback journal is
    // the moment a transaction commits.
    countingVfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        CountWrite();
        return realVfs->xDelete(realVfs, name, syncDir);
    };
    sqlite3_vfs_register(&countingVfs, 1);
}

// The child: opens the save, pays the zone in full and ends at once when the next level opens.
class NextLevelSource : public SceneSource {
  public:
    int SceneCount() const override { return 3; }
    // _exit runs no destructors or exit handlers, so nothing written during teardown can complete
    // a change that was not yet stored when the next scene was asked for.
    std::unique_ptr<Scene> Open(Engine&, int) override { _exit(kChildDone); }
};

// Ends by SIGKILL, by _exit in NextLevelSource::Open or by the _exit below, so the forked copy
// never returns into the test body. The counting layer goes in before the store is opened, since a
// connection keeps the VFS it was opened with.
[[noreturn]] void PlayTheLevelChange(const std::filesystem::path& folder, int killAt) {
    InstallCountingFiles(killAt);
    Engine engine(Store::OpenFile(folder), DeviceClock::Virtual(testing::SceneFixture::StartTime()),
                  testing::SceneFixture::kSeed, std::make_unique<SimulatedAdServices>());
    engine.SetSceneSource(std::make_unique<NextLevelSource>());
    auto scene = std::make_unique<Scene>(engine, "Level", 1);
    const testing::Basics basics = testing::MakeBasics(*scene);
    GameObject& object = testing::MakeObject(*scene, "Next Level Zone");
    testing::AddTriggerBox(object, {2.0f, 1.0f, 2.0f});
    auto& zone = object.AddComponent<UnlockNextLevel>();
    zone.price = kZonePrice;
    zone.gameManager = basics.gameManager;
    zone.player = basics.courier;
    zone.unlockMoneyTemplate = basics.bill;
    engine.OpenScene(std::move(scene));
    // The zone stands at the origin, so this puts the courier inside its trigger box once the
    // scene is open.
    basics.courier->transform.SetPosition(glm::vec3{0.0f});
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine.RunFrame(testing::SceneFixture::kFrameSeconds);
    }
    _exit(kChildFailed);
}

TEST(LevelChangeDurability, aKillAtAnyWriteLeavesTheOldLevelOrExactlyTheNewOne) {
    char pattern[] = "/tmp/depot-level-change-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    bool finished = false;
    int killAt = 1;
    // If the change makes 5 counted calls, rounds 1 to 5 are killed, round 6 finishes and the loop
    // leaves killAt at 7.
    for (; killAt <= kMostKillPoints && !finished; ++killAt) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            // The inner scope ends this store before fork, as an SQLite connection must not be
            // carried into a child process.
            Store old = Store::OpenFile(folder);
            old.SetString(keys::kUserStatus, keys::kOld);
            old.SetInt(keys::kCurrentMoney, kOldMoney);
            old.SetString(keys::kTutorial, keys::kCompleted);
            old.SetInt(keys::kUnlockedPort, 4);
            old.Save();
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayTheLevelChange(folder, killAt);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == kChildDone))
            << "kill point " << killAt;
        finished = !killed;

        const Store after = Store::OpenFile(folder);
        if (after.HasKey(keys::kLevel)) {
            // The three are the level, the user status and the money, so the tutorial and port
            // keys must be gone.
            EXPECT_EQ(after.Entries().size(), 3u) << "kill point " << killAt;
            EXPECT_EQ(after.GetInt(keys::kLevel, 0), 2) << "kill point " << killAt;
            EXPECT_EQ(after.GetString(keys::kUserStatus, ""), keys::kOld);
            // 180 - 120 + 200 = 260.
            EXPECT_EQ(after.GetInt(keys::kCurrentMoney, 0), kOldMoney - kZonePrice + 200)
                << "kill point " << killAt;
        } else {
            EXPECT_FALSE(finished) << "the change ended without storing the next level";
            EXPECT_EQ(after.GetString(keys::kTutorial, ""), keys::kCompleted)
                << "kill point " << killAt;
            EXPECT_EQ(after.GetInt(keys::kUnlockedPort, 0), 4) << "kill point " << killAt;
        }
    }
    EXPECT_TRUE(finished) << "the change needs more than " << kMostKillPoints << " writes";
    // killAt ends two above the number of kills, so this demands at least two killed children.
    EXPECT_GT(killAt, 3) << "the child was killed at too few points to tell anything";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace depot
