// The current element's cuts as the bar dialogs see them: views on offer, active cuts, the cut list.
#include <string>
#include <vector>

#include "BarCutServices.h"
#include "DbSymbolTable.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "formwork_element.h"

namespace {

// The element's three cuts named and typed as given, made the current element of a drawing of its own.
struct Element : ScratchDrawing, FormworkElement {
  // ScratchDrawing is the first base, so get() already has a drawing when FormworkElement is built
  // from it. Both vectors need three entries, since the loop runs over all three cuts.
  Element(std::vector<const char16_t*> names, std::vector<CutType::Type> types) : FormworkElement(get()) {
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForWrite);
      cut.object()->setName(names[i]);
      cut.object()->setType(types[i]);
    }
    SetActualFormwork(id);
  }
  // Runs before the bases are destroyed, so the current element is dropped while its drawing still
  // exists.
  ~Element() { SetActualFormwork(nullptr); }
  OdDbObjectId actual() const {
    return PvReoDbObjectPointer<YlRcFormwork>(id, OdDb::kForRead).object()->getActualCut();
  }
  // Sets the actual cut directly on the element, so a test can prepare its state without the
  // services it is checking.
  void setActual(int i) {
    PvReoDbObjectPointer<YlRcFormwork>(id, OdDb::kForWrite).object()->setActualCut(cuts[i], Formwork::kViewKeep);
  }
};

// At namespace scope because the callback is a plain function with no context argument. It keeps
// its contents between calls, so clear it before each listing.
std::vector<std::u16string> names;
void collect(const char16_t* text) { names.emplace_back(text); }

}  // namespace

// The second and third cases hold the same cuts: passing Z as the direction is what takes the mask
// from 7 to 6. The mask starts at -1 so that the 0 expected without a current element is known to
// have been written.
TEST(BarCutServices, ViewsOnOffer) {
  struct Case {
    std::vector<CutType::Type> types;
    bool alongZ;
    int32_t mask;
  } cases[] = {
      {{CutType::kPlan, CutType::kPlan, CutType::kSide}, false, 4},
      {{CutType::kPlan, CutType::kFront, CutType::kSide}, false, 7},
      {{CutType::kPlan, CutType::kFront, CutType::kSide}, true, 6},  // Z is not perpendicular to itself
  };
  for (const Case& c : cases) {
    Element e({u"A", u"B", u"C"}, c.types);
    int32_t mask = -1;
    const OdGeVector3d z = OdGeVector3d::kZAxis;
    EXPECT_EQ(IsEnableView(&mask, c.alongZ ? &z : nullptr), 1);
    EXPECT_EQ(mask, c.mask);
  }
  SetActualFormwork(nullptr);
  int32_t mask = -1;
  EXPECT_EQ(IsEnableView(&mask, nullptr), 0);
  EXPECT_EQ(mask, 0);
}

TEST(BarCutServices, ActiveCutsAndNames) {
  // There is deliberately no plan cut, so Pudorys has nothing to find, and there are two side
  // cuts, of which Bokorys has to take the first, cut 1.
  Element e({u"A", u"B", u"C"}, {CutType::kFront, CutType::kSide, CutType::kSide});
  EXPECT_FALSE(Pudorys(-1, false));  // no plan cut: nothing changes
  EXPECT_TRUE(e.actual().isNull());
  EXPECT_FALSE(CurrentViewExists(-1));
  EXPECT_TRUE(Bokorys(-1, false));
  EXPECT_EQ(e.actual(), e.cuts[1]);
  // Kind 0 stores the cut as the element's bend cut, where kind -1 above set the actual cut. Kind
  // 5 is refused even though a front cut exists.
  EXPECT_TRUE(Narys(0, false));
  EXPECT_EQ(PvReoDbObjectPointer<YlRcFormwork>(e.id, OdDb::kForRead).object()->getActualCutBend(), e.cuts[0]);
  EXPECT_FALSE(Narys(5, false));
  for (int32_t kind : {-1, 0}) EXPECT_TRUE(CurrentViewExists(kind));
  for (int32_t kind : {1, 3}) EXPECT_FALSE(CurrentViewExists(kind));

  char16_t buffer[100] = u"keep";
  // A kind without a name returns 0 and must leave the caller's buffer alone, which the "keep"
  // text shows. Kind 4 gives "B", the name of cut 1 that Bokorys made actual.
  EXPECT_EQ(GetCutName(3, buffer), 0);
  EXPECT_EQ(GetCutName(1, buffer), 0);
  EXPECT_EQ(std::u16string(buffer), u"keep");
  EXPECT_EQ(GetCutName(4, buffer), 1);
  EXPECT_EQ(std::u16string(buffer), u"B");
}

TEST(BarCutServices, CutListSkipsTemporaryCuts) {
  Element e({u"A", u"TMPX", u"B"}, {CutType::kPlan, CutType::kFront, CutType::kSide});
  struct Case {
    // The index counts in the filtered list, not among the element's cuts: with cut 2 active, "B"
    // is at 1 because TMPX is left out. An active temporary cut has no place in the list and
    // reports 0, the same as cut 0.
    int active;
    int32_t index;
  } cases[] = {{2, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    e.setActual(c.active);
    names.clear();
    int32_t index = 7;
    EXPECT_TRUE(CutNames(&collect, &index));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(index, c.index) << c.active;
  }
}

TEST(BarCutServices, SetCurrentViewLocksLayersAgain) {
  Element e({u"A", u"B", u"C"}, {CutType::kPlan, CutType::kFront, CutType::kSide});
  OdDbObjectId locked;
  {
    OdDbSymbolTablePtr layers = e.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Locked");
    layer->setIsLocked(true);
    locked = layers->add(layer.get());
  }
  // The element and two of its cuts lie on the locked layer, so switching the view has to write to
  // objects there. The lock is checked after failed calls as well as after the successful one.
  for (OdDbObjectId id : {e.id, e.cuts[0], e.cuts[1]}) {
    OdDbEntityPtr entity = id.safeOpenObject(OdDb::kForWrite);
    entity->setLayer(locked);
  }
  // Hidden beforehand, so that the visibility checked after the switch is the work of
  // SetCurrentView.
  PvReoDbObjectPointer<YlRcFormworkCut>(e.cuts[1], OdDb::kForWrite).object()->setVisibility(OdDb::kInvisible);

  EXPECT_FALSE(SetCurrentView(-1, u"Z", true));
  EXPECT_TRUE(IsLayerLocked(locked));
  EXPECT_TRUE(e.actual().isNull());
  EXPECT_FALSE(SetCurrentView(-1, u"b", true));  // names match case-sensitively
  EXPECT_TRUE(SetCurrentView(-1, u"B", true));
  EXPECT_TRUE(IsLayerLocked(locked));
  EXPECT_EQ(e.actual(), e.cuts[1]);
  EXPECT_EQ(OdDbEntityPtr(e.cuts[1].safeOpenObject())->visibility(), OdDb::kVisible);
  EXPECT_FALSE(SetCurrentView(7, u"B", true));
  EXPECT_TRUE(IsLayerLocked(locked));
  // True is also the answer for a null id, so it does not prove that the layer exists.
  EXPECT_TRUE(IsLayerLocked(OdDbObjectId()));  // an id that is no layer
}

namespace {
std::vector<std::pair<std::u16string, OdGeVector3d>> listed;
// Copies the direction out of the pointer, so the list does not depend on how long the caller's
// vector lives.
void collectCut(const char16_t* name, const OdGeVector3d* direction) { listed.emplace_back(name, *direction); }
}  // namespace

TEST(BarCutServices, CutsWithNormals) {
  Element e({u"A", u"TMPX", u"B"}, {CutType::kPlan, CutType::kFront, CutType::kSide});
  listed.clear();
  EXPECT_TRUE(CutsWithVectors(&collectCut));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].first, u"A");
  EXPECT_TRUE(listed[0].second.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_EQ(listed[1].first, u"B");
  EXPECT_TRUE(listed[1].second.isEqualTo(OdGeVector3d::kZAxis));

  // A cut that cannot be opened ends the list; those before it stay reported.
  OdDbObjectPtr(e.cuts[1].safeOpenObject(OdDb::kForWrite))->erase();
  // Only "A" is expected now. "B" could still be opened, but it comes after the erased cut and is
  // never reached.
  listed.clear();
  EXPECT_FALSE(CutsWithVectors(&collectCut));
  EXPECT_EQ(listed.size(), 1u);

  e.erase();
  listed.clear();
  EXPECT_FALSE(CutsWithVectors(&collectCut));
  EXPECT_TRUE(listed.empty());
}

// The button needs two cuts whose normals are perpendicular to the reference's. With cut 2 (Z) as
// reference, cuts 0 (X) and 1 (-Y) both qualify; turning cut 1 to Z or erasing cut 0 leaves one
// and disables it. The temporary cut TMPX counts here, unlike in the cut lists.
TEST(BarCutServices, VisibilityButtonWantsTwoPerpendicularCuts) {
  // Cut normals are X, -Y and Z; the reference is the actual cut of the kind.
  struct Case {
    int32_t kind;
    int reference;     // cut index remembered for the kind, -1 none
    bool tiltSecond;   // cut 1 turned to share the reference's normal Z
    bool eraseFirst;   // cut 0 cannot be opened: skipped
    bool enabled;
  } cases[] = {
      {0, 2, false, false, true},  {1, 2, false, false, true}, {2, 2, false, false, true},
      {-1, 2, false, false, true}, {7, 2, false, false, true}, {-1, 2, true, false, false},
      {-1, 2, false, true, false}, {0, -1, false, false, false},
  };
  for (const Case& c : cases) {
    Element e({u"A", u"TMPX", u"B"}, {CutType::kPlan, CutType::kFront, CutType::kSide});
    if (c.reference >= 0) {
      // Kinds other than 0, 1 and 2 take the actual cut as their reference, so -1 and 7 must
      // behave alike.
      const bool general = c.kind != 0 && c.kind != 1 && c.kind != 2;
      e.remember(c.kind == 0 ? c.reference : -1, c.kind == 1 ? c.reference : -1,
                 c.kind == 2 ? c.reference : -1, general ? c.reference : -1);
    }
    if (c.tiltSecond)
      PvReoDbObjectPointer<YlRcFormworkCut>(e.cuts[1], OdDb::kForWrite)
          .object()
          ->setCoordSystem(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    if (c.eraseFirst) OdDbObjectPtr(e.cuts[0].safeOpenObject(OdDb::kForWrite))->erase();
    EXPECT_EQ(VisButtonEnabled(c.kind), c.enabled) << c.kind << " " << c.reference;
  }
  SetActualFormwork(nullptr);
  EXPECT_FALSE(VisButtonEnabled(-1));
}
