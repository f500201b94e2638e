/*
 * Wraps a SQLite connection and its prepared statements for callers that work in UTF-16,
 * converting to and from UTF-8 at this boundary. A Database must be open before a Statement is
 * prepared on it; parameters are bound next, then execute() runs it for its effect, or exec() and
 * next() walk the rows of a select while columnValue() reads the current one. TableDefinition uses
 * such a select to list a table's fields. Failures come back as false, with SQLite's message in
 * lastError().
 */
#include "SteelSQLite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>

#include "win/path.h"
#include "win/text.h"

namespace SQLite {

Database::~Database() { close(); }

// Drops any earlier connection first, even if the new path turns out to be unusable. Without
// kReadOnly a missing file is created.
bool Database::open(const char16_t* path, int32_t flags)
{
    close();
    if (!path || !*path) return false;
    const int mode = (flags & kReadOnly) ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite opens files itself: the Windows form of the data folders ("...\\Dat\\...") is mapped first.
    const std::string file = win::hostPath(path);
    if (file.empty()) return false;
    if (sqlite3_open_v2(file.c_str(), &m_db, mode, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        close();
        return false;
    }
    // A quoted name that names nothing is an error, never a string constant.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A file that is not a database opens lazily; ask it now so a broken file fails here.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    return true;
}

void Database::close()
{
    // The v2 form lets statements outlive this call: the connection is really freed once the last
    // of them is finalized.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::string Database::lastError() const { return m_db ? sqlite3_errmsg(m_db) : "no database"; }

Statement::~Statement()
{
    if (m_statement) sqlite3_finalize(m_statement);
}

bool Statement::prepare(const std::u16string& sql)
{
    if (m_statement) sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (!m_database.handle()) return false;
    const std::string text = win::utf16ToUtf8(sql);
    const char* tail = nullptr;
    // The length includes the closing zero, which spares SQLite a copy. Blank or comment-only text
    // succeeds without producing a statement, hence the second test.
    if (sqlite3_prepare_v2(m_database.handle(), text.c_str(), static_cast<int>(text.size() + 1), &m_statement,
                           &tail) != SQLITE_OK ||
        !m_statement) {
        if (m_statement) sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    // Exactly one statement is accepted. "SELECT 1; " passes, while "SELECT 1; SELECT 2" is
    // refused instead of silently dropping its second half.
    for (; tail && *tail; ++tail) {
        if (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r' || *tail == ';') continue;
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    return true;
}

bool Statement::bindParameter(int32_t index, const std::u16string& text)
{
    if (!m_statement) return false;
    const std::string value = win::utf16ToUtf8(text);
    // SQLITE_TRANSIENT makes SQLite copy the text, because value is gone when this returns.
    // Indexes count from 1.
    return sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool Statement::bindParameter(int32_t index, double value)
{
    return m_statement && sqlite3_bind_double(m_statement, index, value) == SQLITE_OK;
}

// Discards any rows and rewinds at the end, so the statement can run again with its bindings kept.
bool Statement::execute()
{
    if (!m_statement) return false;
    int rc;
    while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(m_statement);
    return rc == SQLITE_DONE;
}

// Unlike the rewind in exec(), this also sets the parameters back to NULL.
void Statement::reset()
{
    if (!m_statement) return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool StatementSelect::step()
{
    m_row = m_statement && sqlite3_step(m_statement) == SQLITE_ROW;
    return m_row;
}

// Starts over with the present bindings and moves to the first row. False means no row, whether
// the result is empty or the step failed.
bool StatementSelect::exec()
{
    if (!m_statement) return false;
    sqlite3_reset(m_statement);
    return step();
}

// Once the rows have run out it must not step again, since SQLite would restart the query from the
// first row.
bool StatementSelect::next() { return m_row && step(); }

int32_t StatementSelect::columnCount() const { return m_statement ? sqlite3_column_count(m_statement) : 0; }

bool StatementSelect::columnValue(int32_t index, std::u16string& text) const
{
    if (!m_row || index < 0 || index >= columnCount()) return false;
    const int type = sqlite3_column_type(m_statement, index);
    if (type == SQLITE_NULL || type == SQLITE_BLOB) return false;
    const unsigned char* value = sqlite3_column_text(m_statement, index);
    if (!value) return false;
    // Asked for after the text, because the conversion to text can change the length.
    const int bytes = sqlite3_column_bytes(m_statement, index);
    text = win::utf8ToUtf16(std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(bytes)));
    return true;
}

// Text counts as a number only if nothing but spaces follows it: "12.5 " gives 12.5, while "12mm"
// and empty text fail and leave value alone.
bool StatementSelect::columnValue(int32_t index, double& value) const
{
    if (!m_row || index < 0 || index >= columnCount()) return false;
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        value = sqlite3_column_double(m_statement, index);
        return true;
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
        if (!text) return false;
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it, so an older error would be
        // mistaken for one of this call.
        errno = 0;
        const double number = std::strtod(text, &end);
        if (end == text || errno == ERANGE) return false;
        while (*end == ' ') ++end;
        if (*end) return false;
        value = number;
        return true;
    }
    default:
        return false;
    }
}

bool TableDefinition::open(const std::u16string& table)
{
    m_fields.clear();
    StatementSelect query(m_database);
    if (!query.prepare(u"SELECT name, type FROM pragma_table_info(?1)") || !query.bindParameter(1, table))
        return false;
    for (bool row = query.exec(); row; row = query.next()) {
        FieldDef field;
        if (!query.columnValue(0, field.name)) continue;
        query.columnValue(1, field.type);
        m_fields.push_back(std::move(field));
    }
    return !m_fields.empty();
}

// The pointer goes into m_fields and does not survive the next open().
const TableDefinition::FieldDef* TableDefinition::fieldDef(int32_t index) const
{
    if (index < 0 || index >= fieldDefCount()) return nullptr;
    return &m_fields[static_cast<size_t>(index)];
}

// Doubles inner quotes so the name stays one identifier: a"b becomes "a""b".
std::u16string quoteIdentifier(const std::u16string& name)
{
    std::u16string quoted = u"\"";
    for (char16_t c : name) {
        quoted += c;
        if (c == u'"') quoted += u'"';
    }
    return quoted + u"\"";
}

}  // namespace SQLite
