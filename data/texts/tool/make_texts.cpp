// Builds the translation database (tables Languages, Strings, Commands) from the text sources.
//   orva-texts <out.sqlite> [<copy>...] -- <languages.txt> <group source>...
// The first output is written through a temporary file; each further output is a byte copy of it.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Fail {
    std::string message;
};

struct Text {
    std::string table, project;
    long long dialog = 0, control = 0;
    std::map<std::string, std::string> byLanguage;  // "DEV", "CZ", ...
    std::string where;
};

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string unescape(const std::string& s, const std::string& where) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) throw Fail{where + ": '\\' at the end of a text"};
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case 's': out += ' '; break;  // a blank kept at either end
        default: throw Fail{where + ": unknown escape \\" + std::string(1, s[i])};
        }
    }
    return out;
}

long long number(const std::string& s, const std::string& where) {
    try {
        size_t used = 0;
        const long long v = std::stoll(s, &used, 0);
        if (used == s.size() && v >= 0 && v <= 0xFFFFFFFFll) return v;
    } catch (...) {
    }
    throw Fail{where + ": bad number \"" + s + "\""};
}

std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Fail{file + ": cannot be read"};
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw Fail{std::string(what) + ": " + sqlite3_errmsg(db)};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> outputs, inputs;
    bool afterDashes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--" && !afterDashes) afterDashes = true;
        else (afterDashes ? inputs : outputs).push_back(a);
    }
    if (outputs.empty() || inputs.size() < 2) {
        std::fprintf(stderr, "usage: orva-texts out.sqlite [copy...] -- languages.txt source...\n");
        return 2;
    }
    try {
        // Languages: "language <LANGID> <column name>".
        std::vector<std::pair<long long, std::string>> languages;
        std::vector<std::string> columns{"DEV", "CZ"};
        const auto langLines = lines(inputs[0]);
        for (size_t n = 0; n < langLines.size(); ++n) {
            const std::string where = inputs[0] + ":" + std::to_string(n + 1);
            const std::string line = trim(langLines[n]);
            if (line.empty() || line[0] == '#') continue;
            std::istringstream ss(line);
            std::string word, id, name;
            ss >> word >> id >> name;
            if (word != "language" || name.empty()) throw Fail{where + ": expected: language <id> <name>"};
            for (char c : name)
                if (!isalnum(static_cast<unsigned char>(c)) && c != '_') throw Fail{where + ": bad column name"};
            languages.emplace_back(number(id, where), name);
            bool known = false;
            for (const auto& c : columns) known |= c == name;
            if (!known) columns.push_back(name);
        }

        // Group sources.
        std::map<std::tuple<std::string, std::string, long long, long long>, Text> texts;
        for (size_t f = 1; f < inputs.size(); ++f) {
            std::string project, table = "Strings";
            long long dialog = 0;
            const auto src = lines(inputs[f]);
            for (size_t n = 0; n < src.size(); ++n) {
                const std::string where = inputs[f] + ":" + std::to_string(n + 1);
                const std::string line = trim(src[n]);
                if (line.empty() || line[0] == '#') continue;
                const size_t eq = line.find('=');
                if (eq == std::string::npos) {
                    std::istringstream ss(line);
                    std::string word, value;
                    ss >> word >> value;
                    if (word == "project") project = value;
                    else if (word == "table" && (value == "Strings" || value == "Commands")) table = value;
                    else if (word == "dialog") dialog = number(value, where);
                    else throw Fail{where + ": expected project, table, dialog or <id> = <text>"};
                    continue;
                }
                if (project.empty()) throw Fail{where + ": text before the project line"};
                std::string key = trim(line.substr(0, eq));
                std::string language = "DEV";
                if (const size_t dot = key.find('.'); dot != std::string::npos) {
                    language = key.substr(dot + 1);
                    key = key.substr(0, dot);
                    bool known = false;
                    for (const auto& c : columns) known |= c == language;
                    if (!known) throw Fail{where + ": language " + language + " is not in the languages file"};
                }
                const long long control = number(key, where);
                Text& t = texts[{table, project, dialog, control}];
                if (t.where.empty()) {
                    t = Text{table, project, dialog, control, {}, where};
                }
                if (t.byLanguage.count(language))
                    throw Fail{where + ": text " + key + " (" + language + ") given twice, first at " + t.where};
                t.byLanguage[language] = unescape(trim(line.substr(eq + 1)), where);
            }
        }
        for (const auto& [k, t] : texts)
            if (!t.byLanguage.count("DEV")) throw Fail{t.where + ": text without its DEV wording"};

        const std::string tmp = outputs[0] + ".tmp";
        std::filesystem::remove(tmp);
        sqlite3* db = nullptr;
        if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) throw Fail{tmp + ": cannot be created"};
        try {
            check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), "begin");
            check(db, sqlite3_exec(db, "CREATE TABLE Languages (LANGID INTEGER NOT NULL, LanguageName TEXT NOT NULL)",
                                   nullptr, nullptr, nullptr),
                  "Languages");
            std::string cols = "ProjectName TEXT NOT NULL, IdDialog INTEGER NOT NULL, IdControl INTEGER NOT NULL";
            std::string marks = "?, ?, ?";
            std::string names = "ProjectName, IdDialog, IdControl";
            for (const auto& c : columns) {
                cols += ", [" + c + "] TEXT";
                marks += ", ?";
                names += ", [" + c + "]";
            }
            for (const char* table : {"Strings", "Commands"}) {
                const std::string sql = std::string("CREATE TABLE ") + table + " (" + cols +
                                        ", PRIMARY KEY (ProjectName, IdDialog, IdControl))";
                check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), table);
            }
            sqlite3_stmt* st = nullptr;
            check(db, sqlite3_prepare_v2(db, "INSERT INTO Languages VALUES (?, ?)", -1, &st, nullptr), "prepare");
            for (const auto& [id, name] : languages) {
                sqlite3_bind_int64(st, 1, id);
                sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                check(db, sqlite3_step(st), "language");
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            for (const char* table : {"Strings", "Commands"}) {
                const std::string sql = std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")";
                check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), "prepare");
                for (const auto& [k, t] : texts) {
                    if (t.table != table) continue;
                    sqlite3_bind_text(st, 1, t.project.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int64(st, 2, t.dialog);
                    sqlite3_bind_int64(st, 3, t.control);
                    int i = 4;
                    const std::string& dev = t.byLanguage.at("DEV");
                    for (const auto& c : columns) {
                        const auto it = t.byLanguage.find(c);
                        // A wording not given in a language shows the developers' text.
                        const std::string& v = it != t.byLanguage.end() ? it->second : dev;
                        sqlite3_bind_text(st, i++, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                    }
                    check(db, sqlite3_step(st), "text");
                    sqlite3_reset(st);
                }
                sqlite3_finalize(st);
            }
            check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
        } catch (...) {
            sqlite3_close(db);
            std::filesystem::remove(tmp);
            throw;
        }
        sqlite3_close(db);
        std::filesystem::rename(tmp, outputs[0]);
        for (size_t i = 1; i < outputs.size(); ++i)
            std::filesystem::copy_file(outputs[0], outputs[i], std::filesystem::copy_options::overwrite_existing);
        std::printf("%zu texts, %zu languages\n", texts.size(), languages.size());
    } catch (const Fail& f) {
        std::fprintf(stderr, "%s\n", f.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orva-texts: %s\n", e.what());
        return 1;
    }
    return 0;
}
