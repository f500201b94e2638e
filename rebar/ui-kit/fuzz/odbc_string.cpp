// tzODBCStringW with any group, id, flags, dialog id, capacity and buffer content, against a small
// translation database loaded once (UI language EN, assist language PL).
//
// Input: five little-endian int32 (group, id, flags, dialogId, capacity), then the buffer's UTF-16 units.
// The buffer is exactly `capacity` units long and need not hold a terminator.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PvReoODBC.h"
#include "win/path.h"

namespace {

bool makeDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
    const char* sql =
        "CREATE TABLE Languages (LANGID INTEGER, LanguageName TEXT);"
        "INSERT INTO Languages VALUES (127, 'DEV'), (1029, 'CZ'), (1033, 'EN'), (1045, 'PL');"
        "CREATE TABLE Strings (ProjectName TEXT, IdDialog INTEGER, IdControl INTEGER, DEV TEXT, CZ TEXT, EN TEXT, PL TEXT);"
        "CREATE TABLE Commands (ProjectName TEXT, IdDialog INTEGER, IdControl INTEGER, DEV TEXT, CZ TEXT, EN TEXT, PL TEXT);"
        "INSERT INTO Strings VALUES ('CONCRETE', 0, 5000, 'Caption', 'Titulek', 'Caption EN', 'Tytul'),"
        " ('CONCRETE', 0, 5001, 'Open', 'Otevrit', 'Open EN', NULL),"
        " ('CONCRETE', 0, 5002, 'Save', 'Ulozit', 'Save EN', 'Save'),"
        " ('CONCRETE', 4294967295, 4294967295, '', NULL, '', ''),"
        " ('CONCRETE', 10, 1, 'A much longer text of the dialog that will not fit small buffers', 'x', 'y', 'z'),"
        " ('BASE', 0, 20, 'Metres', 'Metry', 'Metres EN', NULL);"
        "INSERT INTO Commands VALUES ('COMMANDS', 0, 1, 'Bar', 'Prut', 'Bar EN', 'Pret');";
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool setUp() {
    char pattern[] = "/tmp/fuzz-odbc-string-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    const std::string folder = pattern;
    if (!makeDatabase(folder + "/RcTranslations.sqlite")) return false;
    const std::u16string windowsFolder = win::windowsPath(folder) + u"\\";
    const bool loaded = tzODBCInitW(windowsFolder.c_str(), 1, 1033, nullptr, 1045) == 1;
    // Lookups are answered from memory: the file is not needed any more.
    unlink((folder + "/RcTranslations.sqlite").c_str());
    rmdir(folder.c_str());
    return loaded;
}

int32_t readInt(const uint8_t*& data, size_t& size) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (size > 0) {
            v |= static_cast<uint32_t>(*data) << (8 * i);
            ++data;
            --size;
        }
    }
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    if (!ready) std::abort();
    const int32_t group = readInt(data, size);
    const int32_t id = readInt(data, size);
    const int32_t flags = readInt(data, size);
    const int32_t dialogId = readInt(data, size);
    const int32_t capacity = readInt(data, size) % 300;  // may be zero or negative
    const size_t units = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    std::vector<char16_t> buffer(units ? units : 1);
    for (size_t i = 0; i < units; ++i) {
        buffer[i] = size >= 2 ? static_cast<char16_t>(data[0] | (data[1] << 8)) : u'x';
        if (size >= 2) {
            data += 2;
            size -= 2;
        }
    }
    const std::vector<char16_t> before = buffer;
    const int32_t result = tzODBCStringW(group, id, units ? buffer.data() : nullptr, capacity, dialogId, nullptr, flags);
    // A result within the buffer, terminated; nothing written when nothing was found.
    if (result >= 0 && units > 0) {
        if (result >= capacity || buffer[static_cast<size_t>(result)] != 0) std::abort();
    }
    if (result == -1 && buffer != before) std::abort();
    return 0;
}
