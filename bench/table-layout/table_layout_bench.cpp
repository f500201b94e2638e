// Laying out and drawing a bar schedule of 2,000 rows of five columns (34 pages of A4) against measuring
// the same texts alone with MeasureTextExtents. The figures are the ratios of BM_CalculateTable and of
// BM_DrawTable to BM_MeasureTexts: the layout measures each body text once for its width and its shown
// text (the heads twice), in one drawing context for the pass; the drawing measures each once for its
// alignment and writes it. In the release build the layout costs about the bare measuring and one paged
// draw about two and a half to three times.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "TableCell.h"
#include "TableRow.h"
#include "TextExtents.h"
#include "YlShTable.h"
#include "../bench_table.h"

namespace {

constexpr int kRows = 2000;

struct Scene {
  OdDbDatabasePtr db;
  YlShTablePtr table;
  std::vector<std::u16string> texts;
};

// Digits of a number, without the locale.
std::u16string digits(int n) {
  std::string narrow = std::to_string(n);
  return std::u16string(narrow.begin(), narrow.end());
}

TableRow* textRow(const std::vector<std::u16string>& texts) {
  TableRow* row = new TableRow();
  for (const std::u16string& text : texts) row->appendCell(new TableCellStr(text.c_str()));
  return row;
}

Scene& scene() {
  static Scene s = [] {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBarTable.orx"), false).detach();
    Scene made;
    made.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.db.get());
    made.table = YlShTable::createObject();
    YlShTable* t = made.table.get();
    SetUpA4Table(t);
    const std::vector<std::u16string> heads = {u"Mark", u"Diameter", u"Steel", u"Length", u"Pieces"};
    std::unique_ptr<TableRow> heading(textRow(heads));
    t->appendHeadRow(*heading);
    made.texts = heads;
    for (int i = 0; i < kRows; ++i) {
      const std::vector<std::u16string> cells = {
          std::u16string(u"M") + digits(i), i % 2 ? u"12" : u"8", u"B500B",
          digits(1000 + i) + u".25", digits(i % 40 + 1)};
      std::unique_ptr<TableRow> row(textRow(cells));
      t->appendRow(*row);
      made.texts.insert(made.texts.end(), cells.begin(), cells.end());
    }
    const std::vector<std::u16string> foot = {u"Sum", u"", u"", u"2,999,250", u""};
    std::unique_ptr<TableRow> sum(textRow(foot));
    t->appendFootRow(*sum);
    made.texts.insert(made.texts.end(), foot.begin(), foot.end());
    t->calculate();
    return made;
  }();
  return s;
}

}  // namespace

static void BM_CalculateTable(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.table->calculate();
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetLabel("peer BM_MeasureTexts");
}
BENCHMARK(BM_CalculateTable)->Unit(benchmark::kMillisecond);

static void BM_DrawTable(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    OdGiRecorder recorder;
    recorder.draw(s.table.get());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.counters["pages"] = static_cast<double>(s.table->GetCountRows().size());
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetLabel("peer BM_MeasureTexts");
}
BENCHMARK(BM_DrawTable)->Unit(benchmark::kMillisecond);

static void BM_MeasureTexts(benchmark::State& state) {
  Scene& s = scene();
  const OdGiTextStyle& style = s.table->textStyle(YlShTable::kTableStyle);
  for (auto _ : state)
    for (const std::u16string& text : s.texts)
      benchmark::DoNotOptimize(MeasureTextExtents(style, text.c_str(), false, -1, false));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MeasureTexts)->Unit(benchmark::kMillisecond);
