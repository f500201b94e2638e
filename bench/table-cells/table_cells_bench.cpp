// Measuring 150,000 text cells of a schedule, a third of them wrapped into a fixed width
// (BM_MeasureAndWrapCells), against measuring the same texts once each with MeasureTextExtents alone
// (BM_MeasureTextsAlone). The ratio of the two is what the cells add: lines, wrapping and margins.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "TableCell.h"
#include "TextExtents.h"

namespace {

constexpr int kCells = 150000;

std::u16string textOf(int i) {
    static const char16_t* words[] = {u"bar", u"B500B", u"12", u"mm", u"stirrup", u"Ø10", u"length", u"x"};
    std::u16string t;
    for (int k = 0; k < 2 + i % 4; ++k) {
        if (k) t += u' ';
        t += words[(i * 5 + k * 3) % 8];
    }
    return t;
}

struct Schedule {
    Schedule() : db(OdDbDatabase::create()) {
        oddbHostAppServices()->setWorkingDatabase(db.get());
        style.setTextSize(2.5);
        TableCell::setColumnMarginFactor(0.3);
        for (int i = 0; i < kCells; ++i) {
            texts.push_back(textOf(i));
            cells.emplace_back(new TableCellStr(texts.back().c_str()));
            if (i % 3 == 0) cells.back()->setFixedWidth(12.0);  // narrower than most of these texts
        }
    }
    ~Schedule() { oddbHostAppServices()->setWorkingDatabase(nullptr); }
    OdDbDatabasePtr db;
    OdGiTextStyle style;
    std::vector<std::u16string> texts;
    std::vector<std::unique_ptr<TableCellStr>> cells;
};

Schedule& schedule() {
    static Schedule s;
    return s;
}

void BM_MeasureAndWrapCells(benchmark::State& state) {
    Schedule& s = schedule();
    for (auto _ : state)
        for (auto& cell : s.cells) {
            cell->measure(true, s.style, nullptr, nullptr, 0, 0);
            benchmark::DoNotOptimize(cell->wantedWidth());
        }
    state.SetLabel("peer BM_MeasureTextsAlone");
}

void BM_MeasureTextsAlone(benchmark::State& state) {
    Schedule& s = schedule();
    for (auto _ : state)
        for (const auto& text : s.texts) benchmark::DoNotOptimize(MeasureTextExtents(s.style, text.c_str(), true, -1, false));
}

}  // namespace

BENCHMARK(BM_MeasureAndWrapCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureTextsAlone)->Unit(benchmark::kMillisecond);
