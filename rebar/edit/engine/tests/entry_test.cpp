// The edit entry and the application of its answers: which marks a selection holds whole, the dialog's answer
// written into the mark or into a definition of the selected bars' own, the equal-mark question, the sheet
// left, the modes that refuse, "cmdecho" on every way out, and the property sheet of whole marks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DefinitionFactory.h"
#include "YardDefinitions.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "edit_scene.h"
#include "module_log.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

extern "C" int32_t ChangeProperties(void* owner, const uint32_t* marks, int32_t count);

namespace {

class EditEntry : public ModuleScene {
protected:
  void SetUp() override {
    ModuleScene::SetUp();
    answer(1);
    win::msgBoxClear();
    setEcho(1);
  }
  template <class T>
  void dialogWrites(size_t offset, const T& value) {
    procOf<void (*)(int32_t, const void*, int32_t)>(dialogs, "EditDlg_SetPatch")(static_cast<int32_t>(offset), &value,
                                                                                sizeof value);
  }
  static OdDbObjectId definitionOf(const OdDbObjectId& bar) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(bar.safeOpenObject());
    return reference->getBarDefinitionId();
  }
  static double diameterOf(const OdDbObjectId& definition) {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.safeOpenObject());
    return d->getBarDiameter();
  }
  static int32_t anchorTypes(const OdDbObjectId& definition) {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.safeOpenObject());
    YlRcBarAnchor anchors[2];
    d->getAnchors(anchors);
    return (anchors[0].type != 0 ? 1 : 0) | (anchors[1].type != 0 ? 2 : 0);
  }
  static void setEcho(int16_t v) {
    sds_resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = v;
    sds_setvar(u"cmdecho", &value);
  }
  static int16_t echo() {
    sds_resbuf value{};
    sds_getvar(u"cmdecho", &value);
    return value.resval.rint;
  }
  // The anchorage dialog's answer: a hook of 10 diameters at both ends.
  void hooksAtBothEnds() {
    BarAnchorParams hook;
    hook.anchorChoice = 0;
    hook.anchorEnds = 3;
    hook.anchorAngle = M_PI / 2;
    hook.anchorLength = -1.0;
    hook.anchorLengthFactor = 10.0;
    hook.anchorBendValue = 4.0;
    dialogWrites(0, hook);
  }
};

TEST_F(EditEntry, MarksSelectedWholeOrInPart) {
  const OdDbObjectId four = dictMark(4, {{0, 0, 0}, {1, 0, 0}}), six = dictMark(6, {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId a = reference(four, home), b = reference(four, home);
  const OdDbObjectId c = reference(six, home), d = reference(six, home);
  const OdDbObjectId cutOfA = barCut(a, home), cutOfC = barCut(c, home);
  struct Case {
    const char* what;
    OdArray<OdDbObjectId> selection, partial, whole;
  } cases[] = {
      {"mark 4 whole, one of mark 6's two", list({a, b, c}), list({c}), list({a, b})},
      {"a cut and its bar count once", list({cutOfA, a, b}), {}, list({cutOfA, a, b})},
      {"a cut stands for its bar", list({cutOfA, b, cutOfC}), list({cutOfC}), list({cutOfA, b})},
      {"both marks whole, null ids passed over", list({OdDbObjectId(), d, a, c, b}), {}, list({d, c, a, b})},
  };
  for (const Case& k : cases) {
    OdArray<OdDbObjectId> partial, whole;
    SplitSelectionByMark(k.selection, partial, whole);
    EXPECT_EQ(partial, k.partial) << k.what;
    EXPECT_EQ(whole, k.whole) << k.what;
  }
}

TEST_F(EditEntry, AnchorageOfTheWholeMarkOrOfThePickedBar) {
  const OdDbObjectId five = dictMark(5, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId a = reference(five, home), b = reference(five, home);
  hooksAtBothEnds();
  // The whole mark: both bars take the hooks, under mark 5 still.
  ASSERT_TRUE(EditBars(list({a}), 4, false, -1, nullptr, false));
  EXPECT_EQ(definitionOf(a), definitionOf(b));
  EXPECT_EQ(anchorTypes(definitionOf(a)), 3);
  EXPECT_EQ(markOf(definitionOf(a)), u"5");
  const std::vector<std::string> calls = dialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("AnchorDlg ", 0), 0u);

  // The picked bar of a two-bar mark: a definition of its own under a new mark; the other stays.
  const OdDbObjectId seven = dictMark(7, {{0, 0, 0}, {3, 0, 0}});
  const OdDbObjectId c = reference(seven, home), d = reference(seven, home);
  hooksAtBothEnds();
  ASSERT_TRUE(EditBars(list({c}), 8, false, -1, nullptr, false));
  EXPECT_NE(definitionOf(c), seven);
  EXPECT_EQ(definitionOf(d), seven);
  EXPECT_EQ(anchorTypes(definitionOf(c)), 3);
  EXPECT_EQ(anchorTypes(seven), 0);
  EXPECT_EQ(markOf(definitionOf(c)), u"8");  // the first free mark

  // The only bar of its mark, picked for itself: the mark's own definition changes.
  const OdDbObjectId twenty = dictMark(20, {{0, 0, 0}, {4, 0, 0}});
  const OdDbObjectId e = reference(twenty, home);
  hooksAtBothEnds();
  ASSERT_TRUE(EditBars(list({e}), 8, false, -1, nullptr, false));
  EXPECT_EQ(anchorTypes(definitionOf(e)), 3);
  EXPECT_EQ(markOf(definitionOf(e)), u"20");
}

// The anchorage of one bar of a running-metre mark, picked alone, gives it a plain mark of its own: the yard
// it leaves counts it no more and goes with its last bar, a bar in no cut being one. U gives the bar and the
// count back, REDO takes them again. The yard kept counting the bar, and outlived its last one.
TEST_F(EditEntry, ABarOfAYardMarkGivenAnAnchorageAloneLeavesTheYardsCount) {
  struct Case {
    const char* what;
    int inCut, inNoCut;
    int left;  // the yard's count after the edit
  } cases[] = {{"one of two bars", 2, 0, 1}, {"one of three bars", 3, 0, 2}, {"the only bar in a cut", 1, 1, 1}};
  int32_t next = 90;  // downwards: the mark each edit makes lies past them all
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t mark = next -= 10;
    OdDbObjectId yard, base;
    // A diameter of its own: a base of the same bar would be offered to join.
    const double d = 0.006 + 0.002 * (90 - mark) / 10;
    ASSERT_EQ(AppendYardDefinition(makeBar({{0, 0, 0}, {2, 0, 0}}, d), &mark, &yard, &base, true, 1.0, 0),
              YardRequest::kFiled);
    // Side-view bars of an element away from the origin; placing in the cut counts each, in no cut none.
    std::vector<OdDbObjectId> bars;
    for (int i = 0; i < c.inCut + c.inNoCut; ++i) {
      const OdDbObjectId bar = reference(yard, i < c.inCut ? home : OdDbObjectId());
      YlRcBarReferencePtr placed = bar.safeOpenObject(OdDb::kForWrite);
      placed->setCoordSystem(OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, false);
      placed->setInsPoint(OdGePoint3d(8000 + 500.0 * i, 3000, 1000));
      bars.push_back(bar);
    }
    ASSERT_EQ(YardCountOf(base, yard), c.inCut);
    const double metres = BaseMetresOf(base);
    const OdDbObjectId moved = bars[0];
    db()->startUndoRecord();
    hooksAtBothEnds();
    ASSERT_TRUE(EditBars(list({moved}), 8, false, -1, nullptr, false));
    const OdDbObjectId now = definitionOf(moved);
    const auto asEdited = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_NE(now, yard);
      EXPECT_EQ(definitionOf(moved), now);
      EXPECT_EQ(anchorTypes(now), 3);
      EXPECT_FALSE(erased(yard));
      EXPECT_EQ(YardCountOf(base, yard), c.left);
      EXPECT_DOUBLE_EQ(BaseMetresOf(base), metres - 2.0);  // the moved bar's 2 m leave the schedule
      for (size_t i = 1; i < bars.size(); ++i) EXPECT_EQ(definitionOf(bars[i]), yard);
    };
    asEdited("edited");
    db()->undo();
    EXPECT_EQ(definitionOf(moved), yard);
    EXPECT_EQ(YardCountOf(base, yard), c.inCut);
    EXPECT_DOUBLE_EQ(BaseMetresOf(base), metres);
    db()->redo();
    asEdited("REDO");
    // The yard's other bars erased, the last takes it along; the edited bar stays on its own mark.
    for (size_t i = 1; i < bars.size(); ++i) OdDbEntityPtr(bars[i].openObject(OdDb::kForWrite))->erase();
    EXPECT_TRUE(erased(yard));
    EXPECT_EQ(YardCountOf(base, yard), -1);
    EXPECT_EQ(definitionOf(moved), now);
  }
}

TEST_F(EditEntry, RefusalsChangeNothingAndGiveTheEchoBack) {
  const OdDbObjectId five = dictMark(5, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId a = reference(five, home), b = reference(five, home);
  struct Case {
    const char* what;
    OdArray<OdDbObjectId> selection;
    int32_t mode, answer;
    size_t dialogs;
  } cases[] = {
      {"length step on two bars", list({a, b}), 2, 1, 0},
      {"mode 1", list({a}), 1, 1, 0},
      {"mode 12", list({a}), 12, 1, 0},
      {"anchorage cancelled", list({a}), 4, -1, 1},
      {"sheet left", list({a}), 0, 2, 1},
      {"sheet answering nothing", list({a}), 0, -11111, 1},
      {"sheet failing", list({a}), 0, -1, 1},
      {"sheet ended by a pick code", list({a}), 0, 101, 1},
  };
  for (const Case& k : cases) {
    setEcho(1);
    answer(k.answer);
    hooksAtBothEnds();
    EXPECT_FALSE(EditBars(k.selection, k.mode, false, -1, nullptr, false)) << k.what;
    EXPECT_EQ(echo(), 1) << k.what;
    EXPECT_EQ(dialogCalls().size(), k.dialogs) << k.what;
    EXPECT_EQ(definitionOf(a), five) << k.what;
    EXPECT_EQ(anchorTypes(five), 0) << k.what;
  }
  // The sheet accepted: the echo comes back after an applied edit too.
  answer(37);
  setEcho(1);
  EXPECT_TRUE(EditBars(list({a}), 0, false, -1, nullptr, false));
  EXPECT_EQ(echo(), 1);
}

TEST_F(EditEntry, AnEqualMarkIsOfferedAndNoLeavesTheBars) {
  // Mark 9 has hooks already; the same hooks on mark 5 make it equal to mark 9.
  const OdDbObjectId nine = dictMark(9, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId n = reference(nine, home);
  hooksAtBothEnds();
  ASSERT_TRUE(EditBars(list({n}), 4, false, -1, nullptr, false));
  const OdDbObjectId nineNow = definitionOf(n);
  ASSERT_EQ(markOf(nineNow), u"9");

  for (int no : {1, 0}) {
    const OdDbObjectId five = dictMark(no ? 5 : 6, {{0, 0, 0}, {1, 0, 0}});
    const OdDbObjectId a = reference(five, home), b = reference(five, home);
    win::msgBoxClear();
    win::msgBoxPushAnswer(no ? IDNO : IDYES);
    hooksAtBothEnds();
    EXPECT_TRUE(EditBars(list({a}), 4, false, -1, nullptr, false));
    const std::vector<win::MsgBoxRecord> asked = win::msgBoxLog();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type, MB_YESNO);
    if (no) {
      // No: both bars stay on mark 5, nothing renamed, no descriptions redrawn.
      EXPECT_EQ(definitionOf(a), five);
      EXPECT_EQ(definitionOf(b), five);
      EXPECT_EQ(markOf(five), u"5");
    } else {
      EXPECT_EQ(definitionOf(a), nineNow);
      EXPECT_EQ(definitionOf(b), nineNow);
    }
  }
}

TEST_F(EditEntry, PartOfAMarkTakesANewDiameter) {
  const OdDbObjectId five = dictMark(5, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId a = reference(five, home), b = reference(five, home), c = reference(five, home);
  answer(36);
  dialogWrites(offsetof(BarEditParams, barDiameter), 16.0);
  ASSERT_TRUE(EditBars(list({a, b}), 0, false, -1, nullptr, false));
  const OdDbObjectId made = definitionOf(a);
  EXPECT_NE(made, five);
  EXPECT_EQ(definitionOf(b), made);
  EXPECT_EQ(definitionOf(c), five);
  EXPECT_DOUBLE_EQ(diameterOf(made), 0.016);
  EXPECT_DOUBLE_EQ(diameterOf(five), 0.01);
  EXPECT_FALSE(erased(five));
}

TEST_F(EditEntry, PartOfAMarkEqualToAnotherOrUnderAUsedMark) {
  // Two of mark 4's three bars at 16 mm: a new mark N; the same edit of other marks' bars is equal to N.
  const OdDbObjectId four = dictMark(4, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId first = reference(four, home);
  reference(four, home);
  reference(four, home);
  answer(36);
  dialogWrites(offsetof(BarEditParams, barDiameter), 16.0);
  ASSERT_TRUE(EditBars(list({first}), 0, false, -1, nullptr, false));
  const OdDbObjectId nine = definitionOf(first);
  ASSERT_NE(nine, four);
  for (int yes : {0, 1}) {
    const OdDbObjectId five = dictMark(yes ? 5 : 6, {{0, 0, 0}, {1, 0, 0}});
    const OdDbObjectId a = reference(five, home), b = reference(five, home), c = reference(five, home);
    win::msgBoxClear();
    win::msgBoxPushAnswer(yes ? IDYES : IDNO);
    answer(36);
    dialogWrites(offsetof(BarEditParams, barDiameter), 16.0);
    ASSERT_TRUE(EditBars(list({a, b}), 0, false, -1, nullptr, false));
    EXPECT_EQ(win::msgBoxLog().size(), 1u) << yes;
    EXPECT_EQ(definitionOf(a), yes ? nine : five);
    EXPECT_EQ(definitionOf(b), yes ? nine : five);
    EXPECT_EQ(definitionOf(c), five);
  }
  // A used mark typed for a shape of its own: entered under the first free mark, then renamed to 4.
  procOf<void (*)()>(dialogs, "EditDlg_Clear")();
  const OdDbObjectId seven = dictMark(7, {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId d = reference(seven, home);
  reference(seven, home);
  const auto number = [&](const OdDbObjectId& id) { return std::stoi(win::utf16ToUtf8(markOf(id))); };
  const int32_t nineWas = number(nine), sevenWas = number(seven);
  answer(36);
  dialogWrites(offsetof(BarEditParams, barDiameter), 20.0);
  dialogWrites(offsetof(BarEditParams, itemNumber), int32_t(4));
  ASSERT_TRUE(EditBars(list({d}), 0, false, -1, nullptr, false));
  // The item manager makes room without asking: mark 4 and the used marks right after it move up by one.
  EXPECT_EQ(markOf(definitionOf(d)), u"4");
  EXPECT_EQ(number(four), 5);
  EXPECT_EQ(number(nine), nineWas + 1);
  EXPECT_EQ(number(seven), sevenWas + 1);
}

// A used mark typed in the sheet for part of a mark: the item manager makes room, the bars take the mark.
// U gives every mark its number back and the bars their mark; REDO renumbers again.
TEST_F(EditEntry, AUsedMarkTypedForPartOfAMarkIsTakenBackByUAndRedoneByRedo) {
  const OdDbObjectId four = dictMark(4, {{0, 0, 0}, {1, 0, 0}}), five = dictMark(5, {{0, 0, 0}, {3, 0, 0}});
  const OdDbObjectId seven = dictMark(7, {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId d = reference(seven, home), e = reference(seven, home);
  reference(four, home);
  reference(five, home);
  db()->startUndoRecord();
  answer(36);
  dialogWrites(offsetof(BarEditParams, barDiameter), 20.0);
  dialogWrites(offsetof(BarEditParams, itemNumber), int32_t(4));
  ASSERT_TRUE(EditBars(list({d}), 0, false, -1, nullptr, false));
  const OdDbObjectId made = definitionOf(d);
  const auto asEdited = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(markOf(made), u"4");
    EXPECT_EQ(markOf(four), u"5");
    EXPECT_EQ(markOf(five), u"6");
    EXPECT_EQ(markOf(seven), u"8");  // the new mark was first filed under 6, the first free one
    EXPECT_EQ(definitionOf(d), made);
    EXPECT_EQ(definitionOf(e), seven);
  };
  asEdited("edited");
  db()->undo();
  EXPECT_EQ(markOf(four), u"4");
  EXPECT_EQ(markOf(five), u"5");
  EXPECT_EQ(markOf(seven), u"7");
  EXPECT_EQ(definitionOf(d), seven);
  EXPECT_TRUE(erased(made));
  db()->redo();
  asEdited("REDO");
}

TEST_F(EditEntry, WholeMarkDiameter) {
  const OdDbObjectId five = dictMark(5, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId a = reference(five, home), b = reference(five, home);
  answer(37);
  dialogWrites(offsetof(BarEditParams, barDiameter), 16.0);
  ASSERT_TRUE(EditBars(list({a}), 0, false, -1, nullptr, false));
  EXPECT_EQ(definitionOf(a), definitionOf(b));
  EXPECT_DOUBLE_EQ(diameterOf(definitionOf(a)), 0.016);
  EXPECT_EQ(markOf(definitionOf(a)), u"5");
}

TEST_F(EditEntry, PropertySheetOfWholeMarks) {
  const OdDbObjectId three = dictMark(3, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId bar = reference(three, home);
  const uint32_t marks[] = {3, 99};
  const uint32_t missing[] = {98, 99};
  answer(2);
  EXPECT_EQ(ChangeProperties(nullptr, nullptr, 2), 0);
  EXPECT_EQ(ChangeProperties(nullptr, marks, -1), 0);
  EXPECT_EQ(ChangeProperties(nullptr, marks, 0), 0);
  EXPECT_EQ(ChangeProperties(nullptr, missing, 2), 0);
  EXPECT_TRUE(dialogCalls().empty());
  int owner = 0;
  EXPECT_EQ(ChangeProperties(&owner, marks, 2), 1);
  const std::vector<std::string> calls = dialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The sheet gets the owner window and the item manager's flag.
  BarEditParams expected;
  expected.parentWindow = &owner;
  const std::string hex = calls[0].substr(std::strlen("BarEdit "));
  EXPECT_EQ(hex.substr(0, 16), hexOf(&expected.parentWindow, 8));
  EXPECT_EQ(hex.substr(2 * offsetof(BarEditParams, fromItemManager), 2), "01");
  EXPECT_EQ(hex.substr(2 * offsetof(BarEditParams, itemNumber), 8), hexOf(&(expected.itemNumber = 3), 4));

  // Accepted for the whole mark with a colour: every bar of the mark takes it.
  answer(37);
  dialogWrites(offsetof(BarEditParams, colorIndex), int32_t(3));
  EXPECT_EQ(ChangeProperties(&owner, marks, 1), 1);
  EXPECT_EQ(YlRcBarReference::cast(bar.safeOpenObject())->colorIndex(), 3);
}

// The ring overlap dialog's answers are applied: 37 gives the whole mark the new overlap (by overlap length,
// the start turned back by the change for the first end of a counter-clockwise ring), 36 gives the
// picked ring a definition of its own with the new length (both ends: the start back by half the change),
// the other bar keeping the old; OK (1) applies nothing.
TEST_F(EditEntry, RingOverlapAnswersAreApplied) {
  struct Case {
    const char* what;
    int32_t answer;
    uint8_t byLength;
    double value;  // the overlap or the ring length written by the dialog, storage units
    int32_t position;
    const char16_t* mark;
  };
  const double D = 0.3, d = 0.012, c = D;  // dimensioned to the axis
  const double sweep = 2 * M_PI + 0.5;
  for (const Case& k : {Case{"whole mark, overlap 0.1", 37, 0, 0.1, 1, u"21"},
                        Case{"picked bar, length +0.15", 36, 1, 0.15, 2, u"22"},
                        Case{"OK applies nothing", 1, 0, 0.1, 1, u"23"}}) {
    SCOPED_TRACE(k.what);
    YlRcBarDefinitionPtr hoop(new YlRcBarDefinitionRing(D, OdGeMatrix3d::kIdentity, 0.0, sweep, 0, 0, nullptr, nullptr,
                                                        0.0, 0.0, d, u"B500B", 0.0, k.mark, 0, 0, true, -1, 0,
                                                        u"TT12;ring", -1.0, -1.0),
                              kOdRxObjAttach);
    hoop->appendFormworkCut(home);
    OdDbObjectId ringId;
    ASSERT_EQ(YlRcBarItems(db()).mergeDef(hoop.get(), ringId), 0);
    const OdDbObjectId a = reference(ringId, home), b = reference(ringId, home);
    double filledLength = 0;
    {
      YlRcBarDefinitionRingPtr r = YlRcBarDefinitionRing::cast(ringId.safeOpenObject());
      filledLength = r->getLength(true, true, false, 0);
    }
    answer(k.answer);
    dialogWrites(offsetof(BarEditParams, overlapByLength), k.byLength);
    dialogWrites(offsetof(BarEditParams, overlapPosition), k.position);
    if (k.byLength)
      dialogWrites(offsetof(BarEditParams, ringLength), filledLength + k.value);
    else
      dialogWrites(offsetof(BarEditParams, overlapLength), k.value);
    EditBars(list({a}), 11, false, -1, nullptr, false);
    const auto angles = [](const OdDbObjectId& bar) {
      YlRcBarReferencePtr reference = YlRcBarReference::cast(bar.safeOpenObject());
      YlRcBarDefinitionRingPtr r = YlRcBarDefinitionRing::cast(reference->getBarDefinitionId().safeOpenObject());
      return std::make_pair(r->getStartAngle(), r->getRingAngle());
    };
    const auto [startA, sweepA] = angles(a);
    const auto [startB, sweepB] = angles(b);
    if (k.answer == 37) {
      const double expected = 2 * M_PI + k.value / (0.5 * c);
      EXPECT_NEAR(sweepA, expected, 1e-9);
      EXPECT_NEAR(sweepB, expected, 1e-9);
      EXPECT_NEAR(startA, ReduceAngle(-(expected - sweep)), 1e-9);
      EXPECT_EQ(definitionOf(a), definitionOf(b));
    } else if (k.answer == 36) {
      const double change = k.value / (0.5 * c);
      EXPECT_NEAR(sweepA, sweep + change, 1e-9);
      EXPECT_NEAR(startA, ReduceAngle(-change / 2), 1e-9);
      EXPECT_NEAR(sweepB, sweep, 1e-12);
      EXPECT_NE(definitionOf(a), definitionOf(b));
    } else {
      EXPECT_NEAR(sweepA, sweep, 1e-12);
      EXPECT_NEAR(startA, 0.0, 1e-12);
      EXPECT_EQ(definitionOf(a), definitionOf(b));
    }
    procOf<void (*)()>(dialogs, "EditDlg_Clear")();
  }
}

TEST_F(EditEntry, ARingAmongTheMarksLeavesTheOthersBends) {
  const OdDbObjectId three = dictMark(3, {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.012);
  {
    YlRcBarDefinitionPtr open = three.safeOpenObject(OdDb::kForWrite);
    OdArray<double> fillets;
    fillets.append(0.0);
    fillets.append(0.036);
    fillets.append(0.0);
    open->setBarFillet(fillets, true, nullptr, nullptr, nullptr);
  }
  reference(three, home);
  YlRcBarDefinitionPtr hoop(new YlRcBarDefinitionRing(0.3, OdGeMatrix3d::kIdentity, 0.0, 2 * M_PI, 0, 0, nullptr,
                                                      nullptr, 0.0, 0.0, 0.012, u"B500B", 0.0, u"4", 0, 0, true, -1,
                                                      0, u"TT12;ring", -1.0, -1.0),
                            kOdRxObjAttach);
  hoop->appendFormworkCut(home);
  OdDbObjectId four;
  ASSERT_EQ(YlRcBarItems(db()).mergeDef(hoop.get(), four), 0);
  reference(four, home);
  // Both marks to 16 mm: the bent bar's bend grows by half the change; the ring's empty bend list is no
  // change of it.
  answer(37);
  dialogWrites(offsetof(BarEditParams, barDiameter), 16.0);
  const uint32_t marks[] = {3, 4};
  EXPECT_EQ(ChangeProperties(nullptr, marks, 2), 1);
  OdDbObjectId now;
  ASSERT_EQ(GetBarDefinitionIdByNumber(3, now), 0);
  YlRcBarDefinitionPtr bent = now.safeOpenObject();
  YlRcBarVertexArray vertices;
  bent->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(bent->getBarDiameter(), 0.016);
  ASSERT_EQ(vertices.length(), 3);
  EXPECT_NEAR(vertices[1]->fillet, 0.038, 1e-9);
}

}  // namespace
