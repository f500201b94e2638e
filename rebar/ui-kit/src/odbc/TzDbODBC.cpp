// The ODBC back end: "RcTranslations.mdb" through unixODBC, with the driver registered under one of the
// names the service looks for.
#include "TzDb.h"

#if ORVA_HAVE_ODBC
#include <dlfcn.h>

#include <cstdlib>

#include "OdbcApi.h"
#endif

#include "win/path.h"
#include "win/text.h"

namespace tzodbc {

#if ORVA_HAVE_ODBC

namespace {

// Connects to the translation database through whichever of two drivers is registered and delivers
// its rows as cells to the shared loader. connect() must succeed before languageName, columns or
// run, because they use the connection without checking it; load() keeps that order through
// open(). Each of them runs a query that lives for that call alone. Without unixODBC the same
// class is built from stubs that report no driver.
const char16_t* const kAccessDriver = u"Microsoft Access Driver (*.mdb, *.accdb)";
const char16_t* const kPlatformDriver = u"Varda ODBC Driver";

// Drivers are registered in an odbcinst.ini of our own beside the library, not in the system's /etc:
// ODBCSYSINI points there unless the process has chosen another one.
void useOwnDriverRegistry() {
    if (std::getenv("ODBCSYSINI") != nullptr) return;
    Dl_info info{};
    // The address of a function in this library makes dladdr return the library's own path;
    // cutting it at the last slash leaves its folder.
    if (dladdr(reinterpret_cast<void*>(&useOwnDriverRegistry), &info) == 0 || info.dli_fname == nullptr) return;
    std::string folder = info.dli_fname;
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return;
    folder.resize(slash);
    // Without the file the variable stays unset and the system's registration applies. The final 0
    // forbids replacing an existing value.
    if (fileExists(win::windowsPath(folder + "/odbcinst.ini"))) setenv("ODBCSYSINI", folder.c_str(), 0);
}

}  // namespace

// Members are destroyed in reverse order, so the connection closes before its environment is
// freed, as ODBC requires.
struct TzDbODBC::Link {
    odbc::Environment env;
    std::unique_ptr<odbc::Connection> connection;
};

TzDbODBC::TzDbODBC(int32_t uiLanguageId, HWND mainWindow, int32_t assistLanguageId)
    : TzDbBase(uiLanguageId, mainWindow, assistLanguageId) {}
// Defined here because the unique_ptr can delete a Link only where that type is complete.
TzDbODBC::~TzDbODBC() = default;

int32_t TzDbODBC::connect(const std::u16string& folder, int32_t* usesPlatformDriver) {
    // Has to run before the drivers are listed below, since the variable decides which
    // registration file is read.
    useOwnDriverRegistry();
    // Drops an earlier connection; the environment in link_ is kept and used again.
    close();
    if (!link_) link_ = std::make_unique<Link>();
    std::u16string driver;
    bool platform = false;
    std::u16string description;
    // The Access driver ends the search wherever it appears in the list. The platform driver is
    // only remembered, so if it comes first and Access later, Access still wins and the flag
    // returns to false.
    for (bool first = true; link_->env.valid() && link_->env.driver(first, description); first = false) {
        if (win::compareNoCase(description, kAccessDriver) == 0) {
            driver = description;
            platform = false;
            break;
        }
        if (win::compareNoCase(description, kPlatformDriver) == 0 && driver.empty()) {
            driver = description;
            platform = true;
        }
    }
    // Written before the error returns, so the caller learns the driver even when the result is 3
    // or 4.
    if (usesPlatformDriver) *usesPlatformDriver = platform ? 1 : 0;
    // Checked before the file: with both driver and database missing the result is 5, not 3.
    if (driver.empty()) return 5;
    const std::u16string path = folder + u"RcTranslations.mdb";
    if (!fileExists(path)) return 3;

    // The SQLite driver standing in for Access names its file "Database" and must not create a missing one.
    std::u16string connection = win::format(u"DRIVER=%s;DBQ=%s", driver.c_str(), path.c_str());
    // DBQ carries the Windows path and Database the same file as a host path, so each driver finds
    // the form it understands.
    connection += u";Database=" + win::utf8ToUtf16(win::hostPath(path)) + u";NoCreat=1";
    auto opened = std::make_unique<odbc::Connection>(link_->env, connection);
    if (!opened->valid()) return 4;
    link_->connection = std::move(opened);
    // Skips the four characters of "DBQ=" and takes the path up to the next semicolon.
    const size_t start = connection.find(u"DBQ=") + 4;
    databasePath_ = connection.substr(start, connection.find(u';', start) - start);
    // Compared in upper case because the driver keeps the spelling of its registration. A match
    // makes the queries run without a time limit.
    noTimeout_ = win::toUpper(connection).find(win::toUpper(kPlatformDriver)) != std::u16string::npos;
    return 0;
}

bool TzDbODBC::open(const std::u16string& folder) { return connect(folder, nullptr) == 0; }

std::optional<std::u16string> TzDbODBC::languageName(int32_t languageId) {
    odbc::Query q(*link_->connection, win::format(u"SELECT LanguageName FROM Languages WHERE LANGID = %d", languageId),
                  noTimeout_);
    if (q.fetch() != 1) return std::nullopt;
    bool null = true;
    std::u16string name;
    // A null name is returned as empty text, not as nullopt: load() counts the language as found
    // and replaces an empty UI name with CZ.
    if (!q.text(1, null, name)) return std::nullopt;
    return name;
}

std::vector<std::u16string> TzDbODBC::columns(const char16_t* table) {
    std::vector<std::u16string> names;
    // The condition is never true, so no rows come back, yet the result still describes the
    // table's columns.
    odbc::Query q(*link_->connection, std::u16string(u"SELECT * FROM ") + table + u" WHERE 1 = 0", noTimeout_);
    const int count = q.columns();
    for (int i = 1; i <= count; ++i) names.push_back(q.columnName(i));
    return names;
}

bool TzDbODBC::run(const std::u16string& query) {
    odbc::Query q(*link_->connection, query, noTimeout_);
    if (!q.opened()) return false;
    const int count = q.columns();
    if (count < 4) return true;
    std::vector<Cell> cells(static_cast<size_t>(count));
    int rc;
    // An error ends the loop just as the last row does; rows already stored stay, and the result
    // tells only that the query opened.
    while ((rc = q.fetch()) == 1) {
        bool rowOk = true;
        for (int i = 1; i <= count && rowOk; ++i) {
            Cell& cell = cells[static_cast<size_t>(i - 1)];
            // The cells are reused from row to row, so each is reset before reading to keep
            // nothing of the previous row.
            cell = Cell{};
            // The second and third columns are the dialog and control ids, which storeRow takes
            // from the number field; the rest are read as text.
            if (i == 2 || i == 3) {
                rowOk = q.number(i, cell.null, cell.number);
            } else {
                rowOk = q.text(i, cell.null, cell.text);
                cell.isText = !cell.null;
            }
        }
        if (rowOk) storeRow(cells);  // a row that cannot be read is skipped
    }
    return true;
}

void TzDbODBC::close() {
    // Only the connection goes; the environment stays for the next connect().
    if (link_) link_->connection.reset();
}

#else  // built without unixODBC: no driver is ever found

struct TzDbODBC::Link {};
TzDbODBC::TzDbODBC(int32_t uiLanguageId, HWND mainWindow, int32_t assistLanguageId)
    : TzDbBase(uiLanguageId, mainWindow, assistLanguageId) {}
TzDbODBC::~TzDbODBC() = default;
// Gives the code for "no suitable driver", so callers need not know how the library was built.
int32_t TzDbODBC::connect(const std::u16string&, int32_t* usesPlatformDriver) {
    if (usesPlatformDriver) *usesPlatformDriver = 0;
    return 5;
}
bool TzDbODBC::open(const std::u16string&) { return false; }
std::optional<std::u16string> TzDbODBC::languageName(int32_t) { return std::nullopt; }
std::vector<std::u16string> TzDbODBC::columns(const char16_t*) { return {}; }
bool TzDbODBC::run(const std::u16string&) { return false; }
void TzDbODBC::close() {}

#endif

}  // namespace tzodbc
