// Tests of the persistent store: values and kinds in memory, write-back to the save file in one
// transaction per frame, and unreadable save files moved aside.
#include "platform/store/Store.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace depot {
namespace {

namespace fs = std::filesystem;

// ---- In memory ---------------------------------------------------------------------------------

TEST(Store, givesTheDefaultForAMissingKey) {
    const Store store = Store::OpenInMemory();
    EXPECT_EQ(store.GetInt("currentMoney", 7), 7);
    EXPECT_EQ(store.GetString("userStatus", "new"), "new");
    // Handing out a default does not store it: after two reads the key is still missing. The store
    // is const, so reads alone cannot add anything.
    EXPECT_FALSE(store.HasKey("currentMoney"));
}

// The keys differ only in a space, in the case of one letter or in a trailing blank, and each
// counts as a key of its own. Nothing is trimmed or folded, so callers must spell a key exactly as
// it was written.
TEST(Store, keepsValuesUnderExactCaseSensitiveKeys) {
    Store store = Store::OpenInMemory();
    store.SetInt("Machine 1Price", 40);
    store.SetInt("Office 1 Price", 90);
    store.SetString("Machine 1", "Unlocked");
    store.SetString("empty", "");

    EXPECT_EQ(store.GetInt("Machine 1Price", 0), 40);
    EXPECT_EQ(store.GetInt("Office 1 Price", 0), 90);
    EXPECT_EQ(store.GetInt("machine 1Price", -1), -1);
    EXPECT_EQ(store.GetInt("Machine 1 Price", -1), -1);
    EXPECT_EQ(store.GetString("Machine 1", ""), "Unlocked");
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("Machine 1 "));
}

// A value has one kind, and reading it as the other gives the caller's default instead of a
// conversion or an error. HasKey alone therefore does not tell which getter will find the value.
TEST(Store, readingTheOtherKindGivesTheDefault) {
    Store store = Store::OpenInMemory();
    store.SetInt("Level", 3);
    store.SetString("tutorial", "Completed");
    EXPECT_EQ(store.GetString("Level", "none"), "none");
    EXPECT_EQ(store.GetInt("tutorial", 5), 5);
    // The value itself is untouched by the wrong read.
    EXPECT_EQ(store.GetInt("Level", 0), 3);
}

// A key holds one value at a time: writing the other kind replaces both value and kind, so the old
// number cannot be read any more once the text is set.
TEST(Store, latestWriteDecidesTheKind) {
    Store store = Store::OpenInMemory();
    store.SetInt("key", 3);
    store.SetString("key", "three");
    EXPECT_EQ(store.GetString("key", ""), "three");
    EXPECT_EQ(store.GetInt("key", -1), -1);
    store.SetInt("key", 4);
    EXPECT_EQ(store.GetInt("key", -1), 4);
}

TEST(Store, deleteAllForgetsEveryKey) {
    Store store = Store::OpenInMemory();
    store.SetInt("currentMoney", 500);
    store.SetString("userStatus", "old");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("currentMoney"));
    EXPECT_EQ(store.GetString("userStatus", "new"), "new");
    EXPECT_TRUE(store.Entries().empty());
}

TEST(Store, aSealedStoreRefusesWritesAndClearingUntilUnsealed) {
    Store store = Store::OpenInMemory();
    store.SetInt("Level", 2);
    // While sealed, writes and clearing are dropped without an error, and reads go on as usual.
    // The three calls below try a new key, a change of kind and a full clear, and Level must still
    // read 2 as a number afterwards.
    store.Seal();
    store.SetInt("Open ZonesProgress", 1);
    store.SetString("Level", "3");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Open ZonesProgress"));
    EXPECT_EQ(store.GetInt("Level", 0), 2);
    store.Unseal();
    store.SetInt("Open ZonesProgress", 1);
    EXPECT_EQ(store.GetInt("Open ZonesProgress", 0), 1);
}

// The order is by character code, so the capital C comes before the small a. It does not depend on
// the order of writing, which was b, a, C.
TEST(Store, listsEntriesInKeyOrderWithTheirKinds) {
    Store store = Store::OpenInMemory();
    store.SetString("b", "two");
    store.SetInt("a", 1);
    store.SetInt("C", 3);
    const std::vector<Store::Entry> entries = store.Entries();
    // An assertion that ends the test, because the lines below index the list and would read past
    // its end if an entry were missing.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "C");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].kind, "int");
    // std::get throws if the variant holds the other type, so this also checks that the value's
    // type agrees with the kind beside it.
    EXPECT_EQ(std::get<int>(entries[1].value), 1);
    EXPECT_EQ(entries[2].kind, "text");
    EXPECT_EQ(std::get<std::string>(entries[2].value), "two");
}

TEST(Store, inMemoryStoreHasNoStartupNotice) {
    Store store = Store::OpenInMemory();
    EXPECT_FALSE(store.TakeNotice());
}

// ---- On disk -----------------------------------------------------------------------------------

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "depot-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            // Recorded as a failure without leaving, because GoogleTest's ASSERT macros return
            // from the function and cannot be used in a constructor.
            ADD_FAILURE() << "cannot create a temporary folder";
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code does not report failures by throwing; an exception that
        // leaves a destructor would end the whole test program.
        std::error_code error;
        fs::remove_all(path_, error);
    }
    // A copy would remove the same folder a second time, possibly while the other one is still
    // using it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A second connection to the save file, as another program would see it.
class Observer {
  public:
    explicit Observer(const fs::path& file) {
        // Opens without the create flag, so a missing save is not replaced by an empty database
        // that would change what the test sees.
        sqlite3_open_v2(file.string().c_str(), &database_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Observer() { sqlite3_close(database_); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    void Execute(const char* sql) {
        // SQLite allocates the message on failure and the caller has to free it. On success it
        // stays null, which both the output line and sqlite3_free accept.
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(database_, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    // Sees only what has been committed, or what this connection wrote itself. Gives -1 if the
    // query cannot run, for example without a prefs table, so that a failure is not mistaken for
    // an empty table.
    int CountRows() {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database_, "SELECT count(*) FROM prefs", -1, &statement, nullptr);
        const int rows =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* database_ = nullptr;
};

// The numbers in the log's headers are read with the highest byte first: the bytes 00 00 10 00
// give 4096. The caller makes sure that four bytes exist from the offset on.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the cast a byte of 0x80 or more could be negative as a plain char and would fill
        // the upper bits with ones.
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// A file that does not exist gives an empty string, which CountCommits relies on when there is no
// log yet.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the commits in the write-ahead log: every frame whose "database size after commit"
// field is set ends one transaction. Frames left over from an earlier log generation carry
// other salts and end the count.
int CountCommits(const fs::path& saveFile) {
    // The suffix is added to a copy of the path with +=, which extends the file name; the /
    // operator would look for a file inside the save.
    const std::string log = ReadBytes(fs::path(saveFile) += "-wal");
    constexpr std::size_t kLogHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    if (log.size() < kLogHeader) {
        return 0;
    }
    // Every frame is its header followed by one page, and the page size stands in the log's
    // header. With pages of 4096 bytes a frame takes 4120.
    const std::size_t frameSize = kFrameHeader + BigEndian32(log, 8);
    const std::uint32_t salt1 = BigEndian32(log, 16);
    const std::uint32_t salt2 = BigEndian32(log, 20);
    int commits = 0;
    // Stops before a last frame that is not complete, so no read goes past the end of the bytes.
    for (std::size_t frame = kLogHeader; frame + frameSize <= log.size(); frame += frameSize) {
        if (BigEndian32(log, frame + 8) != salt1 || BigEndian32(log, frame + 12) != salt2) {
            break;
        }
        commits += BigEndian32(log, frame + 4) != 0 ? 1 : 0;
    }
    return commits;
}

// Lists only the saves themselves. A log or shared-memory file set aside with a save shares its
// prefix and is left out, so the size of the result is the number of saves set aside. The order is
// whatever the folder gives.
std::vector<fs::path> SetAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.broken-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Each test gets its own folder. Stores opened in a test body are destroyed before the fixture, so
// they are closed by the time the folder is removed.
class StoreFile : public ::testing::Test {
  protected:
    fs::path SaveFile() const { return folder_.Path() / Store::kFileName; }
    Store Open() const { return Store::OpenFile(folder_.Path()); }

    void WriteGarbage(const std::string& bytes) const {
        // Opening for output cuts an existing file to nothing first, so this replaces a save that
        // is already there.
        std::ofstream out(SaveFile(), std::ios::binary);
        out << bytes;
    }

    TemporaryFolder folder_;
};

// The inner block closes the first store before the file is opened again, so the values can only
// come from disk.
TEST_F(StoreFile, keepsValuesAcrossCloseAndReopen) {
    {
        Store store = Open();
        store.SetInt("currentMoney", 1234);
        store.SetString("Reward_Claim_Datetime", "2024-05-01 10:00:00");
        store.SetInt("negative", -5);
        store.Save();
    }
    Store reopened = Open();
    EXPECT_EQ(reopened.GetInt("currentMoney", 0), 1234);
    EXPECT_EQ(reopened.GetString("Reward_Claim_Datetime", ""), "2024-05-01 10:00:00");
    EXPECT_EQ(reopened.GetInt("negative", 0), -5);
    EXPECT_FALSE(reopened.TakeNotice());
}

// There is no Save here: closing the store has to get the pending write-backs into the file, in
// order, so that the text wins over the number.
TEST_F(StoreFile, keepsTheKindOfTheLatestWriteAcrossReopen) {
    {
        Store store = Open();
        store.SetInt("key", 1);
        store.WriteBack();
        store.SetString("key", "one");
        store.WriteBack();
    }
    Store reopened = Open();
    EXPECT_EQ(reopened.GetString("key", ""), "one");
    EXPECT_EQ(reopened.GetInt("key", -1), -1);
}

TEST_F(StoreFile, keepsBothKeysOfOneFrameTogether) {
    Store store = Open();
    // Opening a new save may already have committed something, such as its table, so the test
    // counts from here instead of from zero.
    const int commitsBefore = CountCommits(SaveFile());

    store.SetInt("1Price", 80);
    store.SetInt("currentMoney", 20);
    EXPECT_EQ(CountCommits(SaveFile()), commitsBefore) << "nothing is written before write-back";
    store.WriteBack();
    // WriteBack only hands the changes to the writer. Reading the log before the writer is done
    // could miss the commit.
    store.WaitForWrites();

    // Two keys, one commit: a price and the money paid for it reach the file together or not at
    // all, even if the game dies in between.
    EXPECT_EQ(CountCommits(SaveFile()), commitsBefore + 1);
    Observer observer(SaveFile());
    EXPECT_EQ(observer.CountRows(), 2);
}

TEST_F(StoreFile, writesNothingWhenNothingChanged) {
    Store store = Open();
    store.SetInt("currentMoney", 20);
    store.WriteBack();
    store.WaitForWrites();
    const int commitsBefore = CountCommits(SaveFile());

    // Two ways of having nothing to write: no call at all since the last write-back, and a set
    // that repeats the stored value. Neither may cost a commit.
    store.WriteBack();
    store.SetInt("currentMoney", 20);  // the same value again
    store.WriteBack();
    store.WaitForWrites();

    EXPECT_EQ(CountCommits(SaveFile()), commitsBefore);
}

TEST_F(StoreFile, deleteAllReachesTheFileAtWriteBack) {
    {
        Store store = Open();
        store.SetInt("currentMoney", 999);
        store.SetString("Machine 1", "Unlocked");
        store.WriteBack();
        // The clear and the key set after it go out in the same write-back. The clear has to be
        // applied first, or it would take userStatus with it.
        store.DeleteAll();
        store.SetString("userStatus", "old");
        store.WriteBack();
    }
    Store reopened = Open();
    EXPECT_FALSE(reopened.HasKey("currentMoney"));
    EXPECT_FALSE(reopened.HasKey("Machine 1"));
    EXPECT_EQ(reopened.GetString("userStatus", "new"), "old");
    EXPECT_EQ(reopened.Entries().size(), 1u);
}

TEST_F(StoreFile, keepsChangesOfAFailedWriteForTheNextWriteBack) {
    Store store = Open();
    Observer other(SaveFile());
    // Takes SQLite's only write lock, so the store's commit fails while reading stays possible.
    other.Execute("BEGIN IMMEDIATE");  // holds the write lock, as a full disk would refuse

    store.SetInt("currentMoney", 77);
    store.WriteBack();
    store.WaitForWrites();
    // The failed write does not undo the change in memory; play goes on with the new value.
    EXPECT_EQ(store.GetInt("currentMoney", 0), 77);

    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice) << "the player learns that the game cannot be saved";
    EXPECT_NE(notice->find("cannot be saved"), std::string::npos);
    // Fails a second time under the same lock. The notice was already taken, and a lasting problem
    // must not raise a new one in every frame.
    store.WriteBack();
    store.WaitForWrites();
    EXPECT_FALSE(store.TakeNotice()) << "told once";

    other.Execute("ROLLBACK");
    EXPECT_EQ(other.CountRows(), 0);
    // Nothing was set since the failure, so the row that appears now can only be the change kept
    // from the failed write.
    store.WriteBack();
    store.WaitForWrites();
    EXPECT_EQ(other.CountRows(), 1);
}

// A long play writes back in every frame, each frame its own commit, with no durable save for a
// long while: the write-ahead log is copied into the file as it fills, so it stays near the
// writer's checkpoint size of 1000 pages (about 4 MiB) where 3000 commits left in it take 24 MiB.
TEST_F(StoreFile, keepsTheWriteAheadLogBoundedOverALongPlay) {
    constexpr int kFrames = 3000;
    // 6 MiB: above the roughly 4 MiB at which the log is copied back, far below the 24 MiB of a
    // log that is never copied.
    constexpr std::uintmax_t kMostLogBytes = 6u << 20;
    Store store = Open();
    const fs::path log = fs::path(SaveFile()) += "-wal";
    std::uintmax_t largest = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        store.SetInt("currentMoney", frame);
        // Cycles through 40 keys, so frame 83 writes key 3. The table stays small while each frame
        // still changes two rows, and the log's size reflects the number of commits, not of keys.
        store.SetInt("key " + std::to_string(frame % 40), frame);
        store.WriteBack();
        // Waiting in every frame lets the size be read after that frame's commit, so the largest
        // value is not missed.
        store.WaitForWrites();
        std::error_code error;
        const std::uintmax_t size = fs::file_size(log, error);
        // A log that cannot be measured counts as 0 and never hides a larger size seen earlier.
        largest = std::max(largest, error ? 0 : size);
    }
    // Guards the limit below, which would also hold if there were no log at all.
    EXPECT_GT(largest, 0u) << "the save keeps a write-ahead log";
    EXPECT_LT(largest, kMostLogBytes);
    Store reopened = Open();
    EXPECT_EQ(reopened.GetInt("currentMoney", 0), kFrames - 1);
}

// Save() returns before the disk is done; what is written back after it still lands after it.
TEST_F(StoreFile, writesBackInTheOrderOfTheCallsAcrossADurableSave) {
    {
        Store store = Open();
        store.SetInt("currentMoney", 1);
        store.SetString("Machine 1", "Unlocked");
        store.Save();
        // Comes after a Save that may still be on its way to disk. If the two changed places,
        // Machine 1 would be back in the file.
        store.DeleteAll();
        store.SetInt("currentMoney", 2);
        store.WriteBack();
        store.SetInt("currentMoney", 3);
        store.Save();
        // The last value goes out with a plain write-back and the closing of the store, and still
        // has to land after the second Save.
        store.SetInt("currentMoney", 4);
        store.WriteBack();
    }
    Store reopened = Open();
    EXPECT_EQ(reopened.GetInt("currentMoney", 0), 4);
    EXPECT_FALSE(reopened.HasKey("Machine 1"));
}

TEST_F(StoreFile, leavesASaveThatAnotherCopyHoldsWhereItIs) {
    {
        Store store = Open();
        store.SetInt("currentMoney", 500);
        store.Save();
    }
    Observer other(SaveFile());
    // In write-ahead mode an exclusive transaction alone still lets others read. Exclusive locking
    // keeps them out completely, as the test needs for a save held by another program.
    other.Execute("PRAGMA locking_mode=EXCLUSIVE");
    other.Execute("BEGIN EXCLUSIVE");

    Store store = Open();
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("Another copy"), std::string::npos);
    other.Execute("ROLLBACK");
    // A locked save cannot be read, yet it is not broken. Moving it would take the file away from
    // the copy that is using it.
    EXPECT_TRUE(SetAsideFiles(folder_.Path()).empty()) << "nothing is moved aside";
    EXPECT_EQ(other.CountRows(), 1);
}

TEST_F(StoreFile, movesAGarbageFileAsideAndStartsFresh) {
    const std::string garbage = "this is not a database, just some bytes\n\x01\x02\x03";
    WriteGarbage(garbage);

    Store store = Open();
    EXPECT_TRUE(store.Entries().empty());
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("set aside"), std::string::npos);
    // Taking the notice clears it, so the caller can ask in every frame and show it once.
    EXPECT_FALSE(store.TakeNotice()) << "the notice is given once";

    const std::vector<fs::path> setAside = SetAsideFiles(folder_.Path());
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(ReadBytes(setAside.front()), garbage);

    // The store that replaced the broken file is a normal one: it saves, and opening it again
    // raises no notice.
    store.SetInt("currentMoney", 150);
    store.Save();
    store.WaitForWrites();
    Store reopened = Open();
    EXPECT_EQ(reopened.GetInt("currentMoney", 0), 150);
    EXPECT_FALSE(reopened.TakeNotice());
}

// The two openings follow each other at once, so the name given to a file set aside must not rest
// on a coarse clock alone. Each has to get a free name.
TEST_F(StoreFile, neverOverwritesAnEarlierBrokenSave) {
    WriteGarbage("first broken save");
    { Store store = Open(); }
    WriteGarbage("second broken save");
    { Store store = Open(); }

    std::vector<std::string> contents;
    for (const fs::path& file : SetAsideFiles(folder_.Path())) {
        contents.push_back(ReadBytes(file));
    }
    // Folders are listed in no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken save", "second broken save"}));
}

TEST_F(StoreFile, playsFromASoundSaveItCannotWriteAndLeavesItUntouched) {
    {
        Store store = Open();
        store.SetInt("currentMoney", 640);
        store.Save();
    }
    // Taken after the first store has closed, so the file is complete and any later difference
    // comes from the read-only store.
    const std::string before = ReadBytes(SaveFile());

    Store store = Store::OpenFile(folder_.Path(), SaveAccess::readOnly);
    EXPECT_EQ(store.GetInt("currentMoney", 0), 640);
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("cannot be written"), std::string::npos) << *notice;
    // A sound save that merely cannot be written must not be reported, or treated, as a broken
    // one.
    EXPECT_EQ(notice->find("set aside"), std::string::npos) << *notice;
    store.SetInt("currentMoney", 10);
    // Both ways of writing are tried. They must neither fail loudly nor touch the file, and the
    // changed value lives on in memory only.
    store.WriteBack();
    store.Save();
    EXPECT_EQ(store.GetInt("currentMoney", 0), 10) << "play goes on in memory";

    EXPECT_EQ(ReadBytes(SaveFile()), before);
    EXPECT_TRUE(SetAsideFiles(folder_.Path()).empty());
}

TEST_F(StoreFile, aFolderItCannotWriteWithNoSaveYetMakesNoFileAndSaysSo) {
    Store store = Store::OpenFile(folder_.Path(), SaveAccess::readOnly);
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("cannot be saved"), std::string::npos) << *notice;
    // Opening a database for writing would normally create the file; here even an empty one would
    // be wrong.
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(StoreFile, keepsABrokenSaveItCannotMoveAsideAndSaysSo) {
    WriteGarbage("not a database, in a folder the game cannot write");
    // The file is broken, but read-only access forbids the rename that would set it aside. It has
    // to stay byte for byte, and the player is told so.
    Store store = Store::OpenFile(folder_.Path(), SaveAccess::readOnly);
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("kept as it was"), std::string::npos) << *notice;
    EXPECT_TRUE(SetAsideFiles(folder_.Path()).empty());
    EXPECT_EQ(ReadBytes(SaveFile()), "not a database, in a folder the game cannot write");
}

// A save of a few pages cut to `size` bytes.
std::string CutSave(const fs::path& folder, std::size_t size) {
    {
        Store store = Store::OpenFile(folder);
        // 200 entries of some 50 bytes each fill several pages, so even the longest cut below
        // removes real data.
        for (int i = 0; i < 200; ++i) {
            store.SetString("key " + std::to_string(i), std::string(40, 'x'));
        }
        store.Save();
    }
    std::string bytes = ReadBytes(folder / Store::kFileName);
    // Makes sure that resize shortens the save; a larger size would pad it with zero bytes
    // instead.
    EXPECT_GT(bytes.size(), size);
    bytes.resize(size);
    // The whole save is removed, so that the caller can put the cut bytes in its place.
    fs::remove(folder / Store::kFileName);
    return bytes;
}

TEST_F(StoreFile, movesAsideEveryFileCutShortInsteadOfWritingOverIt) {
    // The cuts fall in different places: 1 and 15 bytes end inside SQLite's 16-byte signature, 100
    // is exactly its file header, 600 ends within the first page, and 4097 leaves one byte of the
    // second when pages are 4096 bytes.
    for (const std::size_t size : {1u, 15u, 100u, 600u, 4097u}) {
        SCOPED_TRACE(size);
        TemporaryFolder folder;
        const std::string cut = CutSave(folder.Path(), size);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the store opens it.
        std::ofstream(folder.Path() / Store::kFileName, std::ios::binary) << cut;

        Store store = Store::OpenFile(folder.Path());
        const auto notice = store.TakeNotice();
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find("set aside"), std::string::npos);
        const std::vector<fs::path> setAside = SetAsideFiles(folder.Path());
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_EQ(ReadBytes(setAside.front()), cut);
    }
}

// The parameter is the SQL that builds the database. Each result is a valid SQLite file, so only a
// check of its tables can tell that it is not a save.
class StoreFileShape : public StoreFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoreFileShape, movesAsideADatabaseOfTheWrongShape) {
    {
        sqlite3* database = nullptr;
        sqlite3_open(SaveFile().string().c_str(), &database);
        ASSERT_EQ(sqlite3_exec(database, GetParam(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
    }
    // Read before the store opens the file, to show that the check itself leaves no trace in what
    // is set aside.
    const std::string before = ReadBytes(SaveFile());
    Store store = Open();
    EXPECT_TRUE(store.TakeNotice());
    const std::vector<fs::path> setAside = SetAsideFiles(folder_.Path());
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(ReadBytes(setAside.front()), before) << "the file set aside is the player's file";
    EXPECT_TRUE(store.Entries().empty());
}

// In turn: a prefs table without the kind column, one whose key column has another name, and a
// database without prefs. The first also holds a row, which must not turn up in the new store.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StoreFileShape,
    ::testing::Values(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL);"
        "INSERT INTO prefs VALUES('currentMoney', 5)",
        "CREATE TABLE prefs(name TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)",
        "CREATE TABLE scores(player TEXT, points INTEGER)"));

// ---- Write-ahead logs left beside a save ------------------------------------------------------

// The names in the folder, sorted.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of the write-ahead log of another WAL database with a table `t`, left as a killed
// program leaves it (never checkpointed).
std::string ForeignLog() {
    TemporaryFolder other;
    const fs::path file = other.Path() / "other.db";
    sqlite3* database = nullptr;
    sqlite3_open(file.string().c_str(), &database);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
                            "CREATE TABLE t(x)", "INSERT INTO t VALUES (1), (2)"}) {
        EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The log has to be read while the connection is open, because closing the last connection
    // copies the log into the database and deletes it.
    std::string log = ReadBytes(fs::path(file) += "-wal");
    sqlite3_close(database);
    // The header alone takes 32 bytes; anything beyond that means the log holds real frames that
    // could be replayed.
    EXPECT_GT(log.size(), 32u);
    return log;
}

class StoreFileLog : public StoreFile {
  protected:
    fs::path Companion(std::string_view suffix) const { return fs::path(SaveFile()) += suffix; }

    // Closes the store on return, which folds the log into the save and leaves save.db alone in
    // the folder. Tests can then put a log of their own beside it.
    void MakeSave(int money) const {
        Store store = Open();
        store.SetInt("currentMoney", money);
        store.Save();
    }
    void PutLog(const std::string& bytes) const {
        std::ofstream(Companion("-wal"), std::ios::binary) << bytes;
    }
    // The set-aside write-ahead logs.
    std::vector<fs::path> SetAsideLogs() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("save.db.broken-") && name.ends_with("-wal")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

// The log is valid in itself but belongs to another database. Replayed, its pages would overwrite
// those of the save, so it has to be recognised and moved before SQLite may use it.
TEST_F(StoreFileLog, aForeignLogCostsNeitherTheSaveNorItsBytes) {
    MakeSave(640);
    const std::string save = ReadBytes(SaveFile());
    const std::string foreign = ForeignLog();
    PutLog(foreign);

    Store store = Open();
    EXPECT_EQ(ReadBytes(SaveFile()), save) << "checking wrote nothing into the save";
    EXPECT_EQ(store.GetInt("currentMoney", 0), 640);
    // The save still loads, yet changes that were only in a log may be lost, so the player is told
    // even though the value is right.
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("latest changes"), std::string::npos) << *notice;
    EXPECT_TRUE(SetAsideFiles(folder_.Path()).empty()) << "the save itself stays";
    const std::vector<fs::path> logs = SetAsideLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadBytes(logs.front()), foreign) << "the log is set aside byte for byte";

    store.SetInt("currentMoney", 700);
    store.Save();
    store.WaitForWrites();
    Store reopened = Open();
    EXPECT_EQ(reopened.GetInt("currentMoney", 0), 700);
    EXPECT_FALSE(reopened.TakeNotice());
}

TEST_F(StoreFileLog, keepsTheChangesInItsOwnLogAfterAKill) {
    MakeSave(10);
    // A second folder takes the copies, because closing the first store would fold its log into
    // the file and undo the state under test.
    TemporaryFolder killed;
    {
        Store store = Open();
        store.SetInt("currentMoney", 99);
        store.WriteBack();
        store.WaitForWrites();  // the writer has committed what was handed over
        // What a killed game leaves: the file and its log, never checkpointed.
        fs::copy_file(SaveFile(), killed.Path() / Store::kFileName);
        fs::copy_file(Companion("-wal"), killed.Path() / "save.db-wal");
    }
    Store store = Store::OpenFile(killed.Path());
    EXPECT_EQ(store.GetInt("currentMoney", 0), 99);
    // The log belongs to this save, so it is replayed silently; only a foreign log is worth a
    // notice.
    EXPECT_FALSE(store.TakeNotice());
}

// A log without its save must be out of the way before a new save is made under the same name, or
// it would lie beside a database it does not belong to.
TEST_F(StoreFileLog, setsAsideAForeignLogBesideNoSave) {
    const std::string foreign = ForeignLog();
    PutLog(foreign);

    Store store = Open();
    EXPECT_TRUE(store.Entries().empty());
    const std::vector<fs::path> logs = SetAsideLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadBytes(logs.front()), foreign);
    store.SetInt("currentMoney", 150);
    store.Save();
    store.WaitForWrites();
    EXPECT_EQ(Open().GetInt("currentMoney", 0), 150);
}

// Both files are unusable here. They have to be set aside as two separate files with their bytes
// unchanged, with neither replayed into the other.
TEST_F(StoreFileLog, aBrokenSaveWithABrokenLogIsSetAsideAsItWas) {
    WriteGarbage(std::string(4096, 'x'));
    const std::string foreign = ForeignLog();
    PutLog(foreign);

    Store store = Open();
    EXPECT_TRUE(store.Entries().empty());
    const std::vector<fs::path> saves = SetAsideFiles(folder_.Path());
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(ReadBytes(saves.front()), std::string(4096, 'x'));
    ASSERT_EQ(SetAsideLogs().size(), 1u);
    EXPECT_EQ(ReadBytes(SetAsideLogs().front()), foreign);
}

TEST_F(StoreFileLog, aSaveItCannotWriteIsReadPastAForeignLogAndNothingIsMadeBesideIt) {
    MakeSave(640);
    const std::string save = ReadBytes(SaveFile());
    const std::string foreign = ForeignLog();
    PutLog(foreign);

    Store store = Store::OpenFile(folder_.Path(), SaveAccess::readOnly);
    EXPECT_EQ(store.GetInt("currentMoney", 0), 640);
    // The exact list matters: no shared-memory file, no new save and nothing set aside. The
    // foreign log is passed over where it lies, so the value comes from the save alone.
    EXPECT_EQ(FolderNames(folder_.Path()), (std::vector<std::string>{"save.db", "save.db-wal"}));
    EXPECT_EQ(ReadBytes(SaveFile()), save);
    EXPECT_EQ(ReadBytes(Companion("-wal")), foreign);
}

TEST_F(StoreFileLog, aSaveItCannotWriteGetsNoLogFilesBesideIt) {
    MakeSave(640);
    // Makes sure that the save starts without companions; otherwise the last check could not tell
    // who made them.
    ASSERT_EQ(FolderNames(folder_.Path()), std::vector<std::string>{"save.db"});

    // Reading a database in write-ahead mode normally creates the log and shared-memory files
    // beside it, which a folder that cannot be written would not allow.
    Store store = Store::OpenFile(folder_.Path(), SaveAccess::readOnly);
    EXPECT_EQ(store.GetInt("currentMoney", 0), 640);
    EXPECT_EQ(FolderNames(folder_.Path()), std::vector<std::string>{"save.db"});
}

TEST_F(StoreFileLog, aNewSaveThatCannotBeWrittenSaysThereIsNoSavedGameAndLeavesNothing) {
    // The log cannot be made, as on a full device.
    fs::create_directory(Companion("-wal"));

    Store store = Open();
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("cannot be saved"), std::string::npos) << *notice;
    // There is no earlier game in this case, so the notice must not promise one to continue from.
    EXPECT_EQ(notice->find("play on from it"), std::string::npos) << *notice;
    // Only the folder made by the test is left: the save that was begun and could not be finished
    // is gone again.
    EXPECT_EQ(FolderNames(folder_.Path()), std::vector<std::string>{"save.db-wal"});
}

TEST_F(StoreFile, ignoresOnlyAStoredValueThatDoesNotFitItsKind) {
    {
        Store store = Open();
        store.SetInt("kept", 5);
        store.WriteBack();
        // The writer has to be done first, or the insert by the second connection could meet its
        // lock.
        store.WaitForWrites();
        Observer other(SaveFile());
        // The three rows are a word under the int kind, a number under the text kind, and 2^32,
        // which is one past what 32 bits can hold and would become 0 if it were simply cut down.
        other.Execute(
            "INSERT INTO prefs VALUES('wordAsInt', 'int', 'abc'), ('numberAsText', 'text', 7),"
            "('tooLarge', 'int', 4294967296)");
    }
    Store store = Open();
    // A single bad value does not make the save broken: it is skipped without a notice, and the
    // sound row beside it is kept.
    EXPECT_FALSE(store.TakeNotice());
    EXPECT_EQ(store.GetInt("kept", 0), 5);
    EXPECT_FALSE(store.HasKey("wordAsInt"));
    EXPECT_FALSE(store.HasKey("numberAsText"));
    EXPECT_FALSE(store.HasKey("tooLarge"));
}

}  // namespace
}  // namespace depot
