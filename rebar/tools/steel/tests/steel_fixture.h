// A profile database written by the test: tables from SQL text, opened by a fresh document.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "YlSDocument.h"
#include "win/text.h"

class SteelDatabase {
public:
    explicit SteelDatabase(const std::string& sql)
    {
        path = std::filesystem::temp_directory_path() /
               ("orva-steel-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    ~SteelDatabase() { std::filesystem::remove(path); }
    std::u16string path16() const { return win::utf8ToUtf16(path.string()); }

    std::filesystem::path path;
};

// A profile of the document's root over one table, as the document makes it from the master table.
inline YlSHandleProfile* addProfile(YlSDocument& document, const std::u16string& table, int32_t kind,
                                    std::vector<int32_t> columns)
{
    auto* profile = new YlSHandleProfile;
    profile->tableName = table;
    profile->shapeKind = kind;
    profile->columnIds = std::move(columns);
    document.getRoot()->addProfile(profile);
    return profile;
}
