/*
 * Checks what a driver's data turns into: paper lists with units, sizes and margins, the default
 * paper, the printer behind a stored configuration, and some name lookups. Tests put printers into
 * the spooler with winspool::setPrinters, ask through mediaOf and compare the records that come
 * back. mediaOf makes a new OvPlPrinterInfo for its one question, so a list that outlives a change
 * of the printers comes from a cache shared between objects. To see a changed printer under a name
 * already answered, resetCache has to come first.
 */
#include <cmath>

#include "OvPlUtils.h"
#include "plot_fixture.h"
#include "win/text.h"

using namespace plottest;

namespace {

// A wrong status is reported with the device's name, but the list is still returned, since EXPECT
// does not stop the test.
psvPaperInfoArray mediaOf(const char16_t* device, OdResult expected = eOk) {
  psvPaperInfoArray list;
  OvPlPrinterInfo info(device);
  EXPECT_EQ(info.getPSVPaperInfoList(list), expected) << win::utf16ToUtf8(device);
  return list;
}

// The pointer leads into the caller's list, so it holds only while that list is alive and
// unchanged; null means no such local name.
const psvPaperInfo* find(const psvPaperInfoArray& list, const char16_t* local) {
  for (const psvPaperInfo& r : list)
    if (r.localeName == local) return &r;
  return nullptr;
}

TEST_F(PlotTest, MediaListNamesUnitsSizesAndMargins) {
  psvPaperInfoArray list = mediaOf(u"Office");
  ASSERT_EQ(list.size(), 4u);
  // 4.2 mm at 300 dpi is 50 pixels, 5.0 mm is 59: the margins are the pixels' millimetres.
  const double ox = 50 / (300 / 25.4), oy = 59 / (300 / 25.4);
  // Units 0 means sizes and margins in inches, 1 in millimetres: Letter is 215.9 / 25.4 = 8.5
  // wide, and its left margin of 50 pixels, 4.233 mm, is expected as 0.1667. The Custom paper is
  // expected without margins.
  struct Row {
    const char16_t* local;
    const char16_t* canonical;
    int units;
    double w, h, left, top;
  } rows[] = {
      {u"Letter", u"Letter", 0, 215.9 / 25.4, 279.4 / 25.4, ox / 25.4, oy / 25.4},
      {u"A4", u"USER9", 1, 210, 297, ox, oy},
      {u"Big", u"USER300", 1, 600, 800, ox, oy},
      {u"Custom", u"USER256", 1, 100, 100, 0, 0},
  };
  for (const Row& row : rows) {
    const psvPaperInfo* r = find(list, row.local);
    ASSERT_NE(r, nullptr) << win::utf16ToUtf8(row.local);
    EXPECT_EQ(r->canonicalName, row.canonical);
    EXPECT_EQ(r->units, row.units);
    EXPECT_DOUBLE_EQ(r->w, row.w);
    EXPECT_DOUBLE_EQ(r->h, row.h);
    EXPECT_NEAR(r->left, row.left, 1e-12);
    EXPECT_NEAR(r->top, row.top, 1e-12);
    EXPECT_NEAR(r->right, row.left, 1e-9);
    EXPECT_NEAR(r->bottom, row.top, 1e-9);
  }
  EXPECT_EQ(mediaOf(u"Nobody", eInvalidInput).size(), 0u);
}

TEST_F(PlotTest, CanonicalNamesByNumberTypeAndUnits) {
  // The type counts as well as the number: 9 is A4 as a standard paper but USER9 as a custom one.
  // A standard number without a name of its own, such as 119, takes the local name passed in,
  // while 0 gives an empty name. The units are asked for by number alone.
  struct Case {
    int number;
    PL_PAPER::PaperType type;
    const char16_t* expected;
    int units;
  } cases[] = {{1, PL_PAPER::kStandard, u"Letter", 0},   {9, PL_PAPER::kStandard, u"A4", 1},
               {53, PL_PAPER::kStandard, u"A4 Extra", 0}, {71, PL_PAPER::kStandard, u"Japanese Envelope Kaku #2", 0},
               {118, PL_PAPER::kStandard, u"PRC Envelope #10 Rotated", 1}, {0, PL_PAPER::kStandard, u"", 0},
               {9, PL_PAPER::kCustom, u"USER9", 1},       {119, PL_PAPER::kStandard, u"Local", 1},
               {256, PL_PAPER::kCustom, u"USER256", 1},   {105, PL_PAPER::kStandard, u"PRC Envelope #10", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(OvPlPrinterInfo::canonicalPaperName(c.number, c.type, OdString(u"Local")), c.expected) << c.number;
    EXPECT_EQ(OvPlPrinterInfo::paperUnits(c.number), c.units) << c.number;
  }
}

TEST_F(PlotTest, CacheKeepsListsByNameWithRegardToCase) {
  ASSERT_EQ(mediaOf(u"Office").size(), 4u);
  winspool::Printer changed = office();
  changed.papers.pop_back();
  // The spooler now has three papers under the same printer name, so the size of an answer tells
  // where it came from: 4 is the stored list, 3 a new build.
  winspool::setPrinters({changed});
  EXPECT_EQ(mediaOf(u"Office").size(), 4u);  // cached
  EXPECT_EQ(mediaOf(u"OFFICE").size(), 3u);  // another key
  OvPlPrinterInfo::resetCache();
  EXPECT_EQ(mediaOf(u"Office").size(), 3u);
}

// A failed build is not kept: the next question asks the spooler again.
TEST_F(PlotTest, FailedBuildsAreNotCached) {
  winspool::Printer empty = office();
  empty.papers.clear();
  winspool::setPrinters({empty});
  psvPaperInfoArray list(2);
  list.resize(2);
  OvPlPrinterInfo first(u"Office");
  EXPECT_EQ(first.getPSVPaperInfoList(list), eInvalidInput);
  EXPECT_EQ(list.size(), 2u);  // left as it was
  winspool::setPrinters({office()});
  EXPECT_EQ(mediaOf(u"Office").size(), 4u);
}

// A driver listing more names than numbers and sizes: the build answers 5 and throws nothing.
TEST_F(PlotTest, DriverListsOfDifferentLengthsAnswerFive) {
  winspool::Printer broken = office();
  winspool::Paper nameOnly;
  nameOnly.name = u"Ghost";
  nameOnly.nameOnly = true;
  broken.papers.push_back(nameOnly);
  winspool::setPrinters({broken});
  EXPECT_NO_THROW(mediaOf(u"Office", eInvalidInput));
  // Also when the extra name shows only in landscape.
  broken.papers.back().landscapeOnly = true;
  broken.papers.push_back(paper(8, u"A3", 2970, 4200, true));
  // The printer was handed over as a copy, so the edits above need a second setPrinters. No cache
  // reset is needed, because the failed build left nothing under Office.
  winspool::setPrinters({broken});
  EXPECT_NO_THROW(mediaOf(u"Office", eInvalidInput));
}

// Ten portrait papers and three landscape ones make 12 records, not 13: p3 equals P3 when case is
// disregarded, so it counts as already listed. The additions keep the driver's order behind the
// portrait papers, which puts L1 at index 10 and L2 at 11.
TEST_F(PlotTest, ExtraLandscapePapersAreAppendedTurned) {
  winspool::Printer plotter = office();
  plotter.name = u"Plotter";
  plotter.papers.clear();
  for (int i = 0; i < 10; ++i) {
    std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    plotter.papers.push_back(paper(static_cast<int16_t>(120 + i), name.c_str(), 1000 + i, 2000));
  }
  plotter.papers.push_back(paper(140, u"L1", 5000, 3000, true));
  plotter.papers.push_back(paper(141, u"p3", 5000, 3000, true));  // a name the portrait list has
  plotter.papers.push_back(paper(142, u"L2", 6000, 3000, true));
  winspool::setPrinters({plotter});
  psvPaperInfoArray list = mediaOf(u"Plotter");
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[10].localeName, u"L1");
  EXPECT_EQ(list[11].localeName, u"L2");
  EXPECT_EQ(list[11].canonicalName, u"USER142");
  EXPECT_DOUBLE_EQ(list[11].w, 600);
  // Landscape: offsets are turned by the driver (x 59, y 50 px), and the record turns them back.
  const double ox = 50 / (300 / 25.4), oy = 59 / (300 / 25.4);
  EXPECT_NEAR(list[11].left, ox, 1e-12);  // margins top of the landscape paper
  EXPECT_NEAR(list[11].top, oy, 1e-9);    // margins right
  EXPECT_NEAR(list[11].bottom, oy, 1e-12);
  EXPECT_NEAR(list[0].left, ox, 1e-12);

  // The same papers in both orientations: exactly the portrait list.
  for (auto& p : plotter.papers) p.landscapeOnly = false;
  plotter.papers.resize(10);
  winspool::setPrinters({plotter});
  // The 12 records of the first build are still cached under Plotter, and the next check would get
  // them without this.
  OvPlPrinterInfo::resetCache();
  EXPECT_EQ(mediaOf(u"Plotter").size(), 10u);
}

TEST_F(PlotTest, DefaultPaperAndDescription) {
  OvPlPrinterInfo info(u"Office");
  ASSERT_EQ(info.openPrinter(), eOk);
  EXPECT_EQ(info.driverName(), u"WINSPOOL");
  EXPECT_EQ(info.portName(), u"FILE:");
  EXPECT_EQ(info.location(), u"Room 2");
  EXPECT_EQ(info.comment(), u"First floor");
  OdString paper;
  EXPECT_EQ(info.getDefaultPaper(paper), eOk);
  EXPECT_EQ(paper, u"A4");
  OvPlPrinterInfo nobody(u"Nobody");
  EXPECT_EQ(nobody.openPrinter(), eInvalidInput);
  // paper still holds A4 from the call above, so the empty string shows that a failed call clears
  // its argument, unlike getPSVPaperInfoList, which leaves a list alone.
  EXPECT_EQ(nobody.getDefaultPaper(paper), eInvalidInput);
  EXPECT_TRUE(paper.isEmpty());
}

TEST_F(PlotTest, PlotterConfigurationsUseTheirPrinterAndSettings) {
  // The configuration stores landscape settings with Letter chosen; the build forces portrait.
  std::vector<uint8_t> stored = winspool::defaultDevMode(office());
  reinterpret_cast<DEVMODEW*>(stored.data())->dmOrientation = DMORIENT_LANDSCAPE;
  // The key is in lower case while the test asks for Laser.PC3, so the lookup of a configuration
  // has to disregard case. The media cache, by contrast, takes names as they are written.
  storedConfigs()[u"laser.pc3"] = {u"Office", stored};
  int runs = pc3Runs();
  psvPaperInfoArray list = mediaOf(u"Laser.PC3");
  EXPECT_EQ(pc3Runs(), runs + 1);
  EXPECT_EQ(list.size(), 4u);
  mediaOf(u"Laser.PC3");
  EXPECT_EQ(pc3Runs(), runs + 1);  // cached under the configuration's name

  // A configuration the editor does not know, or one naming no printer: 5, nothing cached.
  mediaOf(u"Other.pc3", eInvalidInput);
  storedConfigs()[u"noprinter.pc3"] = {u"", stored};
  mediaOf(u"NoPrinter.pc3", eInvalidInput);
  mediaOf(u"NoPrinter.pc3", eInvalidInput);
  // One run for Laser.PC3, one for Other.pc3 and two for NoPrinter.pc3 make 4: a failure is asked
  // again, a success is not.
  EXPECT_EQ(pc3Runs(), runs + 4);

  // A stored image that states more than it holds, for a printer with private bytes of its own.
  winspool::Printer withPrivate = office();
  withPrivate.privateBytes.assign(64, 7);
  winspool::setPrinters({withPrivate});
  std::vector<uint8_t> lying = winspool::defaultDevMode(office());
  reinterpret_cast<DEVMODEW*>(lying.data())->dmDriverExtra = 4000;
  storedConfigs()[u"lying.pc3"] = {u"Office", lying};
  EXPECT_EQ(mediaOf(u"lying.pc3").size(), 4u);
  winspool::setPrinters({office()});

  OdString printer = u"kept";
  OdBinaryData settings;
  EXPECT_FALSE(OvPlUtils::usePC3PlotCfg(u"Other.pc3", printer, settings));
  EXPECT_EQ(printer, u"kept");
  EXPECT_TRUE(OvPlUtils::usePC3PlotCfg(u"laser.pc3", printer, settings));
  EXPECT_EQ(printer, u"Office");
  EXPECT_EQ(settings.size(), stored.size());
}

TEST_F(PlotTest, SystemDefaultPrinter) {
  OdString name;
  EXPECT_TRUE(OvPlUtils::getSystemDefaultPrinterName(name));
  EXPECT_EQ(name, u"Office");
  winspool::Printer other = office();
  other.isDefault = false;
  winspool::setPrinters({other});
  name = u"kept";
  // Without a default printer the name is not cleared, so a caller has to test the result, not the
  // string.
  EXPECT_FALSE(OvPlUtils::getSystemDefaultPrinterName(name));
  EXPECT_EQ(name, u"kept");
}

TEST_F(PlotTest, DriverSentryLoadsNothing) {
  PrinterDriverSentry sentry(OdString(u"Ricoh Aficio"));
  PrinterDriverSentry copy(sentry);
  copy = PrinterDriverSentry(OdString(u"Office"));
  EXPECT_EQ(sentry.moduleCount(), 0);
  EXPECT_EQ(copy.moduleCount(), 0);
}

TEST(PlotStyleNames, TypesByName) {
  // The three special names match without regard to case; another name is taken as a style of its
  // own and gives kPlotStyleNameById.
  struct Case {
    const char16_t* name;
    OdDb::PlotStyleNameType type;
  } cases[] = {{u"normal", OdDb::kPlotStyleNameIsDictDefault}, {u"ByLayer", OdDb::kPlotStyleNameByLayer},
               {u"BYBLOCK", OdDb::kPlotStyleNameByBlock}, {u"Style 1", OdDb::kPlotStyleNameById}};
  for (const Case& c : cases) EXPECT_EQ(OvPlUtils::plotStyleNameTypeByStr(c.name), c.type);
}

}  // namespace
