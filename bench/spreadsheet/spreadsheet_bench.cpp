// A schedule of 10,000 rows of 15 cells exported as the bar table exports one (select a cell, set its
// text) until the workbook lies in the documents folder:
//   BM_ExcelBackEnd   through PvReoToXl.dll, against BM_XlsxwriterAlone: libxlsxwriter writing the same
//                     cells (numbers as numbers) directly; the ratio is what the back end and its model add;
//   BM_BridgeBackEnd  through PvReoToOO.dll and its bridge program, against BM_ExcelBackEnd; the ratio is
//                     what the pipe and the second process add.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "BackEndLibrary.h"
#include "Excel.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 10000;
constexpr int kColumns = 15;

std::u16string textOf(int row, int col)
{
    static const char16_t* words[] = {u"B500B", u"Ø12", u"stirrup", u"mark", u"L=2350", u"kg"};
    switch (col % 3) {
    case 0: return win::intToText(row * kColumns + col);
    case 1: return win::format(u"%d.%03d", row % 97, (row * 7 + col) % 1000);
    default: return words[(row + col) % 6];
    }
}

struct Fixture {
    Fixture()
    {
        char tmpl[] = "/tmp/orva-bench-sheet-XXXXXX";
        dir = mkdtemp(tmpl);
        setenv("ORVA_PERSONAL", (dir / "docs").c_str(), 1);
        setenv("ORVA_PIPE_DIR", (dir / "pipes").c_str(), 1);
        fs::create_directories(dir / "docs");
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) texts.push_back(textOf(r, c));
    }
    ~Fixture() { fs::remove_all(dir); }
    fs::path book() const { return dir / "docs" / "Book1.xlsx"; }
    fs::path dir;
    std::vector<std::u16string> texts;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void exportThrough(benchmark::State& state, const char* library, const char* create, const char* destroy)
{
    Fixture& f = fixture();
    BackEndLibrary lib(fs::path(ORVA_BIN_DIR) / library, create, destroy);
    if (!lib.create || !lib.destroy) {
        state.SkipWithError("the library cannot be loaded");
        return;
    }
    for (auto _ : state) {
        Excel* sheet = nullptr;
        if (!lib.create(&sheet) || !sheet) {
            state.SkipWithError("the back end does not start");
            break;
        }
        size_t i = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                sheet->SelectCell(c, r);
                sheet->SetText(f.texts[i++].c_str());
            }
        lib.destroy(&sheet);
        // The bridge leaves its workbook once it has read everything.
        if (!waitForFile(f.book(), 120)) {
            state.SkipWithError("no workbook was left");
            break;
        }
        state.PauseTiming();
        fs::remove(f.book());
        state.ResumeTiming();
    }
}

void BM_ExcelBackEnd(benchmark::State& state)
{
    exportThrough(state, "PvReoToXl.dll", "NewExcel", "DelExcel");
    state.SetLabel("peer BM_XlsxwriterAlone");
}

void BM_BridgeBackEnd(benchmark::State& state)
{
    exportThrough(state, "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    state.SetLabel("peer BM_ExcelBackEnd");
}

void BM_XlsxwriterAlone(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<std::string> utf8;
    for (const auto& t : f.texts) utf8.push_back(win::utf16ToUtf8(t));
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(f.book().c_str());
        lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
        size_t i = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c, ++i) {
                if (c % 3 == 2) worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), utf8[i].c_str(), nullptr);
                else worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), std::atof(utf8[i].c_str()), nullptr);
            }
        workbook_close(book);
        state.PauseTiming();
        fs::remove(f.book());
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ExcelBackEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsxwriterAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeBackEnd)->Unit(benchmark::kMillisecond);

}  // namespace
