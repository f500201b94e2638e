/*
 * Keeps a tree of keys and typed values in two SQLite tables and turns SQLite results into Win32
 * error codes. A name is stored as spelled and also folded, and lookups and uniqueness go by the
 * folded form, so they ignore case. begin opens the file on first use and has to succeed before
 * the key and value methods run, because they prepare statements on that connection; commit or
 * rollback then ends the transaction. Operations made of several statements rely on that
 * transaction to be atomic. Only setPath and path take the mutex, so callers of the other methods
 * must serialise access themselves.
 */
#include "store.h"

#include <sqlite3.h>
#include <unicode/uchar.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include <pwd.h>
#include <unistd.h>

namespace win::reg {

namespace {

// A zero-length blob must still be bound as a blob, not as NULL.
const uint8_t kNoBytes[1] = {0};

// Names are stored low byte first whatever the host's byte order, so u"A" (0x0041) becomes the
// bytes 41 00. fromLe is the inverse and has to change together with this.
std::string leBytes(std::u16string_view s)
{
    std::string out(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        out[2 * i] = static_cast<char>(s[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(s[i] >> 8);
    }
    return out;
}

// The folded name is stored big-endian, so byte order is code-unit order and ORDER BY sorts by name.
std::string beBytes(std::u16string_view s)
{
    std::string out(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        out[2 * i] = static_cast<char>(s[i] >> 8);
        out[2 * i + 1] = static_cast<char>(s[i] & 0xFF);
    }
    return out;
}

// SQLite returns a null pointer for an empty blob, so null is read as an empty name. A trailing
// odd byte is dropped: 5 bytes give 2 code units.
std::u16string fromLe(const void* p, int bytes)
{
    std::u16string out;
    if (!p || bytes <= 0) return out;
    const auto* b = static_cast<const uint8_t*>(p);
    out.resize(static_cast<size_t>(bytes) / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    return out;
}

// Counts 100-nanosecond ticks, the unit of a Windows FILETIME; the constant moves the origin from
// the Unix epoch to the FILETIME epoch.
uint64_t fileTimeNow()
{
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<uint64_t>(ns / 100) + 116444736000000000ull;
}

// ORVA_REGISTRY names the file itself, while the later choices name a directory to which
// orva/registry.db is added. A variable that is set but empty counts as unset. With only
// HOME=/home/u the result is /home/u/.config/orva/registry.db.
std::string defaultPath()
{
    if (const char* env = std::getenv("ORVA_REGISTRY"); env && *env) return env;
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // Without HOME the account's password entry supplies the directory; if that gives
            // nothing either, /tmp is used below.
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
        }
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/orva/registry.db";
}

// Binds and steps one cached statement; resets it when done.
class Query {
public:
    // The statement is borrowed from the store's cache and is not finalized here. Two live Query
    // objects on the same SQL would share one statement and disturb each other's bindings and
    // position.
    Query(sqlite3_stmt* st) : st_(st) {}
    // A SELECT that stopped at a row stays active until it is reset and would hold its read open
    // beyond the call. Clearing the bindings also drops pointers into caller buffers that were
    // bound without a copy.
    ~Query()
    {
        if (st_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        }
    }
    // Must be tested before bind or step, since prepare returns null when the SQL cannot be
    // compiled.
    explicit operator bool() const { return st_ != nullptr; }
    Query& bind(int i, int64_t v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, because callers pass temporary strings.
    Query& bind(int i, const std::string& bytes)
    {
        sqlite3_bind_blob(st_, i, bytes.empty() ? kNoBytes : reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // The bytes are not copied, so data must stay valid and unchanged until this Query is
    // destroyed. With size 0 the pointer is ignored and may be null.
    Query& bind(int i, const uint8_t* data, uint32_t size)
    {
        sqlite3_bind_blob(st_, i, size ? data : kNoBytes, static_cast<int>(size), SQLITE_STATIC);
        return *this;
    }
    int step() { return sqlite3_step(st_); }
    sqlite3_stmt* statement() const { return st_; }
    int64_t i64(int c) { return sqlite3_column_int64(st_, c); }
    std::u16string name(int c) { return fromLe(sqlite3_column_blob(st_, c), sqlite3_column_bytes(st_, c)); }
    // The pointer belongs to SQLite and is valid only until the next step or the reset in the
    // destructor, so callers copy the bytes out first. An empty blob gives null and 0 bytes.
    const uint8_t* blob(int c, int& bytes)
    {
        const void* p = sqlite3_column_blob(st_, c);
        bytes = sqlite3_column_bytes(st_, c);
        if (!p) bytes = 0;
        return static_cast<const uint8_t*>(p);
    }

private:
    sqlite3_stmt* st_;
};

}  // namespace

// Uppercases by code point with ICU's one-to-one mapping, which depends on no locale. Surrogate
// pairs are joined first: D801 DC28 is U+10428, its uppercase is U+10400, and it is written back
// as D801 DC00. The results are stored in the fold columns, so changing this mapping would make
// names in existing files unfindable.
std::u16string fold(std::u16string_view name)
{
    std::u16string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        }
        // A surrogate without its partner is passed through unchanged, so malformed names still
        // fold to something stable.
        char32_t u = (c >= 0xD800 && c <= 0xDFFF) ? c : static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
        if (u >= 0x10000) {
            u -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (u >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (u & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(u));
        }
    }
    return out;
}

// Every id from kClassesRoot to kLastHive needs a name here: initSchema builds a string view from
// the result, which must not be null.
const char16_t* hiveName(int64_t hive)
{
    switch (hive) {
    case kClassesRoot: return u"HKEY_CLASSES_ROOT";
    case kCurrentUser: return u"HKEY_CURRENT_USER";
    case kLocalMachine: return u"HKEY_LOCAL_MACHINE";
    case kUsers: return u"HKEY_USERS";
    default: return nullptr;
    }
}

// Accepts the long and the short spelling in any case; the literals must be uppercase because they
// are compared with the folded name. 0 means that the name is not a hive.
int64_t hiveByName(std::u16string_view name)
{
    std::u16string f = fold(name);
    if (f == u"HKEY_CLASSES_ROOT" || f == u"HKCR") return kClassesRoot;
    if (f == u"HKEY_CURRENT_USER" || f == u"HKCU") return kCurrentUser;
    if (f == u"HKEY_LOCAL_MACHINE" || f == u"HKLM") return kLocalMachine;
    if (f == u"HKEY_USERS" || f == u"HKU") return kUsers;
    return 0;
}

Store& Store::instance()
{
    // Never destroyed: handles may be closed from static destructors of other modules.
    static Store* store = new Store;
    return *store;
}

Store::~Store() { close(); }

// Statements are finalized first, since sqlite3_close_v2 keeps the connection alive while any of
// them remain. Closing abandons an open transaction, so the nesting state is reset as well.
// Calling it on a closed store does no harm.
void Store::close()
{
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
    aborted_ = false;
}

// Drops the current connection, along with any transaction on it; the new file is opened by the
// next begin. An empty path goes back to the default location.
void Store::setPath(std::string path)
{
    std::lock_guard lock(mutex_);
    close();
    // Read before the move below, which leaves path with unspecified contents.
    pathSet_ = !path.empty();
    path_ = std::move(path);
    ++generation_;
}

std::string Store::path()
{
    std::lock_guard lock(mutex_);
    return pathSet_ ? path_ : defaultPath();
}

// Must be called right after the failing SQLite call, because the next call on the connection
// replaces the error text. The write flag matters only for I/O errors, which become either a read
// or a write failure.
LONG Store::fail(int rc, bool write)
{
    message_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // The low byte is the primary result code. An extended code such as 266 (10 + 256) is thus
    // treated as 10, SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_TIMEOUT;
    case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
    case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM: return ERROR_CANTWRITE;
    case SQLITE_IOERR: return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    default: return ERROR_REGISTRY_CORRUPT;
    }
}

// Returns at once when a connection exists. A failure leaves db_ null, so the next call tries
// again from the start.
LONG Store::open()
{
    if (db_) return ERROR_SUCCESS;
    std::string file = pathSet_ ? path_ : defaultPath();
    if (file.empty()) {
        message_ = "no registry file";
        return ERROR_CANTOPEN;
    }
    if (file != ":memory:") {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(file).parent_path();
        // An error is ignored here because a missing directory makes the open below fail, and that
        // failure is reported.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so two threads must
    // not use it at the same time.
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // SQLite usually hands back a connection even when opening fails. It holds the error text, so
    // fail reads it before close releases it.
    if (rc != SQLITE_OK) {
        LONG e = fail(rc, false);
        message_ = "cannot open the registry file " + file + ": " + message_;
        close();
        return e;
    }
    // Waits up to 30 seconds for another connection's lock before SQLITE_BUSY comes back, which
    // fail reports as ERROR_TIMEOUT.
    sqlite3_busy_timeout(db_, 30000);
    // Bounds what one stored value can make us load.
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes + 4096);
    // Changing the journal mode needs the file to itself for a moment; another process opening the
    // same new file at once can make it busy, beyond the busy handler.
    for (int attempt = 0;; ++attempt) {
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if ((rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED) break;
        // Gives up after 101 tries with 100 pauses of 20 ms, 2 seconds of sleeping in all; the
        // busy code left in rc then fails the open.
        if (attempt == 100) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // In WAL mode this level keeps the file consistent after a power loss, though the latest
    // commits may be lost. The setting belongs to the connection, so it is made on each open.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    LONG e = rc == SQLITE_OK ? initSchema() : fail(rc, false);
    if (e != ERROR_SUCCESS) {
        std::string why = message_;
        close();
        message_ = "cannot use the registry file " + file + ": " + why;
        return e;
    }
    return ERROR_SUCCESS;
}

// user_version records the state of the file: 0 is a new file to be set up, 1 is ready, and any
// other number is refused without touching the file.
LONG Store::initSchema()
{
    // AUTOINCREMENT never hands out an id again, so a stale id of a deleted key finds no row
    // instead of some newer key. The unique indexes enforce one entry per folded name under a
    // parent or key and also serve the lookups.
    static const char* kSchema =
        "CREATE TABLE IF NOT EXISTS reg_keys("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
        " name BLOB NOT NULL, fold BLOB NOT NULL, written INTEGER NOT NULL DEFAULT 0);"
        "CREATE UNIQUE INDEX IF NOT EXISTS reg_keys_child ON reg_keys(parent, fold);"
        "CREATE TABLE IF NOT EXISTS reg_values("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL,"
        " name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS reg_values_name ON reg_values(key, fold);";
    // Check first without the write lock: an existing file needs no change.
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, false);
        rc = sqlite3_step(st);
        int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(rc, false);
        if (version == 1) return ERROR_SUCCESS;
        if (version != 0) {
            message_ = "the file was written by another version of the registry";
            return ERROR_REGISTRY_CORRUPT;
        }
    }
    // Two processes may both have read version 0. The second waits here for the first, and then IF
    // NOT EXISTS and OR IGNORE make its own setup change nothing.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    for (int64_t hive = kClassesRoot; rc == SQLITE_OK && hive <= kLastHive; ++hive) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO reg_keys(id, parent, name, fold) VALUES(?, 0, ?, ?)", -1,
                                &st, nullptr);
        if (rc != SQLITE_OK) break;
        std::u16string_view name = hiveName(hive);
        // The hive names are already uppercase, so they serve as their own folded form.
        std::string le = leBytes(name), be = beBytes(name);
        sqlite3_bind_int64(st, 1, hive);
        sqlite3_bind_blob(st, 2, le.data(), static_cast<int>(le.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 3, be.data(), static_cast<int>(be.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Set inside the transaction, so a file shows version 1 only if its tables and hive rows were
    // committed with it.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The error text is taken before ROLLBACK can replace it.
        LONG e = fail(rc, true);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return e;
    }
    return ERROR_SUCCESS;
}

// Compiles each statement once and keeps it until close, which finalizes it; callers must not
// finalize it. On failure it returns null with message_ set, and the query methods answer
// ERROR_REGISTRY_CORRUPT.
sqlite3_stmt* Store::prepare(const char* sql)
{
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        message_ = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return nullptr;
    }
    statements_.emplace(sql, st);
    return st;
}

int Store::run(const char* sql)
{
    // Every call opens and ends a transaction: parsing these each time cost more than the reads they hold.
    sqlite3_stmt* st = prepare(sql);
    // If the statement cannot be prepared, sqlite3_exec tries the same SQL directly and supplies a
    // result code for the caller.
    if (!st) return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Each successful call must be matched by one commit or rollback. Only the outermost call reaches
// SQLite; inner calls just raise depth_.
LONG Store::begin(bool write)
{
    if (LONG e = open(); e != ERROR_SUCCESS) return e;
    if (depth_ > 0) {
        // A nested transaction joins the outer one; a read cannot grow into a write.
        if (write && !writing_) {
            message_ = "write inside a read transaction";
            return ERROR_INVALID_FUNCTION;
        }
        ++depth_;
        return ERROR_SUCCESS;
    }
    // BEGIN IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the changes.
    int rc = run(write ? "BEGIN IMMEDIATE" : "BEGIN");
    if (rc != SQLITE_OK) return fail(rc, write);
    depth_ = 1;
    writing_ = write;
    aborted_ = false;
    return ERROR_SUCCESS;
}

// Inner calls only lower the depth, and the outermost one decides. After begin, begin, rollback,
// commit the commit finds aborted_ set, undoes everything and returns ERROR_CANTWRITE.
LONG Store::commit()
{
    if (depth_ == 0) return ERROR_INVALID_FUNCTION;
    if (--depth_ > 0) return ERROR_SUCCESS;
    if (aborted_) {
        run("ROLLBACK");
        aborted_ = false;
        return ERROR_CANTWRITE;
    }
    int rc = run("COMMIT");
    if (rc != SQLITE_OK) {
        LONG e = fail(rc, writing_);
        // A failed COMMIT can leave the transaction open in SQLite while depth_ is already 0;
        // without this the next BEGIN would fail.
        run("ROLLBACK");
        return e;
    }
    return ERROR_SUCCESS;
}

// Does nothing when no transaction is open, so it may follow an outermost commit that failed.
void Store::rollback()
{
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        // There are no savepoints, so an inner level cannot undo only its own changes; it condemns
        // the whole transaction instead.
        aborted_ = true;
        return;
    }
    aborted_ = false;
    if (db_) run("ROLLBACK");
}

LONG Store::keyExists(int64_t key)
{
    Query q(prepare("SELECT 1 FROM reg_keys WHERE id = ?"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key).step();
    if (rc == SQLITE_ROW) return ERROR_SUCCESS;
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    return fail(rc, false);
}

// Compares folded names, so "Software" and "SOFTWARE" give the same id. child is written only when
// a row is found.
LONG Store::findChild(int64_t parent, std::u16string_view name, int64_t& child)
{
    // Hive rows are never anybody's child, so a damaged parent column cannot make a loop through them.
    Query q(prepare("SELECT id FROM reg_keys WHERE parent = ? AND fold = ? AND id > 4"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, parent).bind(2, beBytes(fold(name))).step();
    if (rc == SQLITE_ROW) {
        child = q.i64(0);
        return ERROR_SUCCESS;
    }
    if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
    return fail(rc, false);
}

// An id without a row is no error here: the update changes nothing and still returns success.
LONG Store::touch(int64_t key)
{
    Query q(prepare("UPDATE reg_keys SET written = ? WHERE id = ?"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, static_cast<int64_t>(fileTimeNow())).bind(2, key).step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : fail(rc, true);
}

// An existing key is returned as it is, keeping its first spelling, with created false. The lookup
// and the insert need one write transaction around them, or another process could add the same
// name in between.
LONG Store::createChild(int64_t parent, std::u16string_view name, int64_t& child, bool& created)
{
    created = false;
    LONG e = findChild(parent, name, child);
    if (e != ERROR_FILE_NOT_FOUND) return e;
    if (name.empty() || name.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
    Query q(prepare("INSERT INTO reg_keys(parent, name, fold, written) VALUES(?, ?, ?, ?)"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, parent)
                 .bind(2, leBytes(name))
                 .bind(3, beBytes(fold(name)))
                 .bind(4, static_cast<int64_t>(fileTimeNow()))
                 .step();
    if (rc != SQLITE_DONE) return fail(rc, true);
    // Has to be read before any other insert on this connection.
    child = sqlite3_last_insert_rowid(db_);
    created = true;
    return ERROR_SUCCESS;
}

LONG Store::walk(int64_t start, std::u16string_view path, bool create, int64_t& key, bool* created)
{
    if (!path.empty() && path.front() == u'\\') return kErrorBadPathname;
    int64_t at = start;
    bool made = false;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find(u'\\', pos);
        if (end == std::u16string_view::npos) end = path.size();
        std::u16string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        if (part.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
        int64_t next = 0;
        LONG e;
        if (create) {
            e = createChild(at, part, next, made);
        } else {
            e = findChild(at, part, next);
            made = false;
        }
        if (e != ERROR_SUCCESS) return e;
        at = next;
    }
    key = at;
    // Tells whether the last component was new; parents created on the way do not show if the last
    // one already existed.
    if (created) *created = made;
    return ERROR_SUCCESS;
}

// The index is a position in folded-name order, counted anew on each call, so adding or deleting a
// sibling between calls shifts it. A parent that does not exist also gives ERROR_NO_MORE_ITEMS.
LONG Store::childAt(int64_t parent, uint32_t index, std::u16string& name)
{
    Query q(prepare("SELECT name FROM reg_keys WHERE parent = ? AND id > 4 ORDER BY fold LIMIT 1 OFFSET ?"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, parent).bind(2, static_cast<int64_t>(index)).step();
    if (rc == SQLITE_ROW) {
        name = q.name(0);
        return ERROR_SUCCESS;
    }
    if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
    return fail(rc, false);
}

// Reads all rows before returning, which frees the shared statement for the next key that snapshot
// visits. After an error out may hold part of the list.
LONG Store::children(int64_t parent, std::vector<std::pair<int64_t, std::u16string>>& out)
{
    out.clear();
    Query q(prepare("SELECT id, name FROM reg_keys WHERE parent = ? AND id > 4 ORDER BY fold"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    q.bind(1, parent);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) out.emplace_back(q.i64(0), q.name(1));
    return rc == SQLITE_DONE ? ERROR_SUCCESS : fail(rc, false);
}

LONG Store::hasChildren(int64_t key, bool& any)
{
    Query q(prepare("SELECT 1 FROM reg_keys WHERE parent = ? AND id > 4 LIMIT 1"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key).step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, false);
    any = rc == SQLITE_ROW;
    return ERROR_SUCCESS;
}

LONG Store::keyName(int64_t key, std::u16string& name)
{
    Query q(prepare("SELECT name FROM reg_keys WHERE id = ?"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key).step();
    if (rc == SQLITE_ROW) {
        name = q.name(0);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : fail(rc, false);
}

LONG Store::keyWritten(int64_t key, uint64_t& fileTime)
{
    Query q(prepare("SELECT written FROM reg_keys WHERE id = ?"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key).step();
    if (rc == SQLITE_ROW) {
        fileTime = static_cast<uint64_t>(q.i64(0));
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : fail(rc, false);
}

LONG Store::getValue(int64_t key, std::u16string_view name, DWORD& type, uint8_t* data, uint32_t limit,
                     uint32_t& size)
{
    // The key's row and its value in one statement: a missing key, a missing value, or the value.
    Query q(prepare("SELECT v.type, v.data FROM reg_keys k LEFT JOIN reg_values v ON v.key = k.id AND v.fold = ?2"
                    " WHERE k.id = ?1"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key).bind(2, beBytes(fold(name))).step();
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW) return fail(rc, false);
    // The type column is NOT NULL, so a null here can only come from the LEFT JOIN: the key exists
    // but has no such value.
    if (sqlite3_column_type(q.statement(), 0) == SQLITE_NULL) return ERROR_FILE_NOT_FOUND;
    type = static_cast<DWORD>(q.i64(0));
    int bytes = 0;
    const uint8_t* p = q.blob(1, bytes);
    // The full size is reported even if nothing is copied. A 10-byte value with a limit of 4 gives
    // size 10, an untouched buffer and ERROR_SUCCESS, so the caller must compare size with limit.
    size = static_cast<uint32_t>(bytes);
    // A buffer that is too small is left as it was.
    if (data && p && size <= limit) std::memcpy(data, p, size);
    return ERROR_SUCCESS;
}

// Values are listed by id, the order of their creation, whereas subkeys are sorted by name. As in
// getValue, a short or null buffer still yields the size and success.
LONG Store::valueAt(int64_t key, uint32_t index, std::u16string& name, DWORD& type, uint8_t* data, uint32_t limit,
                    uint32_t& size)
{
    Query q(prepare("SELECT name, type, data FROM reg_values WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key).bind(2, static_cast<int64_t>(index)).step();
    if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
    if (rc != SQLITE_ROW) return fail(rc, false);
    name = q.name(0);
    type = static_cast<DWORD>(q.i64(1));
    int bytes = 0;
    const uint8_t* p = q.blob(2, bytes);
    size = static_cast<uint32_t>(bytes);
    // A buffer that is too small is left as it was.
    if (data && p && size <= limit) std::memcpy(data, p, size);
    return ERROR_SUCCESS;
}

LONG Store::values(int64_t key, std::vector<Value>& out)
{
    out.clear();
    Query q(prepare("SELECT name, type, data FROM reg_values WHERE key = ? ORDER BY id"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    q.bind(1, key);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        Value v;
        v.name = q.name(0);
        v.type = static_cast<DWORD>(q.i64(1));
        int bytes = 0;
        const uint8_t* p = q.blob(2, bytes);
        // An empty value comes back as a null pointer and leaves v.data empty.
        if (p) v.data.assign(p, p + bytes);
        out.push_back(std::move(v));
    }
    return rc == SQLITE_DONE ? ERROR_SUCCESS : fail(rc, false);
}

// An empty name is accepted, unlike for keys. Nothing here checks that the key exists, and the
// table has no foreign key to do so, so that is up to the caller.
LONG Store::setValue(int64_t key, std::u16string_view name, DWORD type, const uint8_t* data, uint32_t size)
{
    if (name.size() > kMaxValueName) return ERROR_INVALID_PARAMETER;
    if (size > static_cast<uint32_t>(kMaxValueBytes)) return ERROR_INVALID_PARAMETER;
    // Rewriting a value keeps its place (and the spelling of its name) in the enumeration.
    Query q(prepare("INSERT INTO reg_values(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
                    " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key)
                 .bind(2, leBytes(name))
                 .bind(3, beBytes(fold(name)))
                 .bind(4, static_cast<int64_t>(type))
                 .bind(5, data, size)
                 .step();
    if (rc != SQLITE_DONE) return fail(rc, true);
    return touch(key);
}

LONG Store::deleteValue(int64_t key, std::u16string_view name)
{
    Query q(prepare("DELETE FROM reg_values WHERE key = ? AND fold = ?"));
    if (!q) return ERROR_REGISTRY_CORRUPT;
    int rc = q.bind(1, key).bind(2, beBytes(fold(name))).step();
    if (rc != SQLITE_DONE) return fail(rc, true);
    // Must be read before touch, whose UPDATE would replace the count.
    if (sqlite3_changes(db_) == 0) return ERROR_FILE_NOT_FOUND;
    return touch(key);
}

// Refuses hives and keys that still have subkeys. The values are deleted explicitly because the
// schema has no cascade.
LONG Store::deleteKey(int64_t key)
{
    if (key <= kLastHive) return ERROR_ACCESS_DENIED;
    bool any = false;
    if (LONG e = hasChildren(key, any); e != ERROR_SUCCESS) return e;
    if (any) return ERROR_ACCESS_DENIED;
    Query v(prepare("DELETE FROM reg_values WHERE key = ?"));
    if (!v) return ERROR_REGISTRY_CORRUPT;
    int rc = v.bind(1, key).step();
    if (rc != SQLITE_DONE) return fail(rc, true);
    Query k(prepare("DELETE FROM reg_keys WHERE id = ?"));
    if (!k) return ERROR_REGISTRY_CORRUPT;
    rc = k.bind(1, key).step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : fail(rc, true);
}

LONG Store::deleteTree(int64_t key, bool keepRoot)
{
    // Hive rows must survive, so deleting a hive only empties it.
    if (key <= kLastHive) keepRoot = true;
    // UNION (not UNION ALL) stops at rows already met, so even a damaged parent column ends the walk.
    Query v(prepare("WITH RECURSIVE t(id) AS (SELECT ?1 UNION SELECT k.id FROM reg_keys k JOIN t ON k.parent = t.id"
                    " WHERE k.id > 4) DELETE FROM reg_values WHERE key IN (SELECT id FROM t)"));
    // Values have to go before the keys, because both statements find the subtree through the key
    // rows and it could not be found once those are gone.
    if (!v) return ERROR_REGISTRY_CORRUPT;
    int rc = v.bind(1, key).step();
    if (rc != SQLITE_DONE) return fail(rc, true);
    // With keepRoot only the root's row stays; its values are already deleted. For key 10 with
    // child 11 and grandchild 12, rows 11 and 12 go and 10 remains.
    Query k(prepare("WITH RECURSIVE t(id) AS (SELECT ?1 UNION SELECT k.id FROM reg_keys k JOIN t ON k.parent = t.id"
                    " WHERE k.id > 4) DELETE FROM reg_keys WHERE id IN (SELECT id FROM t) AND id > 4"
                    " AND (?2 = 0 OR id <> ?1)"));
    if (!k) return ERROR_REGISTRY_CORRUPT;
    rc = k.bind(1, key).bind(2, keepRoot ? 1 : 0).step();
    if (rc != SQLITE_DONE) return fail(rc, true);
    return keepRoot ? touch(key) : ERROR_SUCCESS;
}

// Lists each key before its subkeys, with parent as an index into out and -1 for the root. If the
// root holds A and B, and A holds C, the order is root, A, C, B with parents -1, 0, 1, 0. It runs
// several queries per key, so a surrounding transaction is needed for one consistent view.
LONG Store::snapshot(int64_t root, std::vector<Node>& out)
{
    out.clear();
    std::u16string rootName;
    if (LONG e = keyName(root, rootName); e != ERROR_SUCCESS) return e;
    // Depth-first with an explicit stack: a deep tree cannot exhaust the call stack.
    struct Pending {
        int parent;
        int64_t id;
        std::u16string name;
    };
    std::vector<Pending> stack{{-1, root, rootName}};
    std::vector<std::pair<int64_t, std::u16string>> kids;
    std::unordered_set<int64_t> seen;
    while (!stack.empty()) {
        Pending p = std::move(stack.back());
        stack.pop_back();
        // In a sound tree each id is reached once; a second visit means that parent links form a
        // cycle, which would otherwise never end.
        if (!seen.insert(p.id).second) {
            message_ = "the key tree of the registry file has a loop";
            return ERROR_REGISTRY_CORRUPT;
        }
        Node n;
        n.parent = p.parent;
        n.id = p.id;
        n.name = std::move(p.name);
        if (LONG e = values(n.id, n.values); e != ERROR_SUCCESS) return e;
        if (LONG e = children(n.id, kids); e != ERROR_SUCCESS) return e;
        int self = static_cast<int>(out.size());
        out.push_back(std::move(n));
        // Pushed in reverse so that the first name in order is popped first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({self, it->first, std::move(it->second)});
    }
    return ERROR_SUCCESS;
}

// Name lengths are in UTF-16 code units, half the stored bytes: "Orva" takes 8 bytes and counts as
// 4. maxValueLen is in bytes. A key without entries gives zeros, since coalesce replaces the null
// that max returns for no rows.
LONG Store::info(int64_t key, uint32_t& subKeys, uint32_t& maxSubKeyLen, uint32_t& values, uint32_t& maxValueNameLen,
                 uint32_t& maxValueLen)
{
    Query k(prepare("SELECT count(*), coalesce(max(length(name)), 0) FROM reg_keys WHERE parent = ? AND id > 4"));
    if (!k) return ERROR_REGISTRY_CORRUPT;
    int rc = k.bind(1, key).step();
    // An aggregate query without GROUP BY yields exactly one row, so even SQLITE_DONE is a failure
    // here.
    if (rc != SQLITE_ROW) return fail(rc, false);
    subKeys = static_cast<uint32_t>(k.i64(0));
    maxSubKeyLen = static_cast<uint32_t>(k.i64(1) / 2);
    Query v(prepare("SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0)"
                    " FROM reg_values WHERE key = ?"));
    if (!v) return ERROR_REGISTRY_CORRUPT;
    rc = v.bind(1, key).step();
    if (rc != SQLITE_ROW) return fail(rc, false);
    values = static_cast<uint32_t>(v.i64(0));
    maxValueNameLen = static_cast<uint32_t>(v.i64(1) / 2);
    maxValueLen = static_cast<uint32_t>(v.i64(2));
    return ERROR_SUCCESS;
}

}  // namespace win::reg
