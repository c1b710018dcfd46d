// Store, opening the save file: the checks that decide whether a save file can be used, is
// read without writing, or must be moved aside, and the loading of its rows into memory.
// Depends on: Store.h, SQLite 3, fmt, Log.
#include "platform/store/Store.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/Log.h"

namespace depot {

namespace fs = std::filesystem;

// Why a save file could not be opened, and whether the file itself is broken (then it is moved
// aside) or only out of reach (then it is left as it is).
struct StoreOpenProblem {
    std::string text;
    bool brokenFile = false;
};

namespace {

constexpr std::string_view kBrokenSaveNotice =
    "Your saved game could not be read and was set aside. A new game has started.";
constexpr std::string_view kSetAsideUnsavableNotice =
    "Your saved game could not be read and was set aside. A new game has started, but it cannot "
    "be saved on this device.";
constexpr std::string_view kBrokenKeptNotice =
    "Your saved game could not be read; it is kept as it was. A new game has started, but "
    "progress will not be kept.";
constexpr std::string_view kReadOnlyNotice =
    "Your saved game cannot be written on this device. You can play on from it, but progress "
    "will not be kept.";
constexpr std::string_view kBusyNotice =
    "Another copy of the game is using your saved game. You can play, but progress will not be "
    "kept.";
constexpr std::string_view kLogSetAsideNotice =
    "The latest changes to your saved game could not be read and were set aside. You play on "
    "from the game as it was saved before them.";
constexpr std::string_view kUnsavableNotice =
    "Your game cannot be saved on this device. You can play, but progress will not be kept.";

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','text')), "
    "value NOT NULL)";

// The columns of the prefs table as PRAGMA table_info reports them.
struct Column {
    std::string_view name;
    std::string_view type;
    int notNull;
    int primaryKey;
};
constexpr std::array<Column, 3> kColumns{{
    {"key", "TEXT", 0, 1},
    {"kind", "TEXT", 1, 0},
    {"value", "", 1, 0},
}};

// The first bytes of every SQLite database file, and the size of its header.
constexpr std::string_view kDatabaseMagic{"SQLite format 3\0", 16};
constexpr std::size_t kDatabaseHeaderSize = 100;
constexpr std::size_t kPageSizeOffset = 16;
constexpr std::size_t kSmallestPage = 512;
constexpr std::size_t kLargestPage = 65536;
// The file format versions for writing and reading: 2 marks a database in WAL mode, which an
// in-memory copy cannot be; 1 reads the same pages without a log.
constexpr std::size_t kWriteVersionOffset = 18;
constexpr std::size_t kReadVersionOffset = 19;
constexpr char kRollbackJournalVersion = 1;

// Enough to find a free name even after many failures within one second.
constexpr int kMostSetAsideNames = 1000;

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// A statement that owns nothing beyond this call, for the one-off checks at open.
class OneOffStatement {
  public:
    OneOffStatement(sqlite3* database, const char* sql) : database_(database) {
        result_ = sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr);
    }
    ~OneOffStatement() { sqlite3_finalize(statement_); }
    OneOffStatement(const OneOffStatement&) = delete;
    OneOffStatement& operator=(const OneOffStatement&) = delete;

    // True while there is a row to read; false at the end or on an error (see Problem()).
    bool Step() {
        if (result_ != SQLITE_OK && result_ != SQLITE_ROW) {
            return false;
        }
        result_ = sqlite3_step(statement_);
        return result_ == SQLITE_ROW;
    }
    std::optional<std::string> Problem() const {
        if (result_ == SQLITE_OK || result_ == SQLITE_ROW || result_ == SQLITE_DONE) {
            return std::nullopt;
        }
        return Store::ErrorText(database_);
    }
    sqlite3_stmt* Get() const { return statement_; }

  private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    int result_ = SQLITE_OK;
};

// A problem of the last SQLite call: the file is broken when SQLite says it is not a database
// or is damaged; any other failure (no access, no space, a lock) leaves the file sound.
StoreOpenProblem SqliteProblem(sqlite3* database) {
    const int primary = database == nullptr ? SQLITE_NOMEM : sqlite3_errcode(database) & 0xff;
    return {Store::ErrorText(database), primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT};
}

std::optional<StoreOpenProblem> CheckIntegrity(sqlite3* database) {
    OneOffStatement check(database, "PRAGMA integrity_check");
    std::vector<std::string> findings;
    while (check.Step()) {
        findings.emplace_back(ColumnText(check.Get(), 0));
    }
    if (check.Problem()) {
        return SqliteProblem(database);
    }
    if (findings.size() != 1 || findings.front() != "ok") {
        return StoreOpenProblem{fmt::format("integrity check failed: {}",
                                            findings.empty() ? "no answer" : findings.front()),
                                true};
    }
    return std::nullopt;
}

// Looks at the file's bytes before SQLite opens it: SQLite would take a file cut shorter than
// one page for an empty database and write a new one over it. Nothing, or why the file is not
// a save. A missing or empty file is no save yet.
std::optional<std::string> NotADatabaseFile(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == 0) {
        return std::nullopt;
    }
    std::string header(kDatabaseHeaderSize, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    if (static_cast<std::size_t>(in.gcount()) < kDatabaseHeaderSize ||
        !header.starts_with(kDatabaseMagic)) {
        return std::string("it is not an SQLite database");
    }
    // The page size is big-endian; 1 stands for 65536.
    const std::size_t stored =
        static_cast<std::size_t>(static_cast<unsigned char>(header[kPageSizeOffset]) << 8 |
                                 static_cast<unsigned char>(header[kPageSizeOffset + 1]));
    const std::size_t page = stored == 1 ? kLargestPage : stored;
    if (page < kSmallestPage || page > kLargestPage || (page & (page - 1)) != 0) {
        return std::string("its header is damaged");
    }
    if (size < page || size % page != 0) {
        return fmt::format("it is cut short ({} bytes, pages of {})", size, page);
    }
    return std::nullopt;
}

// The journal mode the save runs in. In the browser the save folder lives in memory and the
// page copies its changed files whole to its storage after each write-back: a rollback journal
// that is deleted at each commit leaves save.db alone to copy, where a write-ahead log would
// grow and be copied again and again.
std::string_view JournalMode() {
#ifdef __EMSCRIPTEN__
    return "delete";
#else
    return "wal";
#endif
}

// Turns on the journal mode above (on the desktop the write-ahead log). Without it the store
// still works, only slower, so a refusal is logged and not treated as a broken save.
std::optional<std::string> UseWriteAheadLog(sqlite3* database) {
    const std::string pragma = fmt::format("PRAGMA journal_mode={}", JournalMode());
    OneOffStatement journal(database, pragma.c_str());
    const std::string mode = journal.Step() ? std::string(ColumnText(journal.Get(), 0)) : "";
    if (auto problem = journal.Problem()) {
        return problem;
    }
    if (mode != JournalMode()) {
        Log::Error("The save file keeps the journal mode '{}' instead of '{}'", mode,
                   JournalMode());
    }
    // Write-backs are not synced to the device one by one; Save() makes them durable.
    OneOffStatement synchronous(database, "PRAGMA synchronous=NORMAL");
    synchronous.Step();
    return synchronous.Problem();
}

// Checks the shape of the prefs table, without writing anything. `found` tells whether there is
// one; a database with no tables at all is a new save.
std::optional<StoreOpenProblem> FindTable(sqlite3* database, bool& found) {
    OneOffStatement info(database, "PRAGMA table_info(prefs)");
    std::size_t columnCount = 0;
    bool shapeMatches = true;
    while (info.Step()) {
        sqlite3_stmt* row = info.Get();
        if (columnCount < kColumns.size()) {
            const Column& wanted = kColumns[columnCount];
            shapeMatches = shapeMatches && ColumnText(row, 1) == wanted.name &&
                           ColumnText(row, 2) == wanted.type &&
                           sqlite3_column_int(row, 3) == wanted.notNull &&
                           sqlite3_column_int(row, 5) == wanted.primaryKey;
        }
        ++columnCount;
    }
    if (info.Problem()) {
        return SqliteProblem(database);
    }
    found = columnCount > 0;
    if (found) {
        if (!shapeMatches || columnCount != kColumns.size()) {
            return StoreOpenProblem{"the prefs table has the wrong columns", true};
        }
        return std::nullopt;
    }

    OneOffStatement count(database, "SELECT count(*) FROM sqlite_schema");
    const int objects = count.Step() ? sqlite3_column_int(count.Get(), 0) : 0;
    if (count.Problem()) {
        return SqliteProblem(database);
    }
    if (objects > 0) {
        return StoreOpenProblem{"the database holds other tables but no prefs table", true};
    }
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

bool IsRegularFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(file, error));
}

bool HasBytes(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return !error && size > 0;
}

// The whole file (no bytes when there is none), or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const fs::path& file) {
    if (!Exists(file)) {
        return std::string();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteWholeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// A folder of its own under the system's temporary folder, removed with what it holds.
class PrivateFolder {
  public:
    PrivateFolder() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        if (error) {
            return;
        }
        std::string pattern = (base / "parcel-depot-check-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~PrivateFolder() {
        if (!path_.empty()) {
            std::error_code error;
            fs::remove_all(path_, error);
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A free name save.db.broken-<UTC time>[-n] beside the save, free for the save file and its
// write-ahead log files too, so that no earlier broken save is overwritten.
std::optional<fs::path> FreeSetAsideName(const fs::path& file) {
    const std::string stem = ".broken-" + UtcStamp();
    for (int attempt = 0; attempt < kMostSetAsideNames; ++attempt) {
        const std::string suffix = attempt == 0 ? stem : fmt::format("{}-{}", stem, attempt);
        const fs::path target = WithSuffix(file, suffix);
        if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) &&
            !Exists(WithSuffix(target, "-shm"))) {
            return target;
        }
    }
    Log::Error("No free name is left to move the unreadable save file {} aside", file.string());
    return std::nullopt;
}

// Renames the write-ahead log files of `file` (those that exist) to those of `target`.
void MoveLogAside(const fs::path& file, const fs::path& target) {
    for (std::string_view companion : {"-wal", "-shm"}) {
        if (Exists(WithSuffix(file, companion))) {
            std::error_code error;
            fs::rename(WithSuffix(file, companion), WithSuffix(target, companion), error);
            if (error) {
                Log::Error("The file {}{} cannot be moved aside: {}", file.string(), companion,
                           error.message());
            }
        }
    }
}

// Renames the save file and its write-ahead log files to save.db.broken-<UTC time>, as they are.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const auto target = FreeSetAsideName(file);
    if (!target) {
        return std::nullopt;
    }
    std::error_code error;
    fs::rename(file, *target, error);
    if (error) {
        Log::Error("The unreadable save file {} cannot be moved aside: {}", file.string(),
                   error.message());
        return std::nullopt;
    }
    MoveLogAside(file, *target);
    return target;
}

// Renames only the write-ahead log files, leaving the save file itself where it is.
bool MoveOnlyLogAside(const fs::path& file) {
    const auto target = FreeSetAsideName(file);
    if (!target) {
        return false;
    }
    MoveLogAside(file, *target);
    Log::Error("The write-ahead log of {} was moved to {}-wal", file.string(), target->string());
    return !Exists(WithSuffix(file, "-wal"));
}

}  // namespace

Store Store::OpenInMemory() {
    Store store;
    if (auto problem = store.Open(":memory:", false)) {
        Log::Error("The in-memory store cannot be opened ({}); nothing is written back",
                   problem->text);
        store.database_.reset();
    }
    return store;
}

Store Store::OpenFile(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path file = folder / kFileName;
    const bool writable =
        access(folder.c_str(), W_OK) == 0 && (!Exists(file) || access(file.c_str(), W_OK) == 0);
    return OpenFile(folder, writable ? SaveAccess::readWrite : SaveAccess::readOnly);
}

Store Store::OpenFile(const fs::path& folder, SaveAccess access) {
    const fs::path file = folder / kFileName;
    if (auto notASave = NotADatabaseFile(file)) {
        Log::Error("The save file {} cannot be used: {}", file.string(), *notASave);
        return SetAside(file, access);
    }
    if (access == SaveAccess::readOnly) {
        if (!Exists(file)) {
            Log::Error("No save file can be made in {}; progress will not be kept",
                       folder.string());
            Store unsaved = OpenInMemory();
            unsaved.notice_ = kUnsavableNotice;
            return unsaved;
        }
        return OpenWithoutWriting(file);
    }

    std::optional<std::string_view> logNotice;
    switch (JudgeLog(file)) {
        case LogVerdict::noneOrSound:
            break;
        case LogVerdict::logBroken:
            if (!MoveOnlyLogAside(file)) {
                return OpenWithoutWriting(file);
            }
            logNotice = kLogSetAsideNotice;
            break;
        case LogVerdict::saveBroken:
            return SetAside(file, access);
    }

    const bool hadSave = HasBytes(file);
    const std::array<bool, 3> existedBefore{Exists(file), Exists(WithSuffix(file, "-wal")),
                                            Exists(WithSuffix(file, "-shm"))};
    Store store;
    const auto problem = store.Open(file.string(), true);
    if (!problem) {
        if (logNotice) {
            store.notice_ = std::string(*logNotice);
        }
        return store;
    }
    Log::Error("The save file {} cannot be used: {}", file.string(), problem->text);
    const bool lockedByAnother = store.LockedByAnother();
    store = Store{};  // closes the file before it is moved

    if (lockedByAnother) {
        // A save that another running copy holds is sound: leave it where it is.
        Store unsaved = OpenInMemory();
        unsaved.notice_ = kBusyNotice;
        return unsaved;
    }
    if (!hadSave) {
        // Nothing of the player's is there: take away what this attempt made.
        const std::array<fs::path, 3> made{file, WithSuffix(file, "-wal"),
                                           WithSuffix(file, "-shm")};
        for (std::size_t i = 0; i < made.size(); ++i) {
            std::error_code error;
            if (!existedBefore[i] && IsRegularFile(made[i])) {
                fs::remove(made[i], error);
            }
        }
        Log::Error("No save file can be created in {}; progress will not be kept", folder.string());
        Store unsaved = OpenInMemory();
        unsaved.notice_ = kUnsavableNotice;
        return unsaved;
    }
    if (problem->brokenFile) {
        return SetAside(file, access);
    }
    return OpenWithoutWriting(file);
}

// Checks private copies, so that neither the save nor its log is changed by the check: a log
// that SQLite replays into the save would be written into it when the connection closes.
Store::LogVerdict Store::JudgeLog(const fs::path& file) {
    if (!IsRegularFile(WithSuffix(file, "-wal"))) {
        return LogVerdict::noneOrSound;
    }
    if (!HasBytes(file)) {
        // SQLite would take the log for the new save's own once it turns the log on.
        Log::Error("A write-ahead log lies beside no save file in {}; it is set aside",
                   file.parent_path().string());
        return LogVerdict::logBroken;
    }
    Store withLog;
    const auto logProblem = withLog.LoadCopyWithLog(file);
    if (!logProblem) {
        return LogVerdict::noneOrSound;
    }
    if (!logProblem->brokenFile) {
        Log::Error(
            "The save file {} with its write-ahead log cannot be checked ({}); it is "
            "opened as it is",
            file.string(), logProblem->text);
        return LogVerdict::noneOrSound;
    }
    Store alone;
    if (const auto aloneProblem = alone.LoadCopyAlone(file)) {
        Log::Error("The save file {} cannot be used alone ({}) or with its write-ahead log ({})",
                   file.string(), aloneProblem->text, logProblem->text);
        return LogVerdict::saveBroken;
    }
    Log::Error(
        "The save file {} is sound but its write-ahead log is not ({}); the log is set "
        "aside",
        file.string(), logProblem->text);
    return LogVerdict::logBroken;
}

Store Store::SetAside(const fs::path& file, SaveAccess access) {
    const auto movedTo =
        access == SaveAccess::readWrite ? MoveAside(file) : std::optional<fs::path>();
    if (!movedTo) {
        Log::Error("The unreadable save file {} is kept as it is; progress will not be kept",
                   file.string());
        Store unsaved = OpenInMemory();
        unsaved.notice_ = kBrokenKeptNotice;
        return unsaved;
    }
    Store fresh;
    if (auto freshProblem = fresh.Open(file.string(), true)) {
        Log::Error("A new save file cannot be created in {} ({}); progress will not be kept",
                   file.parent_path().string(), freshProblem->text);
        fresh = OpenInMemory();
        fresh.notice_ = kSetAsideUnsavableNotice;
        return fresh;
    }
    Log::Error("The unreadable save file was moved to {}; a new game starts", movedTo->string());
    fresh.notice_ = kBrokenSaveNotice;
    return fresh;
}

// Reads a save that cannot be written and keeps its values in memory only. It reads private
// copies, so the file is left exactly as it is and nothing is made beside it: with its
// write-ahead log when that is sound, else the file alone.
Store Store::OpenWithoutWriting(const fs::path& file) {
    if (IsRegularFile(WithSuffix(file, "-wal"))) {
        Store withLog;
        const auto problem = withLog.LoadCopyWithLog(file);
        if (!problem) {
            return PlayWithoutWriting(std::move(withLog), file);
        }
        Log::Error(
            "The save file {} cannot be read with its write-ahead log ({}); the file "
            "alone is read",
            file.string(), problem->text);
    }
    Store alone;
    const auto problem = alone.LoadCopyAlone(file);
    if (!problem) {
        return PlayWithoutWriting(std::move(alone), file);
    }
    Log::Error("The save file {} can be neither written nor read ({}); it is kept as it is",
               file.string(), problem->text);
    Store unsaved = OpenInMemory();
    unsaved.notice_ = kBrokenKeptNotice;
    return unsaved;
}

Store Store::PlayWithoutWriting(Store loaded, const fs::path& file) {
    Log::Error(
        "The save file {} cannot be written; the game plays on from it, but progress "
        "will not be kept",
        file.string());
    loaded.notice_ = kReadOnlyNotice;
    return loaded;
}

std::optional<StoreOpenProblem> Store::LoadCopyAlone(const fs::path& file) {
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        return StoreOpenProblem{"the file cannot be read", false};
    }
    if (bytes->size() >= kDatabaseHeaderSize && (*bytes)[kWriteVersionOffset] == 2 &&
        (*bytes)[kReadVersionOffset] == 2) {
        (*bytes)[kWriteVersionOffset] = kRollbackJournalVersion;
        (*bytes)[kReadVersionOffset] = kRollbackJournalVersion;
    }
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE, nullptr);
    database_.reset(opened);
    if (result != SQLITE_OK) {
        return SqliteProblem(opened);
    }
    if (!bytes->empty()) {
        const auto size = static_cast<sqlite3_int64>(bytes->size());
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes->size()));
        if (copy == nullptr) {
            return StoreOpenProblem{"out of memory", false};
        }
        std::copy(bytes->begin(), bytes->end(), copy);
        if (sqlite3_deserialize(opened, "main", copy, size, size,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
            SQLITE_OK) {
            return SqliteProblem(opened);
        }
    }
    auto problem = CheckAndLoad();
    database_.reset();
    return problem;
}

std::optional<StoreOpenProblem> Store::LoadCopyWithLog(const fs::path& file) {
    const PrivateFolder folder;
    const fs::path copy = folder.Path() / kFileName;
    const std::optional<std::string> fileBytes = ReadWholeFile(file);
    const std::optional<std::string> logBytes = ReadWholeFile(WithSuffix(file, "-wal"));
    if (folder.Path().empty() || !fileBytes || !logBytes || !WriteWholeFile(copy, *fileBytes) ||
        !WriteWholeFile(WithSuffix(copy, "-wal"), *logBytes)) {
        return StoreOpenProblem{"no copy of the file and its log can be made to check", false};
    }
    sqlite3* opened = nullptr;
    const int result =
        sqlite3_open_v2(copy.string().c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    database_.reset(opened);
    if (result != SQLITE_OK) {
        return SqliteProblem(opened);
    }
    auto problem = CheckAndLoad();
    database_.reset();  // before the copy is removed
    return problem;
}

bool Store::LockedByAnother() const {
    if (!database_) {
        return false;
    }
    const int primary = sqlite3_errcode(database_.get()) & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Every check reads; only a file that passed them all is switched to the write-ahead log and
// given its table.
std::optional<StoreOpenProblem> Store::Open(const std::string& location, bool onDisk) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(location.c_str(), &opened,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database_.reset(opened);  // a handle comes back even when opening fails, and must be closed
    if (result != SQLITE_OK) {
        return SqliteProblem(opened);
    }
    onDisk_ = onDisk;
    if (sqlite3_db_readonly(opened, "main") == 1) {
        return StoreOpenProblem{"the file is read-only", false};
    }
    if (auto problem = CheckIntegrity(opened)) {
        return problem;
    }
    bool hasTable = false;
    if (auto problem = FindTable(opened, hasTable)) {
        return problem;
    }
    if (onDisk) {
        if (auto problem = UseWriteAheadLog(opened)) {
            return StoreOpenProblem{*problem, false};
        }
    }
    if (!hasTable) {
        OneOffStatement create(opened, kCreateTable);
        create.Step();
        if (create.Problem()) {
            return SqliteProblem(opened);
        }
    }
    if (PrepareStatements()) {
        return SqliteProblem(opened);
    }
    return Load();
}

std::optional<StoreOpenProblem> Store::CheckAndLoad() {
    if (auto problem = CheckIntegrity(database_.get())) {
        return problem;
    }
    bool hasTable = false;
    if (auto problem = FindTable(database_.get(), hasTable)) {
        return problem;
    }
    return hasTable ? Load() : std::nullopt;
}

std::optional<std::string> Store::PrepareStatements() {
    const std::array<std::pair<Statement*, const char*>, 5> statements{{
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)"},
        {&deleteAll_, "DELETE FROM prefs"},
    }};
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        const int result = sqlite3_prepare_v2(database_.get(), sql, -1, &prepared, nullptr);
        statement->reset(prepared);
        if (result != SQLITE_OK) {
            return ErrorText(database_.get());
        }
    }
    return std::nullopt;
}

std::optional<StoreOpenProblem> Store::Load() {
    OneOffStatement rows(database_.get(), "SELECT key, kind, value FROM prefs");
    while (rows.Step()) {
        sqlite3_stmt* row = rows.Get();
        const std::string key(ColumnText(row, 0));
        const std::string_view kind = ColumnText(row, 1);
        const int valueType = sqlite3_column_type(row, 2);
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (kind == kIntKind && valueType == SQLITE_INTEGER &&
            number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            values_.insert_or_assign(key, static_cast<int>(number));
        } else if (kind == kTextKind && valueType == SQLITE_TEXT) {
            values_.insert_or_assign(key, std::string(ColumnText(row, 2)));
        } else {
            // One damaged value costs that key, not the whole save.
            Log::Error("The saved value of '{}' does not fit its kind '{}' and is ignored", key,
                       kind);
        }
    }
    if (rows.Problem()) {
        return SqliteProblem(database_.get());
    }
    return std::nullopt;
}

}  // namespace depot
