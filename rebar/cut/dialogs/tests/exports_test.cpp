// PvReoCutView.dll as the cut view plug-in binds it, over the tests' doubles of the modules it
// calls (base and formwork plug-ins, bar plug-in, cut view plug-in, layer manager, text database) and the
// real registry and standards-table libraries: its registry section's version, the start checks of the
// exports, the drawing dialog and the visibility dialog driven by the scripted user (their pictures left
// in build/tests/cut).
#include <gtest/gtest.h>

#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BarCutVisibility.h"
#include "CCutViewData.h"
#include "ProcAddress.h"
#include "process_registry.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "ui/raster.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "ui/controls.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The scripted user's last log line (none yet: empty), for failure messages.
std::string lastScriptLine() {
  const std::vector<std::string> lines = ui::script::log();
  return lines.empty() ? std::string() : lines.back();
}

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

struct Modules {
  HMODULE base = nullptr, formwork = nullptr, bar = nullptr, plugin = nullptr, layers = nullptr, odbc = nullptr,
          library = nullptr;
};
Modules& modules() {
  static Modules m;
  return m;
}

template <class Fn>
Fn in(HMODULE module, const char* name) {
  return GetProcAs<Fn>(module, name);
}
template <class Fn>
Fn exported(const char* name) {
  return in<Fn>(modules().library, name);
}

std::u16string pluginLog() { return in<const char16_t* (*)()>(modules().plugin, "CutPlugin_Log")(); }
std::u16string barLog() { return in<const char16_t* (*)()>(modules().bar, "CutBar_Log")(); }
TZDataConcrete& concrete() { return *in<TZDataConcrete* (*)()>(modules().base, "CutBase_Concrete")(); }

// The boxes shown so far as "text (icon)|"; the tests' layer manager lacks names the slide's layer
// binding looks up, which it tells, and those are left out.
std::u16string boxes() {
  std::u16string texts;
  for (const auto& box : win::msgBoxLog())
    if (box.text.rfind(u"Unable to find : ", 0) != 0)
    texts += box.text + u" (" + win::intToText(static_cast<int>(box.type & MB_ICONMASK)) + u")|";
  return texts;
}

std::u16string itemText(HWND dialog, int id) {
  char16_t buffer[300] = {};
  GetWindowTextW(GetDlgItem(dialog, id), buffer, 300);
  return buffer;
}

HWND openWindow(int templateId) {
  for (HWND h : ui::ownedWindows(nullptr))
    if (static_cast<int>(ui::dialogTemplateId(h)) == templateId && IsWindowVisible(h)) return h;
  return nullptr;
}

// The library's registry section, through the registry library as the dialogs use it.
struct Section {
  TzRegistry registry{0, u"PvReoReg.dll"};
  bool open(const char16_t* key) { return registry.openTzKey(u"PvReoCutView", key) != 0; }
  ~Section() {
    if (registry.CloseTzKey) registry.CloseTzKey();
  }
};

std::string pictureDir() {
  const std::string dir = std::string(ORVA_TEST_DIR) + "/cut";
  fs::create_directories(dir);
  return dir;
}

using RecordFn = int32_t (*)(CCutViewData*);
using EditFn = int32_t (*)(CCutViewData*, uint8_t);
using VisibilityFn = int32_t (*)(BarCutVisibilityData*);
using VoidFn = void (*)();

class CutViewDialogsLibrary : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Modules& m = modules();
    if (!std::getenv("ORVA_REGISTRY")) {
      static const ProcessRegistry registry(
          (fs::temp_directory_path() / ("cut-dialogs-" + std::to_string(::getpid()) + ".db")).string());
    }
    // The scripted user's snapshots go beside the other pictures.
    ::setenv("ORVA_UI_SNAPSHOTS", pictureDir().c_str(), 1);
    const std::string mods = CUT_TEST_MODS;
    if (!m.base) m.base = loadBy(mods + "/base/PvReoBase.orx");
    if (!m.formwork) m.formwork = loadBy(mods + "/formwork/PvReoFormwork.orx");
    if (!m.bar) m.bar = loadBy(mods + "/bar/PvReoBar.orx");
    if (!m.plugin) m.plugin = loadBy(mods + "/plugin/PvReoCutView.orx");
    if (!m.layers) m.layers = loadBy(CUT_TEST_LAYERS);
    if (!m.odbc) m.odbc = loadBy(CUT_TEST_ODBC);
    for (HMODULE h : {m.base, m.formwork, m.bar, m.plugin, m.layers, m.odbc}) ASSERT_NE(h, nullptr) << win::moduleLoadError();
    const struct {
      int32_t id;
      const char16_t* text;
    } texts[] = {{5102, u"%s was not found."},
                 {5120, u"Enter a number greater than zero."},
                 {5129, u"The height cannot be negative."},
                 {5163, u"The plan view cannot be made current."},
                 {5179, u"Special"},
                 {5180, u"Enter a width factor from 0.01 to 100."},
                 {5550, u"There is no current element."},
                 {75, u"(none)"},
                 {5178, u"Cut"},
                 {5188, u"Cut"},
                 {5189, u"Description"},
                 {5190, u"Cut mark"},
                 {6013, u"(various)"},
                 {6046, u"Cut views"},
                 {5201, u"DASHED"}};
    for (const auto& t : texts)
      in<void (*)(int32_t, int32_t, const char16_t*)>(m.odbc, "OdbcDouble_SetText")(13, t.id, t.text);
  }
  static void loadLibrary() {
    if (!modules().library) modules().library = loadBy(CUT_TEST_LIBRARY);
    ASSERT_NE(modules().library, nullptr) << win::moduleLoadError();
  }
  void SetUp() override {
    loadLibrary();
    in<VoidFn>(modules().base, "CutBase_Reset")();
    in<VoidFn>(modules().plugin, "CutPlugin_Reset")();
    in<VoidFn>(modules().bar, "CutBar_Reset")();
    in<void (*)(const char16_t*, double, double, double)>(modules().bar, "CutBar_AddCut")(u"A", 1, 0, 0);
    in<void (*)(const char16_t*, double, double, double)>(modules().bar, "CutBar_AddCut")(u"B", 0, 1, 0);
    in<void (*)(const char16_t*, double, double, double)>(modules().bar, "CutBar_AddCut")(u"C", -2, 0, 0);
    in<void (*)(const char16_t*)>(modules().bar, "CutBar_SetCurrent")(u"B");
    win::msgBoxClear();
    ui::script::clear();
  }
  void TearDown() override {
    exported<VoidFn>("EndCutDlg")();
    ui::script::clear();
  }
  static int32_t drawDialog(CCutViewData& record, const char16_t* actions) {
    ui::script::load(actions);
    return exported<RecordFn>("DrawCutDlg")(&record);
  }
};

}  // namespace

TEST_F(CutViewDialogsLibrary, AnOldOrMissingVersionWipesTheSectionAndUnloadingStampsIt) {
  // The library loaded by the other tests goes first, leaving its stamp.
  FreeLibrary(modules().library);
  modules().library = nullptr;
  const double old = 0.1, own = 0.2;
  for (const double* stored : {static_cast<const double*>(nullptr), &old, &own}) {
    TzRegistry registry(0, u"PvReoReg.dll");
    registry.deleteTzKey(u"PvReoCutView", nullptr);
    {
      Section s;
      ASSERT_TRUE(s.open(u"CDrawCutDlgCSN"));
      s.registry.SetTzString(u"Description", u"typed before");
    }
    if (stored) {
      Section s;
      ASSERT_TRUE(s.open(nullptr));
      s.registry.SetTzBin(u"Version", stored, sizeof *stored);
    }
    loadLibrary();
    EXPECT_EQ(registry.testTzKey(u"PvReoCutView", u"CDrawCutDlgCSN"), stored == &own)
        << (stored ? *stored : -1.0);
    FreeLibrary(modules().library);
    modules().library = nullptr;
    Section s;
    ASSERT_TRUE(s.open(nullptr));
    double version = 0;
    ASSERT_TRUE(ReadExactBin(s.registry, u"Version", &version, sizeof version));
    EXPECT_EQ(version, 0.2);
  }
  loadLibrary();
}

TEST_F(CutViewDialogsLibrary, WithoutAnActiveElementEveryDialogRefusesWithItsText) {
  in<void (*)(uint8_t)>(modules().base, "CutBase_SetElement")(0);
  CCutViewData record;
  BarCutVisibilityData visibility;
  EXPECT_EQ(exported<RecordFn>("CutDlg")(&record), -1);
  EXPECT_EQ(exported<EditFn>("CutDlgEdit")(&record, 0), -1);
  EXPECT_EQ(exported<RecordFn>("DrawCutDlg")(&record), -1);
  EXPECT_EQ(exported<VisibilityFn>("VisibilityInCutDlg")(&visibility), -1);
  EXPECT_EQ(boxes(), u"There is no current element. (16)|There is no current element. (16)|"
                     u"There is no current element. (16)|There is no current element. (16)|");
  // With an element the sheet opens beside the command; while it is up no second one opens.
  in<void (*)(uint8_t)>(modules().base, "CutBase_SetElement")(1);
  win::msgBoxClear();
  EXPECT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
  EXPECT_EQ(exported<RecordFn>("CutDlg")(&record), -1);
  EXPECT_EQ(exported<EditFn>("CutDlgEdit")(&record, 1), -1);
  EXPECT_EQ(boxes(), u"");
  // Nothing open: closing and refreshing do nothing, twice over.
  for (int i = 0; i < 2; ++i) {
    exported<VoidFn>("EndCutDlg")();
    exported<VoidFn>("UpdateVisDlg")();
  }
  EXPECT_EQ(exported<RecordFn>("DrawCutDlg")(nullptr), -1);
  EXPECT_EQ(exported<VisibilityFn>("VisibilityInCutDlg")(nullptr), -1);
}

// The modeless sheet stands for the library's main window while it is up; once it is gone, a dialog
// opened without an owner opens all the same (it took the window of the sheet that was gone).
TEST_F(CutViewDialogsLibrary, AfterTheSheetClosedADialogWithoutAnOwnerStillOpens) {
  CCutViewData sheetRecord;
  ASSERT_EQ(exported<RecordFn>("CutDlg")(&sheetRecord), 1);
  exported<VoidFn>("EndCutDlg")();
  CCutViewData record;
  EXPECT_EQ(drawDialog(record, u"select 1001 1\nok"), 14) << lastScriptLine();
}

TEST_F(CutViewDialogsLibrary, TheDrawingDialogTakesAChosenCutAndAnswers14) {
  // Without the settings another test's dialog kept (its text style, its scale).
  TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoCutView", u"CDrawCutDlgCSN");
  CCutViewData record;
  const int32_t answer = drawDialog(record, uR"(
      # OK stays disabled until a cut is chosen.
      select 1001 1
      type 1051 "2"
      check 1052 1
      check 1054 1
      type 1056 "scale"
      key 1051 enter
      snapshot cut-drawing-dialog
      ok)");
  EXPECT_EQ(answer, 14) << lastScriptLine();
  EXPECT_EQ(std::u16string(record.description), u"A");
  EXPECT_TRUE(record.showName);
  EXPECT_TRUE(record.showScale);
  EXPECT_EQ(std::u16string(record.scaleText), u"scale");
  EXPECT_EQ(record.scale, 2.0);
  EXPECT_EQ(std::u16string(record.textStyle), u"STANDARD");
  // The chosen cut and the one parallel to it, handed to the plug-in; the plan made current again.
  EXPECT_EQ(pluginLog(), u"SetFormworkCuts A|");
  EXPECT_EQ(barLog(), u"Pudorys|");
  EXPECT_EQ(boxes(), u"");
  // What OK stored comes back at the next call: an enlargement of 2 at the drawing scale of 50.
  CCutViewData again;
  ui::transcript::clear();
  EXPECT_EQ(drawDialog(again, u"select 1001 3\nok"), 14);
  bool ratioShown = false;
  for (const std::string& line : ui::transcript::lines()) ratioShown |= line.find("static 1058 \"1 : 25\"") != std::string::npos;
  EXPECT_TRUE(ratioShown);
  EXPECT_EQ(again.scale, 2.0);
  EXPECT_EQ(std::u16string(again.scaleText), u"scale");
  // The description was typed by nobody this time: it takes the chosen cut's name.
  EXPECT_EQ(std::u16string(again.description), u"C");
}

TEST_F(CutViewDialogsLibrary, AnEnlargementOfZeroIsRefusedAndCancelAnswers2) {
  CCutViewData record;
  const int32_t answer = drawDialog(record, uR"(
      type 1051 "2"
      key 1051 enter
      select 1001 2
      type 1051 "0"
      answer ok
      key 1051 enter
      type 1051 "3"
      key 1051 enter
      cancel)");
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(boxes(), u"Enter a number greater than zero. (48)|");
  EXPECT_EQ(pluginLog(), u"");
}

TEST_F(CutViewDialogsLibrary, ACutWithNoParallelOneLeavesTwoRowsAndTheFirstRowGoesBackToAll) {
  CCutViewData record;
  // B (along y) has no parallel cut: the list holds the first row and B, so a third row cannot be chosen.
  const size_t before = ui::script::errorCount();
  EXPECT_EQ(drawDialog(record, u"check 1052 1\ntype 1012 \"Mine\"\nselect 1001 2\nselect 1001 2\nok"), 14);
  EXPECT_EQ(ui::script::errorCount(), before + 1);
  EXPECT_EQ(std::u16string(record.description), u"Mine") << "a typed description stays when a cut is chosen";
  // The first row shows every cut again and takes back the choice: OK waits again.
  const size_t again = ui::script::errorCount();
  EXPECT_EQ(drawDialog(record, u"select 1001 1\nselect 1001 0\nselect 1001 3\nselect 1001 0\nok\ncancel"), 2);
  EXPECT_EQ(ui::script::errorCount(), again + 1) << "OK refused while only the first row is chosen";
}

TEST_F(CutViewDialogsLibrary, APickEndsTheDrawingDialogAndItReopensWithTheUsersValues) {
  CCutViewData record;
  const int32_t answer = drawDialog(record, uR"(
      expect 140 {
        check 1052 1
        type 1012 "North face"
        click 1046
      }
      expect 140 {
        snapshot cut-drawing-dialog-reopened
        ok
      })");
  EXPECT_EQ(answer, 14) << lastScriptLine();
  // The current cut's view made current, the plane picked: OK needs no cut of the list.
  EXPECT_EQ(barLog(), u"SetCurrentView B|Pudorys|");
  EXPECT_EQ(pluginLog(), u"GetCutPlane|");
  EXPECT_EQ(std::u16string(record.description), u"North face");
  EXPECT_TRUE(record.showName);
}

TEST_F(CutViewDialogsLibrary, FailedStepsEndTheDrawingDialogWithMinusOne) {
  CCutViewData record;
  // The pick of formwork cuts fails.
  in<void (*)(const char16_t*, int32_t)>(modules().plugin, "CutPlugin_SetPicked")(u"", 0);
  EXPECT_EQ(drawDialog(record, u"click 1040"), -1);
  EXPECT_EQ(pluginLog(), u"Get3DCuts|");
  // The cuts cannot be listed.
  in<void (*)(uint8_t, uint8_t)>(modules().bar, "CutBar_SetAnswers")(0, 1);
  EXPECT_EQ(drawDialog(record, u"ok"), -1);
  // No bar drawing settings.
  in<void (*)(uint8_t, uint8_t)>(modules().bar, "CutBar_SetAnswers")(1, 1);
  in<void (*)(uint8_t)>(modules().base, "CutBase_SetBarDraw")(0);
  EXPECT_EQ(drawDialog(record, u"ok"), -1);
}

TEST_F(CutViewDialogsLibrary, PickedFormworkCutsAreMarkedAndTheListKeepsTheirParallels) {
  CCutViewData record;
  in<void (*)(const char16_t*, int32_t)>(modules().plugin, "CutPlugin_SetPicked")(u"C", 1);
  const int32_t answer = drawDialog(record, uR"(
      expect 140 { click 1040 }
      expect 140 { snapshot cut-drawing-dialog-picked; ok })");
  EXPECT_EQ(answer, 14) << lastScriptLine();
  EXPECT_EQ(pluginLog(), u"Get3DCuts|SetFormworkCuts C|");
}

TEST_F(CutViewDialogsLibrary, AStoredStyleThatIsGoneOpensAsStandard) {
  {
    Section s;
    ASSERT_TRUE(s.open(u"CDrawCutDlgCSN"));
    s.registry.SetTzString(u"TypChar", u"Gone");
  }
  CCutViewData record;
  EXPECT_EQ(drawDialog(record, u"select 1001 1\nok"), 14);
  EXPECT_EQ(std::u16string(record.textStyle), u"STANDARD");
  {
    Section s;
    ASSERT_TRUE(s.open(u"CDrawCutDlgCSN"));
    s.registry.SetTzString(u"TypChar", u"Notes");
  }
  EXPECT_EQ(drawDialog(record, u"select 1001 1\nok"), 14);
  EXPECT_EQ(std::u16string(record.textStyle), u"Notes");
}

TEST_F(CutViewDialogsLibrary, TheTextParametersKeepBothHeightsInStepAndRefuseWrongWidths) {
  CCutViewData record;
  const int32_t answer = drawDialog(record, uR"(
      check 1052 1
      expect 130 {
        check 1004 0
        type 1007 "250"
        key 1007 enter
        answer ok
        type 1008 "0.005"
        key 1008 enter
        answer ok
        type 1008 "150"
        key 1008 enter
        type 1008 "0.01"
        key 1008 enter
        type 1008 "100"
        key 1008 enter
        select 1005 "Notes"
        snapshot cut-text-parameters
        ok
      }
      click 1050
      select 1001 1
      ok)");
  EXPECT_EQ(answer, 14) << lastScriptLine();
  EXPECT_EQ(boxes(), u"Enter a width factor from 0.01 to 100. (48)|Enter a width factor from 0.01 to 100. (48)|");
  // 250 drawing units at scale 50 and a text factor of 1000 is 5 in paper units, 0.005 stored.
  EXPECT_NEAR(record.textHeight, 250.0, 1e-9);
  EXPECT_EQ(record.textWidthFactor, 100.0);
  EXPECT_EQ(std::u16string(record.textStyle), u"Notes");
  Section s;
  ASSERT_TRUE(s.open(u"CParamText"));
  double height = 0;
  ASSERT_TRUE(ReadExactBin(s.registry, u"Height", &height, sizeof height));
  EXPECT_NEAR(height, 0.005, 1e-12);
}

TEST_F(CutViewDialogsLibrary, TheVisibilityDialogStaysBesideTheCommandUntilItsOk) {
  {
    Section s;
    ASSERT_TRUE(s.open(u"CVisibilityInCutCSN"));
    const int32_t rect[4] = {300, 200, 310, 210};
    s.registry.SetTzBin(u"Rect", rect, sizeof rect);
  }
  BarCutVisibilityData record;
  record.state = 2;
  record.barDrawDiameter = 0;
  record.barDrawType = 1;
  in<void (*)(BarCutVisibilityData*)>(modules().plugin, "CutPlugin_SetRecord")(&record);
  ASSERT_EQ(exported<VisibilityFn>("VisibilityInCutDlg")(&record), 1);
  HWND dialog = openWindow(143);
  ASSERT_NE(dialog, nullptr);
  RECT r{};
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  EXPECT_GT(r.right - r.left, 100);  // its own size, not the stored one
  // One dialog at a time.
  BarCutVisibilityData other;
  EXPECT_EQ(exported<VisibilityFn>("VisibilityInCutDlg")(&other), -1);
  EXPECT_TRUE(IsWindow(dialog));
  // Still picking: OK and Apply wait, the visibility buttons work; nothing to undo yet.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1072)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1067)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1066)));
  std::string error;
  ASSERT_TRUE(ui::script::runOnWindow(dialog, u"click 1060", &error)) << error;
  EXPECT_EQ(pluginLog(), u"SetVisibility 0 0|");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)));
  // The selection made: the plug-in refreshes the dialog.
  record.state = 0;
  exported<VoidFn>("UpdateVisDlg")();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  // The symbol chooser steps to the filled symbol: the three previews repaint with it, and the view
  // preview no longer toggles its choice.
  auto filled = [&](int id) {
    size_t n = 0;
    for (const ui::DrawOp& op : ui::paint(GetDlgItem(dialog, id))) n += op.kind == ui::DrawOp::Ellipse && !op.hollow;
    return n;
  };
  EXPECT_EQ(filled(1066), 0u);
  ASSERT_TRUE(ui::script::runOnWindow(dialog, u"click 1061; click 1062; click 1076; click 1065", &error)) << error;
  EXPECT_EQ(filled(1066), 3u);
  EXPECT_EQ(filled(1067), 2u);
  EXPECT_EQ(filled(1068), 3u);
  ASSERT_TRUE(ui::script::runOnWindow(dialog, u"click 1070; click 1067; click 1071; click 1074; click 1072", &error))
      << error;
  EXPECT_EQ(record.barDrawChoice1, 0);
  EXPECT_EQ(pluginLog(), u"SetVisibility 0 0|SetVisibility 1 0|SetVisibility 1 1|SetVisibility 0 1|SetVisibilityUse|");
  // The filled symbol went to every preview and into the record with the type and the flag.
  EXPECT_EQ(record.barDrawDiameter, 1);
  EXPECT_EQ(record.barDrawType, 2);
  EXPECT_FALSE(record.barDrawFlag);
  ui::renderWindowPng(dialog, pictureDir() + "/cut-visibility-dialog.png");
  // Undo never closes the dialog; a call that throws stays in the plug-in.
  ASSERT_TRUE(ui::script::runOnWindow(dialog, u"click 2", &error)) << error;
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)));
  in<void (*)(uint8_t)>(modules().plugin, "CutPlugin_SetThrow")(1);
  ASSERT_TRUE(ui::script::runOnWindow(dialog, u"click 1060", &error)) << error;
  EXPECT_TRUE(IsWindow(dialog));
  // OK ends the command's selection and closes; the position is kept.
  ASSERT_TRUE(ui::script::runOnWindow(dialog, u"ok", &error)) << error;
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_NE(pluginLog().find(u"SetVisibilityExit|"), std::u16string::npos);
  exported<VoidFn>("UpdateVisDlg")();  // nothing open any more
  // A new one may open now, and EndCutDlg closes it.
  ASSERT_EQ(exported<VisibilityFn>("VisibilityInCutDlg")(&other), 1);
  HWND second = openWindow(143);
  ASSERT_NE(second, nullptr);
  exported<VoidFn>("EndCutDlg")();
  EXPECT_FALSE(IsWindow(second));
  exported<VoidFn>("EndCutDlg")();
}

namespace {

HWND pageOf(HWND sheet, int templateId) {
  for (HWND h = GetWindow(sheet, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (static_cast<int>(ui::dialogTemplateId(h)) == templateId) return h;
  return nullptr;
}

uint32_t storedDword(const char16_t* key, const char16_t* name) {
  Section s;
  uint32_t value = 99;
  if (s.open(key) && s.registry.GetTzDword) s.registry.GetTzDword(name, &value);
  return value;
}

}  // namespace

TEST_F(CutViewDialogsLibrary, TheNewCutViewSheetStaysBesideTheCommandAndFeedsTheRecordAsTheUserWorks) {
  {
    Section s;
    ASSERT_TRUE(s.open(u"CMCutSheetCSN"));
    const uint32_t markPage = 2;
    s.registry.SetTzDword(u"Select", &markPage);
    const int32_t position[2] = {320, 240};
    s.registry.SetTzBin(u"Pos", position, sizeof position);
  }
  in<void (*)(const char16_t*)>(modules().base, "CutBase_SetLastCut")(u"A9");
  CCutViewData record;
  record.scale = 3.0;
  ASSERT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
  HWND sheet = openWindow(133);
  ASSERT_NE(sheet, nullptr);
  // At the last place, cut above its buttons; the stored page shown.
  RECT r{}, tabs{}, ok{};
  GetWindowRect(sheet, &r);
  GetWindowRect(GetDlgItem(sheet, 1043), &tabs);
  GetWindowRect(GetDlgItem(sheet, IDOK), &ok);
  EXPECT_EQ(r.left, 320);
  EXPECT_EQ(r.top, 240);
  EXPECT_EQ(r.bottom - r.top, (tabs.left - r.left) + (ok.top - r.top));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, IDOK)));
  EXPECT_EQ(SendMessageW(GetDlgItem(sheet, 1043), TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(GetDlgItem(sheet, 1043), TCM_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(IsWindowVisible(pageOf(sheet, 139)));
  EXPECT_FALSE(IsWindowVisible(pageOf(sheet, 135)));
  // The next name after the drawing's last, its label, shown at once through the plug-in.
  EXPECT_EQ(std::u16string(record.cutName), u"A10");
  EXPECT_EQ(std::u16string(record.descriptionName), u"A10-A10");
  EXPECT_EQ(record.scale, 1.0) << "the stored enlargement, 1 when none";
  EXPECT_EQ(pluginLog(), u"ChangeText|");
  EXPECT_EQ(SendMessageW(sheet, 0x7101, 0, 0), 0);
  std::string error;
  // An enlargement of 0 is refused and changes nothing; an empty one is left as it is.
  ASSERT_TRUE(ui::script::runOnWindow(sheet, uR"(
      tab 0 1043
      type 1051 "0"
      answer ok
      key 1051 enter
      type 1051 ""
      key 1051 enter
      type 1051 "2.5"
      key 1051 enter
      tab 1 1043
      select 1057 1
      type 1012 "North face"
      snapshot cut-sheet-new)", &error)) << error;
  EXPECT_EQ(boxes(), u"Enter a number greater than zero. (48)|");
  EXPECT_EQ(itemText(pageOf(sheet, 135), 1051), u"2.50");
  EXPECT_EQ(itemText(pageOf(sheet, 137), 1058), u"1 : 20");
  EXPECT_EQ(std::u16string(record.descriptionName), u"A10 - A10");
  EXPECT_EQ(record.scale, 2.5);
  ui::renderWindowPng(sheet, pictureDir() + "/cut-sheet-new.png");
  // The mouse over the sheet takes the focus once per entry; out of it, the timer gives it back.
  SendMessageW(sheet, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(SendMessageW(sheet, 0x7101, 0, 0), 1);
  SetCursorPos(5, 5);
  SendMessageW(sheet, WM_TIMER, 1, 0);
  EXPECT_EQ(SendMessageW(sheet, 0x7101, 0, 0), 0);
  SendMessageW(pageOf(sheet, 137), WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(SendMessageW(sheet, 0x7101, 0, 0), 1) << "a page's mouse counts as the sheet's";
  // A second call finds it open; EndCutDlg closes it and keeps the page, the place and the name.
  EXPECT_EQ(exported<RecordFn>("CutDlg")(&record), -1);
  exported<VoidFn>("EndCutDlg")();
  EXPECT_FALSE(IsWindow(sheet));
  EXPECT_EQ(std::u16string(record.description), u"North face");
  EXPECT_EQ(storedDword(u"CMCutSheetCSN", u"Select"), 1u);
  EXPECT_EQ(std::u16string(in<const char16_t* (*)()>(modules().base, "CutBase_LastCut")()), u"A10");
  {
    Section s;
    ASSERT_TRUE(s.open(u"CDrawCutDlgCSN"));
    double measure = 0;
    ASSERT_TRUE(ReadExactBin(s.registry, u"P1_Measure", &measure, sizeof measure));
    EXPECT_EQ(measure, 2.5);
  }
  exported<VoidFn>("EndCutDlg")();
  // The next sheet proposes the name after that one.
  CCutViewData next;
  ASSERT_EQ(exported<RecordFn>("CutDlg")(&next), 1);
  EXPECT_EQ(std::u16string(next.cutName), u"A11");
  EXPECT_EQ(next.scale, 2.5);
  exported<VoidFn>("EndCutDlg")();
  EXPECT_EQ(openWindow(133), nullptr);
}

// While a view is placed beside the sheet, a text typed into its description page is the record's at
// once, and the dragged title is told: nothing takes the focus from the field (Enter pressed in it, or the
// next point typed at the command line), yet the view being placed is made with what was typed.
TEST_F(CutViewDialogsLibrary, TextsTypedBesideAViewBeingPlacedAreTheRecordsAtOnce) {
  const struct {
    const char* name;
    const char16_t* script;
    std::u16string (*typed)(const CCutViewData&);
    const char16_t* expected;
  } cases[] = {
      {"description", u"tab 1 1043\ntype 1012 \"Section\"",
       [](const CCutViewData& r) { return std::u16string(r.description); }, u"Section"},
      {"scale text", u"tab 1 1043\ncheck 1054 1\ntype 1056 \"Scale\"",
       [](const CCutViewData& r) { return std::u16string(r.scaleText); }, u"Scale"},
      {"element text", u"tab 1 1043\ncheck 1077 1\ntype 1078 \"Beam B1\"",
       [](const CCutViewData& r) { return std::u16string(r.elementName); }, u"Beam B1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCutViewData record;
    ASSERT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
    HWND sheet = openWindow(133);
    ASSERT_NE(sheet, nullptr);
    pluginLog();
    std::string error;
    ASSERT_TRUE(ui::script::runOnWindow(sheet, c.script, &error)) << error;
    EXPECT_EQ(c.typed(record), c.expected);
    EXPECT_NE(pluginLog().find(u"ChangeText|"), std::u16string::npos) << "the dragged title follows";
    exported<VoidFn>("EndCutDlg")();
    EXPECT_EQ(c.typed(record), c.expected);
  }
}

// The modeless sheet closed, the next sheet of the session opens as the first did: the closed one is no
// longer the module's main window that parents it.
TEST_F(CutViewDialogsLibrary, ASheetAfterTheModelessSheetClosedOpensAsTheFirst) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CCutViewData record;
    ASSERT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
    ASSERT_NE(openWindow(133), nullptr);
    exported<VoidFn>("EndCutDlg")();
    EXPECT_EQ(openWindow(133), nullptr);
    ui::script::load(uR"(
        expect 133 {
          cancel
        })");
    CCutViewData edited;
    EXPECT_EQ(exported<EditFn>("CutDlgEdit")(&edited, 0), 2) << lastScriptLine();
  }
}

TEST_F(CutViewDialogsLibrary, TheEditSheetLeavesUndecidedFieldsAndCancelWritesNothing) {
  // What an earlier sheet stored would read as written by this one.
  TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoCutView", u"CMCutSheetCSN");
  CCutViewData record;
  record.scale = 3.0;
  std::char_traits<char16_t>::copy(record.cutName, u"B", 2);
  std::char_traits<char16_t>::copy(record.descriptionLayer, u"Texts", 6);
  record.sameValue[29] = false;  // the projections differ
  record.sameValue[7] = false;   // and the description layers
  const CCutViewData before = record;
  // Nothing stored yet, whatever a sheet opened before in this process left.
  TzRegistry(0, u"PvReoReg.dll").deleteTzKey(u"PvReoCutView", u"CMCutSheetCSN");
  ui::script::load(uR"(
      expect 133 {
        type 1051 "7"
        key 1051 enter
        cancel
      })");
  EXPECT_EQ(exported<EditFn>("CutDlgEdit")(&record, 0), 2) << lastScriptLine();
  EXPECT_EQ(record.scale, 3.0);
  EXPECT_EQ(std::u16string(record.cutName), u"B");
  EXPECT_EQ(storedDword(u"CMCutSheetCSN", u"Select"), 99u) << "nothing stored";
  // OK: the measure set, the undecided projection left undecided, the layer placeholder written empty.
  ui::script::load(uR"(
      expect 133 {
        type 1051 "2"
        key 1051 enter
        snapshot cut-sheet-edit
        ok
      })");
  ASSERT_EQ(exported<EditFn>("CutDlgEdit")(&record, 0), 1) << lastScriptLine();
  EXPECT_EQ(record.scale, 2.0);
  EXPECT_TRUE(record.sameValue[1]);
  EXPECT_FALSE(record.sameValue[29]);
  EXPECT_FALSE(record.sameValue[7]);
  EXPECT_EQ(std::u16string(record.descriptionLayer), u"");
  EXPECT_EQ(before.barDrawType, record.barDrawType);
  EXPECT_EQ(boxes(), u"");
}

// Over views whose description layer the layer list lacks, the sheet shows that layer after the listed ones
// and OK keeps it (it wrote the list's first layer), in the whole edit sheet and in the description sheet.
TEST_F(CutViewDialogsLibrary, AnUnlistedDescriptionLayerIsShownAndKept) {
  for (uint8_t onlyDescription : {0, 1}) {
    SCOPED_TRACE(onlyDescription ? "the description sheet" : "the edit sheet");
    CCutViewData record;
    std::char_traits<char16_t>::copy(record.descriptionLayer, u"ZZ unlisted", 12);
    ui::script::load(uR"(
        expect 133 {
          ok
        })");
    ASSERT_EQ(exported<EditFn>("CutDlgEdit")(&record, onlyDescription), 1) << lastScriptLine();
    EXPECT_EQ(std::u16string(record.descriptionLayer), u"ZZ unlisted");
  }
}

// The text parameters of the description and of the cut mark over views that differ in both: the width
// typed becomes known and is written, the height left unknown is left as it was.
// A stored place so far out that the sheet's far side would pass the last coordinate is not taken.
TEST_F(CutViewDialogsLibrary, AStoredPlaceBeyondTheCoordinatesIsNotTaken) {
  {
    Section s;
    ASSERT_TRUE(s.open(u"CMCutSheetCSN"));
    const int32_t position[2] = {INT32_MAX - 5, INT32_MAX - 5};
    s.registry.SetTzBin(u"Pos", position, sizeof position);
  }
  CCutViewData record;
  ASSERT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
  HWND sheet = openWindow(133);
  ASSERT_NE(sheet, nullptr);
  RECT r{};
  GetWindowRect(sheet, &r);
  EXPECT_NE(r.left, INT32_MAX - 5);
  EXPECT_LT(r.left, r.right);
  EXPECT_LT(r.top, r.bottom);
  exported<VoidFn>("EndCutDlg")();
}

TEST_F(CutViewDialogsLibrary, TheEditSheetsTextParametersWriteWhatBecameKnown) {
  struct Case {
    const char* name;
    const char16_t* script;
    int heightFlag, widthFlag;
    double CCutViewData::*height;
    double CCutViewData::*width;
  } cases[] = {
      {"description", uR"(
          expect 133 {
            tab 1 1043
            expect 130 {
              type 1008 "0.8"
              key 1008 enter
              ok
            }
            click 1013
            ok
          })", 22, 24, &CCutViewData::textHeight, &CCutViewData::textWidthFactor},
      {"cut mark", uR"(
          expect 133 {
            tab 2 1043
            expect 130 {
              type 1008 "0.8"
              key 1008 enter
              ok
            }
            click 1028
            ok
          })", 23, 25, &CCutViewData::markTextHeight, &CCutViewData::markTextWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCutViewData record;
    record.showName = true;
    record.markVisible = record.markVisible3 = true;  // the cut line and its mark text shown
    record.*c.height = 7.0;
    record.*c.width = 1.0;
    record.sameValue[c.heightFlag] = record.sameValue[c.widthFlag] = false;
    ui::script::load(c.script);
    ASSERT_EQ(exported<EditFn>("CutDlgEdit")(&record, 0), 1) << lastScriptLine();
    EXPECT_EQ(record.*c.width, 0.8);
    EXPECT_TRUE(record.sameValue[c.widthFlag]);
    EXPECT_FALSE(record.sameValue[c.heightFlag]);
    EXPECT_EQ(record.*c.height, 7.0);
    EXPECT_EQ(boxes(), u"");
  }
}

// The edit sheet's layer buttons end it with their pick codes: the loop asks the layer manager (the tests'
// one offers no group layer choice) and opens the sheet again with what the user had typed, until its OK.
TEST_F(CutViewDialogsLibrary, TheEditSheetsPicksOpenItAgainWithTheUsersValues) {
  CCutViewData record;
  record.showName = true;
  record.markVisible = true;
  ui::script::load(uR"(
      expect 133 {
        tab 1 1043
        type 1012 "Picked"
        click 1014
      }
      expect 133 {
        tab 2 1043
        click 1019
      }
      expect 133 {
        ok
      })");
  ASSERT_EQ(exported<EditFn>("CutDlgEdit")(&record, 0), 1) << lastScriptLine();
  EXPECT_EQ(std::u16string(record.description), u"Picked");
  EXPECT_EQ(boxes(), u"");
}

TEST_F(CutViewDialogsLibrary, TheDescriptionSheetHasOneTabAndAnEmptyDescriptionBecomesTheDefault) {
  CCutViewData record;
  record.showName = true;
  // Its one tab: a second cannot be chosen.
  ui::script::load(uR"(
      expect 133 {
        tab 1 1043
        type 1012 ""
        snapshot cut-sheet-description
        ok
      })");
  const size_t errors = ui::script::errorCount();
  ASSERT_EQ(exported<EditFn>("CutDlgEdit")(&record, 1), 1) << lastScriptLine();
  EXPECT_EQ(ui::script::errorCount(), errors + 1);
  EXPECT_EQ(std::u16string(record.description), u"Cut");
  EXPECT_TRUE(record.showName);
}

TEST_F(CutViewDialogsLibrary, ClosedByItsUserTheSheetIsGoneForEndCutDlgAndOpensAgain) {
  CCutViewData record;
  ASSERT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
  HWND sheet = openWindow(133);
  ASSERT_NE(sheet, nullptr);
  std::string error;
  ASSERT_TRUE(ui::script::runOnWindow(sheet, u"cancel", &error)) << error;
  EXPECT_FALSE(IsWindow(sheet));
  exported<VoidFn>("EndCutDlg")();
  ASSERT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
  exported<VoidFn>("EndCutDlg")();
  EXPECT_EQ(openWindow(133), nullptr);
}

TEST_F(CutViewDialogsLibrary, TheCutMarkPageKeepsItsLengthPairsInStepAndFallsBackToAKnownLineType) {
  {
    Section s;
    ASSERT_TRUE(s.open(u"CDrawCutDlgCSN"));
    s.registry.SetTzString(u"P3_LineType", u"GONE");
  }
  concrete().SizeTextScale = true;
  CCutViewData record;
  ASSERT_EQ(exported<RecordFn>("CutDlg")(&record), 1);
  HWND sheet = openWindow(133);
  ASSERT_NE(sheet, nullptr);
  HWND page = pageOf(sheet, 139);
  EXPECT_EQ(itemText(page, 1017), u"DASHED") << "the stored line type is gone: the default one";
  // Sizes on paper: only the paper edits take a length.
  for (int id : {1022, 1025, 1031}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, id))) << id;
  for (int id : {1021, 1024, 1029}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, id))) << id;
  std::string error;
  ASSERT_TRUE(ui::script::runOnWindow(sheet, uR"(
      tab 2 1043
      type 1022 "2"
      key 1022 enter
      type 1025 "-1"
      key 1025 enter
      check 1023 1
      snapshot cut-sheet-mark)", &error)) << error;
  // 2 on paper is 0.002 stored, 100 in the model at the drawing's scale.
  EXPECT_EQ(itemText(page, 1021), u"100.0000");
  // A length edit takes no sign: a negative length cannot be typed.
  EXPECT_EQ(itemText(page, 1025), u"1.0000");
  EXPECT_EQ(itemText(page, 1024), u"50.0000");
  EXPECT_EQ(boxes(), u"");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1025))) << "a running line has no length";
  ASSERT_TRUE(ui::script::runOnWindow(sheet, u"check 1016 0", &error)) << error;
  for (int id : {1017, 1020, 1022, 1026, 1027, 1028, 1030}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, id))) << id;
  exported<VoidFn>("EndCutDlg")();
  EXPECT_FALSE(record.markVisible);
  EXPECT_TRUE(record.markLineContinuous);
  EXPECT_EQ(record.markLineThickness, 100.0);
  EXPECT_EQ(std::u16string(record.markLineType), u"DASHED");
}
