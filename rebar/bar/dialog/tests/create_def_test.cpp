// A new definition from the dialog record and the entered points of the work area.
#include <string>

#include "BarDialogExports.h"
#include "BarDialogParams.h"
#include "CallFunctions.h"
#include "GlobalStruct.h"
#include "TZDataBar.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "win/msgbox.h"

namespace {

// CreateDef takes the bar's points from the global work area and everything else from the returned
// record, so both are filled here together. Lengths are in millimetres while the definition stores
// metres: a startCover of 25 is read back as 0.025. A successful CreateDef empties barPoints, so a
// new bar needs a new call of this function.
BarDialogParams EnteredBar(int32_t mark, int32_t flags) {
  GlobalStruct& g = TheGlobalStruct();
  ClearDialogWorkArrays();
  g.closed = false;
  g.pickedPoints = {OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 0, 0), OdGePoint3d(1000, 500, 0)};
  g.barPoints = g.pickedPoints;
  BarDialogParams r;
  r.marks[0] = mark;
  r.inputMethod = 1;
  r.diameter = 12;
  r.coverFlags = flags;
  r.startCover = 25;
  r.endCover = 35;
  // Used at an end whose bit in coverFlags is clear: with flags 1 the start gets its own 25 and
  // the end falls back to this 10, stored as 0.010.
  r.defaultEndValue = 10;
  const char16_t grade[] = u"B500B";
  for (int i = 0; grade[i]; ++i) r.barMaterial[i] = grade[i];
  return r;
}

// Null when no definition has that number, which lets a test prove that a rejected bar left
// nothing in the drawing.
YlRcBarDefinitionPtr DefinitionOf(int32_t mark) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) return YlRcBarDefinitionPtr();
  return YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
}

}  // namespace

TEST(CreateDef, EndValuesAndDirectionsFromTheFlags) {
  // Bit 1 of the flags selects startCover and turns the start direction forwards; bit 2 selects
  // endCover. Flags 3 therefore give 25 and 35, and flags 0 give the default 10 at both ends.
  struct Case {
    int32_t flags;
    double start, end;  // storage units
    double startX;      // the start direction's x: backwards along the first segment unless reversed
  } cases[] = {{3, 0.025, 0.035, 1}, {0, 0.010, 0.010, -1}, {1, 0.025, 0.010, 1}};
  int32_t mark = 1;
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    BarDialogParams r = EnteredBar(mark, c.flags);
    ASSERT_EQ(CreateDef(&r), 1) << c.flags;
    EXPECT_EQ(r.marks[0], mark);
    EXPECT_TRUE(TheGlobalStruct().barPoints.isEmpty());
    YlRcBarDefinitionPtr d = DefinitionOf(mark);
    ASSERT_FALSE(d.isNull());
    OdGeVector3d startVector, endVector;
    double start = -1, end = -1;
    d->getCover(&startVector, &endVector, &start, &end);
    EXPECT_NEAR(start, c.start, 1e-9) << c.flags;
    EXPECT_NEAR(end, c.end, 1e-9) << c.flags;
    EXPECT_NEAR(startVector.x, c.startX, 1e-9) << c.flags;
    ++mark;
  }
}

TEST(CreateDef, ClosedOutlinesAndTooFewPoints) {
  ScratchDrawing drawing;
  BarDialogParams r = EnteredBar(5, 3);
  TheGlobalStruct().closed = true;
  TheGlobalStruct().barPoints.append(OdGePoint3d(0, 0, 0));
  ASSERT_EQ(CreateDef(&r), 1);
  // Non-zero seeds, so the zeros expected below must have been written by getCover. A closed
  // outline has no free ends, hence neither directions nor covers, although flags 3 ask for both.
  OdGeVector3d startVector(1, 1, 1), endVector(1, 1, 1);
  double start = -1, end = -1;
  DefinitionOf(5)->getCover(&startVector, &endVector, &start, &end);
  EXPECT_TRUE(startVector.isZeroLength());
  EXPECT_TRUE(endVector.isZeroLength());
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 0.0);
  TheGlobalStruct().closed = false;

  // The points have to be entered again because the successful call above consumed them; cutting
  // them to one then makes the bar too short to define.
  r = EnteredBar(6, 0);
  TheGlobalStruct().barPoints.setLogicalLength(1);
  r.insertPoint[0] = 42;
  ASSERT_TRUE(LoadTextDatabase());
  win::msgBoxClear();
  EXPECT_EQ(CreateDef(&r), 0);
  EXPECT_EQ(r.insertPoint[0], 42);  // nothing changes before the point check passes
  // The message is the database's own, not the stand-in for a missing text.
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].type, 48u);
  EXPECT_EQ(win::msgBoxLog()[0].text.find(u"5314"), std::u16string::npos);
  win::msgBoxClear();
  EXPECT_TRUE(DefinitionOf(6).isNull());
  // A missing record has its own result, -1, apart from the 0 of a record that is refused with a
  // message.
  EXPECT_EQ(CreateDef(nullptr), -1);
}

TEST(CreateDef, AnchorsAndMandrelFactors) {
  // Fetched before the table because the expected factors are read from these settings: bend kind
  // 0 must yield the Bend pair and kind 5 the Hook pair.
  const TZDataBar* settings = CallGetDataBar();
  ASSERT_NE(settings, nullptr);
  struct Case {
    int32_t bendKind;
    double length, factor;  // a length of -1 is given as a multiple and is not converted
    double givenLength;     // storage units
    double under20, over20;
  } cases[] = {
      {0, 100, -1, 0.1, settings->BarTo20Bend, settings->BarUp20Bend},
      {5, -1, 10, -1, settings->BarTo20Hook, settings->BarUp20Hook},
  };
  int32_t mark = 1;
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    BarDialogParams r = EnteredBar(mark, 0);
    r.bendKind = c.bendKind;
    r.anchor.anchorChoice = 1;
    r.anchor.anchorEnds = 1;  // the start only
    r.anchor.anchorAngle = 1.5707963267948966;
    // Exactly one of length and factor is given, the other being -1. A length of 100 is stored as
    // 0.1, while -1 has to come through as -1 and not as -0.001.
    r.anchor.anchorLength = c.length;
    r.anchor.anchorLengthFactor = c.factor;
    r.anchor.anchorBendValue = 4;
    ASSERT_EQ(CreateDef(&r), 1) << c.bendKind;
    YlRcBarDefinitionPtr d = DefinitionOf(mark++);
    ASSERT_FALSE(d.isNull());
    YlRcBarAnchor anchors[2];
    d->getAnchors(anchors);
    EXPECT_EQ(anchors[0].type, 2) << c.bendKind;
    EXPECT_EQ(anchors[1].type, 0) << c.bendKind;
    EXPECT_DOUBLE_EQ(anchors[0].givenLength, c.givenLength) << c.bendKind;
    // The dialog's factors themselves, not multiplied by the diameter.
    EXPECT_DOUBLE_EQ(d->under20, c.under20) << c.bendKind;
    EXPECT_DOUBLE_EQ(d->over20, c.over20) << c.bendKind;
  }
}
