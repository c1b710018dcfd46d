// StoreWriter: writes the store's changes to the save file away from the game's frames. The store
// hands it each write-back as a batch of rows; it commits what it was handed in order, in one
// transaction for everything handed over since its last commit (so a commit always holds whole
// frames and a later write-back never lands before an earlier one), and after the commit of a
// durable batch makes everything written so far durable with a checkpoint, which syncs the log
// and the file. It also checkpoints whenever the write-ahead log has grown past kCheckpointPages,
// so that the log stays bounded: SQLite's automatic checkpoint, which would sync inside a commit,
// is off. Natively this runs on a thread of its own; on the web, which has no threads, and for a
// store in memory it runs at once inside the call, as the store did before it had a writer.
// A batch that fails is kept, under anything handed over later, and tried again at the next
// hand-over or Retry().
// Depends on: SQLite 3 (private to the source), Log.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace depot {

class StoreWriter {
  public:
    using Value = std::variant<int, std::string>;

    // The changes of one or more frames, oldest first merged into newest.
    struct Batch {
        bool deleteAll = false;  // the prefs table is cleared before the rows are written
        std::map<std::string, Value, std::less<>> rows;
        bool durable = false;  // synced to the device once committed

        // Adds a batch handed over after this one: its rows win, and its clearing drops ours.
        void Absorb(Batch&& later);
        bool HasRows() const { return deleteAll || !rows.empty(); }
    };

    // The open save file and the statements the store prepared on it; they outlive the writer.
    struct Connection {
        sqlite3* database = nullptr;
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* rollback = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* deleteAll = nullptr;
    };

    // The log's size, in pages, past which the writer checkpoints (SQLite's own default).
    static constexpr int kCheckpointPages = 1000;

    // `ownThread`: whether the writes run on a thread of their own or inside each call.
    StoreWriter(Connection connection, bool ownThread);
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;
    // Writes what was handed over and not yet tried, then ends the thread.
    ~StoreWriter();

    void Submit(Batch batch);
    // Tries a failed batch again, with nothing new.
    void Retry();
    // Returns once everything handed over so far has been tried.
    void WaitUntilWritten();

    // Whether the last try failed; its changes wait for the next one.
    bool failing() const;
    // True once: after the first failure of this writer's life.
    bool TakeFirstFailure();

  private:
    void Run();
    // Writes the batch (and checkpoints); a failed one goes back in front of the pending batch.
    void Write(Batch batch);
    std::optional<std::string> Transaction(const Batch& batch);
    std::optional<std::string> Step(sqlite3_stmt* statement);
    void Checkpoint(bool durable);
    static int OnCommit(void* writer, sqlite3* database, const char* name, int logPages);

    Connection connection_;
    int logPages_ = 0;  // written by OnCommit, on the writing thread

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    Batch pending_;
    bool poked_ = false;     // something to try: a new batch, or a retry
    bool writing_ = false;   // the thread has taken a batch and not yet finished it
    bool stopping_ = false;  // the destructor runs
    bool failing_ = false;
    bool failedOnce_ = false;
    bool failureTaken_ = false;
    std::thread thread_;  // last, so that it starts once everything above is there
};

}  // namespace depot
