// The choosers of the cut view dialogs as recorded drawing calls and clicks, over the tests' base plug-in
// (the concrete settings, writes counted), with the library's icons from its resource library; the ratio
// label's text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "CutControls.h"
#include "CutSheet.h"
#include "CutViewApp.h"
#include "CutViewDialogs.h"
#include "TzRegistry.h"
#include "ui/script.h"
#include "ProcAddress.h"
#include "process_registry.h"
#include "resource_pictures.h"
#include "TZDataConcrete.h"
#include "ui/gdi.h"
#include "ui/raster.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The base plug-in's double, with the formwork plug-in's (the drawing background) and the layer
// manager's (no colour of its own for the bars' group) beside it.
HMODULE base() {
    static HMODULE module = LoadLibraryW(win::utf8ToUtf16(CUT_TEST_MODS "/base/PvReoBase.orx").c_str());
    static HMODULE formwork = LoadLibraryW(win::utf8ToUtf16(CUT_TEST_MODS "/formwork/PvReoFormwork.orx").c_str());
    static HMODULE layers = LoadLibraryW(win::utf8ToUtf16(CUT_TEST_LAYERS).c_str());
    return formwork && layers ? module : nullptr;
}
TZDataConcrete& concrete() { return *GetProcAs<TZDataConcrete* (*)()>(base(), "CutBase_Concrete")(); }
int settingsWritten() { return GetProcAs<int (*)()>(base(), "CutBase_SettingsWritten")(); }

std::u16string ratio(double value) {
    char16_t text[64] = {u'x'};
    CutViewDialogs::FormatScaleRatio(value, text, 64);
    return text;
}

}  // namespace

TEST(ScaleRatio, TwoDecimalsAtMostTheThirdDroppedZerosLeftOut) {
  const struct {
    double ratio;
    const char16_t* text;
  } cases[] = {{50, u"1 : 50"},       {12.5, u"1 : 12.5"}, {12.345, u"1 : 12.34"}, {12.305, u"1 : 12.3"},
               {50.005, u"1 : 50"},   {100, u"1 : 100"},   {25, u"1 : 25"},        {0.25, u"1 : 0.25"},
               {33.333333, u"1 : 33.33"}};
  for (const auto& c : cases) EXPECT_EQ(ratio(c.ratio), c.text) << c.ratio;
}

TEST(CutNames, TheNextNameCountsOnExactlyAndStaysWithinTheNameBuffer) {
  const std::u16string nines(25, u'9');
  const struct {
    std::u16string last, next;
  } cases[] = {{u"Z", u"ZA"},   {u"z", u"za"},   {u"A9", u"A10"}, {u"A19", u"A20"}, {u"A09", u"A10"},
               {u"12", u"13"},  {u"9", u"10"},   {u"", u"1"},     {u"A", u"B"},     {u"A1", u"A2"},
               {u"B-1", u"B-2"}, {u"007", u"8"}, {u"0", u"1"},
               // Far past any integer: counted digit by digit.
               {nines, u"1" + std::u16string(25, u'0')}, {u"K" + nines, u"K1" + std::u16string(25, u'0')}};
  for (const auto& c : cases) EXPECT_EQ(NextCutName(c.last), c.next) << win::utf16ToUtf8(c.last);
  // A name as long as the edit takes: the next one is cut to the buffer, never past it.
  const std::u16string longest(63, u'9');
  EXPECT_EQ(NextCutName(longest, 64).size(), 63u);
  EXPECT_EQ(NextCutName(u"AZ", 3), u"AZ");
}

TEST(CutNames, TheLabelFollowsTheFormat) {
  const struct {
    int format;
    const char16_t* label;
  } cases[] = {{1, u"A - A"}, {2, u"A-A"}, {3, u"A"}, {0, u""}, {-1, u""}, {7, u"kept"}};
  for (const auto& c : cases) EXPECT_EQ(BuildCutLabel(c.format, u"A", u"kept"), c.label) << c.format;
}

TEST(ScaleRatio, AHugeRatioIsCutAtTheEndOfTheBuffer) {
  // A tiny enlargement: the figure has hundreds of digits.
  char16_t text[16];
  for (char16_t& c : text) c = u'#';
  CutViewDialogs::FormatScaleRatio(1e300, text, 12);
  EXPECT_EQ(std::u16string(text), u"1 : 1000000");
  EXPECT_EQ(text[12], u'#');
  CutViewDialogs::FormatScaleRatio(50.0, text, 1);
  EXPECT_EQ(text[0], 0);
  CutViewDialogs::FormatScaleRatio(50.0, nullptr, 10);  // nothing to write into
}

class Choosers : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_NE(base(), nullptr) << win::moduleLoadError();
    resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.tzr").c_str());
    ASSERT_NE(resources, nullptr);
  }
  void SetUp() override {
    GetProcAs<void (*)()>(base(), "CutBase_Reset")();
    previous = AfxGetResourceHandle();
    AfxSetResourceHandle(static_cast<HINSTANCE>(resources));
    parent = CreateWindowExW(0, u"STATIC", u"Host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
    win::msgBoxClear();
  }
  void TearDown() override {
    DestroyWindow(parent);
    AfxSetResourceHandle(previous);
  }
  void make(CButton& control, int width = 64, int height = 64, UINT id = 1044) {
    ASSERT_TRUE(control.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 10 + width, 10 + height),
                               CWnd::FromHandle(parent), id));
  }
  static void click(CWnd& control, UINT message = WM_LBUTTONDOWN, int x = 5, int y = 5) {
    control.SendMessage(message, MK_LBUTTON, MAKELPARAM(x, y));
  }
  static size_t count(const std::vector<ui::DrawOp>& ops, ui::DrawOp::Kind kind) {
    size_t n = 0;
    for (const ui::DrawOp& op : ops) n += op.kind == kind;
    return n;
  }

  static HMODULE resources;
  HINSTANCE previous = nullptr;
  HWND parent = nullptr;
};

HMODULE Choosers::resources = nullptr;

TEST_F(Choosers, TheSlideStepsThroughItsStylesByClickingMode) {
  struct Step {
    int state, choice;
  };
  const struct {
    int symbol, clickMode, state, choice;
    std::vector<Step> steps;  // after each click
  } cases[] = {
      // Mode 1 with an outline symbol: the whole cycle.
      {0, 1, 1, 0, {{2, 0}, {2, 1}, {3, 0}, {3, 1}, {1, 0}}},
      // Any other symbol skips (2, 1).
      {1, 1, 1, 0, {{2, 0}, {3, 0}, {3, 1}, {1, 0}}},
      // The undecided state starts the cycle at (2, 0); the symbol alone stays.
      {0, 1, 4, 1, {{2, 0}}},
      {2, 1, 0, 0, {{0, 0}, {0, 0}}},
      // Mode 3 toggles the choice of type 1 with an outline, and of type 2.
      {0, 3, 2, 0, {{2, 1}, {2, 0}}},
      {2, 3, 2, 0, {{2, 0}, {2, 0}}},
      {3, 3, 3, 1, {{3, 0}, {3, 1}}},
      // Mode 0 ignores clicks.
      {0, 0, 2, 0, {{2, 0}}},
  };
  for (const auto& c : cases) {
    CBarInCutSlide slide;
    make(slide);
    slide.setStyle(c.state, c.clickMode, true, c.symbol, c.choice);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      click(slide, i % 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
      EXPECT_EQ(slide.getState(), c.steps[i].state) << "symbol " << c.symbol << " mode " << c.clickMode << " click " << i;
      EXPECT_EQ(slide.getChoice(), c.steps[i].choice) << "symbol " << c.symbol << " mode " << c.clickMode << " click " << i;
    }
    // The right button and the keys change nothing.
    const int state = slide.getState(), choice = slide.getChoice();
    slide.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    slide.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(slide.getState(), state);
    EXPECT_EQ(slide.getChoice(), choice);
    slide.DestroyWindow();
  }
}

TEST_F(Choosers, TheSymbolModeWrapsAndTellsTheParent) {
  CBarInCutSlide slide;
  make(slide, 64, 64, 1065);
  slide.setStyle(0, 2, true, 2, -1);
  click(slide);
  EXPECT_EQ(slide.getSymbol(), 3);
  click(slide);
  EXPECT_EQ(slide.getSymbol(), 0);
  int told = 0;
  MSG msg;
  while (PeekMessageW(&msg, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    EXPECT_EQ(LOWORD(msg.wParam), 1065);
    EXPECT_EQ(HIWORD(msg.wParam), BN_CLICKED);
    ++told;
  }
  EXPECT_EQ(told, 2);
}

TEST_F(Choosers, TheSlidePaintsItsStateInTheBarColour) {
  // r = 64 / 8 = 8; the centre (32, 32).
  const struct {
    int state, symbol, choice;
    size_t ellipses, lines, arcs;
  } cases[] = {
      {0, 0, 0, 1, 0, 0},  // one outline
      {0, 3, 0, 1, 2, 0},  // the cross in a circle
      {1, 1, 0, 3, 0, 0},  // three filled symbols
      {2, 0, 0, 0, 2, 2},  // the bar closed by two half circles
      {2, 0, 1, 2, 2, 0},  // its two ends drawn
      {2, 2, 0, 0, 6, 2},  // crosses at both ends and the half circles
      {3, 0, 0, 3, 4, 0},  // three symbols, the arrow head and two lines
      {4, 0, 0, 0, 0, 0},  // undecided: the frame alone
  };
  for (const auto& c : cases) {
    CBarInCutSlide slide;
    make(slide);
    slide.setStyle(c.state, 1, true, c.symbol, c.choice);
    const std::vector<ui::DrawOp> ops = ui::paint(slide.m_hWnd);
    EXPECT_EQ(count(ops, ui::DrawOp::Ellipse), c.ellipses) << "state " << c.state << " symbol " << c.symbol;
    EXPECT_EQ(count(ops, ui::DrawOp::Line), c.lines) << "state " << c.state << " symbol " << c.symbol;
    EXPECT_EQ(count(ops, ui::DrawOp::Arc), c.arcs) << "state " << c.state << " symbol " << c.symbol;
    // The background and the raised frame's eight strokes.
    EXPECT_GE(count(ops, ui::DrawOp::Fill), 9u) << "state " << c.state;
    for (const ui::DrawOp& op : ops)
      if (op.kind == ui::DrawOp::Ellipse || op.kind == ui::DrawOp::Line) EXPECT_EQ(op.penColor, 0xFF00FFu);  // group 2 has no colour here: index 6
    slide.DestroyWindow();
  }
}

TEST_F(Choosers, TheSlideDrawsGreyWhileDisabledAndItsSymbolWhereItBelongs) {
  CBarInCutSlide slide;
  make(slide);
  slide.setStyle(0, 0, false, 1, -1);
  slide.EnableWindow(FALSE);
  const std::vector<ui::DrawOp> ops = ui::paint(slide.m_hWnd);
  ASSERT_EQ(count(ops, ui::DrawOp::Ellipse), 1u);
  for (const ui::DrawOp& op : ops) {
    if (op.kind == ui::DrawOp::Fill) EXPECT_EQ(op.brushColor, 0x202020u);  // the drawing background only: no frame
    if (op.kind != ui::DrawOp::Ellipse) continue;
    EXPECT_EQ(op.penColor, RGB(128, 128, 128));
    EXPECT_FALSE(op.hollow);
    EXPECT_EQ(op.rect.left, 24);
    EXPECT_EQ(op.rect.right, 40);
  }
}

TEST_F(Choosers, OnlyAProjectionIsSavedIntoTheBarDrawingSettings) {
  const struct {
    int state, choice;
    int writes, type, view, scheme, symbol;
  } cases[] = {
      {0, 1, 0, 1, 0, 0, 1},  // the symbol alone: nothing at all, not even the symbol
      {4, 1, 0, 1, 0, 0, 1},
      {1, 1, 1, 0, 0, 0, 3},
      {2, 1, 1, 1, 1, 0, 3},
      {3, 1, 1, 2, 0, 1, 3},
  };
  for (const auto& c : cases) {
    GetProcAs<void (*)()>(base(), "CutBase_Reset")();
    CBarInCutSlide slide;
    make(slide);
    slide.setStyle(c.state, 1, true, 3, c.choice);
    slide.saveToBarDrawSettings();
    const TZDataBarDraw& draw = concrete().dataBarDraw;
    EXPECT_EQ(settingsWritten(), c.writes) << "state " << c.state;
    EXPECT_EQ(draw.TypeProjection, c.type) << "state " << c.state;
    EXPECT_EQ(draw.BarDrawInCutView, c.view) << "state " << c.state;
    EXPECT_EQ(draw.BarDrawInCutSheme, c.scheme) << "state " << c.state;
    EXPECT_EQ(draw.BarDrawInDia, c.symbol) << "state " << c.state;
    slide.DestroyWindow();
  }
  // Without a window nothing is read or written.
  CBarInCutSlide unmade;
  unmade.setStyle(1, 1, true, 2, 0);
  unmade.saveToBarDrawSettings();
  EXPECT_EQ(settingsWritten(), 1);
}

TEST_F(Choosers, TheInsertionPointsPaintTheChosenOneBoldAndMendAWrongChoice) {
  CDrawCutPoints points;
  make(points, 120, 80, 1000);
  points.setSelected(12);
  const std::vector<ui::DrawOp> ops = ui::paint(points.m_hWnd);
  EXPECT_EQ(points.getSelected(), 0);
  // Nine thin crosses, then the chosen one three times over at (10, 10).
  std::vector<const ui::DrawOp*> lines;
  for (const ui::DrawOp& op : ops)
    if (op.kind == ui::DrawOp::Line) lines.push_back(&op);
  ASSERT_EQ(lines.size(), 9u * 2 + 6);
  for (size_t i = 18; i < lines.size(); ++i) {
    EXPECT_LE(std::abs(lines[i]->from.x - 10), 6);
    EXPECT_LE(std::abs(lines[i]->from.y - 10), 6);
  }
  EXPECT_EQ(lines[8]->from.x, 60 - 5);  // the centre point (w / 2, h / 2)
  EXPECT_EQ(lines[8]->from.y, 40 - 5);
  EXPECT_EQ(lines[0]->penColor, RGB(255, 255, 0));
  EXPECT_EQ(count(ops, ui::DrawOp::Rectangle), 2u);
  // A click on the bottom right point chooses it; beside every point nothing changes.
  click(points, WM_LBUTTONDOWN, 110, 70);
  EXPECT_EQ(points.getSelected(), 8);
  click(points, WM_LBUTTONDOWN, 30, 25);
  EXPECT_EQ(points.getSelected(), 8);
  points.EnableWindow(FALSE);
  click(points, WM_LBUTTONDOWN, 10, 10);
  EXPECT_EQ(points.getSelected(), 8);
  const std::vector<ui::DrawOp> disabled = ui::paint(points.m_hWnd);
  size_t grey = 0, bold = 0;
  for (const ui::DrawOp& op : disabled) {
    if (op.kind != ui::DrawOp::Line) continue;
    ++bold;
    grey += op.penColor == RGB(128, 128, 128);
  }
  EXPECT_EQ(bold, 18u);  // no bold point while disabled
  EXPECT_EQ(grey, 18u);
  std::filesystem::create_directories(std::string(ORVA_TEST_DIR) + "/cut");
  ui::renderWindowPng(parent, std::string(ORVA_TEST_DIR) + "/cut/insertion-points.png");
}

TEST_F(Choosers, TheIconViewWrapsBothWaysAndTellsItsParent) {
  struct Parent : CWnd {
    std::vector<LPARAM> told;
    BOOL PreTranslateMessage(MSG* msg) override {
      if (msg->message == CutViewDialogs::kSymbolChanged) told.push_back(msg->lParam);
      return TRUE;
    }
  } host;
  host.SubclassWindow(parent);
  CIconView view;
  view.state = 8;
  make(view, 32, 32, 1090);
  click(view);
  EXPECT_EQ(view.getState(), 0);
  view.SendMessage(WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(view.getState(), 8);
  view.SendMessage(WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(view.getState(), 7);
  EXPECT_EQ(host.told, (std::vector<LPARAM>{0, 8, 7}));
  EXPECT_NE(view.icon, nullptr);
  EXPECT_EQ(CIconView::iconOf(2), 134u);
  EXPECT_EQ(CIconView::iconOf(12), 131u);
  EXPECT_EQ(CIconView::iconOf(-1), 0u);
  view.DestroyWindow();
  host.UnsubclassWindow();
}

// The owner-drawn symbol chooser paints its state's icon from the library in the middle of a raised face,
// and the next one after a click; state -1 shows the face alone.
TEST_F(Choosers, TheIconViewPaintsTheIconOfItsState) {
  struct Parent : CWnd {
    BOOL PreTranslateMessage(MSG*) override { return TRUE; }
  } host;
  host.SubclassWindow(parent);
  CIconView view;
  view.state = 5;
  make(view, 40, 40, 1090);
  const std::string pictures = std::string(ORVA_TEST_DIR) + "/cut";
  std::filesystem::create_directories(pictures);
  const std::string res = std::string(ORVA_SOURCE_DIR) + "/rebar/cut/dialogs/res/";
  const int iconX = 10 + (40 - 32) / 2, iconY = 10 + (40 - 32) / 2;
  const struct {
    const char* picture;
    const char* icon;  // null: none
  } steps[] = {{"symbol-chooser-5.png", "symbol_139.ico"}, {"symbol-chooser-6.png", "symbol_140.ico"},
               {"symbol-chooser-none.png", nullptr}};
  for (const auto& step : steps) {
    if (!step.icon) view.setState(-1);
    const std::string file = pictures + "/" + step.picture;
    ASSERT_TRUE(ui::renderWindowPng(parent, file));
    const Picture picture = readPng(file);
    const uint32_t faceAt = picture.at(10 + 3, 10 + 3);
    EXPECT_EQ(faceAt, picture.at(10 + 36, 10 + 36)) << step.picture << ": the face round the icon";
    if (step.icon) {
      const ResourcePicture icon = readIcon(res + step.icon);
      ASSERT_GT(opaquePixels(icon), 40) << step.icon;
      EXPECT_EQ(missingPixels(picture, iconX, iconY, icon), 0) << step.picture;
    } else {
      int ink = 0;
      for (int y = iconY; y < iconY + 32; ++y)
        for (int x = iconX; x < iconX + 32; ++x) ink += picture.at(x, y) != faceAt;
      EXPECT_EQ(ink, 0) << "no icon for state -1";
    }
    if (step.icon && std::string(step.icon) == "symbol_139.ico") click(view);
  }
  view.DestroyWindow();
  host.UnsubclassWindow();
}

// The text parameters dialog by itself, as the sheet's pages and the drawing dialog open it.
class TextParameters : public Choosers {
protected:
  static void SetUpTestSuite() {
    Choosers::SetUpTestSuite();
    static const ProcessRegistry registry(
        (std::filesystem::temp_directory_path() / ("cut-text-" + std::to_string(::getpid()) + ".db")).string());
  }
  static bool stored(const char16_t* key, const char16_t* name, double* value) {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(u"PvReoCutView", key)) return false;
    const bool read = ReadExactBin(registry, name, value, sizeof *value);
    registry.CloseTzKey();
    return read;
  }
  static std::u16string storedText(const char16_t* key, const char16_t* name) {
    TzRegistry registry(0, u"PvReoReg.dll");
    char16_t text[100] = {};
    if (registry.openTzKey(u"PvReoCutView", key)) {
      registry.GetTzString(name, text, 100);
      registry.CloseTzKey();
    }
    return text;
  }
};

TEST_F(TextParameters, EachCallerKeepsItsOwnKeyAndUnknownValuesStayUnstored) {
  {
    // Paper units edited (the settings say so): the drawing units follow through the stored value.
    CParamText dialog(CWnd::FromHandle(parent), false, 2);
    ui::script::load(u"type 1018 \"7\"\nkey 1018 enter\nok");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    double host = 0, display = 0, width = 0;
    char16_t style[100] = {};
    dialog.getResults(&host, &display, &width, style);
    EXPECT_EQ(display, 7.0);
    EXPECT_EQ(host, 350.0);  // 0.007 stored, at a drawing scale of 50
    EXPECT_EQ(std::u16string(style), u"STANDARD");
    double height = 0;
    EXPECT_TRUE(stored(u"CParamText2", u"Height", &height));
    EXPECT_NEAR(height, 0.007, 1e-12);
    EXPECT_FALSE(stored(u"CParamText", u"Height", &height));
  }
  {
    // Several views whose heights differ: shown empty, neither stored nor reported.
    CParamText dialog(CWnd::FromHandle(parent), false, 1);
    dialog.setKnownFlags(0, 1, 1);
    dialog.presetValues(true, 5.0, 1.5, u"Notes");
    ui::script::load(u"ok");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    uint8_t height = 1, width = 0, style = 0;
    dialog.getKnownFlags(&height, &width, &style);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(style, 1);
    double value = 0;
    EXPECT_FALSE(stored(u"CParamText1", u"Height", &value));
    EXPECT_TRUE(stored(u"CParamText1", u"Width", &value));
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(storedText(u"CParamText1", u"Typ"), u"Notes");
  }
}

TEST_F(TextParameters, TheStyleDialogsChoiceSelectsTheFirstStyleBeginningWithIt) {
  GetProcAs<void (*)(const char16_t*)>(base(), "CutBase_SetStyleChosen")(u"Ti");
  CParamText dialog(CWnd::FromHandle(parent), true, -1);
  ui::script::load(u"click 1006\nok");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  char16_t style[100] = {};
  dialog.getResults(nullptr, nullptr, nullptr, style);
  EXPECT_EQ(std::u16string(style), u"Titles");
  EXPECT_EQ(storedText(u"CParamText", u"Typ"), u"Titles");
}

TEST_F(TextParameters, AHeightTakesNoSignAndZeroIsAHeight) {
  CParamText dialog(CWnd::FromHandle(parent), false, 3);
  win::msgBoxClear();
  ui::script::load(u"type 1018 \"-2\"\nkey 1018 enter\nok");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  double display = -1;
  dialog.getResults(nullptr, &display, nullptr, nullptr);
  EXPECT_EQ(display, 2.0);  // the edit takes no minus
  CParamText zero(CWnd::FromHandle(parent), false, 3);
  ui::script::load(u"type 1018 \"0\"\nkey 1018 enter\nok");
  ASSERT_EQ(zero.DoModal(), IDOK);
  zero.getResults(nullptr, &display, nullptr, nullptr);
  EXPECT_EQ(display, 0.0);
  EXPECT_TRUE(win::msgBoxLog().empty());
}
