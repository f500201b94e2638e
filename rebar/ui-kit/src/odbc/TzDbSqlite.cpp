// The SQLite back end: "RcTranslations.sqlite", opened read-only for the length of the load.
#include <sqlite3.h>

#include "TzDb.h"
#include "win/path.h"
#include "win/text.h"

namespace tzodbc {

namespace {

// Owns one prepared statement for the length of a scope. A failed prepare leaves stmt null, which
// is what the callers test before stepping. The destructor finalizes, so no statement is still
// open when close() runs; sqlite3_close refuses a connection that has one. Copies are deleted
// because two owners would finalize the same statement twice.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const std::u16string& sql) {
        // The length is passed in bytes, not characters: a 10-character query passes 20.
        if (sqlite3_prepare16_v2(db, sql.c_str(), static_cast<int>(sql.size() * 2), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// The type is read before any value, because SQLite leaves the column type undefined once a read
// has converted the value. The number is filled for text columns too, so the text "12" also gives
// 12.
Cell readCell(sqlite3_stmt* stmt, int column) {
    Cell cell;
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) return cell;
    cell.null = false;
    cell.number = sqlite3_column_int64(stmt, column);
    if (type == SQLITE_TEXT) {
        const void* text = sqlite3_column_text16(stmt, column);
        // Asked for after the UTF-16 text, so the size belongs to that form. It is in bytes
        // without the terminator; half of it is the character count.
        const int bytes = sqlite3_column_bytes16(stmt, column);
        cell.isText = true;
        if (text) cell.text.assign(static_cast<const char16_t*>(text), static_cast<size_t>(bytes) / 2);
    }
    return cell;
}

}  // namespace

TzDbSqlite::~TzDbSqlite() { close(); }

// The folder must end with its separator, since the file name is appended directly. The members
// are set only after a successful open.
bool TzDbSqlite::open(const std::u16string& folder) {
    const std::u16string path = folder + u"RcTranslations.sqlite";
    if (!fileExists(path)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(win::hostPath(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // to free it.
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    databasePath_ = path;
    return true;
}

// No row, or a query that cannot be prepared, gives nullopt. A row whose name is not text gives an
// empty string instead.
std::optional<std::u16string> TzDbSqlite::languageName(int32_t languageId) {
    Statement s(db_, win::format(u"SELECT LanguageName FROM Languages WHERE LANGID = %d", languageId));
    if (s.stmt == nullptr || sqlite3_step(s.stmt) != SQLITE_ROW) return std::nullopt;
    return readCell(s.stmt, 0).text;
}

// The statement is prepared but not stepped: the column names are known from the prepared query,
// so an empty table reports them as well. A table that cannot be queried gives an empty list.
std::vector<std::u16string> TzDbSqlite::columns(const char16_t* table) {
    std::vector<std::u16string> names;
    Statement s(db_, std::u16string(u"SELECT * FROM ") + table);
    if (s.stmt == nullptr) return names;
    const int count = sqlite3_column_count(s.stmt);
    for (int i = 0; i < count; ++i) {
        const void* name = sqlite3_column_name16(s.stmt, i);
        if (name) names.emplace_back(static_cast<const char16_t*>(name));
    }
    return names;
}

// One cell vector serves all rows and is overwritten for each, so storeRow sees the current row
// only, in the column order of the query.
bool TzDbSqlite::run(const std::u16string& query) {
    Statement s(db_, query);
    if (s.stmt == nullptr) return false;
    const int count = sqlite3_column_count(s.stmt);
    std::vector<Cell> cells(static_cast<size_t>(count));
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) cells[static_cast<size_t>(i)] = readCell(s.stmt, i);
        storeRow(cells);
    }
    return true;
}

// Clearing the pointer lets the destructor run after an explicit close without closing the
// connection twice.
void TzDbSqlite::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace tzodbc
