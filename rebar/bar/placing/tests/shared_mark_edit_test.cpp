// A grip edit of a placed bar whose mark has another bar: the edited bar takes a new mark and the other
// keeps the old one and its shape, wherever the drawing holds it (its cut's list, no cut, a cut that does
// not list it, another element, an erased cut whose bars come back with it). U gives back both bars and
// the mark; REDO takes the edit again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PvReoDbObjectPointer.h"
#include "YardDefinitions.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "grip_env.h"
#include "input_env.h"
#include "row_env.h"

namespace {

// Where the mark's other bar lies.
enum class Other { kSameCut, kInNoCut, kUnlisted, kOtherElement, kErasedCut };
struct Place {
  const char* what;
  Other other;
};
const Place kPlaces[] = {{"in the same cut", Other::kSameCut},
                         {"in no cut", Other::kInNoCut},
                         {"unlisted by its cut", Other::kUnlisted},
                         {"in another element", Other::kOtherElement},
                         {"in an erased cut", Other::kErasedCut}};

// The grip edit: the straight bar's end grip dragged 1000 along it.
OdResult Lengthen(OdDbObjectId bar) {
  YlRcBarReferencePtr open = bar.openObject(OdDb::kForWrite);
  return open->moveGripPointsAt(OdIntArray({1}), OdGeVector3d(1000, 0, 0));
}

OdDbObjectId DefinitionOf(OdDbObjectId placed) {
  YlRcBarReferencePtr reference = placed.openObject(OdDb::kForRead, true);
  return reference->getBarDefinitionId();
}

// A straight bar of the definition in the side view (the cut's plane XZ) of an element away from the
// origin; listed by the cut when asked, and the cut noted in the definition's list.
OdDbObjectId PlaceInSideView(OdDbDatabase* db, OdDbObjectId definition, OdDbObjectId cutId, double x, bool listed) {
  const OdDbObjectId id = appendToModel(
      db, YlRcBarReferencePtr(new YlRcBarReference(OdGePoint3d(x, 200, 1000), OdGeVector3d::kXAxis,
                                                   OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, cutId, definition,
                                                   YlRcCoverArray(), 1.0),
                              kOdRxObjAttach)
              .get());
  if (cutId.isNull()) return id;
  YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
  if (listed) EXPECT_EQ(YlRcFormworkCut::cast(cutId.openObject(OdDb::kForWrite))->appendBarReference(id), 0);
  return id;
}

// A straight plain mark of the length (metres) filed under the next number.
OdDbObjectId FileStraight(double length) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {length, 0, 0}});
  const Orva::ErrorStatus filed = d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_TRUE(filed == 0 || filed == 44) << filed;
  return d->objectId();
}

// The count the base files for the yard; -1 when it does not list it.
int32_t CountOf(OdDbObjectId baseId, OdDbObjectId yardId) {
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForRead, true));
  for (const YlRcDefToYard& member : base->getMembers())
    if (member.yardId == yardId) return member.count;
  return -1;
}

// A yard under a base of number 5 (a straight bar of 1 m) and, with a bar in the side view at 2500, a plain
// mark of 3 m that bears the yard's number: what the yard's number must never be taken for.
struct YardBesidePlain {
  OdDbObjectId mark, base, unrelated, unrelatedBar;
  OdString unrelatedMark;
};
void FileYardBesidePlain(OdDbDatabase* db, OdDbObjectId cut, YardBesidePlain& y) {
  int32_t number = 5;
  YlRcBarDefinitionPtr shape = addStraightBar(db).safeOpenObject();
  ASSERT_EQ(AppendYardDefinition(shape, &number, &y.mark, &y.base, true, 1.0, 0), YardRequest::kFiled);
  y.unrelated = FileStraight(3);
  y.unrelatedBar = PlaceInSideView(db, y.unrelated, cut, 2500, true);
  y.unrelatedMark = YlRcBarDefinition::cast(y.unrelated.openObject())->getNrItem();
  ASSERT_EQ(OdString(YlRcBarDefinition::cast(y.mark.openObject())->getNrItem()), y.unrelatedMark);
}

class SharedMarkEdit : public ::testing::Test {
protected:
  void SetUp() override {
    LoadEditStandIns();
    UseTexts();
    UseCutViews();
  }
  OdDbDatabase* db() const { return hostDatabase(); }
  ScratchDrawing drawing;
};

}  // namespace

TEST_F(SharedMarkEdit, TheOtherBarOfTheMarkKeepsItsShapeWhereverItLies) {
  for (const bool yard : {false, true})
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(std::string(yard ? "yard mark, other bar " : "plain mark, other bar ") + place.what);
      ScratchDrawing scratch;
      FormworkElement element(db()), second(db());
      OdDbObjectId mark, base;
      if (yard) {
        int32_t number = 5;
        YlRcBarDefinitionPtr shape = addStraightBar(db()).safeOpenObject();
        ASSERT_EQ(AppendYardDefinition(shape, &number, &mark, &base, true, 1.0, 0), YardRequest::kFiled);
      } else {
        mark = FileStraight(1);
      }
      const OdDbObjectId edited = PlaceInSideView(db(), mark, element.cuts[1], 0, true);
      OdDbObjectId otherCut;
      switch (place.other) {
        case Other::kSameCut: otherCut = element.cuts[1]; break;
        case Other::kInNoCut: break;
        case Other::kUnlisted: otherCut = element.cuts[1]; break;
        case Other::kOtherElement:
        case Other::kErasedCut: otherCut = second.cuts[1]; break;
      }
      const OdDbObjectId other = PlaceInSideView(db(), mark, otherCut, 500, place.other != Other::kUnlisted);
      const std::vector<OdGePoint3d> shape = definitionPoints(mark);
      ASSERT_EQ(shape.size(), 2u);
      const bool erasedCut = place.other == Other::kErasedCut;
      const int32_t placed = yard ? CountOf(base, mark) : 0;
      if (erasedCut) {
        // A named cut's erase takes the bars it lists along.
        db()->startUndoRecord();
        YlRcFormworkCutPtr cut = second.cuts[1].openObject(OdDb::kForWrite);
        cut->setName(u"A");
        ASSERT_EQ(cut->erase(), eOk);
        cut.release();
        ASSERT_TRUE(other.isErased());
      }
      const int32_t counted = yard ? CountOf(base, mark) : 0;

      db()->startUndoRecord();
      ASSERT_EQ(Lengthen(edited), eOk);
      const OdDbObjectId now = DefinitionOf(edited);
      const std::vector<OdGePoint3d> newShape = definitionPoints(now);
      // A yard goes with its last live bar: an erased cut's bar is no longer counted.
      const bool yardGone = yard && erasedCut;
      const auto asEdited = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NE(now, mark);
        EXPECT_EQ(mark.isErased(), yardGone);
        EXPECT_EQ(DefinitionOf(other), mark);
        EXPECT_EQ(definitionPoints(mark), shape);
        ASSERT_EQ(newShape.size(), 2u);
        EXPECT_NEAR(newShape[1].x, 2000, 1e-6);
        if (!yard) return;
        EXPECT_EQ(CountOf(base, mark), yardGone ? -1 : 1);  // the other bar
        EXPECT_EQ(CountOf(base, now), 1);
      };
      const auto asBefore = [&](const char* when, int32_t count) {
        SCOPED_TRACE(when);
        EXPECT_EQ(DefinitionOf(edited), mark);
        EXPECT_EQ(DefinitionOf(other), mark);
        EXPECT_EQ(definitionPoints(mark), shape);
        EXPECT_FALSE(mark.isErased());
        if (now != mark) EXPECT_TRUE(now.isErased());
        if (yard) EXPECT_EQ(CountOf(base, mark), count);
      };
      asEdited("edited");
      db()->undo();
      asBefore("U", counted);
      db()->redo();
      EXPECT_EQ(DefinitionOf(edited), now);
      asEdited("REDO");
      if (erasedCut) {
        // U of the edit and of the erase give the cut's bar back as it was.
        db()->undo();
        db()->undo();
        EXPECT_FALSE(second.cuts[1].isErased());
        EXPECT_FALSE(other.isErased());
        asBefore("U, U", placed);
      }
    }
}

// The edited shape is another mark's: the bar takes that mark, and its old one stays for the other bar
// (whose mark's erase would take a bar in no cut or unlisted along).
TEST_F(SharedMarkEdit, AnEditOntoAnotherMarkLeavesTheOldMarkToTheOtherBar) {
  for (const Place& place : kPlaces) {
    if (place.other == Other::kOtherElement || place.other == Other::kErasedCut) continue;
    SCOPED_TRACE(place.what);
    ScratchDrawing scratch;
    FormworkElement element(db());
    const OdDbObjectId mark = FileStraight(1), equal = FileStraight(2);
    ASSERT_NE(mark, equal);
    const OdDbObjectId edited = PlaceInSideView(db(), mark, element.cuts[1], 0, true);
    const OdDbObjectId other = PlaceInSideView(db(), mark, place.other == Other::kInNoCut ? OdDbObjectId() : element.cuts[1],
                                               500, place.other != Other::kUnlisted);
    const std::vector<OdGePoint3d> shape = definitionPoints(mark);
    db()->startUndoRecord();
    ASSERT_EQ(Lengthen(edited), eOk);
    const auto asEdited = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(DefinitionOf(edited), equal);
      EXPECT_FALSE(mark.isErased());
      EXPECT_FALSE(other.isErased());
      EXPECT_EQ(DefinitionOf(other), mark);
      EXPECT_EQ(definitionPoints(mark), shape);
    };
    asEdited("edited");
    db()->undo();
    EXPECT_EQ(DefinitionOf(edited), mark);
    EXPECT_FALSE(other.isErased());
    EXPECT_EQ(definitionPoints(mark), shape);
    db()->redo();
    asEdited("REDO");
  }
}

// A yard's last live bar leaves it while an erased cut still holds another bar naming it, so the yard goes.
// Un-erasing the cut (OOPS) brings that bar back, and the yard with it into its base; a bar erased on its own
// before stays erased. U takes the OOPS back, REDO gives it again.
TEST_F(SharedMarkEdit, ABarBroughtBackWithItsCutBringsItsYardBack) {
  enum class Leaves { kGripEdit, kErased, kRefiled };
  const struct {
    const char* what;
    Leaves how;
  } kWays[] = {{"grip edit of the other bar", Leaves::kGripEdit},
               {"the other bar erased alone", Leaves::kErased},
               {"the other bar refiled under another yard", Leaves::kRefiled}};
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.what);
    ScratchDrawing scratch;
    FormworkElement element(db()), second(db());
    OdDbObjectId mark, base, otherYard, otherBase;
    int32_t number = 5;
    YlRcBarDefinitionPtr shape = addStraightBar(db()).safeOpenObject();
    ASSERT_EQ(AppendYardDefinition(shape, &number, &mark, &base, true, 1.0, 0), YardRequest::kFiled);
    shape.release();
    const OdDbObjectId last = PlaceInSideView(db(), mark, element.cuts[1], 0, true);
    const OdDbObjectId inCut = PlaceInSideView(db(), mark, second.cuts[1], 500, true);
    db()->startUndoRecord();
    {
      YlRcFormworkCutPtr cut = second.cuts[1].openObject(OdDb::kForWrite);
      cut->setName(u"A");
      ASSERT_EQ(cut->erase(), eOk);
    }
    ASSERT_TRUE(inCut.isErased());
    db()->startUndoRecord();
    switch (way.how) {
      case Leaves::kGripEdit: ASSERT_EQ(Lengthen(last), eOk); break;
      case Leaves::kErased: {
        YlRcBarReferencePtr bar = last.openObject(OdDb::kForWrite);
        ASSERT_EQ(bar->erase(), eOk);
        break;
      }
      case Leaves::kRefiled: {
        int32_t six = 6;
        YlRcBarDefinitionPtr longer = makeBar({{0, 0, 0}, {2, 0, 0}});
        ASSERT_EQ(AppendYardDefinition(longer, &six, &otherYard, &otherBase, true, 1.0, 0), YardRequest::kFiled);
        ASSERT_NE(otherYard, mark);
        YlRcBarReferencePtr bar = last.openObject(OdDb::kForWrite);
        PointBarAtYard(bar.get(), otherYard, mark);
        break;
      }
    }
    ASSERT_TRUE(mark.isErased());  // nothing live names it
    EXPECT_EQ(CountOf(base, mark), -1);

    db()->startUndoRecord();
    {
      YlRcFormworkCutPtr cut = second.cuts[1].openObject(OdDb::kForWrite, true);
      ASSERT_EQ(cut->erase(false), eOk);
    }
    const auto broughtBack = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_FALSE(inCut.isErased());
      EXPECT_EQ(DefinitionOf(inCut), mark);
      EXPECT_FALSE(mark.isErased());
      EXPECT_EQ(CountOf(base, mark), 1);
      EXPECT_EQ(last.isErased(), way.how == Leaves::kErased);
      if (way.how != Leaves::kErased) EXPECT_NE(DefinitionOf(last), mark);
    };
    broughtBack("OOPS");
    db()->undo();
    EXPECT_TRUE(inCut.isErased());
    EXPECT_TRUE(mark.isErased());
    EXPECT_EQ(CountOf(base, mark), -1);
    db()->redo();
    broughtBack("REDO");
  }
}

// A yard bar's grip edit onto the shape of a plain mark already filed: the bar goes to a yard of that shape
// of its own, and the plain mark (the edit's match, not a definition the edit made) stays with its bar.
TEST_F(SharedMarkEdit, AYardBarEditedOntoAPlainMarksShapeLeavesThatMark) {
  FormworkElement element(db());
  int32_t number = 5;
  OdDbObjectId mark, base;
  YlRcBarDefinitionPtr shape = addStraightBar(db()).safeOpenObject();
  ASSERT_EQ(AppendYardDefinition(shape, &number, &mark, &base, true, 1.0, 0), YardRequest::kFiled);
  const OdDbObjectId edited = PlaceInSideView(db(), mark, element.cuts[1], 0, true);
  const OdDbObjectId other = PlaceInSideView(db(), mark, element.cuts[1], 500, true);
  const OdDbObjectId plain = FileStraight(2);
  const OdDbObjectId plainBar = PlaceInSideView(db(), plain, element.cuts[1], 1500, true);
  const int32_t placed = CountOf(base, mark);
  db()->startUndoRecord();
  ASSERT_EQ(Lengthen(edited), eOk);
  const OdDbObjectId now = DefinitionOf(edited);
  const auto asEdited = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(plain.isErased());
    EXPECT_FALSE(plainBar.isErased());
    EXPECT_EQ(DefinitionOf(plainBar), plain);
    EXPECT_NE(now, plain);
    EXPECT_NE(now, mark);
    EXPECT_EQ(DefinitionOf(other), mark);
    EXPECT_EQ(CountOf(base, mark), 1);
    EXPECT_EQ(CountOf(base, now), 1);
  };
  asEdited("edited");
  db()->undo();
  EXPECT_EQ(DefinitionOf(edited), mark);
  EXPECT_EQ(CountOf(base, mark), placed);
  EXPECT_TRUE(now.isErased());
  EXPECT_FALSE(plain.isErased());
  EXPECT_FALSE(plainBar.isErased());
  db()->redo();
  EXPECT_EQ(DefinitionOf(edited), now);
  asEdited("REDO");
}

// A yard bar's grip edit onto a shape the drawing holds already, as a plain mark or as a yard of its own base
// or of another: the bar goes to a yard of that shape under its base, the mark it matched keeps its number and
// its bar, and the yard it left goes when it was its only bar. U and REDO give each state back whole. A
// selection an earlier command left, of a plain mark numbered like the yard, changes none of it.
TEST_F(SharedMarkEdit, AYardBarEditedOntoAnExistingShapeLeavesThatMarkAndItsBar) {
  enum class Onto { kPlain, kYardOfItsBase, kYardOfAnotherBase };
  const struct {
    const char* what;
    Onto onto;
    bool alone;
  } kCases[] = {{"a plain mark, the yard's only bar", Onto::kPlain, true},
                {"a plain mark, one of two bars", Onto::kPlain, false},
                {"a yard of its base, the yard's only bar", Onto::kYardOfItsBase, true},
                {"a yard of its base, one of two bars", Onto::kYardOfItsBase, false},
                {"a yard of another base, the yard's only bar", Onto::kYardOfAnotherBase, true},
                {"a yard of another base, one of two bars", Onto::kYardOfAnotherBase, false}};
  for (const bool leftSelected : {false, true})
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(leftSelected ? "the unrelated bar left selected" : "nothing selected");
    ScratchDrawing scratch;
    FormworkElement element(db());
    YardBesidePlain y;
    ASSERT_NO_FATAL_FAILURE(FileYardBesidePlain(db(), element.cuts[1], y));
    const OdDbObjectId mark = y.mark, base = y.base, unrelated = y.unrelated, unrelatedBar = y.unrelatedBar;
    const OdString unrelatedMark = y.unrelatedMark;
    const OdDbObjectId edited = PlaceInSideView(db(), mark, element.cuts[1], 0, true);
    const OdDbObjectId other = c.alone ? OdDbObjectId() : PlaceInSideView(db(), mark, element.cuts[1], 500, true);
    OdDbObjectId target, targetBase;
    if (c.onto == Onto::kPlain) {
      target = FileStraight(2);
    } else {
      int32_t targetNumber = c.onto == Onto::kYardOfItsBase ? 5 : 6;
      ASSERT_EQ(AppendYardDefinition(makeBar({{0, 0, 0}, {2, 0, 0}}), &targetNumber, &target, &targetBase,
                                     c.onto == Onto::kYardOfAnotherBase, 1.0, 0),
                YardRequest::kFiled);
    }
    const OdDbObjectId targetBar = PlaceInSideView(db(), target, element.cuts[1], 1500, true);
    const OdString targetMark = YlRcBarDefinition::cast(target.openObject())->getNrItem();
    const int32_t placed = CountOf(base, mark);
    const int32_t targetCount = targetBase.isNull() ? 0 : CountOf(targetBase, target);
    // Cleared however the case ends, so that no later case or test meets it.
    struct Deselect {
      ~Deselect() { SelectPickfirst({}); }
    } deselect;
    if (leftSelected) SelectPickfirst({unrelatedBar});
    const auto untouched = [&]() {
      EXPECT_FALSE(target.isErased());
      EXPECT_FALSE(targetBar.isErased());
      EXPECT_EQ(DefinitionOf(targetBar), target);
      EXPECT_EQ(OdString(YlRcBarDefinition::cast(target.openObject())->getNrItem()), targetMark);
      if (!targetBase.isNull() && targetBase != base) EXPECT_EQ(CountOf(targetBase, target), targetCount);
      EXPECT_FALSE(unrelated.isErased());
      EXPECT_FALSE(unrelatedBar.isErased());
      EXPECT_EQ(DefinitionOf(unrelatedBar), unrelated);
      EXPECT_EQ(OdString(YlRcBarDefinition::cast(unrelated.openObject())->getNrItem()), unrelatedMark);
      if (!other.isNull()) EXPECT_EQ(DefinitionOf(other), mark);
    };
    db()->startUndoRecord();
    ASSERT_EQ(Lengthen(edited), eOk);
    const OdDbObjectId now = DefinitionOf(edited);
    const auto asEdited = [&](const char* when) {
      SCOPED_TRACE(when);
      untouched();
      EXPECT_FALSE(now.isErased());
      EXPECT_FALSE(mark.isErased());
      EXPECT_EQ(CountOf(base, mark), 1);
      // The yard's only bar reshapes the yard itself; one of two leaves it for a yard of the new shape.
      if (c.alone) {
        EXPECT_EQ(now, mark);
        EXPECT_NEAR(definitionPoints(mark).back().x, 2000, 1e-6);
      } else if (now == target) {
        EXPECT_EQ(CountOf(base, target), targetCount + 1);
      } else {
        EXPECT_EQ(CountOf(base, now), 1);
        if (targetBase == base) EXPECT_EQ(CountOf(base, target), targetCount);
      }
    };
    asEdited("edited");
    db()->undo();
    {
      SCOPED_TRACE("U");
      untouched();
      EXPECT_EQ(DefinitionOf(edited), mark);
      EXPECT_FALSE(mark.isErased());
      EXPECT_NEAR(definitionPoints(mark).back().x, 1000, 1e-6);
      EXPECT_EQ(CountOf(base, mark), placed);
      if (now != target && now != mark) EXPECT_TRUE(now.isErased());
      if (targetBase == base) EXPECT_EQ(CountOf(base, target), targetCount);
    }
    db()->redo();
    EXPECT_EQ(DefinitionOf(edited), now);
    asEdited("REDO");
  }
}

// The yard's only bar edited while the yard is noted in a second cut too, onto a plain mark's shape: the bar
// leaves the yard, and a plain mark numbered like the yard is not taken for the mark it left. U and REDO
// give the drawing back.
TEST_F(SharedMarkEdit, AYardInTwoCutsLeftByItsOnlyBarKeepsAPlainMarkOfItsNumber) {
  FormworkElement element(db());
  YardBesidePlain y;
  ASSERT_NO_FATAL_FAILURE(FileYardBesidePlain(db(), element.cuts[1], y));
  const OdDbObjectId mark = y.mark, unrelated = y.unrelated, unrelatedBar = y.unrelatedBar;
  const OdString unrelatedMark = y.unrelatedMark;
  const OdDbObjectId edited = PlaceInSideView(db(), mark, element.cuts[1], 0, true);
  YlRcBarDefinition::cast(mark.openObject(OdDb::kForWrite))->appendFormworkCut(element.cuts[0]);
  const OdDbObjectId target = FileStraight(2);
  const OdDbObjectId targetBar = PlaceInSideView(db(), target, element.cuts[1], 1500, true);
  const auto untouched = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(unrelated.isErased());
    EXPECT_FALSE(unrelatedBar.isErased());
    EXPECT_EQ(DefinitionOf(unrelatedBar), unrelated);
    EXPECT_EQ(OdString(YlRcBarDefinition::cast(unrelated.openObject())->getNrItem()), unrelatedMark);
    EXPECT_FALSE(target.isErased());
    EXPECT_EQ(DefinitionOf(targetBar), target);
  };
  db()->startUndoRecord();
  ASSERT_EQ(Lengthen(edited), eOk);
  const OdDbObjectId now = DefinitionOf(edited);
  EXPECT_NE(now, target);
  EXPECT_FALSE(now.isErased());
  untouched("edited");
  db()->undo();
  untouched("U");
  EXPECT_EQ(DefinitionOf(edited), mark);
  EXPECT_FALSE(mark.isErased());
  EXPECT_NEAR(definitionPoints(mark).back().x, 1000, 1e-6);
  db()->redo();
  EXPECT_EQ(DefinitionOf(edited), now);
  EXPECT_FALSE(now.isErased());
  untouched("REDO");
}

// The shape grips of a B4 yard bar (V0 moved along its leg) and of a T9 one (its middle bend moved) of a yard
// with two bars: the edited bar goes to a yard of the new shape under its base, whether the shape is new, a
// plain mark's or another base's yard's, and that mark keeps its bar. U and REDO give each state back whole.
TEST_F(SharedMarkEdit, AYardBarsShapeGripFilesItsNewShapeUnderItsBase) {
  enum class Onto { kNewShape, kPlain, kYardOfAnotherBase };
  const struct {
    const char* what;
    Onto onto;
  } kCases[] = {{"a new shape", Onto::kNewShape}, {"a plain mark's shape", Onto::kPlain},
                {"the shape of another base's yard", Onto::kYardOfAnotherBase}};
  // Each shape as placed and as its grip leaves it (drawing frame X, Z of the side view).
  const double k = 0.25 / std::sqrt(1.25);
  const struct {
    const char* what;
    std::function<YlRcBarDefinitionPtr()> before, after;
    int grip;
    OdGeVector3d offset;
  } kShapes[] = {
      {"B4",
       [] {
         return makeBar({{0, 0, 0}, {0.5, -1, 0}, {2.5, -1, 0}, {2.5, 1, 0}, {0.5, 1, 0}, {0.5, -1.5, 0}}, 0.01, 0.01,
                        -1, 22);
       },
       [k] {
         return makeBar({{0.5 * k, -k, 0}, {0.5, -1, 0}, {2.5, -1, 0}, {2.5, 1, 0}, {0.5, 1, 0}, {0.5, -1.5, 0}}, 0.01,
                        0.01, -1, 22);
       },
       0, {250, 0, -500}},
      {"T9",
       [] {
         return makeBar({{0, 0, 0, true}, {-0.5, 0.5, 0}, {0, 1, 0}, {2, 1, 0, true}, {2.5, 0.5, 0}, {2, 0, 0},
                         {1, 0, 0, true}, {0.5, -0.5, 0}, {1, -1, 0}},
                        0.01, 0.01, -1, 17);
       },
       // As the mark files it: turned so that its first leg runs along X, the middle bend 25 mm across.
       [] {
         const double r = std::sqrt(0.5), a = r - 0.025, b = 2 * r - 0.025, c = 3 * r - 0.025;
         return makeBar({{0, 0, 0, true}, {r, 0, 0}, {r, r, 0}, {-a, c, 0, true}, {-b, c, 0}, {-b, b, 0},
                         {-r, r, 0, true}, {-r, 0, 0}, {-2 * r, 0, 0}},
                        0.01, 0.01, -1, 17);
       },
       8, {100, 0, 50}},
  };
  for (const auto& shape : kShapes)
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(shape.what) + ", " + c.what);
      ScratchDrawing scratch;
      FormworkElement element(db());
      int32_t number = 5;
      OdDbObjectId mark, base;
      ASSERT_EQ(AppendYardDefinition(shape.before(), &number, &mark, &base, true, 1.0, 0), YardRequest::kFiled);
      const OdDbObjectId edited = PlaceInSideView(db(), mark, element.cuts[1], 0, true);
      const OdDbObjectId other = PlaceInSideView(db(), mark, element.cuts[1], 3000, true);
      OdDbObjectId target, targetBase;
      if (c.onto == Onto::kPlain) {
        YlRcBarDefinitionPtr d = shape.after();
        const Orva::ErrorStatus filed = d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false);
        ASSERT_TRUE(filed == 0 || filed == 44) << filed;
        target = d->objectId();
      } else if (c.onto == Onto::kYardOfAnotherBase) {
        int32_t six = 6;
        ASSERT_EQ(AppendYardDefinition(shape.after(), &six, &target, &targetBase, true, 1.0, 0), YardRequest::kFiled);
      }
      const OdDbObjectId targetBar =
          target.isNull() ? OdDbObjectId() : PlaceInSideView(db(), target, element.cuts[1], 6000, true);
      const int32_t targetCount = targetBase.isNull() ? 0 : CountOf(targetBase, target);
      const double metres = BaseMetresOf(base);
      db()->startUndoRecord();
      {
        YlRcBarReferencePtr open = edited.openObject(OdDb::kForWrite);
        // The shape grips pass the definition's answer on: an equal plain mark found (31), else a new mark made
        // (118); yards are not searched.
        const OdResult moved = open->moveGripPointsAt(OdIntArray({shape.grip}), shape.offset);
        ASSERT_EQ(moved, static_cast<OdResult>(c.onto == Onto::kPlain ? 31 : 118));
      }
      const OdDbObjectId now = DefinitionOf(edited);
      const auto asEdited = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NE(now, mark);
        EXPECT_NE(now, target);
        YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(now.openObject());
        ASSERT_FALSE(yard.isNull());
        EXPECT_EQ(yard->resolvedBaseId(), base);
        EXPECT_EQ(CountOf(base, now), 1);
        EXPECT_EQ(CountOf(base, mark), 1);
        EXPECT_EQ(DefinitionOf(other), mark);
        EXPECT_LT(BaseMetresOf(base), metres);
        if (target.isNull()) return;
        EXPECT_FALSE(target.isErased());
        EXPECT_EQ(DefinitionOf(targetBar), target);
        if (!targetBase.isNull()) EXPECT_EQ(CountOf(targetBase, target), targetCount);
      };
      asEdited("edited");
      db()->undo();
      {
        SCOPED_TRACE("U");
        EXPECT_EQ(DefinitionOf(edited), mark);
        EXPECT_EQ(CountOf(base, mark), 2);
        EXPECT_TRUE(now.isErased());
        EXPECT_DOUBLE_EQ(BaseMetresOf(base), metres);
        if (!target.isNull()) EXPECT_FALSE(target.isErased());
      }
      db()->redo();
      EXPECT_EQ(DefinitionOf(edited), now);
      asEdited("REDO");
    }
}
