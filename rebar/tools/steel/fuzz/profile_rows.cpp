// Loading a profile's rows and generating every view of every size, over a table made from the input:
// its kind, its column count and each cell (null, integer, real or text) come from the bytes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "YlSDocument.h"
#include "fuzz_input.h"
#include "win/text.h"

// The input bytes are spent in order: first the shape kind and column count, then the cells of a
// scratch SQLite table, and last the insertion point. The table is written through plain SQLite
// calls and closed, then opened read-only by a document that loads it as a profile and works
// through every resulting item. The two halves share only the file on disk, whose path is the same
// for each input in a process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orva-fuzz-steel-" + std::to_string(::getpid()) + ".sqlite");
    // A table P left by an interrupted run would make the CREATE TABLE below fail and its old rows
    // stay.
    std::filesystem::remove(file);
    FuzzInput in{data, size};
    const int32_t kind = in.byte() % 9;  // 8: no generator
    // There are 1 to 18 columns; a byte of 20 gives 1 + 2 = 3, named c0 to c2.
    const int columns = 1 + in.byte() % 18;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 0;
    std::string create = "CREATE TABLE P (c0";
    for (int c = 1; c < columns; ++c) create += ", c" + std::to_string(c);
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    std::string insert = "INSERT INTO P VALUES (?";
    for (int c = 1; c < columns; ++c) insert += ", ?";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &statement, nullptr);
    for (int row = 0; row < 40 && !in.done(); ++row) {
        for (int c = 1; c <= columns; ++c) {
            switch (in.byte() % 4) {
            case 0: sqlite3_bind_null(statement, c); break;
            // The cast makes small negative values possible as well: a byte of 200 is bound as
            // -56.
            case 1: sqlite3_bind_int(statement, c, static_cast<int8_t>(in.byte())); break;
            case 2: {
                // Starting from zero matters when the input ends inside the value, since only the
                // bytes received are copied over it.
                double value = 0;
                const std::string bytes = in.bytes(sizeof value);
                std::memcpy(&value, bytes.data(), bytes.size());
                sqlite3_bind_double(statement, c, value);
                break;
            }
            default: {
                const std::string text = in.bytes(in.byte() % 12);
                // SQLite must take its own copy, because text is gone at the end of this block and
                // the row is not stepped until later.
                sqlite3_bind_text(statement, c, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        sqlite3_step(statement);
        // A reset statement can run again. It keeps its old bindings, but the next row binds every
        // column anew.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);

    YlSDocument document;
    if (document.profileDb().open(win::utf8ToUtf16(file.string()).c_str(), SQLite::Database::kReadOnly)) {
        auto* profile = new YlSHandleProfile;
        profile->tableName = u"P";
        profile->shapeKind = kind;
        // Seventeen ids are named whatever the table's width, so the loader also meets columns
        // that do not exist. The same holds for c5 in the sort order, which needs at least six
        // columns.
        for (int32_t c = 0; c < 17; ++c) profile->columnIds.push_back(c);
        profile->setOrderColumns(u"c5,c0");
        document.getRoot()->addProfile(profile);
        profile->loadItems();
        document.settings.insertPoint = in.byte() % 11;
        std::vector<YlSHandle*> pending(profile->children().begin(), profile->children().end());
        while (!pending.empty()) {
            YlSHandle* handle = pending.back();
            pending.pop_back();
            if (handle->getKind() == YlSHandle::kGroup) {
                pending.insert(pending.end(), handle->children().begin(), handle->children().end());
                continue;
            }
            // The cast is unchecked and relies on everything below a profile being either a group,
            // handled above, or an item.
            auto* item = static_cast<YlSHandleItem*>(handle);
            for (int32_t view = 0; view <= 4; ++view) getShape(item, view);
            document.settings.axisCutMode = 2;
            getShape(item, 0);
            makeBlockName(item);
            for (int32_t column = 0; column < 4; ++column) getColumnText(item, column);
        }
    }
    std::filesystem::remove(file);
    return 0;
}
