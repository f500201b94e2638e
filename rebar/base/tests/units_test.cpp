// Units, number formatting and the unit-aware prompts, over the current drawing's settings.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "PvReoBaseExports.h"
#include "base_host.h"
#include "sds.h"
#include "TzRegistry.h"
#include "ui/script.h"
#include "win/module.h"

namespace {

using Store = void (*)(const char16_t*, double*);   // ...ProUlozeni: text in, value converted
using Load = void (*)(double*, char16_t*);          // ...Nacteni: value converted, text written
using LoadMode = void (*)(double*, char16_t*, int32_t, int32_t);

class Units : public BaseHostTest {
protected:
  void SetUp() override {
    BaseHostTest::SetUp();
    startHost();
    s = settings();
    ASSERT_NE(s, nullptr);
  }
  std::string text() const { return win::utf16ToUtf8(buffer); }

  TZDataStore* s = nullptr;
  char16_t buffer[260] = u"";
};

TEST_F(Units, StoredLengthsToDisplay) {
  struct Row {
    double value;
    int32_t mode, unit;
    double units;
    double expectedValue;
    const char* expectedText;
  };
  const Row rows[] = {
      {0.25, -3, 3, 1000, 250, "250"},        // millimetres, no decimals
      {0.25, -3, 1, 1000, 0.25, "0.25"},      // metres, three decimals, zeros cut
      {0.25, 2, 2, 1000, 25, "25.00"},        // centimetres, two decimals kept
      {1.5, -1, 0, 1000, 1500, "1500"},       // drawing units, DrawPrecision 0
      {12.5, -4, 1, 1000, 12.5, "12.5"},
      {0.1, -2, 1, 1000, 0.1, "0.1"},
      {0.0254, -4, 4, 1000, 1, "1"},          // inches
      {2.345, 2, -1, 1000, 2.345, "2.35"},    // unchanged value, rounded up at the boundary
      {2.6, -7, 1, 1000, 2.6, "3"},           // below -4: no decimals
  };
  auto load = fn<LoadMode>("RozmerProNacteni");
  auto loadC = fn<LoadMode>("RozmerProNacteniC");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expectedText);
    s->common.Units = r.units;
    double v = r.value;
    load(&v, buffer, r.mode, r.unit);
    EXPECT_DOUBLE_EQ(v, r.expectedValue);
    EXPECT_EQ(text(), r.expectedText);
    v = r.value;
    loadC(&v, buffer, r.mode, r.unit);
    EXPECT_EQ(v, r.value);
    EXPECT_EQ(text(), r.expectedText);
  }
}

TEST_F(Units, ConversionsBothWays) {
  struct Row {
    const char* what;
    double units, scale, dimUnits, textUnits;
    int32_t dimPrecision;
    const char16_t* in;  // text for the storing direction
    double value, expectedValue;
    const char* expectedText;  // null: no text
  };
  const Row rows[] = {
      {"RozmerProUlozeni", 1000, 50, 1000, 1000, 0, u"1500", 0, 1.5, nullptr},
      {"RozmerTextuProUlozeni", 1000, 50, 1000, 1000, 0, u"2.5", 0, 0.0025, nullptr},
      {"RozmerTextuProUlozeniAcad", 1000, 50, 1000, 1000, 0, nullptr, 125, 0.0025, nullptr},
      {"RozmerTextuAcad2XL", 1000, 50, 1000, 1000, 0, nullptr, 125, 0.0025, nullptr},
      {"RozmerTextuKotyProUlozeni", 1000, 50, 1000, 1000, 0, u"1250", 0, 1.25, nullptr},
      {"RozmerTextuKotyProUlozeni", 1000, 50, -1, 1000, 0, u"1250", 0, 1250, nullptr},
      {"RozmerTextuKotyProAcad", 1000, 50, 1000, 1000, 0, u"1250", 0, 62500, nullptr},
      {"RozmerTextuProNacteni", 1000, 50, 1000, 1000, 0, nullptr, 0.0025, 2.5, "2.5"},
      {"RozmerTextuProNacteniAcad", 1000, 50, 1000, 1000, 0, nullptr, 0.0025, 125, "125"},
      {"RozmerTextuKotyProNacteni", 1000, 50, 1000, 1000, 2, nullptr, 1.25, 1250, "1250"},
      {"RozmerTextuKotyProNacteni", 1000, 50, 100, 1000, 2, nullptr, 1.25, 125, "125.00"},
      {"RozmerTextuKotyProNacteni", 1000, 50, -1, 1000, 2, nullptr, 1.25, 1.25, "1.25"},
      {"RozmerTextuKotyZAcadu", 1000, 50, 1000, 1000, 0, nullptr, 62500, 1250, "1250"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    s->common.Units = r.units;
    s->common.Scale = r.scale;
    s->common.DimUnits = r.dimUnits;
    s->common.TextUnits = r.textUnits;
    s->common.DimPrecision = r.dimPrecision;
    s->common.ScalePrecision = 1;
    s->common.DrawPrecision = 0;
    double v = r.value;
    buffer[0] = 0;
    if (r.expectedText)
      fn<Load>(r.what)(&v, buffer);
    else
      fn<Store>(r.what)(r.in, &v);
    EXPECT_NEAR(v, r.expectedValue, 1e-12 * std::fabs(r.expectedValue));
    if (r.expectedText) {
      EXPECT_EQ(text(), r.expectedText);
    }
  }
}

TEST_F(Units, MixedMetreAndCentimetreStyle) {
  const struct {
    double value;
    const char* text;
  } rows[] = {{1.2349, "1.235"}, {1.2324, "1.23"}, {0.755, "75.5"}, {0.42, "42"}, {0.999, "1.00"}};
  auto format = fn<void (*)(char16_t*, double, int32_t)>("FormatujDouble");
  for (const auto& r : rows) {
    format(buffer, r.value, -1);
    EXPECT_EQ(text(), r.text) << r.value;
  }
  win::formatToBuffer(buffer, 260, u"3.14159");
  EXPECT_EQ(fn<int32_t (*)(char16_t*, int32_t)>("FormatujString")(buffer, -1), 1);
  EXPECT_EQ(text(), "3");
}

// Nothing divides by a zero unit or scale: the value stays as it was.
TEST_F(Units, ZeroUnitsLeaveTheValue) {
  struct Row {
    const char* what;
    double units, scale, dimUnits, textUnits;
    const char16_t* in;
    double value, expected;
  };
  const Row rows[] = {
      {"RozmerProUlozeni", 0, 50, 1000, 1000, nullptr, 2, 2},
      {"RozmerTextuProUlozeni", 1000, 50, 1000, 0, nullptr, 2, 2},
      {"RozmerTextuProUlozeniAcad", 1000, 0, 1000, 1000, nullptr, 2, 2},
      {"RozmerTextuAcad2XL", 0, 50, 1000, 1000, nullptr, 2, 2},
      {"RozmerTextuKotyProAcad", 1000, 50, 0, 1000, u"5", 7, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    s->common.Units = r.units;
    s->common.Scale = r.scale;
    s->common.DimUnits = r.dimUnits;
    s->common.TextUnits = r.textUnits;
    double v = r.value;
    fn<Store>(r.what)(r.in, &v);
    EXPECT_EQ(v, r.expected);
  }
  s->common.Scale = 0;
  double v = 3;
  fn<Load>("RozmerTextuKotyZAcadu")(&v, buffer);
  EXPECT_EQ(v, 3);
}

// Precisions from the settings are clamped to 0..15; texts stay within the callers' 260 characters.
TEST_F(Units, PrecisionsAndLengthsAreBounded) {
  auto load = fn<LoadMode>("RozmerProNacteni");
  const struct {
    int32_t precision;
    const char* text;
  } rows[] = {{40, "1.500000000010000"}, {-3, "2"}, {15, "1.500000000010000"}};
  for (const auto& r : rows) {
    s->common.DrawPrecision = r.precision;
    double v = 1.5;
    load(&v, buffer, -1, 1);
    EXPECT_EQ(text(), r.text) << r.precision;
  }
  char16_t guarded[300];
  std::fill(std::begin(guarded), std::end(guarded), u'#');
  double v = 1e300;
  load(&v, guarded, 15, 1);
  EXPECT_EQ(win::length(guarded), 259u);
  EXPECT_EQ(guarded[261], u'#');
}

// A number with an explicit digit count reads as printf writes it, at every count, for halves that
// round either way, the largest and smallest values, signed zeros, infinities and NaNs.
TEST_F(Units, NumbersReadAsPrintfWritesThem) {
  auto load = fn<LoadMode>("RozmerProNacteni");
  std::vector<double> values = {0.0,    -0.0,    0.5,     1.5,     2.5,      -0.5,     0.125,   0.0025, 2.345,
                                1e22,   -1e300,  1.7e308, 5e-324,  -1e-11,   1234.5,   99.995,  0.045,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> spread(-20000.0, 20000.0);
  for (int i = 0; i < 3000; ++i)
    values.push_back(i % 2 ? std::round(spread(random) * 1000.0) / 1000.0 : spread(random) / (1 + i % 1000));
  for (int32_t digits = 0; digits <= 15; ++digits)
    for (double value : values) {
      double v = value;
      load(&v, buffer, digits, -1);
      char expected[400];
      std::snprintf(expected, sizeof expected, "%.*f", digits, value + 1e-11);
      expected[259] = 0;
      ASSERT_EQ(text(), expected) << digits << " " << value;
    }
}

// Dimension texts written again and again, with the units and the precision changed between them, each read
// as it would be written for the first time: a value kept for one setting never answers for another.
TEST_F(Units, DimensionTextsFollowTheirSettingsWhateverWasWrittenBefore) {
  auto load = fn<Load>("RozmerTextuKotyProNacteni");
  std::vector<double> values = {0.0, -0.0, 1.25, 0.0025, 12.5, 0.30000000000000004, 1e-9, 1234.5678};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> spread(0.0, 20.0);
  for (int i = 0; i < 600; ++i) values.push_back(i % 3 ? std::round(spread(random) * 1000.0) / 1000.0 : spread(random));
  const double units[] = {1000.0, 100.0, 1.0, 39.37007874015748};
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < values.size(); ++i)
      for (const double u : units)
        for (int32_t precision : {0, 2, 4}) {
          // The same value in turn under every setting, then again in the next round.
          s->common.DimUnits = u;
          s->common.DimPrecision = precision;
          double v = values[(i * 7 + round * 13) % values.size()];
          const double shown = v * u;
          load(&v, buffer);
          char expected[400];
          std::snprintf(expected, sizeof expected, "%.*f", precision, shown + 1e-11);
          std::string written = expected;
          if (u == 1000.0 && written.find('.') != std::string::npos) {
            while (written.back() == '0') written.pop_back();
            if (written.back() == '.') written.pop_back();
          }
          ASSERT_EQ(text(), written) << u << " " << precision << " " << shown;
          ASSERT_EQ(v, shown);
        }
}

// A dimension text leaves the module's format at its own precision whether its text was kept or written:
// a number formatted afterwards without a document writes with that precision, even when another call
// built a format of its own in between.
TEST_F(Units, ADimensionTextLeavesItsPrecisionForTheNextFormat) {
  auto dimension = fn<Load>("RozmerTextuKotyProNacteni");
  auto formatDouble = fn<void (*)(char16_t*, double, int32_t)>("FormatujDouble");
  s->common.DimUnits = 1.0;
  s->common.DimPrecision = 3;
  s->common.DrawPrecision = 5;
  for (int round = 0; round < 2; ++round) {  // the second round finds the dimension text kept
    SCOPED_TRACE(round);
    formatDouble(buffer, 2.0, 0);
    ASSERT_EQ(text(), "2.00000");
    double v = 1.25;
    dimension(&v, buffer);
    ASSERT_EQ(text(), "1.250");
  }
  ASSERT_EQ(docs()->closeDocument(docs()->curDocument()), eOk);
  ASSERT_EQ(settings(), nullptr);
  char16_t number[32] = u"2";
  ASSERT_GT(fn<int32_t (*)(char16_t*, int32_t)>("FormatujString")(number, 1), 0);
  EXPECT_EQ(win::utf16ToUtf8(number), "2.000");
}

// Without a document only explicit units convert. An explicit digit count still writes, and the drawing's
// precision falls back to its default; neither takes the format an earlier call with settings left.
TEST_F(Units, WithoutADocumentOnlyExplicitUnitsConvert) {
  s->common.DimPrecision = 5;
  char16_t earlier[32] = u"2";
  ASSERT_GT(fn<int32_t (*)(char16_t*, int32_t)>("FormatujString")(earlier, 1), 0);
  ASSERT_EQ(win::utf16ToUtf8(earlier), "2.00000");
  ASSERT_EQ(docs()->closeDocument(docs()->curDocument()), eOk);
  ASSERT_EQ(docs()->curDocument(), nullptr);
  ASSERT_EQ(settings(), nullptr);
  auto load = fn<LoadMode>("RozmerProNacteni");
  auto loadC = fn<LoadMode>("RozmerProNacteniC");
  const struct {
    int32_t mode, unit;
    const char* text;
  } rows[] = {{2, 3, "1500.00"}, {0, 1, "2"}, {-1, 3, "1500"}, {-1, -1, "2"}, {4, 4, "59.0551"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    double v = 1.5;
    win::formatToBuffer(buffer, 260, u"old");
    load(&v, buffer, r.mode, r.unit);
    EXPECT_EQ(text(), r.text);
    v = 1.5;
    loadC(&v, buffer, r.mode, r.unit);
    EXPECT_EQ(text(), r.text);
  }
  double v = 1.5;
  win::formatToBuffer(buffer, 260, u"old");
  load(&v, buffer, -3, 0);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(text(), "old");
  load(&v, buffer, -3, 3);
  EXPECT_EQ(v, 1500);
  EXPECT_EQ(text(), "1500");
  loadC(&v, buffer, -3, 0);
  EXPECT_EQ(text(), "");
  fn<Store>("RozmerProUlozeni")(u"7", &v);
  EXPECT_EQ(v, 1500);
}

TEST_F(Units, PromptsShowTheDefaultInDrawingUnits) {
  s->common.AnglePrecision = 0;
  auto getAngle = fn<int32_t (*)(double*, const char16_t*, const double*, double)>("TZgetAngle");
  ovhost::scriptAppend(u"\n", u"test");
  double angle = 0;
  const double base[3] = {0, 0, 0};
  EXPECT_EQ(getAngle(&angle, u"Rotation", base, M_PI / 2), RTNONE);
  EXPECT_EQ(angle, M_PI / 2);
  EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("Rotation <90>:"), std::string::npos);

  auto getDistScale =
      fn<int32_t (*)(double*, double*, const char16_t*, const OdGePoint3d*, double)>("TZgetDistScale");
  struct Row {
    double scale, cleaned;
  };
  for (const Row& r : {Row{-2, 2}, Row{0, 1}, Row{4, 4}}) {
    ovhost::scriptAppend(u"10\n", u"test");
    double scale = r.scale, dist = 0;
    EXPECT_EQ(getDistScale(&dist, &scale, u"Length", nullptr, 3.0), RTNORM);
    EXPECT_EQ(scale, r.cleaned);
    EXPECT_EQ(dist, 10 / r.cleaned);
  }

  auto getDist = fn<int32_t (*)(double*, const char16_t*, const OdGePoint3d*, double)>("TZgetDist");
  ovhost::scriptAppend(u"\n", u"test");
  double dist = 0;
  EXPECT_EQ(getDist(&dist, u"Spacing", nullptr, 150.0), RTNONE);
  EXPECT_EQ(dist, 150.0);
  EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("Spacing <150>:"), std::string::npos);
  // A prompt taken from a button's caption keeps its trailing blanks: one blank before the default.
  for (const char16_t* prompt : {u"Box height ", u"Box height \t "}) {
    ovhost::scriptAppend(u"\n", u"test");
    EXPECT_EQ(getDist(&dist, prompt, nullptr, 500.0), RTNONE);
    const std::string shown = win::utf16ToUtf8(ovhost::output());
    EXPECT_NE(shown.find("Box height <500>:"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Box height  <"), std::string::npos);
  }
}

class UnitsCommand : public Units {
protected:
  std::vector<const char*> doubles() const override { return {"PvReoBarTable.orx"}; }
  void SetUp() override {
    Units::SetUp();
    // The settings library and its resources from bin, found by name once loaded.
    for (const char* f : {"PvReoBase.tzr", "PvReoBase.dll"}) {
      HMODULE m = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + f).c_str());
      ASSERT_NE(m, nullptr) << f << ": " << win::moduleLoadError();
      loaded.push_back(m);
    }
    tables = LoadLibraryW(pluginPath("PvReoBarTable.orx").c_str());
    ASSERT_NE(tables, nullptr);
    takeCalls();
  }
  void TearDown() override {
    ui::script::clear();
    if (tables) FreeLibrary(tables);
    for (HMODULE m : loaded) FreeLibrary(m);
    Units::TearDown();
  }
  // The drawing units that the settings library stored for new drawings; 0 without them.
  double storedUnits() {
    TZDataStore stored;
    stored.common.Units = 0;
    TzRegistry reg(0, (win::utf8ToUtf16((dir / "plugin").string()) + u"/PvReoReg.dll").c_str());
    if (!reg.module || !reg.openTzKey(u"MOBRELUNITS", nullptr)) return 0;
    uint32_t length = 0;
    if (reg.GetTzBin(u"LENDATA", &length, sizeof length) && length > 0 && length < 100000) {
      TZMemFiler image;
      image.allocBuffer(length);
      if (reg.GetTzBin(u"DATACOMMON", image.getBuffer(), length)) stored.load(image);
    }
    reg.CloseTzKey();
    return stored.common.Units;
  }
  std::vector<HMODULE> loaded;
  HMODULE tables = nullptr;
};

// The sheet of the real settings library on the drawing's store: OK keeps centimetres in the drawing and
// for new drawings, then the tables are refreshed; Cancel changes neither.
TEST_F(UnitsCommand, RunsTheSheetSwitchesTheLoggerAndRefreshesTables) {
  ASSERT_TRUE(ui::script::load(u"select 1070 1; select 1073 2; ok"));
  fn<void (*)()>("UnitsDlg_cmd")();
  EXPECT_EQ(s->common.Units, 100.0);
  EXPECT_EQ(s->common.Scale, 25.0);
  EXPECT_EQ(storedUnits(), 100.0);
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"PvReoBarTable.orx changeDocTbl"}));

  ASSERT_TRUE(ui::script::load(u"select 1070 0; cancel"));
  fn<void (*)()>("UnitsDlg_cmd")();
  EXPECT_EQ(s->common.Units, 100.0);
  EXPECT_EQ(storedUnits(), 100.0);

  // The settings library the sheet ran in and the plug-in hold each other: both still go with the host.
  FreeLibrary(tables);
  tables = nullptr;
  for (HMODULE m : loaded) FreeLibrary(m);
  loaded.clear();
  ovhost::stop();
  EXPECT_EQ(GetModuleHandleW(pluginPath("PvReoBase.orx").c_str()), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"PvReoBase.dll"), nullptr);
}

// The units the command changed are filed in its undo step with the texts built in them: U brings the old
// ones back into the drawing's store, REDO the new ones. A store changed beside the drawing since (a
// setting not filed yet) keeps what it holds.
TEST_F(UnitsCommand, UndoAndRedoTakeTheUnitsBackAndBringThemAgain) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  ASSERT_NE(db, nullptr);
  const double units = s->common.Units, scale = s->common.Scale;
  ASSERT_NE(units, 100.0);
  db->startUndoRecord();
  ASSERT_TRUE(ui::script::load(u"select 1070 1; select 1073 2; ok"));
  fn<void (*)()>("UnitsDlg_cmd")();
  ASSERT_EQ(s->common.Units, 100.0);
  ASSERT_EQ(s->common.Scale, 25.0);
  // A dialog after it remembers a value without filing it (a lap factor, a row dimension's style): the
  // units still go back and forth, and the remembered value stays.
  s->concrete.spareValue += 0.25;
  const double remembered = s->concrete.spareValue;

  db->undo();
  EXPECT_EQ(s->common.Units, units);
  EXPECT_EQ(s->common.Scale, scale);
  EXPECT_EQ(s->concrete.spareValue, remembered);
  db->redo();
  EXPECT_EQ(s->common.Units, 100.0);
  EXPECT_EQ(s->common.Scale, 25.0);
  EXPECT_EQ(s->concrete.spareValue, remembered);

  db->undo();
  s->common.AnglePrecision += 1;
  const int angle = s->common.AnglePrecision;
  db->redo();
  EXPECT_EQ(s->common.Units, units);
  EXPECT_EQ(s->common.AnglePrecision, angle);
}

}  // namespace
