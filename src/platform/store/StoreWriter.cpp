// StoreWriter: the commits and checkpoints of the save file, on the writer's thread or inline.
// Depends on: StoreWriter.h, Store.h (the kinds' names, SQLite's error text), SQLite 3, Log.
#include "platform/store/StoreWriter.h"

#include <utility>

#include <sqlite3.h>

#include "platform/Log.h"
#include "platform/store/Store.h"

namespace depot {

void StoreWriter::Batch::Absorb(Batch&& later) {
    if (later.deleteAll) {
        rows.clear();
        deleteAll = true;
    }
    for (auto& [key, value] : later.rows) {
        rows.insert_or_assign(key, std::move(value));
    }
    durable = durable || later.durable;
}

StoreWriter::StoreWriter(Connection connection, bool ownThread) : connection_(connection) {
    // A commit hook of our own takes the place of SQLite's automatic checkpoint, which would run
    // (and sync) inside the commit that fills the log.
    sqlite3_wal_hook(connection_.database, &StoreWriter::OnCommit, this);
    if (ownThread) {
        thread_ = std::thread([this] { Run(); });
    }
}

StoreWriter::~StoreWriter() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::Submit(Batch batch) {
    if (!thread_.joinable()) {
        Batch waiting = std::exchange(pending_, {});
        waiting.Absorb(std::move(batch));
        Write(std::move(waiting));
        return;
    }
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        pending_.Absorb(std::move(batch));
        // A thread that was told already, or is writing and looks again when done, needs no
        // wake-up call: frames faster than the disk cost no system call each.
        wake = !poked_ && !writing_;
        poked_ = true;
    }
    if (wake) {
        wake_.notify_one();
    }
}

void StoreWriter::Retry() {
    Submit(Batch{});
}

void StoreWriter::WaitUntilWritten() {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return !poked_ && !writing_; });
}

bool StoreWriter::failing() const {
    const std::lock_guard lock(mutex_);
    return failing_;
}

bool StoreWriter::TakeFirstFailure() {
    const std::lock_guard lock(mutex_);
    if (!failedOnce_ || failureTaken_) {
        return false;
    }
    failureTaken_ = true;
    return true;
}

void StoreWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return poked_ || stopping_; });
        if (!poked_) {
            return;  // stopping, with everything handed over tried
        }
        poked_ = false;
        writing_ = true;
        Batch batch = std::exchange(pending_, {});
        lock.unlock();
        Write(std::move(batch));
        lock.lock();
        writing_ = false;
        written_.notify_all();
    }
}

void StoreWriter::Write(Batch batch) {
    if (batch.HasRows()) {
        if (auto problem = Transaction(batch)) {
            const std::lock_guard lock(mutex_);
            if (!failing_) {
                Log::Error(
                    "The saved game cannot be written ({}); the changes are kept and tried "
                    "again",
                    *problem);
            }
            failing_ = true;
            failedOnce_ = true;
            batch.Absorb(std::exchange(pending_, {}));
            pending_ = std::move(batch);
            return;
        }
        const std::lock_guard lock(mutex_);
        if (failing_) {
            Log::Info("The saved game is written again");
            failing_ = false;
        }
    } else if (failing()) {
        return;  // a durable save with nothing new cannot make a failed write durable
    }
    if (batch.durable || logPages_ >= kCheckpointPages) {
        Checkpoint(batch.durable);
    }
}

std::optional<std::string> StoreWriter::Transaction(const Batch& batch) {
    if (auto problem = Step(connection_.begin)) {
        return problem;
    }
    std::optional<std::string> problem;
    if (batch.deleteAll) {
        problem = Step(connection_.deleteAll);
    }
    sqlite3_stmt* upsert = connection_.upsert;
    for (auto row = batch.rows.begin(); !problem && row != batch.rows.end(); ++row) {
        const auto& [key, value] = *row;
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_text64(upsert, 2, Store::kIntKind.data(), Store::kIntKind.size(),
                                SQLITE_STATIC, SQLITE_UTF8);
            sqlite3_bind_int(upsert, 3, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(upsert, 2, Store::kTextKind.data(), Store::kTextKind.size(),
                                SQLITE_STATIC, SQLITE_UTF8);
            sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        problem = Step(upsert);
    }
    if (!problem) {
        problem = Step(connection_.commit);
    }
    if (problem && sqlite3_get_autocommit(connection_.database) == 0) {
        Step(connection_.rollback);
    }
    return problem;
}

std::optional<std::string> StoreWriter::Step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    std::optional<std::string> problem;
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        problem = Store::ErrorText(connection_.database);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return problem;
}

// Commits are not synced one by one (synchronous NORMAL), so a durable save cannot rest on its
// own commit: the checkpoint syncs the whole log, copies it into the file and syncs that too,
// and then everything written so far is durable. With the log copied in full, the next commit
// starts it again from its beginning, which keeps it bounded.
void StoreWriter::Checkpoint(bool durable) {
    int logFrames = 0;
    int copiedFrames = 0;
    const int result = sqlite3_wal_checkpoint_v2(
        connection_.database, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (result == SQLITE_OK && copiedFrames >= logFrames) {
        logPages_ = 0;
    } else if (durable) {
        Log::Error("The saved game cannot be made durable now: {}",
                   Store::ErrorText(connection_.database));
    }
}

int StoreWriter::OnCommit(void* writer, sqlite3* /*database*/, const char* /*name*/, int logPages) {
    static_cast<StoreWriter*>(writer)->logPages_ = logPages;
    return SQLITE_OK;
}

}  // namespace depot
