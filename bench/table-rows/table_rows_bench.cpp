// A bar schedule of n rows built, laid out and exported as a text list, at n and 4n rows. Each row holds
// a formula over its own cells, as a schedule's mass column does, so every row reads its own row through
// the list. The peer is the same table at a quarter of the rows: BM_TableRows/8000 must take at most
// 4.5 times BM_TableRows/2000 (a list read from its head for every row took about 16 times).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "TableCell.h"
#include "TableRow.h"
#include "YlShTable.h"
#include "../bench_table.h"

namespace {

// Marks of six digits, so that the rows arrive in the order the list sorts them, as a body hands them over.
std::u16string mark(int n) {
  std::string narrow = std::to_string(n);
  narrow.insert(0, 6 - narrow.size(), '0');
  return u"M" + std::u16string(narrow.begin(), narrow.end());
}

OdDbDatabasePtr& database() {
  static OdDbDatabasePtr db = [] {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBarTable.orx"), false).detach();
    OdDbDatabasePtr made = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.get());
    return made;
  }();
  return db;
}

size_t buildLayOutAndExport(int rows) {
  YlShTablePtr table = YlShTable::createObject();
  YlShTable* t = table.get();
  SetUpA4Table(t);
  {
    std::unique_ptr<TableRow> heading(new TableRow());
    for (const char16_t* text : {u"Mark", u"Length", u"Pieces", u"Total"}) heading->appendCell(new TableCellStr(text));
    t->appendHeadRow(*heading);
  }
  for (int i = 0; i < rows; ++i) {
    std::unique_ptr<TableRow> row(new TableRow());
    row->appendCell(new TableCellStr(mark(i).c_str()));
    row->appendCell(new TableCellDbl(1000.25 + i));
    row->appendCell(new TableCellInt(i % 40 + 1));
    row->appendCell(new TableCellForm(u"[1:a]*[2:a]"));
    t->appendRow(*row);
  }
  t->calculate();
  std::ostringstream out;
  t->MakeTXTTable(out, OdArray<int32_t>());
  return out.str().size();
}

}  // namespace

static void BM_TableRows(benchmark::State& state) {
  database();
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(buildLayOutAndExport(rows));
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetLabel("peer BM_TableRows at a quarter of the rows");
}
BENCHMARK(BM_TableRows)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
