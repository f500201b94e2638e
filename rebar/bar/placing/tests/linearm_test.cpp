// The running-metre command object: its laying record, frames, coefficient prompt, mark loop, laying in
// contours and level list.
#include <cmath>
#include <string>
#include <vector>

#include "BarContourLayout.h"
#include "BarPlacingCallbacks.h"
#include "CKladeniBmData.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "RxDynamicLinker.h"
#include "DbPolyline.h"
#include "LevelParamRecord.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include "TZBarLinearM.h"
#include "TZBarWall.h"
#include "TZDataConcrete.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "formwork_element.h"
#include "input_env.h"
#include "LayerStandardCopy.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The static handle is filled on the first call and then reused, so the library stays loaded for
// the rest of the run. Tests that fill barDll call LoadLibraryW again: Windows counts each load,
// so freeing that handle leaves this one valid.
HMODULE LmDialogs() {
  static HMODULE module =
      LoadLibraryW(win::utf8ToUtf16(std::string(BAR_PLACING_MODS) + "/lm/LmDialogs.dll").c_str());
  return module;
}

// Expected wording is fetched by number from the same text table, so a check holds whatever
// language or phrasing the table carries.
std::u16string Text(int id) {
  OdString text;
  GetTextById(text, id);
  return text.c_str();
}

// Copies just the message of each logged box, in the order shown. Comparing the whole vector
// therefore checks the number and order of the boxes too. The log grows until msgBoxClear, which
// is why the loops over cases clear it before each round.
std::vector<std::u16string> BoxTexts() {
  std::vector<std::u16string> out;
  for (const win::MsgBoxRecord& box : win::msgBoxLog()) out.push_back(box.text);
  return out;
}

// The concrete settings outlive a single test, and the coefficient prompt writes into them. SetUp
// therefore takes a copy and TearDown puts it back. The drawing is a member, so it exists before
// SetUp runs and is still there during TearDown.
class LinearM : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    // Boxes left by an earlier test would otherwise turn up in this one's BoxTexts comparison.
    win::msgBoxClear();
    CallGetConcreteSettings(saved);
  }
  void TearDown() override {
    CallSetConcreteSettings(saved);
    win::msgBoxClear();
  }
  ScratchDrawing drawing;
  TZDataConcrete saved;
};

// A closed rectangle in model space.
OdDbObjectId Rectangle(double width, double height, double x = 0.0) {
  // Four vertices and the closed flag, which supplies the fourth side. The area is width times
  // height; x moves the rectangle sideways so that several can stand apart.
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(x, 0));
  p->addVertexAt(1, OdGePoint2d(x + width, 0));
  p->addVertexAt(2, OdGePoint2d(x + width, height));
  p->addVertexAt(3, OdGePoint2d(x, height));
  p->setClosed(true);
  return appendToModel(hostDatabase(), p.get());
}

// A definition of the mark in the bar dictionary; each mark a shape of its own, so none is merged.
OdDbObjectId StoreMark(const OdChar* mark, double diameter = 0.01, const OdChar* grade = u"B500B") {
  // The second leg comes from the first digit of the mark alone: "1" gives 0.1, "5" gives 0.5, and
  // "2147483647" gives 0.2 just like "2". Two marks in one drawing need different first digits to
  // get different shapes.
  const double leg = 0.1 * (mark[0] - u'0');
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, leg, 0}});
  // kOdRxObjAttach lets the smart pointer take over the reference the new object is born with.
  // Without it the count would be raised once more and the object never released.
  YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                               OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, diameter, grade, 0.01,
                                               0.01, 0.01, mark, 0, -1, true, -1, 0, u"21", -1.0, -1.0),
                         kOdRxObjAttach);
  const Orva::ErrorStatus status = d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_TRUE(status == 0 || status == 44) << status;  // 44: a solve warning
  EXPECT_FALSE(d->objectId().isNull());
  return d->objectId();
}

// The bar is inserted at the origin along the world axes, so a later insertion point can be read
// directly as the shift that was applied.
OdDbObjectId PlaceBar(OdDbObjectId definition) {
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  return appendToModel(hostDatabase(), OdDbEntity::cast(r).get());
}

// A scheme of the definition that stands for none of its bars.
OdDbObjectId EmptyScheme(OdDbObjectId definition) {
  // The scheme has to be in the database first, since the definition records it by object id. The
  // definition is opened for write because appending changes it.
  OdDbObjectId id = hostDatabase()->addOdDbObject(YlRcBarSummary::createObject().get());
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
  EXPECT_EQ(d->appendBarSummary(id), 0);
  return id;
}

// The object placing in the element's first cut, its frame the world's.
void PlacingInCut(TZBarLinearM& lm, const FormworkElement& element) {
  // Cut normal and element normal are parallel here. With side 0 and depth 0 that is the case in
  // which coverAngle gives a half turn, so an offset of 10 acts as -10 along X until the face is
  // swapped.
  lm.formworkId = element.id;
  lm.formworkCutId = element.cuts[0];
  lm.elementXAxis = OdGeVector3d::kXAxis;
  lm.elementYAxis = OdGeVector3d::kYAxis;
  lm.elementNormal = OdGeVector3d::kZAxis;
  lm.cutNormal = OdGeVector3d::kZAxis;
}

}  // namespace

TEST(KladeniBmData, StartsAtTheTableValuesAndTheCopyKeepsExtraValue) {
  CKladeniBmData fresh;
  EXPECT_EQ(fresh.mainWindow, nullptr);
  EXPECT_EQ(fresh.countBars, 1.0);
  EXPECT_EQ(fresh.barsPerMetre, 1.0);
  EXPECT_EQ(fresh.viewScale, 1.0);
  EXPECT_EQ(fresh.spacing, 0.0);
  EXPECT_EQ(fresh.steelGrade[0], u'\0');

  // Source and target get different extraValue numbers, 7.5 and 2.5, because assignment is
  // expected to leave this one field alone: the target must still hold 2.5 while the other fields
  // checked take the source's values.
  CKladeniBmData source;
  source.markNumber = 4;
  source.spacingConfirmed = 3;
  source.cut2dGiven = 1;
  source.dialogFlag = 1;
  source.diameter = 12;
  source.laidWidth = 900;
  source.extraValue = 7.5;
  // copy() writes the five characters and no terminator; the text ends where the buffer is still
  // zero.
  std::u16string(u"B500B").copy(source.steelGrade, 5);
  CKladeniBmData target;
  target.extraValue = 2.5;
  target = source;
  EXPECT_EQ(target.markNumber, 4);
  EXPECT_EQ(target.spacingConfirmed, 3);
  EXPECT_EQ(target.cut2dGiven, 1);
  EXPECT_EQ(target.dialogFlag, 1);
  EXPECT_EQ(target.diameter, 12);
  EXPECT_EQ(target.laidWidth, 900);
  EXPECT_EQ(std::u16string(target.steelGrade), u"B500B");
  EXPECT_EQ(target.extraValue, 2.5);
}

// Each text array is filled to its last element, so there is no terminator to stop at. The
// assignment must keep one place for its own: 49 characters of a grade and 99 of the layer name
// come across.
TEST(KladeniBmData, TextsWithoutTerminatorAreCutAtTheirCapacity) {
  CKladeniBmData source;
  std::fill(std::begin(source.steelGrade), std::end(source.steelGrade), u'A');
  std::fill(std::begin(source.steelGrade2), std::end(source.steelGrade2), u'B');
  std::fill(std::begin(source.layerName), std::end(source.layerName), u'L');
  CKladeniBmData target;
  target = source;
  EXPECT_EQ(std::u16string(target.steelGrade), std::u16string(49, u'A'));
  EXPECT_EQ(std::u16string(target.steelGrade2), std::u16string(49, u'B'));
  EXPECT_EQ(std::u16string(target.layerName), std::u16string(99, u'L'));
  // The record after the texts is not touched.
  EXPECT_TRUE(target.cut2dId.isNull());
}

TEST_F(LinearM, StartsWithDefinedDepthAngleAndDirection) {
  TZBarLinearM lm;
  EXPECT_EQ(lm.elementDepth, 0.0);
  EXPECT_EQ(lm.barAngle, 0.0);
  EXPECT_EQ(lm.directionSign, 1);
  EXPECT_EQ(lm.coverOffset, 0.0);
  EXPECT_EQ(lm.lapFactor, 1.05);
  EXPECT_EQ(lm.eraseTemporaries, 1);
  EXPECT_EQ(lm.markText[0], u'\0');
  // A mark can have ten digits, as 2147483647 does; with the terminator that takes 11 of the 12
  // places.
  EXPECT_EQ(sizeof(lm.markText) / sizeof(lm.markText[0]), 12u);
}

TEST_F(LinearM, SelectorsAnswerFromTheFrameTheFlagChooses) {
  TZBarLinearM lm;
  // Several of these vectors are deliberately not of unit length, such as (0, 0, 2). The selectors
  // must hand them on as they are, so one that normalised its result would fail.
  lm.cut2dXAxis = OdGeVector3d(1, 1, 0);
  lm.cut2dYAxis = OdGeVector3d(-1, 1, 0);
  lm.cut2dNormal = OdGeVector3d(0, 0, 2);
  lm.elementXAxis = OdGeVector3d::kYAxis;
  lm.elementYAxis = OdGeVector3d::kZAxis;
  lm.elementNormal = OdGeVector3d::kXAxis;
  lm.viewNormal = OdGeVector3d(0, 3, 0);
  lm.cutNormal = OdGeVector3d(0, 0, -1);
  // The flag counts as set for the value 1 alone; 2 and 255 answer from the element's frame just
  // as 0 does. A plain test for non-zero would break the last two cases.
  struct Case {
    uint8_t flag;
    bool cut2d;
  } cases[] = {{0, false}, {1, true}, {2, false}, {255, false}};
  for (const Case& c : cases) {
    // Both flags get the same value, so a case holds whichever of the two a selector reads.
    lm.inCut2d = lm.hasCut2d = c.flag;
    OdGeVector3d x, y, n, v;
    lm.getPickXAxis(x);
    lm.getPickYAxis(y);
    lm.getPickNormal(n);
    lm.getViewNormal(v);
    EXPECT_EQ(x, c.cut2d ? lm.cut2dXAxis : lm.elementXAxis) << int(c.flag);
    EXPECT_EQ(y, c.cut2d ? lm.cut2dYAxis : lm.elementYAxis) << int(c.flag);
    EXPECT_EQ(n, c.cut2d ? lm.cut2dNormal : lm.elementNormal) << int(c.flag);
    EXPECT_EQ(v, c.cut2d ? lm.viewNormal : lm.cutNormal) << int(c.flag);
  }
}

TEST_F(LinearM, CoefficientPromptAsksBelowOneAndFromTwoOn) {
  // A factor below 1 brings box 5511, one from 2 upwards box 5512, and 1.99 passes without a
  // question. No repeats the prompt, so 0.5 refused and then 1.2 stores 1.2; Yes accepts the odd
  // value. Enter stores 1.05, and Escape returns 1 and stores nothing.
  struct Case {
    std::u16string script;
    std::vector<int> answers;
    std::vector<std::u16string> asked;
    int32_t result;
    double stored;
  } cases[] = {
      {u"0.5\n0.5\n", {IDNO, IDYES}, {Text(5511), Text(5511)}, 0, 0.5},
      {u"0.5\n1.2\n", {IDNO}, {Text(5511)}, 0, 1.2},
      {u"2\n", {IDYES}, {Text(5512)}, 0, 2.0},
      {u"1.99\n", {}, {}, 0, 1.99},
      {u"\n", {}, {}, 0, 1.05},
      {u"^C\n", {}, {}, 1, -1.0},
  };
  for (const Case& c : cases) {
    win::msgBoxClear();
    TZDataConcrete settings;
    settings.copyFrom(saved);
    // The marker -1 shows whether the prompt wrote anything: after Escape it must still be there,
    // after the other scripts it must be replaced.
    settings.spareValue = -1.0;
    CallSetConcreteSettings(settings);
    // Answers are queued before the prompt runs, because a box takes its answer at the moment it
    // is shown.
    for (int answer : c.answers) win::msgBoxPushAnswer(answer);
    TZBarLinearM lm;
    Script(c.script);
    EXPECT_EQ(lm.editLapFactor(), c.result) << win::utf16ToUtf8(c.script);
    EXPECT_EQ(BoxTexts(), c.asked) << win::utf16ToUtf8(c.script);
    TZDataConcrete after;
    CallGetConcreteSettings(after);
    EXPECT_DOUBLE_EQ(after.spareValue, c.stored) << win::utf16ToUtf8(c.script);
  }
}

// Escape at the very first prompt must leave both the reference list and the first mark empty, as
// a later step would take anything found there for a choice.
TEST_F(LinearM, EscapeAtTheMarkPromptEndsWithoutMarks) {
  TZBarLinearM lm;
  Script(u"^C\n");
  EXPECT_FALSE(lm.chooseMarks());
  EXPECT_TRUE(lm.referenceIds.isEmpty());
  EXPECT_TRUE(lm.firstMarkId.isNull());
  // An empty drawing has no mark list: nothing is converted.
  int32_t mark = 0;
  // With both lists empty the conversion returns 0, where a conversion that took place returns 1.
  EXPECT_EQ(lm.convertToRunningMetre(lm.markIds, lm.referenceIds, mark), 0);
}

TEST_F(LinearM, CommandWithoutAnElementSaysSoAndClearsItsPointers) {
  ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(BAR_PLACING_MODS) + "/bar/PvReoBar.dll").c_str()), nullptr);
  ASSERT_NE(StartLayerManager(), nullptr);
  // With no current element the command cannot start placing. It must report this with one box,
  // 5550, and still leave both global pointers null, since the exported callbacks look for a
  // running command through activeLinearM.
  SetActualFormwork(nullptr);
  MakeLMIFromSel_cmd();
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{Text(5550)});
  EXPECT_EQ(activeLinearM, nullptr);
  EXPECT_EQ(activeLevelCommand, nullptr);
}

// The exports work on the object behind activeLinearM. When it is null they must return 0 instead
// of following the pointer. InsertLMI has no result to compare, so returning at all is its check.
TEST_F(LinearM, NoCommandNoCallbacks) {
  ASSERT_EQ(activeLinearM, nullptr);
  CKladeniBmData a, b;
  EXPECT_EQ(GetRowSetting3(&a, &b), 0);
  double p[3], q[3];
  EXPECT_EQ(GetEndPoints(p, q), 0);
  EXPECT_EQ(GetGlFormwork5(), 0);
  InsertLMI();
}

// In laying mode 2 the spacing is derived from the bars per metre, 1000 / 4 = 250, and written to
// the record. A count of zero must be caught before that division: one box, 5561, a false result
// and no points.
TEST_F(LinearM, BarsPerMetreGiveTheSpacingAndZeroIsRefused) {
  TZBarLinearM lm;
  OdDbObjectIdArray contours;
  contours.append(Rectangle(1000, 2000));
  CKladeniBmData record;
  record.layingMode = 2;
  record.barsPerMetre = 4;
  record.distributionRule = 1;  // the spacing stays, the rest goes to the end gaps
  record.edgeDistance = 50;
  OdGePoint3dArray points;
  // The same record serves as input and output, so the derived spacing is read back from the
  // record that was passed in.
  EXPECT_TRUE(lm.computeLaying(contours, &record, &record, points, 0));
  EXPECT_DOUBLE_EQ(record.spacing, 250.0);
  EXPECT_FALSE(points.isEmpty());

  CKladeniBmData zero;
  zero.layingMode = 2;
  zero.barsPerMetre = 0;
  // 123 and 50 are recognisable values: a refused laying has to leave them in the record
  // unchanged.
  zero.spacing = 123;
  zero.edgeDistance = 50;
  win::msgBoxClear();
  OdGePoint3dArray none;
  EXPECT_FALSE(lm.computeLaying(contours, &zero, &zero, none, 0));
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{Text(5561)});
  EXPECT_EQ(zero.spacing, 123.0);
  EXPECT_EQ(zero.edgeDistance, 50.0);
  EXPECT_TRUE(none.isEmpty());
}

TEST_F(LinearM, DistributionVariantsMapToTheLayingRules) {
  OdDbObjectIdArray contours;
  // Neither side divides evenly by the spacing of 200 once two edges of 40 are taken off: 1000
  // leaves 920, which is 4 * 200 + 120, and 1930 leaves 1850, which is 9 * 200 + 50. There is a
  // remainder to distribute whichever way the rows run.
  contours.append(Rectangle(1000, 1930));
  // The variant in the record and the rule of the laying function are numbered differently: 1
  // becomes 2, 4 becomes 1, while 3 and 0 keep their number. In mode 1 the case with variant 2
  // expects rule 3.
  struct Case {
    int32_t mode, variant;
    int rule;
  } cases[] = {{0, 1, 2}, {0, 4, 1}, {0, 3, 3}, {0, 0, 0}, {2, 1, 2}, {1, 2, 3}};
  for (const Case& c : cases) {
    TZBarLinearM lm;
    CKladeniBmData record;
    record.layingMode = c.mode;
    record.distributionRule = c.variant;
    record.spacing = 200;
    // 5 bars per metre give 1000 / 5 = 200, so mode 2 reaches the same spacing as the one entered
    // for mode 0.
    record.barsPerMetre = 5;
    record.countBars = 6;
    record.edgeDistance = 40;
    OdGePoint3dArray points;
    lm.computeLaying(contours, &record, &record, points, 0);
    double edge = 40, spacing = 200, count = 6, second = 0, total = 0;
    OdGePoint3dArray expected;
    OdDbObjectIdArray previews;
    // The expected points come from calling the laying function directly with the rule. The test
    // thus checks the translation of the variant and not the arithmetic of the laying itself.
    LayBarsInContours(edge, 0, spacing, count, 0, c.rule, contours, expected, second, total, previews,
                      OdDbObjectId(), 0, 0);
    EXPECT_EQ(points.size(), expected.size()) << c.mode << " " << c.variant;
    // The loop stops at the shorter list, so a difference in size is reported by the check above
    // without reading past an end.
    for (unsigned i = 0; i < points.size() && i < expected.size(); ++i)
      EXPECT_TRUE(Near(points[i], expected[i], 1e-6)) << c.mode << " " << c.variant << " " << i;
  }
}

TEST_F(LinearM, LaidWidthByTheNumberOfBars) {
  OdDbObjectIdArray contours;
  contours.append(Rectangle(1000, 1000));
  for (double count : {1.0, 2.0, 3.0, 5.0}) {
    TZBarLinearM lm;
    CKladeniBmData record;
    record.layingMode = 1;
    record.countBars = count;
    record.edgeDistance = 100;
    // -7 cannot be a real width. With a single bar there is no gap to add up, and the field must
    // keep this marker.
    record.laidWidth = -7;
    OdGePoint3dArray points;
    lm.computeLaying(contours, &record, &record, points, 0);
    // The laying returns two points for each bar, its ends, so half the number of points is the
    // number of bars.
    const double n = static_cast<double>(points.size() / 2);
    // n bars have n - 1 gaps, of which the first and last are end gaps. Two bars share one end
    // gap, three have two, and from four on n - 3 inner gaps at the normal spacing join them: five
    // bars give 2 end gaps and 2 inner ones. With edges of 100 in a width of 1000, two bars stand
    // 800 apart.
    if (count == 1.0)
      EXPECT_EQ(record.laidWidth, -7.0);
    else if (n == 2)
      EXPECT_DOUBLE_EQ(record.laidWidth, 2 * record.edgeDistance + record.endSpacing);
    else if (n == 3)
      EXPECT_DOUBLE_EQ(record.laidWidth, 2 * record.edgeDistance + 2 * record.endSpacing);
    else
      EXPECT_DOUBLE_EQ(record.laidWidth,
                       2 * record.edgeDistance + 2 * record.endSpacing + (n - 3) * record.spacing);
    if (count > 1.0) EXPECT_NEAR(record.laidWidth, 1000.0, 1e-6) << count;  // the edges included
  }
}

TEST_F(LinearM, SpacingWarningsAreAskedOnceAccepted) {
  TZBarLinearM lm;
  CKladeniBmData warnings;
  warnings.diameter = 10;
  EXPECT_EQ(lm.checkSpacing(0.0, &warnings), 0);
  EXPECT_TRUE(win::msgBoxLog().empty());
  win::msgBoxPushAnswer(IDNO);
  EXPECT_EQ(lm.checkSpacing(0.001, &warnings), 367);
  EXPECT_EQ(warnings.spacingConfirmed, 0);
  win::msgBoxPushAnswer(IDYES);
  EXPECT_EQ(lm.checkSpacing(0.001, &warnings), 0);
  EXPECT_EQ(warnings.spacingConfirmed, 1);
  EXPECT_EQ(lm.checkSpacing(0.001, &warnings), 0);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{Text(5174), Text(5174)}));
  win::msgBoxPushAnswer(IDNO);
  // The accepted small spacing does not cover the opposite case: although spacingConfirmed is 1, a
  // huge spacing still asks, with its own box 5175 and its own result 368.
  EXPECT_EQ(lm.checkSpacing(1e7, &warnings), 368);
  EXPECT_EQ(BoxTexts().back(), Text(5175));
}

TEST_F(LinearM, SortingBringsTheLargestContourFirst) {
  // The largest contour has to come first, but the list need not be in descending order: 5, 7, 6
  // becomes 7, 5, 6, with 5 still ahead of 6. Code that uses the list may rely on its first entry
  // alone.
  struct Case {
    std::vector<double> areas, sorted;
  } cases[] = {{{5, 3, 8}, {8, 5, 3}}, {{5, 7, 6}, {7, 5, 6}}, {{2}, {2}}};
  for (const Case& c : cases) {
    TZBarLinearM lm;
    double x = 0;
    for (double area : c.areas) {
      // With a height of 1 the width is the area, so the areas read back identify the contours.
      // The step of 20 is wider than the widest one, 8, and keeps them apart.
      lm.contourIds.append(Rectangle(area, 1, x));
      x += 20;
    }
    lm.sortContours();
    std::vector<double> areas;
    for (const OdDbObjectId& id : lm.contourIds) {
      OdDbPolylinePtr p = OdDbPolyline::cast(id.openObject());
      double area = 0;
      p->getArea(area);
      areas.push_back(area);
    }
    EXPECT_EQ(areas, c.sorted);
  }
}

TEST_F(LinearM, LevelListMadeByReloadOrOnFirstUse) {
  TZBarLinearM lm;
  int32_t current = 42;
  int32_t calls = 0;
  // getLevelParam takes a plain function pointer, and a lambda converts to one only if it captures
  // nothing. The counter is therefore reached through a static pointer, set anew at each run of
  // the test.
  static int32_t* s_calls;
  s_calls = &calls;
  auto count = [](LevelParamRecord*) { ++*s_calls; };
  // Before there is a list the call still succeeds, but it visits no level and leaves the caller's
  // current level at 42.
  EXPECT_TRUE(lm.getLevelParam(count, &current));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(current, 42);

  // The level export reached by name before any reload: the list starts there.
  LevelParamRecord record;
  std::u16string(u"Top").copy(record.name, 3);
  record.side = 1;
  record.distance = 0.25;
  // This call creates the list if there is none and appends the record to it, so the count is 1
  // afterwards.
  lm.getDataLevelParam(&record);
  ASSERT_NE(lm.levelList, nullptr);
  EXPECT_EQ(lm.levelList->getCount(), 1);

  // Without the bar dialog library's level dialog nothing changes (the real library found by name has it).
  if (lm.barDll) FreeLibrary(lm.barDll);
  // Clearing the handle after FreeLibrary keeps the object from using or freeing a library it no
  // longer holds.
  lm.barDll = nullptr;
  lm.currentLevel = 3;
  // The level is not switched before the reload has worked: when that fails, the current level
  // stays 3 and not 5, and the list keeps its one entry.
  EXPECT_FALSE(lm.setLevelParam(5, 1));
  EXPECT_EQ(lm.currentLevel, 3);
  EXPECT_EQ(lm.levelList->getCount(), 1);

  // A reload replaces the list by the dialog's levels.
  ASSERT_NE(LmDialogs(), nullptr);
  // A load of its own for the object, separate from the handle LmDialogs() keeps.
  lm.barDll = LoadLibraryW(win::utf8ToUtf16(std::string(BAR_PLACING_MODS) + "/lm/LmDialogs.dll").c_str());
  LevelParamRecord levels[2];
  std::u16string(u"A").copy(levels[0].name, 1);
  std::fill(std::begin(levels[1].name), std::end(levels[1].name), u'x');  // no terminator
  levels[1].surface = 1;
  levels[1].secondValue = 9;
  GetProcAs<void (*)(const LevelParamRecord*, int32_t)>(LmDialogs(), "LmDialogs_SetLevels")(levels, 2);
  EXPECT_TRUE(lm.setLevelParam(1, 1));
  EXPECT_EQ(lm.currentLevel, 1);
  // Two and not three: the level added earlier is dropped, not extended by the dialog's two.
  ASSERT_EQ(lm.levelList->getCount(), 2);
  static std::vector<LevelParamRecord> s_seen;
  s_seen.clear();
  EXPECT_TRUE(lm.getLevelParam([](LevelParamRecord* r) { s_seen.push_back(*r); }, &current));
  EXPECT_EQ(current, 1);
  ASSERT_EQ(s_seen.size(), 2u);
  EXPECT_EQ(std::u16string(s_seen[0].name), u"A");
  // A name without a terminator is cut at 255 characters, and the fields after it in the record
  // arrive intact.
  EXPECT_EQ(std::u16string(s_seen[1].name), std::u16string(255, u'x'));
  EXPECT_EQ(s_seen[1].surface, 1);
  EXPECT_EQ(s_seen[1].secondValue, 9.0);
  // Reload 0 sets the current level only.
  EXPECT_TRUE(lm.setLevelParam(0, 0));
  EXPECT_EQ(lm.currentLevel, 0);
  EXPECT_EQ(lm.levelList->getCount(), 2);
}

// The conversion moves each bar from its plain definition to a yard definition, and the yard
// definitions hang on one common base item. The coefficient in lapFactor goes to that item.
TEST_F(LinearM, ConversionJoinsEveryBarToOneItemAndRefreshesEveryScheme) {
  ASSERT_FALSE(
      odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarSummary.orx")), false).isNull());
  const OdDbObjectId first = StoreMark(u"1"), second = StoreMark(u"2");
  const OdDbObjectId schemes[2] = {EmptyScheme(first), EmptyScheme(second)};
  OdDbObjectIdArray bars;
  // The definitions alternate, first, second, first, so a conversion that looked after just the
  // definition of the last bar would leave the second one's scheme behind.
  bars.append(PlaceBar(first));
  bars.append(PlaceBar(second));
  bars.append(PlaceBar(first));
  TZBarLinearM lm;
  lm.lapFactor = 1.1;
  int32_t mark = 0;
  // The list of marks may be empty: the bars alone are enough to convert. The number is an output,
  // and with marks 1 and 2 in use it becomes 3.
  EXPECT_EQ(lm.convertToRunningMetre(OdDbObjectIdArray(), bars, mark), 1);
  EXPECT_EQ(mark, 3);
  OdDbObjectId base;
  for (const OdDbObjectId& id : bars) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
    YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(bar->getBarDefinitionId().openObject());
    ASSERT_FALSE(yard.isNull());
    // The first bar supplies the base id and the others are compared with it; a separate item for
    // each bar or each old mark would fail here.
    if (base.isNull()) base = yard->getBaseId();
    EXPECT_EQ(yard->getBaseId(), base);
  }
  YlRcBarBaseDefinitionPtr item = YlRcBarBaseDefinition::cast(base.openObject());
  ASSERT_FALSE(item.isNull());
  EXPECT_NEAR(item->getBaseKoef(), 1.1, 1e-12);
  // Both old definitions lost their bars: each one's scheme goes, not only the last one's.
  for (const OdDbObjectId& id : schemes) EXPECT_TRUE(id.isErased());
}

TEST_F(LinearM, AMarkOfAnotherGradeIsWarnedAndRefused) {
  // One difference at a time: "2" has another shape only, "3" another grade, "4" the same grade in
  // small letters, "5" another diameter. Shape and letter case must pass, grade and diameter must
  // not.
  const OdDbObjectId first = StoreMark(u"1"), same = StoreMark(u"2"), other = StoreMark(u"3", 0.01, u"b500a"),
                     lower = StoreMark(u"4", 0.01, u"b500b"), thicker = StoreMark(u"5", 0.012);
  TZBarLinearM lm;
  ASSERT_NE(LmDialogs(), nullptr);
  lm.barDll = LoadLibraryW(win::utf8ToUtf16(std::string(BAR_PLACING_MODS) + "/lm/LmDialogs.dll").c_str());
  auto warnings = GetProcAs<int32_t (*)()>(LmDialogs(), "LmDialogs_Warnings");
  // The library keeps its counter while it stays loaded, so the checks measure the increase from
  // here and not an absolute number.
  const int32_t before = warnings();
  // While firstMarkId is null there is nothing to compare with and a mark is accepted; it is the
  // first mark that fixes grade and diameter for the others.
  EXPECT_TRUE(lm.checkSameBarData(first));  // no first mark yet
  lm.firstMarkId = first;
  EXPECT_TRUE(lm.checkSameBarData(first));
  EXPECT_TRUE(lm.checkSameBarData(same));
  EXPECT_TRUE(lm.checkSameBarData(lower));  // the grade compared without regard to case
  EXPECT_EQ(warnings(), before);
  EXPECT_FALSE(lm.checkSameBarData(other));
  EXPECT_FALSE(lm.checkSameBarData(thicker));
  EXPECT_EQ(warnings(), before + 2);
  // The warning shows the refused mark's own data.
  EXPECT_EQ(GetProcAs<uint32_t (*)()>(LmDialogs(), "LmDialogs_LastMark")(), 5u);
  EXPECT_EQ(GetProcAs<double (*)()>(LmDialogs(), "LmDialogs_LastDiameter")(), 0.012);
}

TEST_F(LinearM, BarAngleInTheCoverKeepsTheRightHalfOfThePlane) {
  struct Case {
    // Angles above 90 up to and including 270 degrees get a half turn, the rest stay: 100 + 180 =
    // 280, and 270 + 180 = 450, which is 90. The limits are not symmetrical: 90 stays as it is
    // while 270 is turned.
    double degrees, expected;
  } cases[] = {{100, 280}, {80, 80}, {270, 90}, {271, 271}, {90, 90}, {0, 0}};
  for (const Case& c : cases) {
    TZBarLinearM lm;
    lm.elementXAxis = OdGeVector3d::kXAxis;
    lm.elementYAxis = OdGeVector3d::kYAxis;
    lm.elementNormal = OdGeVector3d::kZAxis;
    const double a = c.degrees * OdaPI / 180;
    // The cut normal is built in the element's plane at the wanted angle, so the angle can be
    // predicted from the frame without placing a bar.
    lm.cutNormal = OdGeVector3d(std::cos(a), std::sin(a), 0);
    EXPECT_NEAR(lm.computeBarAngle() * 180 / OdaPI, c.expected, 1e-9) << c.degrees;
  }
}

TEST_F(LinearM, PlacingInTheCoverWithoutAPick) {
  const OdDbObjectId definition = StoreMark(u"1");
  struct Case {
    OdGeVector3d cutNormal;
    uint8_t side, depth;
    // The shift is the offset of 10 taken along the bar's direction: 10 * cos 0 = 10 and 10 * cos
    // 180 = -10. Angle and shift must therefore change sign together.
    double angleDegrees, shiftX;
  } cases[] = {
      {OdGeVector3d::kYAxis, 0, 0, 0, 10},     // seen from the other face: the two half turns cancel
      {OdGeVector3d::kYAxis, 1, 0, 180, -10},  // the other side turns it once more
      {OdGeVector3d::kZAxis, 0, 0, 180, -10},
      {OdGeVector3d::kZAxis, 1, 0, 0, 10},
  };
  for (const Case& c : cases) {
    TZBarLinearM lm;
    lm.elementXAxis = OdGeVector3d::kXAxis;
    lm.elementYAxis = OdGeVector3d::kYAxis;
    lm.elementNormal = OdGeVector3d::kZAxis;
    lm.cutNormal = c.cutNormal;
    lm.placedBarId = PlaceBar(definition);
    bool flipped = false;
    EXPECT_NEAR(lm.coverAngle(c.side, c.depth, flipped) * 180 / OdaPI, c.angleDegrees, 1e-9);
    uint8_t side = c.side;
    // With 0 for the pick flag the offset is applied at once and no prompt runs, so no script is
    // needed; the side is handed back as it came in.
    EXPECT_TRUE(lm.insertInCover(10, 0, &side, c.depth, nullptr));
    EXPECT_EQ(side, c.side);
    EXPECT_NEAR(lm.placementShift.x, c.shiftX, 1e-9);
    EXPECT_NEAR(lm.placementShift.y, 0, 1e-9);
    YlRcBarReferencePtr bar = YlRcBarReference::cast(lm.placedBarId.openObject());
    // PlaceBar put the bar at the origin, so its insertion point equals the shift. This shows that
    // the bar itself was moved and not just placementShift filled.
    EXPECT_NEAR(bar->getInsPoint(-1).x, c.shiftX, 1e-9);
    // With the pick flag but no element there is nothing to pick: nothing moves.
    EXPECT_FALSE(lm.insertInCover(10, 1, &side, c.depth, nullptr));
    EXPECT_NEAR(YlRcBarReference::cast(lm.placedBarId.openObject())->getInsPoint(-1).x, c.shiftX, 1e-9);
  }
}

TEST_F(LinearM, LevelNamesAreCheckedAgainstTheOtherCutTypes) {
  FormworkElement element(drawing.get());
  {
    // The inner block closes the element before checkNameLevel is called, since an object still
    // open for write could not be opened again there.
    YlRcFormworkPtr formwork = YlRcFormwork::cast(element.id.openObject(OdDb::kForWrite));
    YlRcFormworkLevel top, bottom;
    top.setName(u"Top");
    bottom.setName(u"Bottom");
    formwork->getLevel(1)->append(top);
    formwork->getLevel(0)->append(bottom);
    EXPECT_EQ(formwork->getLevel(3), formwork->getLevel(0));  // another cut type shares the plan's levels
  }
  // 1 means the name is free, 0 that another cut type's levels already use it. For cut type 0,
  // "tOP" clashes with Top in list 1, while "bottom" stands in its own list and passes. Type 7 has
  // the plan's list as its own fallback, yet "top" is still refused.
  struct Case {
    int32_t cutType;
    std::u16string name;
    int32_t result;
  } cases[] = {{0, u"tOP", 0}, {0, u"bottom", 1}, {2, u"bottom", 0}, {1, u"top", 1}, {7, u"top", 0},
               {7, u"middle", 1}};
  for (const Case& c : cases) {
    TZBarLinearM lm;
    lm.formworkId = element.id;
    lm.cutType = c.cutType;
    // checkNameLevel turns the text to upper case in the caller's buffer, so it works on a copy
    // and the case's own name stays available for the comparison below.
    std::u16string name = c.name;
    EXPECT_EQ(lm.checkNameLevel(name.data()), c.result) << c.cutType << " " << win::utf16ToUtf8(c.name);
    EXPECT_EQ(name, win::toUpper(c.name));
  }
  TZBarLinearM none;
  char16_t name[] = u"Top";
  // Without an element there are no levels to compare with: -1, to be kept apart from the 0 of a
  // name in use.
  EXPECT_EQ(none.checkNameLevel(name), -1);
}

TEST_F(LinearM, ATypedTenDigitMarkFitsTheMarkText) {
  FormworkElement element(drawing.get());
  const OdDbObjectId definition = StoreMark(u"2147483647");
  const OdDbObjectId bar = PlaceBar(definition);
  {
    // The definition is told of the cut and the cut of the bar, so both sides of the link exist
    // before the mark is typed. The block then closes them.
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
    d->appendFormworkCut(element.cuts[0]);
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(element.cuts[0].openObject(OdDb::kForWrite));
    ASSERT_EQ(cut->appendBarReference(bar), eOk);
  }
  TZBarLinearM lm;
  // The number, then Escape at the bar selection (the mark counts as chosen), then at the next mark.
  Script(u"2147483647\n^C\n^C\n");
  // Escape at the next mark prompt ends the choice with false, although the mark typed before it
  // is kept in markText and firstMarkId. The result alone does not tell whether a mark was
  // entered.
  EXPECT_FALSE(lm.chooseMarks());
  EXPECT_EQ(std::u16string(lm.markText), u"2147483647");
  EXPECT_EQ(lm.firstMarkId, definition);
  EXPECT_TRUE(lm.referenceIds.isEmpty());
  // A number that names no mark: 5514, and the prompt repeats.
  TZBarLinearM other;
  win::msgBoxClear();
  Script(u"77\n^C\n");
  EXPECT_FALSE(other.chooseMarks());
  // The typed number is set into text 5514. There is one box and not two, because the repeated
  // prompt receives Escape.
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{win::format(Text(5514).c_str(), u"77")});
  EXPECT_EQ(other.markText[0], u'\0');
}

TEST_F(LinearM, DistanceFromAReferencePointInsideTheDepth) {
  // The side decides which face the depth is counted from. For a point at 100 in a depth of 300
  // and a typed distance of 25, side 0 gives 300 - 100 + 25 = 225 and side 1 gives 100 + 25 = 125.
  // A point at 400 lies outside, brings box 5556 and is asked again; "Other" switches from side 0
  // to side 1. Escape at either prompt returns false.
  struct Case {
    std::u16string script;
    uint8_t side, sideAfter;
    bool result;
    double distance;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {u"10,100\n25\n", 0, 0, true, 225, {}},
      {u"10,100\n25\n", 1, 1, true, 125, {}},
      {u"10,400\n10,100\nOther\n25\n", 0, 1, true, 125, {Text(5556)}},
      {u"10,100\n^C\n", 0, 0, false, -1, {}},
      {u"^C\n", 0, 0, false, -1, {}},
  };
  for (const Case& c : cases) {
    win::msgBoxClear();
    TZBarLinearM lm;
    // The depth runs along the element's Y axis, from z 0 to z 300.
    lm.elementXAxis = OdGeVector3d::kXAxis;
    lm.elementYAxis = OdGeVector3d::kZAxis;
    // X cross Z is minus Y, so this normal keeps the element's frame right-handed.
    lm.elementNormal = -OdGeVector3d::kYAxis;
    lm.elementDepth = 300;
    lm.depthStartPlane = OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
    lm.depthEndPlane = OdGePlane(OdGePoint3d(0, 0, 300), OdGeVector3d::kZAxis);
    uint8_t side = c.side;
    // Stays at -1 when the prompt is cancelled: the distance is written on success alone.
    double distance = -1;
    Script(c.script);
    EXPECT_EQ(lm.getDistFromRefPoint(side, distance), c.result) << win::utf16ToUtf8(c.script);
    EXPECT_EQ(side, c.sideAfter) << win::utf16ToUtf8(c.script);
    EXPECT_NEAR(distance, c.distance, 1e-9) << win::utf16ToUtf8(c.script);
    EXPECT_EQ(BoxTexts(), c.boxes) << win::utf16ToUtf8(c.script);
    // On side 1 the cover offset takes the full depth of the element, here 300.
    if (c.result && c.sideAfter == 1) EXPECT_EQ(lm.coverOffset, 300.0);
  }
}

// A converted wall layer becomes one running-metre item under the layer's first free mark. The layer's own
// definitions (marks from the first free one on) are left without bars by the conversion: they give up
// their marks, the first free one among them; a definition of an earlier mark is not the layer's and stays.
TEST_F(LinearM, AWallLayerBecomesOneItemUnderTheLayersFirstFreeMark) {
  // The three cases move the first free mark across marks 1 and 2: with 1 both definitions go,
  // with 7 both stay, and with 2 just the second goes and its mark passes to the item.
  struct Case {
    const char* name;
    int32_t firstFree;
    std::vector<const char16_t*> gone, kept;
  } cases[] = {
      {"the layer's own marks", 1, {u"1", u"2"}, {}},
      {"a mark after the layer's", 7, {}, {u"1", u"2"}},
      {"an earlier mark in the layer", 2, {u"2"}, {u"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new drawing for each case, so marks 1 and 2 can be stored again without meeting those of
    // the round before.
    ScratchDrawing fresh;
    const OdDbObjectId first = StoreMark(u"1"), second = StoreMark(u"2");
    // Declared before the wall, which keeps a pointer to it, and so destroyed after it.
    CWallBarData record;
    TZBarWall wall(nullptr, &record);
    wall.barIds.append(PlaceBar(first));
    wall.barIds.append(PlaceBar(second));
    wall.barDefIds.append(first);
    wall.barDefIds.append(second);
    EXPECT_EQ(wall.convertLayerToRunningMetre(c.firstFree, 1.2), 1);
    OdDbObjectId item;
    ASSERT_EQ(GetBarDefinitionIdByName(win::intToText(c.firstFree).c_str(), item), 0);
    OdDbObjectId made;
    // With 1 and 2 in use the conversion first makes the item under mark 3. It is then given the
    // layer's mark, and 3 must not be found any more.
    EXPECT_NE(GetBarDefinitionIdByName(u"3", made), 0);  // the mark the conversion made is free again
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(item.openObject());
    ASSERT_FALSE(base.isNull());
    EXPECT_NEAR(base->getBaseKoef(), 1.2, 1e-12);
    for (const OdDbObjectId& id : wall.barIds) {
      YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
      YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(bar->getBarDefinitionId().openObject());
      ASSERT_FALSE(yard.isNull());
      EXPECT_EQ(yard->getBaseId(), item);
    }
    for (const OdDbObjectId& id : {first, second}) {
      const std::u16string mark = id == first ? u"1" : u"2";
      bool gone = false;
      for (const char16_t* g : c.gone) gone = gone || mark == g;
      EXPECT_EQ(id.isErased(), gone) << win::utf16ToUtf8(mark);
      // A definition that stays must also still be reached by its mark, with the same id as
      // before. A mark handed to the item is left out, as it now leads there.
      if (!gone && mark != win::intToText(c.firstFree)) {
        OdDbObjectId held;
        EXPECT_EQ(GetBarDefinitionIdByName(mark.c_str(), held), 0) << win::utf16ToUtf8(mark);
        EXPECT_EQ(held, id);
      }
    }
  }
}

TEST_F(LinearM, RowSettingThroughTheExportDrawsAPreviewAndReplacesIt) {
  // The export reaches the object through this global, so the test creates it on the heap and has
  // to delete it and clear the pointer itself.
  activeLinearM = new TZBarLinearM;
  activeLinearM->contourIds.append(Rectangle(1000, 1000));
  CKladeniBmData entered, solved;
  entered.layingMode = 0;
  entered.distributionRule = 1;
  entered.spacing = 200;
  entered.edgeDistance = 100;
  entered.diameter = 10;
  entered.countBars = 9;
  // A marker that has to be overwritten: 200 in its place shows that the solved record was filled.
  solved.spacing = -1;
  EXPECT_EQ(GetRowSetting3(&entered, &solved), 1);
  EXPECT_EQ(solved.edgeDistance, 100);
  EXPECT_EQ(solved.countBars, 9);
  EXPECT_EQ(solved.distributionRule, 1);
  EXPECT_DOUBLE_EQ(solved.spacing, 200);
  // A copy, because the second call replaces the object's own list; the ids are still needed to
  // see that the first preview was erased.
  const OdDbObjectIdArray first = activeLinearM->tempIds;
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(GetRowSetting3(&entered, &solved), 1);
  for (const OdDbObjectId& id : first) EXPECT_TRUE(id.isErased());  // the previous preview goes
  const OdDbObjectIdArray second = activeLinearM->tempIds;
  ASSERT_FALSE(second.isEmpty());
  // Taken before the delete, after which the object's contour list can no longer be read.
  const OdDbObjectId contour = activeLinearM->contourIds[0];
  delete activeLinearM;  // erases the contours and the preview
  activeLinearM = nullptr;
  for (const OdDbObjectId& id : second) EXPECT_TRUE(id.isErased());
  EXPECT_TRUE(contour.isErased());
}

TEST_F(LinearM, RunningMetreBarsCannotBePickedAsMarks) {
  const OdDbObjectId plain = StoreMark(u"1");
  const OdDbObjectId bar = PlaceBar(plain);
  OdDbEntityPtr entity = OdDbEntity::cast(bar.openObject());
  EXPECT_TRUE(TZBarLinearM::RejectRunningMetreBars(entity.get(), nullptr));
  // Closes the bar, which the conversion has to open and change.
  entity.release();
  OdDbObjectIdArray bars;
  bars.append(bar);
  TZBarLinearM lm;
  int32_t mark = 0;
  ASSERT_EQ(lm.convertToRunningMetre(OdDbObjectIdArray(), bars, mark), 1);
  win::msgBoxClear();
  entity = OdDbEntity::cast(bar.openObject());
  // The same bar is now refused, with box 5560. The filter judges by the definition the bar refers
  // to at the time, so the entity is opened afresh after the conversion.
  EXPECT_FALSE(TZBarLinearM::RejectRunningMetreBars(entity.get(), nullptr));
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{Text(5560)});
}

TEST_F(LinearM, EndPointsOfTheBarBeingPlaced) {
  TZBarLinearM lm;
  OdGePoint3d a, b;
  // Without a bar being placed there are no end points, and the call reports false.
  EXPECT_FALSE(lm.barEndPoints(a, b));
  lm.placedBarId = PlaceBar(StoreMark(u"1"));
  ASSERT_TRUE(lm.barEndPoints(a, b));
  EXPECT_NE(a, b);
  // The global points to a local object here, so it must be cleared before the test ends. It is
  // set after the last ASSERT, which could leave the function early; the EXPECT checks that follow
  // do not.
  activeLinearM = &lm;
  double first[3], last[3];
  EXPECT_EQ(GetEndPoints(first, last), 1);
  EXPECT_EQ(OdGePoint3d(first[0], first[1], first[2]), a);
  EXPECT_EQ(OdGePoint3d(last[0], last[1], last[2]), b);
  activeLinearM = nullptr;
}

TEST_F(LinearM, EnterInTheCoverDragLeavesEverythingAsItWas) {
  FormworkElement element(drawing.get());
  TZBarLinearM lm;
  PlacingInCut(lm, element);
  lm.endPoint = OdGePoint3d(1000, 0, 0);
  lm.placedBarId = PlaceBar(StoreMark(u"1"));
  const OdGePoint3d before = YlRcBarReference::cast(lm.placedBarId.openObject())->getInsPoint(-1);
  CKladeniBmData record;
  uint8_t side = 0;
  Script(u"\n");
  // Enter ends the drag with success, yet the offset of 10 is not applied. A caller cannot take a
  // true result to mean that the bar was moved.
  EXPECT_TRUE(lm.insertInCover(10, 1, &side, 0, &record));
  EXPECT_EQ(side, 0);
  EXPECT_TRUE(lm.placementShift.isZeroLength());
  EXPECT_EQ(YlRcBarReference::cast(lm.placedBarId.openObject())->getInsPoint(-1), before);
  // No bar in a parallel cut: the element's cut is made its actual one and the guide lines are drawn.
  EXPECT_EQ(lm.inCut2d, 0);
  EXPECT_TRUE(record.pickedBarId.isNull());
  EXPECT_EQ(YlRcFormwork::cast(element.id.openObject())->getActualCut(), element.cuts[0]);
  for (const OdDbObjectId& id : lm.guideLineIds) EXPECT_FALSE(id.isNull());
}

TEST_F(LinearM, TurningTheBarInTheDragSwapsTheFace) {
  FormworkElement element(drawing.get());
  TZBarLinearM lm;
  PlacingInCut(lm, element);
  lm.placedBarId = PlaceBar(StoreMark(u"1"));
  const OdGePoint3d before = YlRcBarReference::cast(lm.placedBarId.openObject())->getInsPoint(-1);
  uint8_t side = 0;
  // Flip turns the bar, and the empty line then ends the drag. Unlike Enter on its own, this
  // leaves the bar shifted by the offset, now on the other face.
  Script(u"Flip\n\n");
  EXPECT_TRUE(lm.insertInCover(10, 1, &side, 0, nullptr));
  // The caller's side is updated through the pointer, so it agrees with the face the bar was
  // turned to.
  EXPECT_EQ(side, 1);
  // The offset along the bar's direction (the X axis turned half a turn) reversed.
  EXPECT_TRUE(lm.placementShift.isEqualTo(OdGeVector3d(10, 0, 0), OdGeTol(1e-9)));
  const OdGePoint3d after = YlRcBarReference::cast(lm.placedBarId.openObject())->getInsPoint(-1);
  EXPECT_TRUE((after - before).isEqualTo(OdGeVector3d(10, 0, 0), OdGeTol(1e-9)));
}

namespace {

// The mark's bars to convert: the ones picked, or with Enter at the selection every bar of the mark in the
// drawing (and none of another mark). The selection works in the host's drawing.
TEST(LinearMSelection, EnterAtTheBarSelectionTakesEveryBarOfTheMark) {
  // This test has no fixture, so it sets up the texts itself and works in the host's drawing
  // instead of a scratch one.
  UseTexts();
  const OdDbObjectId first = StoreMark(u"8"), second = StoreMark(u"9");
  const OdDbObjectId a = PlaceBar(first), b = PlaceBar(first), other = PlaceBar(second);
  for (const OdDbObjectId& id : {a, b, other})  // on layer 0, which is not locked
    OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setDatabaseDefaults(hostDatabase());
  // The pick names b by its handle and an empty line closes the selection, so a must be left out.
  // Enter alone selects nothing and falls back to both bars of the mark, in the order they were
  // placed; the bar of mark 9 must appear in neither.
  struct Case {
    const char* name;
    std::u16string answer;
    std::vector<OdDbObjectId> taken;
  } cases[] = {
      {"a pick", u"#" + std::u16string(b.getHandle().ascii().c_str()) + u"\n\n", {b}},
      {"Enter", u"\n", {a, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZBarLinearM lm;
    Script(c.answer);
    int32_t status = 0;
    EXPECT_TRUE(lm.selectMarkReferences(first, status));
    EXPECT_EQ(std::vector<OdDbObjectId>(lm.referenceIds.begin(), lm.referenceIds.end()), c.taken);
  }
  // No scratch drawing takes these objects away, so bars and definitions are erased by hand; marks
  // 8 and 9 would otherwise stay in the host's drawing for later tests.
  for (const OdDbObjectId& id : {a, b, other, first, second}) OdDbObjectPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
}

}  // namespace
