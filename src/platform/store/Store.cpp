// Store, the in-memory store: reads and writes of the values in memory, and their hand-over to
// the writer that writes them back to the prefs table.
// Depends on: Store.h, StoreWriter, SQLite 3, Log.
#include "platform/store/Store.h"

#include <utility>

#include <sqlite3.h>

#include "platform/Log.h"
#include "platform/store/StoreWriter.h"

namespace depot {

std::string Store::ErrorText(sqlite3* database) {
    // SQLite leaves the handle null only when it could not allocate the connection, so there is
    // nothing to ask for a text.
    return database == nullptr ? "out of memory" : sqlite3_errmsg(database);
}

void Store::DatabaseCloser::operator()(sqlite3* database) const {
    // close_v2 waits for statements still alive instead of failing, so the order in which a
    // moved-into store replaces its members does not matter.
    sqlite3_close_v2(database);
}

void Store::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    if (const int* value = std::get_if<int>(&found->second)) {
        return *value;
    }
    LogKindMismatchOnce(key, kIntKind);
    return defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(defaultValue);
    }
    if (const std::string* value = std::get_if<std::string>(&found->second)) {
        return *value;
    }
    LogKindMismatchOnce(key, kTextKind);
    return std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Store::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Store::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Store::Set(std::string_view key, Value value) {
    if (!AcceptsWrite(key)) {
        return;
    }
    // Setting an equal value marks nothing, so it costs no row. The comparison includes the kind:
    // the text "1" over the integer 1 is a change.
    const auto found = values_.find(key);
    if (found != values_.end() && found->second == value) {
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(value));
    changedKeys_.emplace(key);
}

void Store::DeleteAll() {
    if (!AcceptsWrite("every key")) {
        return;
    }
    values_.clear();
    // The marks go with the values, since HandOver looks up each marked key with at(), which
    // throws on a missing one. Setting a, clearing, then setting b hands over deleteAll and only
    // the row of b.
    changedKeys_.clear();
    deleteAllPending_ = true;
}

// Stops new changes only: those already marked are still handed over by WriteBack() or Save().
void Store::Seal() {
    sealed_ = true;
    sealedWriteLogged_ = false;
}

void Store::Unseal() {
    sealed_ = false;
}

bool Store::AcceptsWrite(std::string_view key) {
    if (!sealed_) {
        return true;
    }
    if (!sealedWriteLogged_) {
        sealedWriteLogged_ = true;
        Log::Info("The scene is closing: its write of '{}' and any later one are not saved", key);
    }
    return false;
}

// A move keeps the addresses of the connection and statements, so the raw pointers given to the
// writer stay good in the new store.
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

Store::~Store() {
    writer_.reset();  // before the database it writes to closes
}

void Store::WriteBack() {
    HandOver(false);
}

void Store::Save() {
    HandOver(true);
}

void Store::WaitForWrites() {
    if (writer_) {
        writer_->WaitUntilWritten();
    }
}

void Store::HandOver(bool durable) {
    // Without a database the marks are kept and the values live in memory alone.
    if (!database_) {
        return;
    }
    const bool changed = deleteAllPending_ || !changedKeys_.empty();
    // Save() without changes still submits an empty batch for a store on disk, because rows handed
    // over earlier by WriteBack() may not be durable yet.
    if (!changed && !(durable && onDisk_)) {
        if (writer_ && writer_->failing()) {
            writer_->Retry();
        }
        return;
    }
    StoreWriter::Batch batch;
    batch.deleteAll = std::exchange(deleteAllPending_, false);
    for (const std::string& key : changedKeys_) {
        // The value is looked up only now: a key set to 1 and then to 2 before the hand-over gives
        // one row, holding 2.
        batch.rows.emplace(key, values_.at(key));
    }
    changedKeys_.clear();
    batch.durable = durable && onDisk_;
    Writer().Submit(std::move(batch));
}

// Made for the first batch. It gets raw pointers to the connection and statements, so it must be
// gone before they are closed.
StoreWriter& Store::Writer() {
    if (!writer_) {
        // The web has no threads: there the writes stay inside the frame, as does a store in
        // memory, which has no disk to wait for.
#ifdef __EMSCRIPTEN__
        const bool ownThread = false;
#else
        const bool ownThread = onDisk_;
#endif
        writer_ = std::make_unique<StoreWriter>(
            StoreWriter::Connection{database_.get(), begin_.get(), commit_.get(), rollback_.get(),
                                    upsert_.get(), deleteAll_.get()},
            ownThread);
    }
    return *writer_;
}

void Store::LogKindMismatchOnce(std::string_view key, std::string_view wantedKind) const {
    // The insertion succeeds only for a key not logged before, so one read every frame logs once.
    if (kindMismatchLogged_.emplace(key).second) {
        Log::Error("The key '{}' does not hold a value of kind '{}'; the default is used", key,
                   wantedKind);
    }
}

std::optional<std::string> Store::TakeNotice() {
    // A write failure replaces a notice still waiting to be taken.
    if (writer_ && writer_->TakeFirstFailure()) {
        notice_ = kWriteFailedNotice;
    }
    return std::exchange(notice_, {});
}

std::vector<Store::Entry> Store::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        const bool isInt = std::holds_alternative<int>(value);
        entries.push_back({key, std::string(isInt ? kIntKind : kTextKind), value});
    }
    return entries;
}

}  // namespace depot
