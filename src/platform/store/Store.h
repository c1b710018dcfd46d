// Store: the game's persistent key-value store of 32-bit integers and texts, in SQLite.
// Reads come from memory; writes go to memory at once and are written back together, in one
// transaction, when the game loop calls WriteBack() at the end of the frame. Save() writes back
// at once and makes the data durable. Both hand their rows to the StoreWriter and return: the
// disk work runs off the game's frames, in the order it was handed over. A save file that is
// broken (not a database, damaged, of the wrong shape, cut short) is moved aside, never deleted
// or overwritten, and the game starts from an empty store; every check reads private copies, so
// what is set aside is the player's bytes as they were. A sound save whose write-ahead log is not
// (a log left by another database) keeps the save and sets only the log aside. A sound save that
// cannot be written is read from a copy, left untouched with nothing made beside it, and the game
// plays on from it in memory.
// Its code is in Store.cpp (the values in memory and their write-back) and StoreFile.cpp (opening
// the save file and its checks).
// Depends on: StoreWriter, SQLite 3 (private to those sources), Log.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/StoreWriter.h"

struct sqlite3;
struct sqlite3_stmt;

namespace depot {

struct StoreOpenProblem;

// Whether the game may write to the save folder and file.
enum class SaveAccess { readWrite, readOnly };

class Store {
  public:
    // One stored key, for the state dump.
    struct Entry {
        std::string key;
        std::string kind;  // kIntKind or kTextKind
        std::variant<int, std::string> value;
    };

    // The kinds of stored values, as the prefs table names them.
    static constexpr std::string_view kIntKind = "int";
    static constexpr std::string_view kTextKind = "text";

    // The name of the save file inside the save folder.
    static constexpr std::string_view kFileName = "save.db";
    // The notice once the save can no longer be written (also when a browser does not keep it).
    static constexpr std::string_view kWriteFailedNotice =
        "Your game cannot be saved right now. You can play, but progress may not be kept.";

    // Opens or creates <folder>/save.db; never fails (see the class comment). The system says
    // whether the folder and file may be written.
    static Store OpenFile(const std::filesystem::path& folder);
    // The same with the access given, as a system that refuses writes would answer.
    static Store OpenFile(const std::filesystem::path& folder, SaveAccess access);
    // A store that lives as long as the object: for tests.
    static Store OpenInMemory();

    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Waits for what was written back to reach the file; changes not yet written back are
    // dropped: the game loop writes back on pause and on quit.
    ~Store();

    // A missing key, or one that holds the other kind, gives the default.
    int GetInt(std::string_view key, int defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;

    // The kind of a key follows its latest write.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteAll();

    // From Seal() until Unseal(), every write and clearing is refused (the first one is logged):
    // a level change seals the store once it has written the next level's save, so that nothing
    // of the closing scene reaches that save; the engine unseals it when the next scene opens.
    void Seal();
    void Unseal();
    bool sealed() const { return sealed_; }

    // Writes every change since the last write-back in one transaction; nothing when nothing
    // changed. A failed write is logged and its changes are kept for the next write-back.
    void WriteBack();
    // WriteBack() and then makes everything written so far durable on the device.
    void Save();
    // Returns once everything written back so far has reached the file (or failed): before a
    // new scene opens, and for tests that look at the file.
    void WaitForWrites();

    // A text for the player, given once: at start, what became of the save when it could not be
    // used as it is; later, that the game can no longer be saved when a write-back first fails.
    std::optional<std::string> TakeNotice();

    // Every key in key order.
    std::vector<Entry> Entries() const;

    // SQLite's text for the last failure of the database, or "out of memory" without one.
    static std::string ErrorText(sqlite3* database);

  private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    using Value = std::variant<int, std::string>;
    using KeySet = std::set<std::string, std::less<>>;

    Store() = default;

    // What the checks of a save's write-ahead log found.
    enum class LogVerdict {
        noneOrSound,  // no log, or the save with its log is sound (or could not be checked)
        logBroken,    // the save alone is sound, with its log it is not
        saveBroken,   // the save is broken alone and with its log
    };

    static Store SetAside(const std::filesystem::path& file, SaveAccess access);
    static LogVerdict JudgeLog(const std::filesystem::path& file);
    static Store OpenWithoutWriting(const std::filesystem::path& file);
    static Store PlayWithoutWriting(Store loaded, const std::filesystem::path& file);

    // Each returns the problem found, or nothing when all went well.
    std::optional<StoreOpenProblem> Open(const std::string& location, bool onDisk);
    // Load the values of a private copy of the save file, alone (without its write-ahead log)
    // or with its log, and keep no connection: the files themselves are only read.
    std::optional<StoreOpenProblem> LoadCopyAlone(const std::filesystem::path& file);
    std::optional<StoreOpenProblem> LoadCopyWithLog(const std::filesystem::path& file);
    std::optional<StoreOpenProblem> CheckAndLoad();
    // Whether the last failure was a lock that another connection holds.
    bool LockedByAnother() const;
    std::optional<std::string> PrepareStatements();
    std::optional<StoreOpenProblem> Load();

    void HandOver(bool durable);
    StoreWriter& Writer();
    void Set(std::string_view key, Value value);
    // Whether a write may go on; logs the first one refused while sealed.
    bool AcceptsWrite(std::string_view key);
    void LogKindMismatchOnce(std::string_view key, std::string_view wantedKind) const;

    // Declared first: a move replaces (and so finishes) the old writer before the database it
    // writes to, and the destructor ends it first too.
    std::unique_ptr<StoreWriter> writer_;
    // The statements are declared after the database so that they are finalized first.
    Database database_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement upsert_;
    Statement deleteAll_;
    bool onDisk_ = false;

    std::map<std::string, Value, std::less<>> values_;
    KeySet changedKeys_;
    bool deleteAllPending_ = false;
    bool sealed_ = false;
    bool sealedWriteLogged_ = false;
    mutable KeySet kindMismatchLogged_;
    std::optional<std::string> notice_;
};

}  // namespace depot
