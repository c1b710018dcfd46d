// Store, the in-memory store: reads and writes of the values in memory, and their write-back to
// the prefs table in one transaction.
// Depends on: Store.h, SQLite 3, Log.
#include "platform/store/Store.h"

#include <utility>

#include <sqlite3.h>

#include "platform/Log.h"

namespace depot {

std::string Store::ErrorText(sqlite3* database) {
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
    changedKeys_.clear();
    deleteAllPending_ = true;
}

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

void Store::WriteBack() {
    WriteChanges();
}

void Store::Save() {
    if (!WriteChanges() || !onDisk_) {
        return;
    }
    // Write-backs commit without syncing (synchronous NORMAL), so a commit of this call alone
    // would not cover the ones of earlier frames. A checkpoint syncs the whole write-ahead log,
    // copies it into save.db and syncs that too: everything written so far is then durable,
    // whether or not this call had anything new to write.
    int logFrames = 0;
    int copiedFrames = 0;
    const int result = sqlite3_wal_checkpoint_v2(
        database_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (result != SQLITE_OK || copiedFrames < logFrames) {
        Log::Error("The saved game cannot be made durable now: {}", ErrorText(database_.get()));
    }
}

bool Store::WriteChanges() {
    if (!deleteAllPending_ && changedKeys_.empty()) {
        return true;
    }
    if (!database_) {
        return false;
    }
    if (auto problem = WriteTransaction()) {
        if (!writeFailing_) {
            Log::Error(
                "The saved game cannot be written ({}); the changes are kept and tried "
                "again",
                *problem);
            if (!writeFailureTold_) {
                writeFailureTold_ = true;
                notice_ = kWriteFailedNotice;
            }
        }
        writeFailing_ = true;
        return false;
    }
    if (writeFailing_) {
        Log::Info("The saved game is written again");
        writeFailing_ = false;
    }
    changedKeys_.clear();
    deleteAllPending_ = false;
    return true;
}

std::optional<std::string> Store::WriteTransaction() {
    if (auto problem = Run(begin_.get())) {
        return problem;
    }
    auto problem = WriteChangedRows();
    if (!problem) {
        problem = Run(commit_.get());
    }
    if (problem && sqlite3_get_autocommit(database_.get()) == 0) {
        Run(rollback_.get());
    }
    return problem;
}

std::optional<std::string> Store::WriteChangedRows() {
    if (deleteAllPending_) {
        if (auto problem = Run(deleteAll_.get())) {
            return problem;
        }
    }
    sqlite3_stmt* upsert = upsert_.get();
    for (const std::string& key : changedKeys_) {
        const Value& value = values_.at(key);
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_text64(upsert, 2, kIntKind.data(), kIntKind.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            sqlite3_bind_int(upsert, 3, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(upsert, 2, kTextKind.data(), kTextKind.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (auto problem = Run(upsert)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Store::Run(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    std::optional<std::string> problem;
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        problem = ErrorText(database_.get());
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return problem;
}

void Store::LogKindMismatchOnce(std::string_view key, std::string_view wantedKind) const {
    if (kindMismatchLogged_.emplace(key).second) {
        Log::Error("The key '{}' does not hold a value of kind '{}'; the default is used", key,
                   wantedKind);
    }
}

std::optional<std::string> Store::TakeNotice() {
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
