// Small translation databases written by the tests, in the format of RcTranslations.sqlite.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace textdb {

// Builds a throwaway SQLite file from plain structs: makeDb creates the Languages, Strings and
// Commands tables through exec, then inserts the rows with prepared statements. The column list
// given to makeDb fixes both the table layout and the order in which each row's texts are bound.
struct Lang {
    int id;
    const char* name;
};

// One row of Strings or Commands; texts follow the language columns of the database, nullopt for NULL.
struct Row {
    const char* table;
    const char* project;
    long long dialog, control;
    std::vector<std::optional<std::string>> texts;
};

// Returns void because ASSERT_EQ needs it; a failed statement ends this function only, not its
// caller.
inline void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
}

inline void makeDb(const std::filesystem::path& path, const std::vector<Lang>& languages, const std::vector<std::string>& columns,
            const std::vector<Row>& rows) {
    // An old file would still hold its tables, and CREATE TABLE would fail on them; a missing file
    // is no error here.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    exec(db, "CREATE TABLE Languages (LANGID INTEGER, LanguageName TEXT)");
    std::string cols = "ProjectName TEXT, IdDialog INTEGER, IdControl INTEGER";
    // Brackets let a column name contain spaces or hyphens.
    for (const auto& c : columns) cols += ", [" + c + "] TEXT";
    exec(db, "CREATE TABLE Strings (" + cols + ")");
    exec(db, "CREATE TABLE Commands (" + cols + ")");
    for (const Lang& l : languages) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Languages VALUES (?, ?)", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, l.id);
        sqlite3_bind_text(st, 2, l.name, -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    for (const Row& r : rows) {
        std::string marks = "?, ?, ?";
        for (size_t i = 0; i < columns.size(); ++i) marks += ", ?";
        sqlite3_stmt* st = nullptr;
        // SQL parameters cannot stand for a table name, so it is joined into the text.
        ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("INSERT INTO ") + r.table + " VALUES (" + marks + ")").c_str(),
                                     -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, r.project, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, r.dialog);
        sqlite3_bind_int64(st, 3, r.control);
        for (size_t i = 0; i < columns.size(); ++i) {
            // Parameters count from 1 and three fixed columns come first, so texts[0] binds to 4.
            // A row with fewer texts than columns is filled up with NULL; surplus texts are
            // ignored.
            if (i < r.texts.size() && r.texts[i]) sqlite3_bind_text(st, int(i) + 4, r.texts[i]->c_str(), -1, SQLITE_TRANSIENT);
            else sqlite3_bind_null(st, int(i) + 4);
        }
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

}  // namespace textdb
