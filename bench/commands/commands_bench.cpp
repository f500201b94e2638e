// What a draughtsman runs on the large rebar drawing (bench/rebar_drawing.h, with a bar table of the
// element, the scheme of every mark and a cut view of an element cut added here), through the host started
// in the process as a user runs it, against the same command on the drawing's exploded plain twin: each
// command on everything of model space, or on the window of 1,000 bars whose table, schemes and cut view
// follow them, the drawing opened fresh from its file before each run. Each plain benchmark names its rebar
// one as its peer, so the ratio scripts/bench.sh prints is rebar / plain (at most 2); each runs at 25,000
// and 100,000 bars, and the whole drawing is to cost at most 4.5 times the quarter. A run's time is the
// median of three (ORVA_COMMAND_RUNS sets how many; the drawing is opened again for each). At the end the
// program prints the table of docs/performance.md (medians, milliseconds) from what it measured.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HostScript.h"
#include "bench_host.h"
#include "ItemManagerExports.h"
#include "OvHost.h"
#include "SchemeRecords.h"
#include "TableData.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlShBarTableBody.h"
#include "bench_table.h"
#include "print/winspool.h"
#include "win/path.h"
#include "rebar_drawing.h"

namespace {

using namespace orvabench::rebardrawing;
namespace fs = std::filesystem;

// Freed memory stays in the process (as bench/rebar-drawing keeps it), so that what is timed is the work.
const bool kKeepMemory = ::mallopt(M_MMAP_MAX, 0) && ::mallopt(M_TRIM_THRESHOLD, INT_MAX);

// Runs a measurement takes the median of: ORVA_COMMAND_RUNS, 3 without it.
int runs() {
  static const int n = [] {
    const char* v = std::getenv("ORVA_COMMAND_RUNS");
    const int given = v ? std::atoi(v) : 0;
    return given > 0 ? given : 3;
  }();
  return n;
}

fs::path scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("orva-commands-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::atexit([] { std::error_code ec; fs::remove_all(fs::temp_directory_path() / ("orva-commands-bench-" + std::to_string(::getpid())), ec); });
    return d;
  }();
  return dir;
}

std::u16string u16(const fs::path& p) { return win::utf8ToUtf16(p.string()); }

// The host with the plug-ins that keep the bar table and the schemes current at the end of each command,
// the host's PLOT and a PDF printer of A3 for it.
void startCommandsHost() {
  static const bool started = [] {
    const fs::path printers = scratch() / "printers.txt";
    std::ofstream(printers) << "printer=Pdf Printer\nport=FILE:\noutput=pdf\ndpi=300\npaper=8,2970,4200,A3\n";
    winspool::setPrinterFile(win::windowsPath(printers.string()));
    startHost();
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoBarTable.orx", "/PvReoBarSummary.orx", "/OrvaHostPlot.orx",
                                             "/PvReoItemManager.orx"});
    return true;
  }();
  (void)started;
}

// The bars of the selection window of the rows below: columns 0 to 249 of the single bars' grid lines 1 to
// 4 (1,000 bars, each with its description where it has one); on the twin the same window takes what the
// same bars draw.
const std::u16string kThousandBars = u"W -2500,2500 1247500,22500\n\n";

// Schemes of the drawing: each counts its mark over the whole element (every reference of the element opened
// once per scheme), so a scheme per mark would cost marks x bars; ten stand for the rest.
constexpr size_t kSchemes = 10;

// What the commands of the table rows act on, added to the drawing before its twin is made: a column bar
// table of the element (a row and a sketch per mark), the schemes of the first marks (each standing for
// all its references) laid out left of the bars, and a cut view of the first element cut.
void addSchedules(OdDbDatabase* db, const Filed& filed) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  {
    // The element lists its cuts, through which the table, the schemes and the view find its bars.
    YlRcFormworkPtr element = filed.formwork.safeOpenObject(OdDb::kForWrite);
    for (OdDbObjectId cut : filed.elementCuts) element->appendFormworkCut(cut, false);
  }
  {
    YlShTablePtr table = YlShTable::createObject();
    SetUpA4Table(table.get());
    table->setInsPoint(OdGePoint3d(-60000, 0, 0));
    const OdDbObjectId tableId = space->appendOdDbEntity(table.get());
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    const OdDbObjectId bodyId = AddBarTableBody(db, body.get());
    body->setTableId(tableId);
    table->setTableBody(bodyId);
    TableFootData foot;
    for (const char16_t* head : {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w", u"nL", u"G", u"wL",
                                 u"name", u"use", u"D", u"Da"}) {
      foot.appendHeadText(head);
      foot.columnWidths.append(0.0);
    }
    foot.appendFootText(u"Total");
    foot.kind = 9;
    OdArray<OdDbObjectId> elements;
    elements.append(filed.formwork);
    body->readElements(elements);
    body->makeTable(table.get(), &foot, elements);
  }
  // Each mark's references: its single bars and its rows.
  std::vector<OdArray<OdDbObjectId>> ofMark(filed.marks.size());
  for (size_t i = 0; i < filed.single.size(); ++i) ofMark[i % ofMark.size()].append(filed.single[i]);
  for (size_t i = 0; i < filed.rows.size(); ++i) ofMark[i % ofMark.size()].append(filed.rows[i]);
  const SchemeSettings settings;
  const SchemeLineSettings lines;
  for (size_t k = 0; k < kSchemes; ++k) {
    const OdGeMatrix3d at = OdGeMatrix3d::translation(
        OdGeVector3d(-200000.0 - 3000.0 * static_cast<double>(k % 40), 1500.0 * static_cast<double>(k / 40), 0));
    const SchemePlacement placing(static_cast<int32_t>(k + 1), filed.marks[k], OdDbObjectId(), ofMark[k], ofMark[k], &at);
    YlRcBarSummaryPtr scheme(new YlRcBarSummary(&settings, &lines, &placing, at, OdDbObjectId(), OdDbObjectId(),
                                                OdDbObjectId(), OdDbObjectId()),
                             kOdRxObjAttach);
    scheme->setDatabaseDefaults(db);
    space->appendOdDbEntity(scheme.get());
    scheme->setFormSet({filed.formwork});
    scheme->appendToDefinition(true);
  }
  {
    YlRcFormworkCutPtr cut = filed.elementCuts.front().safeOpenObject(OdDb::kForWrite);
    cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  }
  YlRcCutViewPtr view(new YlRcCutView(filed.formwork, filed.elementCuts.front()), kOdRxObjAttach);
  view->setDatabaseDefaults(db);
  const OdDbObjectId viewId = space->appendOdDbEntity(view.get());
  view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true);
  YlRcFormworkPtr element = filed.formwork.safeOpenObject(OdDb::kForWrite);
  element->appendCutView(viewId);
}

// The drawing of `bars` bars, rebar or plain, as a file of its own.
const fs::path& drawingFile(int bars, bool rebar) {
  static std::map<std::pair<int, bool>, fs::path> files;
  auto found = files.find({bars, rebar});
  if (found != files.end()) return found->second;
  const Images& im = images(bars, addSchedules);
  const std::vector<OdUInt8>& bytes = rebar ? im.rebar : im.plain;
  const fs::path file = scratch() / ((rebar ? "rebar-" : "plain-") + std::to_string(bars) + ".dwg");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return files[{bars, rebar}] = file;
}


bool openDrawing(const fs::path& file) { return orvabench::runAnswered(u"OPEN", u16(file) + u"\n"); }
void closeDrawing() { orvabench::runAnswered(u"CLOSE", u""); }

// The same drawing written as DXF, for DXFIN.
const fs::path& dxfFile(int bars, bool rebar) {
  static std::map<std::pair<int, bool>, fs::path> files;
  auto found = files.find({bars, rebar});
  if (found != files.end()) return found->second;
  const fs::path file = scratch() / ((rebar ? "rebar-" : "plain-") + std::to_string(bars) + ".dxf");
  if (openDrawing(drawingFile(bars, rebar))) {
    orvabench::runAnswered(u"DXFOUT", u16(file) + u"\n");
    closeDrawing();
  }
  return files[{bars, rebar}] = file;
}

// ORVA_COMMAND_PERF_CTL names the control fifo of `perf record -D -1 --control=fifo:...`: the profile then
// holds the timed steps alone, not the drawing's making and opening.
void perfControl(const char* what) {
  static const char* fifo = std::getenv("ORVA_COMMAND_PERF_CTL");
  if (fifo && *fifo) std::ofstream(fifo) << what << '\n';
}

double seconds(const std::function<bool()>& step, bool& ok) {
  perfControl("enable");
  const auto start = std::chrono::steady_clock::now();
  ok = step() && ok;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  perfControl("disable");
  return s;
}

// Medians of every run, by command, size and drawing: the table printed at the end.
struct Row {
  double rebar = 0, plain = 0;
};
std::map<std::string, std::map<int, Row>>& table() {
  static auto* t = new std::map<std::string, std::map<int, Row>>;  // read by the printer at exit
  return *t;
}

// What a run does on the drawing of that many bars, rebar or plain.
using Step = std::function<bool(int bars, bool rebar)>;

// A command measured runs() times: unless the step opens the drawing itself, on the drawing opened fresh,
// `before` (not timed) and `step` run on it; the drawing is closed unsaved after each run.
void measure(benchmark::State& state, const char* row, bool rebar, const Step& step, const Step& before = nullptr,
             bool opensItself = false) {
  startCommandsHost();
  const int bars = static_cast<int>(state.range(0));
  const fs::path& file = drawingFile(bars, rebar);
  for (auto _ : state) {
    std::vector<double> times;
    bool ok = true;
    for (int i = 0; i < runs() && ok; ++i) {
      bool opened = false;
      if (!opensItself) opened = ok = openDrawing(file);
      if (ok && before) ok = before(bars, rebar);
      if (ok) {
        times.push_back(seconds([&] { return step(bars, rebar); }, ok));
        opened = opened || ok;
      }
      if (opened) closeDrawing();  // a failed OPEN leaves the host's own drawing current, kept open
    }
    if (!ok) {
      state.SkipWithError(("the command failed: " + win::utf16ToUtf8(ovhost::lastFailure())).c_str());
      break;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.SetIterationTime(median);
    (rebar ? table()[row][bars].rebar : table()[row][bars].plain) = median;
  }
}

const std::u16string kAll = u"ALL\n\n";

// A command on everything, its answers after the selection.
Step onAll(const char16_t* command, const char16_t* answers) {
  return [=](int, bool) { return orvabench::runAnswered(command, kAll + answers); };
}

// A command writing a file of the drawing (its name the first answer), removed after it.
Step writing(const char16_t* command, const char* file, const char16_t* moreAnswers) {
  return [=](int, bool) {
    const fs::path to = scratch() / file;
    const bool ok = orvabench::runAnswered(command, u16(to) + u"\n" + moreAnswers);
    std::error_code ec;
    fs::remove(to, ec);
    return ok;
  };
}

#define COMMAND_PAIR(Name, row, ...)                                                                         \
  void BM_##Name##Rebar(benchmark::State& state) { measure(state, row, true, __VA_ARGS__); }                 \
  void BM_##Name##Plain(benchmark::State& state) {                                                         \
    measure(state, row, false, __VA_ARGS__);                                                                \
    state.SetLabel("peer BM_" #Name "Rebar");                                                               \
  }                                                                                                         \
  BENCHMARK(BM_##Name##Rebar)->Arg(kQuarter)->Arg(kWhole)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_##Name##Plain)->Arg(kQuarter)->Arg(kWhole)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

COMMAND_PAIR(Move, "MOVE", onAll(u"MOVE", u"0,0\n1000,500\n"));
COMMAND_PAIR(Copy, "COPY", onAll(u"COPY", u"0,0\n1000,500\n"));
COMMAND_PAIR(Rotate, "ROTATE", onAll(u"ROTATE", u"0,0\n30\n"));
COMMAND_PAIR(Scale, "SCALE", onAll(u"SCALE", u"0,0\n2\n"));
COMMAND_PAIR(Mirror, "MIRROR", onAll(u"MIRROR", u"0,0\n0,1000\nN\n"));
COMMAND_PAIR(Erase, "ERASE", onAll(u"ERASE", u""));
COMMAND_PAIR(Undo, "U (after ERASE)", [](int, bool) { return orvabench::runAnswered(u"U", u""); }, onAll(u"ERASE", u""));
COMMAND_PAIR(Explode, "EXPLODE", onAll(u"EXPLODE", u""));
// 1,000 bars moved and erased: at the command's end the bar table, the schemes and the cut view follow.
COMMAND_PAIR(MoveThousand, "MOVE of 1,000 bars (table, schemes, cut view)",
             [](int, bool) { return orvabench::runAnswered(u"MOVE", kThousandBars + u"0,0\n1000,500\n"); });
COMMAND_PAIR(EraseThousand, "ERASE of 1,000 bars (table, schemes, cut view)",
             [](int, bool) { return orvabench::runAnswered(u"ERASE", kThousandBars); });
COMMAND_PAIR(Save, "SAVE", writing(u"SAVEAS", "saved.dwg", u""));
COMMAND_PAIR(Dxfout, "DXFOUT", writing(u"DXFOUT", "out.dxf", u""));
COMMAND_PAIR(Pngout, "PNGOUT", writing(u"PNGOUT", "out.png", u"1600\n1000\n"));
// The item manager's renumbering: every mark shifted to begin at 5001 (the descriptions of the changed marks
// redrawn once at the end), as its window asks for it; the plain twin has no marks.
void BM_RenumberRebar(benchmark::State& state) {
  measure(state, "Renumbering (every mark shifted)", true, [](int, bool) { return SetFirstItemNumber(5001, 0, 0); });
}
BENCHMARK(BM_RenumberRebar)->Arg(kQuarter)->Arg(kWhole)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Model space's extents fitted on A3 of the PDF printer, to a file.
COMMAND_PAIR(Plot, "PLOT (PDF, A3)", [](int, bool) {
  const fs::path to = scratch() / "plot.pdf";
  const bool ok = orvabench::runAnswered(u"PLOT", u"\nPdf Printer\nA3\nL\nN\nE\nF\nY\n.\n1\nY\n" + u16(to) + u"\nN\n") && fs::exists(to);
  std::error_code ec;
  fs::remove(to, ec);
  return ok;
});
// OPEN and DXFIN open the drawing themselves (what was current before is closed untimed).
COMMAND_PAIR(Open, "OPEN", [](int bars, bool rebar) { return orvabench::runAnswered(u"OPEN", u16(drawingFile(bars, rebar)) + u"\n"); },
             nullptr, true);
COMMAND_PAIR(Dxfin, "DXFIN", [](int bars, bool rebar) { return orvabench::runAnswered(u"DXFIN", u16(dxfFile(bars, rebar)) + u"\n"); },
             [](int bars, bool rebar) { return !dxfFile(bars, rebar).empty(); }, true);

// The table of docs/performance.md: each command's medians, rebar / plain and the growth to four times
// the drawing.
struct PrintTable {
  ~PrintTable() {
    if (table().empty()) return;
    std::printf("\n| Command | rebar 25,000 | plain 25,000 | rebar 100,000 | plain 100,000 | rebar / plain (100,000) | "
                "growth rebar | growth plain |\n|---|---|---|---|---|---|---|---|\n");
    auto ms = [](double s) { return s > 0 ? std::to_string(static_cast<long>(s * 1000 + 0.5)) + " ms" : std::string("-"); };
    auto ratio = [](double a, double b) {
      if (a <= 0 || b <= 0) return std::string("-");
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", a / b);
      return std::string(text);
    };
    for (const auto& [command, sizes] : table()) {
      const Row q = sizes.count(kQuarter) ? sizes.at(kQuarter) : Row{};
      const Row w = sizes.count(kWhole) ? sizes.at(kWhole) : Row{};
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", command.c_str(), ms(q.rebar).c_str(), ms(q.plain).c_str(),
                  ms(w.rebar).c_str(), ms(w.plain).c_str(), ratio(w.rebar, w.plain).c_str(),
                  ratio(w.rebar, q.rebar).c_str(), ratio(w.plain, q.plain).c_str());
    }
  }
} printTable;

}  // namespace
