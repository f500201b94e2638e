// The maximum bar length of a diameter: 10,000 lookups through ReadMaxLength, which keeps the design code's
// table parsed and checks at every call that the file did not change, over a table of 20 records, against reading that file once and
// looking each diameter up in memory. The figure is the ratio of BM_ReadMaxLengthPerCall to BM_TableInMemory
// (what a caller would gain by keeping the table for an operation).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MaxLengthTable.h"
#include "win/env.h"
#include "win/file.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLookUps = 10000;
constexpr int kRecords = 20;

// A CSN table of 20 diameters (6, 8, ... 44 mm) in a folder of its own, named by TZRCBIN, gone at the end.
struct TableFolder {
    TableFolder() : dir(fs::temp_directory_path() / ("bench-max-length-" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
        win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
        std::vector<MaxLengthRecord> records;
        for (int i = 0; i < kRecords; ++i) records.push_back({6.0 + 2.0 * i, 12.0 + 0.1 * i});
        WriteMaxLengthTable(0, records);
    }
    ~TableFolder() { fs::remove_all(dir); }
    fs::path dir;
};

const fs::path& tableFolder()
{
    static const TableFolder folder;
    return folder.dir;
}

// The diameters asked, every record's in turn and one without a record.
double askedDiameter(int i) { return i % (kRecords + 1) == kRecords ? 45.0 : 6.0 + 2.0 * (i % (kRecords + 1)); }

void BM_ReadMaxLengthPerCall(benchmark::State& state)
{
    tableFolder();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kLookUps; ++i) sum += ReadMaxLengthOf(0, askedDiameter(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("peer BM_TableInMemory");
}
BENCHMARK(BM_ReadMaxLengthPerCall)->Unit(benchmark::kMillisecond);

void BM_TableInMemory(benchmark::State& state)
{
    const fs::path file = tableFolder() / "CSNTMSDS.BIN";
    for (auto _ : state) {
        std::vector<MaxLengthRecord> records;
        if (std::FILE* table = win::openFile(win::utf8ToUtf16(file.string()), u"rb")) {
            for (MaxLengthRecord r; std::fread(&r, sizeof r, 1, table) == 1;) records.push_back(r);
            std::fclose(table);
        }
        double sum = 0;
        for (int i = 0; i < kLookUps; ++i) {
            const double diameter = askedDiameter(i);
            double length = DefaultMaxLength(diameter);
            for (const MaxLengthRecord& r : records)
                if (std::fabs(r.diameter - diameter) <= 1e-10) {
                    length = r.maxLength;
                    break;
                }
            sum += length;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TableInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
