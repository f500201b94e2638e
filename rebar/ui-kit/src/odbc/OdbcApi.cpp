// unixODBC through its wide API; its SQLWCHAR is UTF-16 as our char16_t.
#include "OdbcApi.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <iterator>

namespace tzodbc::odbc {

namespace {
// Wraps ODBC handles so that scope frees them: an environment lists drivers and allocates
// connections, a connection allocates statements, and a query executes its SQL while it is
// constructed. Failure is reported through valid(), opened() or a return value. ODBC wants child
// handles freed before their parent, so a query must end before its connection and a connection
// before its environment. Rows are read by calling fetch() until it no longer returns 1, with
// text() and number() reading cells of the current row.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 16-bit wide characters");
SQLWCHAR* w(char16_t* s) { return reinterpret_cast<SQLWCHAR*>(s); }
// ODBC declares even its input strings as non-const, hence the cast; it may be used for arguments
// the driver reads but does not write.
SQLWCHAR* w(const char16_t* s) { return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(s)); }
// SQL_SUCCESS_WITH_INFO is a success too: a text cut to the buffer size is reported that way.
// SQL_NO_DATA is not, so callers that expect it test for it themselves.
bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }
size_t bounded(const char16_t* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
}
}  // namespace

Environment::Environment() {
    SQLHENV env = SQL_NULL_HENV;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return;
    // The version has to be set before drivers are listed or a connection is allocated. The number
    // itself travels in the pointer argument.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    handle_ = env;
}

Environment::~Environment() {
    if (handle_) SQLFreeHandle(SQL_HANDLE_ENV, handle_);
}

bool Environment::driver(bool first, std::u16string& description) {
    char16_t text[1001] = {};
    char16_t attributes[1001] = {};
    SQLSMALLINT textLength = 0, attributesLength = 0;
    // The position in the driver list belongs to the environment handle, so first = true restarts
    // the listing. Both sizes count characters including the terminator, unlike the byte size in
    // text().
    const SQLRETURN rc = SQLDriversW(handle_, first ? SQL_FETCH_FIRST : SQL_FETCH_NEXT, w(text), 1001, &textLength,
                                     w(attributes), 1001, &attributesLength);
    if (!ok(rc)) return false;
    // The reported length can exceed the buffer when a description was cut, so the terminator
    // decides.
    description.assign(text, bounded(text, 1000));
    return true;
}

Connection::Connection(Environment& env, const std::u16string& connectionString) {
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!env.valid() || !ok(SQLAllocHandle(SQL_HANDLE_DBC, env.handle(), &dbc))) return;
    SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    SQLSMALLINT outLength = 0;
    // With no window and no prompting, an incomplete connection string fails instead of opening a
    // dialog.
    if (!ok(SQLDriverConnectW(dbc, nullptr, w(connectionString.c_str()),
                              static_cast<SQLSMALLINT>(connectionString.size()), nullptr, 0, &outLength,
                              SQL_DRIVER_NOPROMPT))) {
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return;
    }
    // Set only once connected, so the destructor may disconnect whenever the handle is not null.
    handle_ = dbc;
}

Connection::~Connection() {
    if (handle_) {
        SQLDisconnect(handle_);
        SQLFreeHandle(SQL_HANDLE_DBC, handle_);
    }
}

Query::Query(Connection& connection, const std::u16string& sql, bool noTimeout) {
    SQLHSTMT h = SQL_NULL_HSTMT;
    if (!connection.valid() || !ok(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &h))) return;
    // Kept before execution, so the destructor frees the statement even if the SQL fails; opened_
    // records that outcome separately.
    handle_ = h;
    SQLSetStmtAttr(h, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
    SQLSetStmtAttr(h, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
    // Zero means no time limit; without this call the driver's default stays.
    if (noTimeout) SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(0), 0);
    opened_ = ok(SQLExecDirectW(h, w(sql.c_str()), static_cast<SQLINTEGER>(sql.size())));
}

Query::~Query() {
    if (handle_) {
        SQLFreeStmt(handle_, SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    }
}

int Query::columns() const {
    SQLSMALLINT count = 0;
    if (!opened_ || !ok(SQLNumResultCols(handle_, &count))) return 0;
    return count;
}

std::u16string Query::columnName(int column) const {
    char16_t name[256] = {};
    SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!ok(SQLDescribeColW(handle_, static_cast<SQLUSMALLINT>(column), w(name), 256, &length, &type, &size, &digits,
                            &nullable)))
        return {};
    return std::u16string(name, bounded(name, 255));
}

int Query::fetch() {
    if (!opened_) return -1;
    const SQLRETURN rc = SQLFetch(handle_);
    if (rc == SQL_NO_DATA) return 0;
    return ok(rc) ? 1 : -1;
}

// Read in chunks, so a text of any length arrives whole.
bool Query::text(int column, bool& null, std::u16string& value) {
    char16_t chunk[256];
    null = true;
    value.clear();
    // Repeated SQLGetData calls on one column continue where the last stopped. The 512-byte chunk
    // holds 255 characters and a terminator, so 600 characters arrive as 255, 255 and 90.
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
        if (rc == SQL_NO_DATA) return true;
        if (!ok(rc)) return false;
        if (indicator == SQL_NULL_DATA) return true;
        null = false;
        size_t chars;
        // On plain success the indicator is the byte count of this last piece. On a cut piece it
        // is the length before the cut or "unknown", so the characters up to the terminator are
        // counted instead.
        if (rc == SQL_SUCCESS && indicator >= 0)
            chars = std::min(static_cast<size_t>(indicator) / 2, std::size(chunk) - 1);
        else
            chars = bounded(chunk, std::size(chunk) - 1);
        value.append(chunk, chars);
        if (rc == SQL_SUCCESS) return true;
    }
}

bool Query::number(int column, bool& null, int64_t& value) {
    SQLBIGINT v = 0;
    SQLLEN indicator = 0;
    null = true;
    value = 0;
    if (!ok(SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_SBIGINT, &v, sizeof v, &indicator)))
        return false;
    // A null cell is a successful read: the result is true, with null set and value 0.
    if (indicator != SQL_NULL_DATA) {
        null = false;
        value = v;
    }
    return true;
}

}  // namespace tzodbc::odbc
