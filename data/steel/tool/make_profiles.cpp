// Builds the profile database PemmetProfiles2012.sqlite from the readable section tables:
//   orva-profiles <out.sqlite> <ProfileMasterTable.txt> <table source>...
// A table source names its table, its kind and its dimension columns, then one row per size:
//   table EXT_IPE
//   kind I
//   columns h b tw tf r1
//   IPE 200 | 200 100 5.6 8.5 12
// Dimensions are millimetres, slopes degrees; mass per metre and area are derived from the dimensions.
// The file is written through a temporary one and renamed, in source order, so the same sources give
// the same bytes.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Fail {
    std::string message;
};

std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> split(const std::string& s, char by)
{
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, by)) out.push_back(trim(piece));
    return out;
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The dimension columns of each kind, from column 5 on, by the names the sources use.
const std::map<std::string, std::vector<std::string>> kKindColumns = {
    {"I", {"h", "b", "tw", "tf", "r1", "r2", "alpha", "g1", "g2", "g3"}},
    {"U", {"h", "b", "tw", "tf", "e", "r1", "r2", "r3", "alpha", "g"}},
    {"W", {"A", "B", "t", "r1", "r2", "ey", "ex", "g1", "g2", "g3"}},
    {"T", {"h", "b", "s", "t", "e", "r1", "r2", "r3", "alpha", "beta", "gf", "gw"}},
    {"O", {"D", "t"}},
    {"Q", {"a", "unused"}},
    {"H", {"h", "b", "t", "ro", "ri"}},
    {"D", {"d"}},
};

// Area in mm^2 by the standard formulas of each family (fillets included, tapers at mean thickness).
double area(const std::string& kind, const std::map<std::string, double>& v)
{
    auto g = [&](const char* name) {
        auto it = v.find(name);
        return it == v.end() ? 0.0 : it->second;
    };
    const double pi = 3.14159265358979323846;
    if (kind == "I")
        return 2 * g("b") * g("tf") + (g("h") - 2 * g("tf")) * g("tw") +
               (4 - pi) * (g("r1") * g("r1") - g("r2") * g("r2"));
    if (kind == "U")
        return 2 * g("b") * g("tf") + (g("h") - 2 * g("tf")) * g("tw") +
               (4 - pi) / 2 * (g("r1") * g("r1") - g("r2") * g("r2"));
    if (kind == "W")
        return g("t") * (g("A") + g("B") - g("t")) + (4 - pi) / 4 * (g("r1") * g("r1") - 2 * g("r2") * g("r2"));
    if (kind == "T")
        return g("b") * g("t") + (g("h") - g("t")) * g("s") + (4 - pi) / 2 * (g("r1") * g("r1") - g("r2") * g("r2"));
    if (kind == "O") return pi / 4 * (g("D") * g("D") - std::pow(g("D") - 2 * g("t"), 2));
    if (kind == "Q") return g("a") * g("a");
    if (kind == "H")
        return 2 * g("t") * (g("b") + g("h") - 2 * g("t")) - (4 - pi) * (g("ro") * g("ro") - g("ri") * g("ri"));
    if (kind == "D") return pi / 4 * g("d") * g("d");
    return 0.0;
}

struct Table {
    std::string name, kind, source;
    std::vector<std::string> columns;  // as the source lists them
    struct Row {
        std::string designation;
        std::map<std::string, double> values;
    };
    std::vector<Row> rows;
};

Table readTable(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw Fail{path + ": cannot be read"};
    Table table;
    std::set<std::string> designations;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number);
        line = trim(line);
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (table.source.empty() && line.find("Source:") != std::string::npos)
                table.source = trim(line.substr(line.find("Source:") + 7));
            continue;
        }
        if (line.rfind("table ", 0) == 0) {
            table.name = trim(line.substr(6));
            continue;
        }
        if (line.rfind("kind ", 0) == 0) {
            table.kind = trim(line.substr(5));
            if (!kKindColumns.count(table.kind)) throw Fail{where + ": unknown kind " + table.kind};
            continue;
        }
        if (line.rfind("columns ", 0) == 0) {
            if (table.kind.empty()) throw Fail{where + ": the kind line comes before the columns"};
            table.columns = words(line.substr(8));
            const auto& known = kKindColumns.at(table.kind);
            for (const std::string& c : table.columns)
                if (std::find(known.begin(), known.end(), c) == known.end())
                    throw Fail{where + ": column " + c + " is not one of kind " + table.kind};
            continue;
        }
        const std::vector<std::string> parts = split(line, '|');
        if (parts.size() != 2 || parts[0].empty()) throw Fail{where + ": a row is a designation, '|' and values"};
        const std::vector<std::string> values = words(parts[1]);
        if (values.size() != table.columns.size())
            throw Fail{where + ": " + std::to_string(values.size()) + " values for " +
                       std::to_string(table.columns.size()) + " columns"};
        Table::Row row{parts[0], {}};
        for (size_t i = 0; i < values.size(); ++i) {
            char* end = nullptr;
            const double v = std::strtod(values[i].c_str(), &end);
            if (end == values[i].c_str() || *end) throw Fail{where + ": not a number: " + values[i]};
            // Dimensions and slopes are finite and not negative (strtod takes "nan", "inf" and 1e999).
            if (!std::isfinite(v) || v < 0) throw Fail{where + ": " + table.columns[i] + " out of range: " + values[i]};
            row.values[table.columns[i]] = v;
        }
        if (!(area(table.kind, row.values) > 0)) throw Fail{where + ": the dimensions of " + row.designation + " give no area"};
        if (!designations.insert(row.designation).second)
            throw Fail{where + ": " + row.designation + " is listed twice"};
        table.rows.push_back(std::move(row));
    }
    if (table.name.empty() || table.kind.empty() || table.columns.empty())
        throw Fail{path + ": needs table, kind and columns lines"};
    if (table.source.empty()) throw Fail{path + ": needs a '# Source:' line naming its origin"};
    return table;
}

struct Database {
    sqlite3* db = nullptr;
    ~Database()
    {
        if (db) sqlite3_close(db);
    }
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            Fail fail{sql + ": " + (error ? error : "")};
            sqlite3_free(error);
            throw fail;
        }
    }
};

std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

void insert(Database& out, const std::string& sql, const std::vector<std::pair<bool, std::string>>& cells)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(out.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw Fail{sql + ": " + sqlite3_errmsg(out.db)};
    for (size_t i = 0; i < cells.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (cells[i].first) sqlite3_bind_double(statement, index, std::strtod(cells[i].second.c_str(), nullptr));
        else if (cells[i].second.empty()) sqlite3_bind_null(statement, index);
        else sqlite3_bind_text(statement, index, cells[i].second.c_str(), -1, SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw Fail{sql + ": " + sqlite3_errmsg(out.db)};
}

std::string number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

void build(const std::string& output, const std::string& masterPath, const std::vector<std::string>& sources)
{
    std::vector<Table> tables;
    for (const std::string& path : sources) tables.push_back(readTable(path));

    const std::string temporary = output + ".tmp";
    std::filesystem::remove(temporary);
    Database out;
    if (sqlite3_open(temporary.c_str(), &out.db) != SQLITE_OK) throw Fail{temporary + ": cannot be created"};
    out.exec("PRAGMA journal_mode=OFF; BEGIN");
    out.exec("CREATE TABLE ProfileMasterTable (TableName TEXT, SubTypeName TEXT, OrderBy TEXT, Cesky TEXT,"
             " Polish TEXT, EnglishInternational TEXT, Source TEXT)");

    std::ifstream master(masterPath);
    if (!master) throw Fail{masterPath + ": cannot be read"};
    std::string line;
    int lineNumber = 0;
    while (std::getline(master, line)) {
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = split(line, '|');
        if (cells.size() != 6) throw Fail{masterPath + ":" + std::to_string(lineNumber) + ": six cells a row"};
        const Table* table = nullptr;
        for (const Table& t : tables)
            if (t.name == cells[0]) table = &t;
        // A table without its source is not offered.
        if (!table) continue;
        if (table->kind != cells[1])
            throw Fail{masterPath + ":" + std::to_string(lineNumber) + ": kind differs from " + table->name};
        insert(out, "INSERT INTO ProfileMasterTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
               {{false, cells[0]}, {false, cells[1]}, {false, cells[2]}, {false, cells[3]}, {false, cells[4]},
                {false, cells[5]}, {false, table->source}});
    }

    for (const Table& table : tables) {
        const std::vector<std::string>& columns = kKindColumns.at(table.kind);
        std::string create = "CREATE TABLE " + quoted(table.name) +
                             " (Name TEXT, Mass NUMERIC, Area NUMERIC, Reserve3 NUMERIC, Reserve4 NUMERIC";
        std::string values = "?1, ?2, ?3, ?4, ?5";
        for (size_t i = 0; i < columns.size(); ++i) {
            create += ", " + quoted(columns[i]) + " NUMERIC";
            values += ", ?" + std::to_string(i + 6);
        }
        out.exec(create + ")");
        const std::string sql = "INSERT INTO " + quoted(table.name) + " VALUES (" + values + ")";
        for (const Table::Row& row : table.rows) {
            // Mass per metre in kg (steel 7850 kg/m^3) and area in cm^2, rounded as the tables give them.
            const double a = area(table.kind, row.values);
            std::vector<std::pair<bool, std::string>> cells = {{false, row.designation},
                                                               {true, number(std::round(a * 7.85e-3 * 100) / 100)},
                                                               {true, number(std::round(a / 100 * 100) / 100)},
                                                               {true, "0"},
                                                               {true, "0"}};
            for (const std::string& c : columns) {
                auto it = row.values.find(c);
                cells.push_back({true, number(it == row.values.end() ? 0.0 : it->second)});
            }
            insert(out, sql, cells);
        }
    }
    out.exec("COMMIT");
    sqlite3_close(out.db);
    out.db = nullptr;
    std::filesystem::rename(temporary, output);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: orva-profiles <out.sqlite> <ProfileMasterTable.txt> <table source>...\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path());
        build(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
    } catch (const Fail& fail) {
        std::fprintf(stderr, "orva-profiles: %s\n", fail.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orva-profiles: %s\n", e.what());
        return 1;
    }
    return 0;
}
