// Mask evaluation: failed tokens, the bar count of a cut, the table of a mask's codes and the mask
// rewritten from it, the exchange record's layout.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DescMaskEval.h"
#include "DescString.h"
#include "RxDynamicLinker.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "StoreGeomAndText.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "host_run.h"
#include "row_of_twelve.h"
#include "yard_rings.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

OdString built(const char16_t* mask, OdDbObject* object = nullptr, YlShDescription* d = nullptr) {
  char16_t* out = nullptr;
  BuildMaskText(mask, out, object, d, nullptr, false);
  const OdString text = out ? OdString(out) : OdString(u"<none>");
  std::free(out);
  return text;
}

TEST(MaskEval, TokensNobodyAnswers) {
  EXPECT_EQ(built(u"&XY"), OdString(u"?XY"));
  EXPECT_EQ(built(u"&A"), OdString(u"?"));
  EXPECT_EQ(built(u"  plain text"), OdString(u"plain text"));
  EXPECT_EQ(built(u"%%c12"), OdString(u"%%c12"));
  EXPECT_EQ(built(u""), OdString(u"<none>"));
  // Without an object the id form gives the mask itself.
  char16_t* out = nullptr;
  BuildMaskTextForId(u"&N&D1", out, OdDbObjectId(), nullptr, nullptr, false);
  EXPECT_EQ(OdString(out), OdString(u"&N&D1"));
  std::free(out);
}

TEST(MaskEval, CountsOfACut) {
  auto counts = [](std::initializer_list<int32_t> values) {
    OdArray<int32_t> a;
    for (int32_t v : values) a.append(v);
    return a;
  };
  const struct {
    std::initializer_list<int32_t> counts;
    bool perPart;
    const char16_t* shown;
  } rows[] = {
      {{2, 2, 2}, false, u"3x2"}, {{1, 1, 1}, false, u"3"},  {{2, 3}, false, u"5"},   {{4}, false, u"4"},
      {{}, false, u"7"},          {{0, 0}, false, u"0"},     {{2, 2, 3}, true, u"2x2+3"}, {{5}, true, u"5"},
      {{}, true, u"?"},           {{3, 2, 2}, true, u"3+2x2"},
  };
  for (const auto& row : rows) EXPECT_EQ(FormatCutCounts(counts(row.counts), 7, row.perPart), OdString(row.shown));
}

FillMaskExchange record(int32_t code, const char16_t* value, bool use) {
  FillMaskExchange r{};
  lstrcpynW(r.value, value, 100);
  r.code = code;
  r.use = use ? 1 : 0;
  return r;
}

OdString applied(const OdArray<FillMaskExchange>& records, const char16_t* mask) {
  char16_t* out = ApplyMaskTable(records, mask);
  const OdString text(out ? out : u"");
  std::free(out);
  return text;
}

TEST(MaskEval, ApplyMaskTable) {
  OdArray<FillMaskExchange> records;
  records.append(record(7, u"16", true));
  EXPECT_EQ(applied(records, u"&N&P&D1"), OdString(u"&N&P16"));
  records[0].use = 0;
  EXPECT_EQ(applied(records, u"&N&P&D1"), OdString(u"&N&P&D1"));
  // The diameter sign's record replaces &P only; a failed token keeps its text.
  records.append(record(0, u"@x", true));
  EXPECT_EQ(applied(records, u"&P & &A-"), OdString(u"@ & &A-"));
  records[1].use = 0;
  EXPECT_EQ(applied(records, u"&P &"), OdString(u"&P &"));

  DescString s(u"&N&D1", 0);
  OdArray<FillMaskExchange> count;
  count.append(record(2, u"12", true));
  ApplyMaskTableToString(s, count);
  EXPECT_EQ(OdString(s.getString()), OdString(u"12&D1"));
}

TEST(MaskEval, TableOfCodes) {
  static_assert(sizeof(FillMaskExchange) == 408);
  OdArray<FillMaskExchange> records;
  // Nothing answers without an object: code 2 empty, the sign "@", no record for a failed "&".
  FillMaskTable(false, u"&N&P&X &D1", records, nullptr, nullptr);
  ASSERT_EQ(records.length(), 3u);
  EXPECT_EQ(records[0].code, 2);
  EXPECT_EQ(OdString(records[1].value), OdString(u"@"));
  EXPECT_EQ(records[1].code, 0);
  EXPECT_EQ(records[2].code, 7);
  for (const FillMaskExchange& r : records) EXPECT_EQ(r.use, 0);
  // The sign counts as answered.
  records.clear();
  FillMaskTable(true, u"&P", records, nullptr, nullptr);
  EXPECT_TRUE(records.isEmpty());
}

TEST(MaskEval, RemoveDuplicatePoints) {
  OdGePoint3dArray points;
  for (double x : {0.0, 1.0, 0.000001, 1.000009, 2.0}) points.append(OdGePoint3d(x, 0, 0));
  EXPECT_EQ(RemoveDuplicatePoints(points), 3);
  EXPECT_EQ(points[2], OdGePoint3d(2, 0, 0));
}

// A row cut of seven bars in a cut view standing in three places (two, two and three bars), described at
// one bar of each.
class CutCounts : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* name : {"PvReoDescription.orx", "PvReoCutView.orx"}) {
      const OdString module(win::utf8ToUtf16(name).c_str());
      if (!odrxDynamicLinker()->getModule(module).isNull()) continue;
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str()), false).isNull());
    }
  }

  void SetUp() override {
    YlRcBarRowCutPtr c = YlRcBarRowCut::createObject();
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (double x : {0.0, 0.0, 1.0, 1.0, 2.0, 2.0, 2.0}) {
      placements.append(OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)));
      inCut.append(true);
    }
    c->setTransMatrixArray(placements, inCut);
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcCutViewPtr view = YlRcCutView::createObject();
    c->setCutViewId(space->appendOdDbEntity(view.get()));
    cut = space->appendOdDbEntity(c.get());
    view->appendBarCutId(cut);
    description = YlShBarDescription::createObject();
    auto* node = new YlShRefLineNode();
    for (OdInt32 marker : {1, 3, 5}) node->append(new YlShRefLine(OdGePoint3d(marker, 0, 0), OdGePoint3d(), marker));
    for (OdInt32 i = 0; i < node->length(); ++i) node->lineAt(i)->setObjectId(cut);
    description->appendNode(node);
  }

  ScratchDrawing drawing;
  OdDbObjectId cut;
  YlShBarDescriptionPtr description;
};

TEST_F(CutCounts, CodeTwoOfARowCut) {
  OdDbObjectPtr object = cut.openObject();
  EXPECT_EQ(built(u"&N", object.get(), description.get()), OdString(u"7"));
  description->setIsDescPerPart(true);
  EXPECT_EQ(built(u"&N", object.get(), description.get()), OdString(u"2x2+3"));
  OdArray<FillMaskExchange> records;
  FillMaskTable(false, u"&N", records, object.get(), description.get());
  ASSERT_EQ(records.length(), 1u);
  EXPECT_EQ(OdString(records[0].value), OdString(u"2+2+3"));
}

}  // namespace

namespace {

// Row cuts of placed bars, all bars of a cut standing in one place. The list's description describes no
// bar: each cut counts 1.
class CutList : public CutCounts {
protected:
  static void SetUpTestSuite() {
    CutCounts::SetUpTestSuite();
    const OdString bar(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx").c_str());
    if (odrxDynamicLinker()->getModule(OdString(u"PvReoBar.orx")).isNull())
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(bar, false).isNull());
  }

  OdDbObjectId definition(double diameter) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, diameter);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(drawing.get()).mergeDef(bar.get(), id), 0);
    return id;
  }
  // A cut of `bars` bars in one place, of a bar of the definition.
  OdDbObjectId rowCut(const OdDbObjectId& def, int bars) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), def, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId ref = space->appendOdDbEntity(OdDbEntity::cast(r).get());
    YlRcBarRowCutPtr c = YlRcBarRowCut::createObject();
    c->setRefId(ref);
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (int i = 0; i < bars; ++i) {
      placements.append(OdGeMatrix3d());
      inCut.append(true);
    }
    c->setTransMatrixArray(placements, inCut);
    return space->appendOdDbEntity(c.get());
  }
  OdString listText(const char16_t* mask, const OdDbObjectIdArray& cuts) {
    char16_t* out = nullptr;
    YlShBarDescriptionPtr none = YlShBarDescription::createObject();
    MakeCutListText(mask, out, cuts, none.get());
    const OdString text(out ? out : u"<none>");
    std::free(out);
    return text;
  }
};

TEST_F(CutList, EqualCutsAreGroupedAndCounted) {
  const OdDbObjectId d12 = definition(0.012), d16 = definition(0.016);
  const OdDbObjectIdArray same({rowCut(d12, 4), rowCut(d12, 5), rowCut(d12, 6)});
  const OdString one = listText(u"&N&P&D1", same);
  EXPECT_EQ(win::utf16ToUtf8(one.c_str()).rfind("3%%c", 0), 0u) << win::utf16ToUtf8(one.c_str());
  EXPECT_EQ(win::utf16ToUtf8(one.c_str()).find(" + "), std::string::npos);
  const OdString two = listText(u"&N", OdDbObjectIdArray({same[0], rowCut(d16, 2)}));
  EXPECT_EQ(two, OdString(u"1 + 1"));
  EXPECT_EQ(listText(u"&N", OdDbObjectIdArray()), OdString(u"<none>"));
}

// A row of 12 bars of Ø 12 at 150 seen along its bars in a cut view. In millimetres with precision 0 (the
// settings' defaults) the description's texts are its mark and "12%%c12 150".
TEST_F(CutList, ARowOfTwelveSeenAlongItsBars) {
  OdDbObjectId cut;
  const OdDbObjectId id = MakeDescribedRowOfTwelve(drawing.get(), &cut);
  YlShBarDescriptionPtr d = YlShBarDescription::cast(id.openObject(OdDb::kForWrite));
  ASSERT_FALSE(d.isNull());
  EXPECT_EQ(built(u"&N&P&D1 &A1", cut.openObject().get(), d.get()), OdString(u"12%%c12 150"));
  StoreGeomAndText store;
  d->calculate(store, true);
  ASSERT_EQ(store.textCount(), 2);
  EXPECT_EQ(OdString(store.textAt(0)), OdString(u"7"));
  EXPECT_EQ(OdString(store.textAt(1)), OdString(u"12%%c12 150"));
}

// The same in the host program: the tests' plug-in makes the drawing and prints the layout's texts.
TEST(RowOfTwelve, LaysOutTheSameInTheHostProgram) {
  const fs::path dir = fs::temp_directory_path() / ("orva-row-of-twelve-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scr") << "ROWOFTWELVE\nDESCTEXTS\n";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" +
                              std::string(ORVA_BIN_DIR) +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx "
                              "/ld PvReoDescription.orx /ld '" ORVA_TEST_MODULE "' /b '" +
                              (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t made = output.find("ROWOFTWELVE ");
  ASSERT_NE(made, std::string::npos) << output;
  const std::string h = output.substr(made + 12, output.find_first_of(" \r\n", made + 12) - made - 12);
  EXPECT_NE(output.find("DESCTEXT " + h + " 0 [7]\n"), std::string::npos) << output;
  EXPECT_NE(output.find("DESCTEXT " + h + " 1 [12%%c12 150]\n"), std::string::npos) << output;
  fs::remove_all(dir);
}

// The row and its description through the host's MOVE, ROTATE, MIRROR and COPY far from the origin, U and
// REDO, and a SAVEAS and OPEN: every description's texts still name the twelve bars, each stands where the
// steps put it (the texts and insertion points the last DESCTEXTS printed). Made in the drawing the host
// starts with, which was current before the modules came, and in one opened after them.
TEST(RowOfTwelve, TheHostsChangesFarFromTheOriginKeepItsTexts) {
  const fs::path dir = fs::temp_directory_path() / ("orva-row-of-twelve-far-" + std::to_string(::getpid()));
  const std::string moved = "MOVE\nALL\n\n0,0\n2000000,2000000\n";
  const std::string turned = moved + "ROTATE\nALL\n\n2000000,2000000\n37\n";
  const std::string mirrored = turned + "MIRROR\nALL\n\n2000000,2000000\n2000100,2000100\nY\n";
  const struct {
    const char* name;
    std::string steps;
    std::vector<std::string> at;
  } cases[] = {
      {"moved", moved, {"2000000.000,2000500.000"}},
      {"turned", turned, {"1999699.092,2000399.318"}},
      {"mirrored, the source erased", mirrored, {"2000399.318,1999699.092"}},
      {"copied", turned + "COPY\nALL\n\n0,0\n10,0\n", {"1999699.092,2000399.318", "1999709.092,2000399.318"}},
      {"mirrored, undone twice and redone once", mirrored + "U\nU\nREDO\n", {"1999699.092,2000399.318"}},
      {"turned, saved and opened",
       turned + "SAVEAS\n" + (dir / "far.dwg").string() + "\nOPEN\n" + (dir / "far.dwg").string() + "\n",
       {"1999699.092,2000399.318"}},
  };
  const std::string opened =
      "SAVEAS\n" + (dir / "opened.dwg").string() + "\nOPEN\n" + (dir / "opened.dwg").string() + "\n";
  for (const auto& c : cases)
    for (const std::string& drawing : {std::string(), opened}) {
      SCOPED_TRACE(std::string(c.name) + (drawing.empty() ? ", the start-up drawing" : ", a drawing opened"));
      fs::remove_all(dir);
      fs::create_directories(dir);
      const std::string output =
          runHost(dir, drawing + "ROWOFTWELVE\n" + c.steps + "DESCTEXTS\nDESCONBAR\n",
                  "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoDescription.orx /ld '" +
                      std::string(ORVA_TEST_MODULE) + "' ");
      const size_t last = output.rfind("Command: DESCTEXTS");
      ASSERT_NE(last, std::string::npos) << output;
      std::vector<std::string> texts, at, onBar;
      for (const std::string& line : LinesStarting(output.substr(last), {"DESCTEXT ", "DESCAT ", "DESCONBAR "})) {
        if (line.rfind("DESCONBAR ", 0) == 0) {
          onBar.push_back(line.substr(line.find(" first ") + 1));
          continue;
        }
        const size_t second = line.find(' ', line.find(' ') + 1);
        (line.rfind("DESCAT ", 0) == 0 ? at : texts).push_back(line.substr(second + 1));
      }
      // The row's first bar stands where the steps put the row, a copy's 10 further; each line ends on it.
      std::vector<std::string> expected, expectedOnBar;
      for (size_t i = 0; i < c.at.size(); ++i) {
        expected.insert(expected.end(), {"0 [7]", "1 [12%%c12 150]"});
        expectedOnBar.push_back("first 20000" + std::to_string(i) + "0.000,2000000.000 off 0.000");
      }
      EXPECT_EQ(texts, expected) << output;
      EXPECT_EQ(at, c.at) << output;
      EXPECT_EQ(onBar, expectedOnBar) << output;
    }
  fs::remove_all(dir);
}

// The view moved alone, by the automation's Move while no command runs or by a grip, takes its row cut and
// description along, whatever an earlier command left in the previous set, also with its row cut gripped
// (the view not gripped is moved alone: nothing else moves its cut), and a grip moves no row. A copy of it all
// afterwards stands 10 further.
TEST(RowOfTwelve, TheViewMovedAloneTakesItsCutAndDescription) {
  const fs::path dir = fs::temp_directory_path() / ("orva-row-of-twelve-alone-" + std::to_string(::getpid()));
  const std::string modules = "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoDescription.orx /ld '" +
                              std::string(ORVA_TEST_MODULE) + "' /ld '" + std::string(ORVA_CUT_VIEW_PROBE) + "' ";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string made = runHost(dir, "ROWOFTWELVE\n", modules);
  const size_t named = made.find(" view ");
  ASSERT_NE(named, std::string::npos) << made;
  const std::string view = made.substr(named + 6, made.find_first_of(" \r\n", named + 6) - named - 6);
  const std::string automation = "!auto\nv = App.ActiveDocument.HandleToObject(\"" + view +
                                 "\")\nv.Move([0,0,0],[0,300,0])\n!end\n";
  const std::string grip = "grip #" + view + " 0 0,300\n";
  const std::string all = "MOVE\nALL\n\n0,0\n0,0\n", turned = "ROTATE\nALL\n\n0,0\n37\nROTATE\nALL\n\n0,0\n-37\n";
  const struct {
    const char* name;
    std::string steps;
  } cases[] = {
      {"the automation's Move, nothing selected before", automation},
      {"the automation's Move, the previous set holding everything", all + automation},
      {"the automation's Move, everything turned and back", turned + automation},
      {"the automation's Move, its row cut gripped", "CUTVIEWPICKBAR\n" + automation},
      {"the automation's Move, its row cut gripped after a MOVE of everything", all + "CUTVIEWPICKBAR\n" + automation},
      {"a grip, the previous set holding everything", all + grip},
      {"a grip, everything turned and back", turned + grip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string output =
        runHost(dir, "ROWOFTWELVE\n" + c.steps + "COPY\nALL\n\n0,0\n10,0\nDESCTEXTS\nDESCONBAR\n", modules);
    const size_t last = output.rfind("Command: DESCTEXTS");
    ASSERT_NE(last, std::string::npos) << output;
    std::vector<std::string> found;
    for (const std::string& line : LinesStarting(output.substr(last), {"DESCAT ", "DESCONBAR "})) {
      const size_t at = line.rfind("DESCAT ", 0) == 0 ? line.find(' ', 7) : line.find(" first ");
      found.push_back(line.substr(at + 1));
    }
    EXPECT_EQ(found, (std::vector<std::string>{"0.000,800.000", "10.000,800.000", "first 0.000,300.000 off 0.000",
                                               "first 10.000,300.000 off 0.000"}))
        << output;
  }
  fs::remove_all(dir);
}

TEST_F(CutList, ItemNumberIsTheMarkOfTheCutsDefinition) {
  const OdDbObjectId def = definition(0.012);
  YlRcBarDefinitionPtr bar = YlRcBarDefinition::cast(def.openObject(OdDb::kForWrite));
  bar->setNrItemSimple(u"27");
  bar.release();
  const OdDbObjectId cut = rowCut(def, 3);
  // The fixture's description leads to its own cut first: one leading to the placed cut only.
  YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(), OdGePoint3d(), 1, cut, u"&N"), kOdRxObjAttach);
  OdInt32 item = 0;
  ASSERT_EQ(d->getNumItem(item), eOk);
  EXPECT_EQ(item, 27);
  // Without an object the mask stays unexpanded and gives no number.
  YlShBarDescriptionPtr loose = YlShBarDescription::createObject();
  loose->addInnerText(u"&I");
  EXPECT_EQ(loose->getNumItem(item), eOk);  // "&I" read as a number is 0
  EXPECT_EQ(item, 0);

  YlShBarDescriptionPtr same(new YlShBarDescription(OdGePoint3d(1, 1, 0), OdGePoint3d(), 1, cut, u"&N"),
                             kOdRxObjAttach);
  EXPECT_TRUE(d->compatibleDescriptions(*same));
  same->setMaskStrings(u"&N&D1", nullptr);
  EXPECT_FALSE(d->compatibleDescriptions(*same));
}

// A description of a yard ring's bars shows the mark of the base listing the ring, and its lines tell
// that base as the bars' definition: read back, where the ring's record names no base, and after U of a
// join, where the ring still names the base in memory, as when the bars were placed.
TEST_F(CutList, AYardRingsDescriptionShowsTheMarkOfTheBaseListingIt) {
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId base = yardrings::fileBase(db, u"12");
  const OdDbObjectId listed = yardrings::fileRing(db, u"1", base), loose = yardrings::fileRing(db, u"2");
  // A cut of two bars of the ring, in one place away from the origin.
  const auto placed = [&](const OdDbObjectId& ring) {
    const OdGePoint3d at(4000, 2500, 0);
    OdDbObjectPtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                         OdDbObjectId(), ring, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcBarRowCutPtr c = YlRcBarRowCut::createObject();
    c->setRefId(space->appendOdDbEntity(OdDbEntity::cast(r).get()));
    const OdGeMatrix3d there = OdGeMatrix3d::translation(at.asVector());
    c->setTransMatrixArray(OdArray<OdGeMatrix3d>({there, there}), OdArray<bool>({true, true}));
    return space->appendOdDbEntity(c.get());
  };
  const OdDbObjectId listedCut = placed(listed), looseCut = placed(loose);
  // The mark a description of the cut shows, and the definition its line tells.
  const auto described = [](const OdDbObjectId& cut) {
    YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(4000, 2600, 0), OdGePoint3d(4000, 2500, 0), 1, cut,
                                                   u"&I"),
                            kOdRxObjAttach);
    YlShRefLineNode node;
    node.append(new YlShRefLine(OdGePoint3d(4000, 2500, 0), OdGePoint3d(), 1));
    node.lineAt(0)->setObjectId(cut);
    OdDbObjectIdArray cuts, definitions;
    EXPECT_TRUE(node.getBarsAndDefinitions(cuts, definitions));
    return std::make_pair(built(u"&I", cut.openObject().get(), d.get()),
                          definitions.length() == 1 ? definitions[0] : OdDbObjectId());
  };
  ASSERT_EQ(described(listedCut), std::make_pair(OdString(u"12"), base));
  const auto looseBefore = described(looseCut);
  EXPECT_NE(looseBefore.first, OdString(u"12"));
  EXPECT_TRUE(looseBefore.second.isNull());

  OdDbDatabasePtr back = yardrings::readBack(db);
  EXPECT_EQ(described(yardrings::in(back.get(), listedCut)),
            std::make_pair(OdString(u"12"), yardrings::in(back.get(), base)));
  yardrings::joinAndUndo(base, loose);
  EXPECT_EQ(described(looseCut), looseBefore);
}

}  // namespace

namespace {

// A row dimension with its measured rows and range in reach.
struct OpenRowDimension : YlShBarRowDimension {
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::schemeIds;
};

// Row dimensions over row cuts of placed bars: bars at x = 0, 0.2, 0.4, 0.6, 0.9 and 1.2 (segments 0, 3
// and 5), and rows lying on it.
class RowDimensionTexts : public CutList {
protected:
  void SetUp() override {
    CutList::SetUp();
    def = definition(0.012);
    YlRcBarDefinitionPtr bar = YlRcBarDefinition::cast(def.openObject(OdDb::kForWrite));
    bar->setNrItemSimple(u"27");
  }
  OdDbObjectId spacedRow(const std::vector<double>& xs) {
    const OdDbObjectId id = rowCut(def, 0);
    YlRcBarRowCutPtr c = YlRcBarRowCut::cast(id.openObject(OdDb::kForWrite));
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (double x : xs) {
      placements.append(OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)));
      inCut.append(true);
    }
    c->setTransMatrixArray(placements, inCut);
    return id;
  }
  OdSmartPtr<OpenRowDimension> dimension(const OdDbObjectIdArray& rows) {
    OdSmartPtr<OpenRowDimension> d(new OpenRowDimension(), kOdRxObjAttach);
    d->isARow = true;
    d->barIds = rows;
    d->firstDescribedBar = 0;
    d->lastDescribedBar = 5;
    d->dimTextStyle = 2;
    return d;
  }
  OdString rangeText(OpenRowDimension& d, int code, int first, int last, Orva::ErrorStatus expected = eOk) {
    char16_t buffer[500] = {u'x', 0};
    char16_t* text = buffer;
    bool notFormatted = true;
    EXPECT_EQ(d.getDescString(Mobrel::TextSymbol(code), OdDbObjectId(), first, last, text, nullptr, nullptr, nullptr,
                              &notFormatted, false),
              expected)
        << code << " " << first << " " << last;
    EXPECT_FALSE(notFormatted && expected == eOk);
    return OdString(buffer);
  }
  static OdString twoNumbers(const char* format, double a, double b = 0.0) {
    char text[100];
    std::snprintf(text, sizeof text, format, a, b);
    return OdString(win::utf8ToUtf16(text).c_str());
  }

  OdDbObjectId def;
  const std::vector<double> kSpaced{0.0, 0.2, 0.4, 0.6, 0.9, 1.2};
};

TEST_F(RowDimensionTexts, CountPrefixOfIdenticalRowsAndWhichTextsTakeIt) {
  const OdDbObjectId a = spacedRow(kSpaced), b = spacedRow(kSpaced), c = spacedRow(kSpaced);
  auto d = dimension({a, b, c});
  char16_t prefix[32] = {};
  ASSERT_TRUE(d->getCountPrefix(prefix));
  EXPECT_EQ(OdString(prefix), OdString(u"3x"));
  EXPECT_FALSE(dimension({a})->getCountPrefix(prefix));
  auto single = dimension({a, b});
  single->isARow = false;
  EXPECT_FALSE(single->getCountPrefix(prefix));

  // The mark of the first row; the prefix before texts without "&I", following texts only with &B or &F.
  auto shown = [&](const char16_t* mask, bool following) {
    char16_t* out = nullptr;
    BuildMaskText(mask, out, d.get(), nullptr, nullptr, following);
    const OdString text(out ? out : u"<none>");
    std::free(out);
    return text;
  };
  EXPECT_EQ(shown(u"&I", false), OdString(u"27"));
  EXPECT_EQ(shown(u"pos &I", true), OdString(u"pos 27"));
  EXPECT_EQ(shown(u"&Q", false), OdString(u"3x?Q"));
  EXPECT_EQ(shown(u"&Q", true), OdString(u"?Q"));
  EXPECT_EQ(shown(u"&Q&B", true).left(2), OdString(u"3x"));
  EXPECT_EQ(shown(u"&Q&F", true).left(2), OdString(u"3x"));

  // Gathering the rows again drops one that is gone and a second cut of the same bar row.
  YlRcBarRowCutPtr second = YlRcBarRowCut::cast(b.openObject(OdDb::kForWrite));
  second->setRefId(YlRcBarCut::cast(a.openObject())->getRefId());
  second.release();
  OdDbEntity::cast(c.openObject(OdDb::kForWrite))->erase();
  EXPECT_EQ(shown(u"&Q", false), OdString(u"?Q"));
  EXPECT_EQ(d->barIds, OdDbObjectIdArray({a}));

  // An erased dimension in the drawing is described by id with the rows it has.
  OdDbObjectId erased;
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    erased = space->appendOdDbEntity(dimension({a, b}).get());
  }
  OdDbEntity::cast(erased.openObject(OdDb::kForWrite))->erase();
  char16_t* out = nullptr;
  EXPECT_NO_THROW(BuildMaskTextForId(u"&I", out, erased, nullptr, nullptr, false));
  EXPECT_EQ(OdString(out ? out : u""), OdString(u"27"));
  std::free(out);

  // One in the drawing open for read whose rows changed is described with its rows gathered anew, for the
  // text only: it files the rows it has until a command's end gathers them in its step.
  const OdDbObjectId d2 = spacedRow(kSpaced), gone = spacedRow(kSpaced);
  OdDbObjectId resident;
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    resident = space->appendOdDbEntity(dimension({d2, gone}).get());
  }
  OdDbEntity::cast(gone.openObject(OdDb::kForWrite))->erase();
  out = nullptr;
  BuildMaskTextForId(u"&Q", out, resident, nullptr, nullptr, false);
  EXPECT_EQ(OdString(out ? out : u""), OdString(u"?Q"));
  std::free(out);
  YlShBarRowDimensionPtr reread = YlShBarRowDimension::cast(resident.openObject());
  EXPECT_EQ(static_cast<OpenRowDimension*>(reread.get())->barIds, OdDbObjectIdArray({d2, gone}));
}

TEST_F(RowDimensionTexts, SchemesAndCutsInASelection) {
  const OdDbObjectId a = spacedRow(kSpaced), b = spacedRow(kSpaced);
  auto d = dimension({a});
  d->schemeIds = OdDbObjectIdArray({b});
  EXPECT_TRUE(d->isSchemeOrBCutInSs(OdDbObjectIdArray({def, a})));
  EXPECT_TRUE(d->isSchemeOrBCutInSs(OdDbObjectIdArray({b})));
  EXPECT_FALSE(d->isSchemeOrBCutInSs(OdDbObjectIdArray({def})));
  EXPECT_FALSE(d->isSchemeOrBCutInSs(OdDbObjectIdArray()));
}

TEST_F(RowDimensionTexts, RangeTextsOnSegmentEnds) {
  auto d = dimension({spacedRow(kSpaced)});
  // Bars beside: the range moved onto the segment ends 0, 3 and 5.
  const struct {
    int first, last;
    const char16_t* count;
  } ranges[] = {// a range that shrinks to one bar is widened to the whole row
                {0, 3, u"4"}, {1, 3, u"4"}, {3, 5, u"3"}, {3, 4, u"6"}, {-2, 9, u"6"}, {2, 2, u"6"}};
  for (const auto& r : ranges) EXPECT_EQ(rangeText(*d, 9, r.first, r.last), OdString(r.count)) << r.first;
  // Spacing and bars per metre over the whole row: the least and the greatest, as stored.
  UnitsAndInputs units;
  const double f = units.getUnitFactor();
  EXPECT_EQ(rangeText(*d, 3, 0, 5), twoNumbers("%f - %f", 0.2 / f, 0.3 / f));
  EXPECT_EQ(rangeText(*d, 4, 0, 5), twoNumbers("%f - %f", f / 0.3, f / 0.2));
  // Over part of it: the first spacing only.
  EXPECT_EQ(rangeText(*d, 3, 3, 5), twoNumbers("%f", 0.3 / f));
  // Code 1 as for the whole dimension.
  EXPECT_EQ(rangeText(*d, 1, 0, 3), OdString(u"27"));

  // A row whose bars all stand in one place has no segments: the description falls back to the whole.
  auto flat = dimension({spacedRow({0.0, 0.0, 0.0})});
  rangeText(*flat, 9, 0, 2, 147);
  // Without rows, or with a row of one bar, the dimension answers nothing.
  rangeText(*dimension({}), 9, 0, 2, 4);
  rangeText(*dimension({spacedRow({0.0})}), 9, 0, 2, 4);
  char16_t buffer[64] = {};
  char16_t* text = buffer;
  EXPECT_EQ(dimension({})->getDescString(Mobrel::TextSymbol(1), text), 4);

  // Through a bar description's range; without segments the whole dimension's mark still shows.
  YlShBarDescriptionPtr desc = YlShBarDescription::createObject();
  desc->setFirstLastBar(0, 3);
  EXPECT_EQ(built(u"&B", d.get(), desc.get()), OdString(u"4"));
  EXPECT_EQ(built(u"&I", flat.get(), desc.get()), OdString(u"27"));
  // The dialog's table does not fall back: the mark is not answered there.
  OdArray<FillMaskExchange> records;
  FillMaskTable(false, u"&I&B", records, flat.get(), desc.get());
  ASSERT_EQ(records.length(), 2u);
  EXPECT_EQ(win::utf16ToUtf8(records[0].value), "");
  EXPECT_EQ(win::utf16ToUtf8(records[1].value), "0");
  records.clear();
  FillMaskTable(false, u"&I&B", records, d.get(), desc.get());
  ASSERT_EQ(records.length(), 2u);
  EXPECT_EQ(win::utf16ToUtf8(records[0].value), "27");
  EXPECT_EQ(win::utf16ToUtf8(records[1].value), "4");
}

}  // namespace
