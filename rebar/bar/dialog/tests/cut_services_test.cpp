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
  Element(std::vector<const char16_t*> names, std::vector<CutType::Type> types) : FormworkElement(get()) {
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForWrite);
      cut.object()->setName(names[i]);
      cut.object()->setType(types[i]);
    }
    SetActualFormwork(id);
  }
  ~Element() { SetActualFormwork(nullptr); }
  OdDbObjectId actual() const {
    return PvReoDbObjectPointer<YlRcFormwork>(id, OdDb::kForRead).object()->getActualCut();
  }
  void setActual(int i) {
    PvReoDbObjectPointer<YlRcFormwork>(id, OdDb::kForWrite).object()->setActualCut(cuts[i], Formwork::kViewKeep);
  }
};

std::vector<std::u16string> names;
void collect(const char16_t* text) { names.emplace_back(text); }

}  // namespace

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
  Element e({u"A", u"B", u"C"}, {CutType::kFront, CutType::kSide, CutType::kSide});
  EXPECT_FALSE(Pudorys(-1, false));  // no plan cut: nothing changes
  EXPECT_TRUE(e.actual().isNull());
  EXPECT_FALSE(CurrentViewExists(-1));
  EXPECT_TRUE(Bokorys(-1, false));
  EXPECT_EQ(e.actual(), e.cuts[1]);
  EXPECT_TRUE(Narys(0, false));
  EXPECT_EQ(PvReoDbObjectPointer<YlRcFormwork>(e.id, OdDb::kForRead).object()->getActualCutBend(), e.cuts[0]);
  EXPECT_FALSE(Narys(5, false));
  for (int32_t kind : {-1, 0}) EXPECT_TRUE(CurrentViewExists(kind));
  for (int32_t kind : {1, 3}) EXPECT_FALSE(CurrentViewExists(kind));

  char16_t buffer[100] = u"keep";
  EXPECT_EQ(GetCutName(3, buffer), 0);
  EXPECT_EQ(GetCutName(1, buffer), 0);
  EXPECT_EQ(std::u16string(buffer), u"keep");
  EXPECT_EQ(GetCutName(4, buffer), 1);
  EXPECT_EQ(std::u16string(buffer), u"B");
}

TEST(BarCutServices, CutListSkipsTemporaryCuts) {
  Element e({u"A", u"TMPX", u"B"}, {CutType::kPlan, CutType::kFront, CutType::kSide});
  struct Case {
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
  for (OdDbObjectId id : {e.id, e.cuts[0], e.cuts[1]}) {
    OdDbEntityPtr entity = id.safeOpenObject(OdDb::kForWrite);
    entity->setLayer(locked);
  }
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
  EXPECT_TRUE(IsLayerLocked(OdDbObjectId()));  // an id that is no layer
}
