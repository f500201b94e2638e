#include "MaxLengthTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "DatFile.h"
#include "YlTzException.h"
#include "win/env.h"
#include "win/file.h"
#include "win/path.h"
#include "win/text.h"

static_assert(std::endian::native == std::endian::little, "the table's doubles are little-endian");

namespace {

struct CodeFiles {
    const char16_t* steel;
    int diameterField;
    const char16_t* lengths;
};

const CodeFiles& filesOf(int32_t standard)
{
    static const CodeFiles files[] = {
        {u"CSNTMSDS.DAT", 3, u"CSNTMSDS.BIN"}, {u"EUROSFMB.DAT", 7, u"EUROSFMB.BIN"},
        {u"DINTMSDS.DAT", 3, u"DINTMSDS.BIN"}, {u"", 3, u"BS_TMSDS.BIN"},
        {u"NENTMSDS.DAT", 3, u"NENTMSDS.BIN"},
    };
    return files[standard >= 0 && standard <= 4 ? standard : 0];
}

// TZRCBIN\<table file of the code>; none without the variable.
std::optional<std::u16string> tablePath(int32_t standard)
{
    std::optional<std::u16string> folder = win::getEnv(u"TZRCBIN");
    if (!folder) return std::nullopt;
    return *folder + u"\\" + MaxLengthTableName(standard);
}

}  // namespace

const char16_t* MaxLengthTableName(int32_t standard) { return filesOf(standard).lengths; }
const char16_t* SteelTableName(int32_t standard) { return filesOf(standard).steel; }
int SteelDiameterField(int32_t standard) { return filesOf(standard).diameterField; }

double DefaultMaxLength(double diameter) { return diameter <= 12.0 ? 12.0 : 14.0; }

double LookUpMaxLength(std::FILE* table, double diameter)
{
    const double fallback = DefaultMaxLength(diameter);
    if (!table) return fallback;
    unsigned char bytes[8];
    while (std::fread(bytes, 1, 8, table) == 8) {
        double recorded;
        std::memcpy(&recorded, bytes, 8);
        if (std::fabs(recorded - diameter) <= 1e-10) {
            // A record cut short after its diameter has no length: the default stands.
            if (std::fread(bytes, 1, 8, table) != 8) return fallback;
            double length;
            std::memcpy(&length, bytes, 8);
            return length;
        }
        if (std::fseek(table, 8, SEEK_CUR) != 0) break;
    }
    return fallback;
}

namespace {

// A table file as last read, with what identifies that version of it: callers ask per bar, and opening and
// parsing the file at every call cost far more than the lookup. A changed size, time or file (the dialog
// replaces the file whole) reads it again.
struct ParsedTable {
    std::u16string path;     // as asked (TZRCBIN\name)
    std::string hostPath;    // where it was found
    off_t size = -1;
    timespec modified{};
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<MaxLengthRecord> records;
    bool lastCutShort = false;  // a last diameter without its length
};

bool sameVersion(const ParsedTable& table, const struct stat& now)
{
    return table.size == now.st_size && table.modified.tv_sec == now.st_mtim.tv_sec &&
           table.modified.tv_nsec == now.st_mtim.tv_nsec && table.device == now.st_dev && table.inode == now.st_ino;
}

// The records as LookUpMaxLength meets them: whole ones, and a diameter cut short after its 8 bytes.
bool parseTable(ParsedTable& table)
{
    std::FILE* file = win::openFile(table.path, u"rb");
    if (!file) return false;
    unsigned char bytes[16];
    size_t got;
    while ((got = std::fread(bytes, 1, 16, file)) == 16) {
        MaxLengthRecord record;
        std::memcpy(&record.diameter, bytes, 8);
        std::memcpy(&record.maxLength, bytes + 8, 8);
        table.records.push_back(record);
    }
    if (got >= 8) {
        MaxLengthRecord record{};
        std::memcpy(&record.diameter, bytes, 8);
        table.records.push_back(record);
        table.lastCutShort = true;
    }
    std::fclose(file);
    return true;
}

std::mutex tablesLock;
ParsedTable tables[5];

}  // namespace

double ReadMaxLengthOf(int32_t standard, double diameter)
{
    const std::optional<std::u16string> path = tablePath(standard);
    if (!path) return DefaultMaxLength(diameter);
    std::lock_guard<std::mutex> hold(tablesLock);
    ParsedTable& cached = tables[standard >= 0 && standard <= 4 ? standard : 0];
    struct stat now {};
    const bool samePath = cached.path == *path && !cached.hostPath.empty();
    if (!samePath || ::stat(cached.hostPath.c_str(), &now) != 0 || !sameVersion(cached, now)) {
        ParsedTable fresh;
        fresh.path = *path;
        fresh.hostPath = win::hostPath(*path);
        // The state is stat'ed before the read: a change while reading is seen at the next call.
        if (fresh.hostPath.empty() || ::stat(fresh.hostPath.c_str(), &now) != 0 || !parseTable(fresh)) {
            cached = ParsedTable{};
            return DefaultMaxLength(diameter);
        }
        fresh.size = now.st_size;
        fresh.modified = now.st_mtim;
        fresh.device = now.st_dev;
        fresh.inode = now.st_ino;
        cached = std::move(fresh);
    }
    const std::vector<MaxLengthRecord>& records = cached.records;
    for (size_t i = 0; i < records.size(); ++i)
        if (std::fabs(records[i].diameter - diameter) <= 1e-10)
            return cached.lastCutShort && i + 1 == records.size() ? DefaultMaxLength(diameter) : records[i].maxLength;
    return DefaultMaxLength(diameter);
}

bool WriteMaxLengthTable(int32_t standard, const std::vector<MaxLengthRecord>& records)
{
    const std::optional<std::u16string> path = tablePath(standard);
    if (!path) return false;
    std::string bytes;
    for (const MaxLengthRecord& record : records) {
        unsigned char one[sizeof(MaxLengthRecord)] = {};
        std::memcpy(one, &record.diameter, 8);
        std::memcpy(one + offsetof(MaxLengthRecord, maxLength), &record.maxLength, 8);
        bytes.append(reinterpret_cast<const char*>(one), sizeof one);
    }
    // The table is replaced whole or not at all: a failed write keeps the old one.
    const bool written = win::replaceFileAtomically(*path, bytes);
    std::lock_guard<std::mutex> hold(tablesLock);
    tables[standard >= 0 && standard <= 4 ? standard : 0] = ParsedTable{};
    return written;
}

void InsertAscendingUnique(std::vector<double>& values, double value)
{
    const auto at = std::lower_bound(values.begin(), values.end(), value);
    if (at != values.end() && *at == value) return;
    values.insert(at, value);
}

std::vector<double> ReadSteelDiameters(int32_t standard)
{
    const char16_t* name = SteelTableName(standard);
    // No steel table: as if it could not be opened.
    if (!name[0]) throw YlTzException(nullptr, 0, nullptr, nullptr, 0);
    DatFile table(name);
    std::vector<double> diameters;
    constexpr int kFieldSize = 100;
    for (;;) {
        char16_t field[kFieldSize] = {};
        int status = 0;
        table.nextLine(SteelDiameterField(standard), field, kFieldSize, &status);
        if (!field[0]) break;
        const std::u16string list = field;
        for (size_t start = 0;;) {
            const size_t comma = list.find(u',', start);
            const size_t end = comma == std::u16string::npos ? list.size() : comma;
            // A comma that closes the list (the DIN table ends each list with one) is no empty diameter.
            if (comma == std::u16string::npos && start > 0 && list.find_first_not_of(u" \t", start) == std::u16string::npos)
                break;
            InsertAscendingUnique(diameters, win::toDouble(list.substr(start, end - start).c_str()));
            if (comma == std::u16string::npos) break;
            start = comma + 1;
        }
    }
    return diameters;
}
