// A reference among its linked objects: transformations, erase and unerase, following its formwork cut,
// properties passed to its bar cuts, copies and the frame of its cut.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "EdCommandStack.h"
#include "Ge/GePlane.h"
#include "Ge/GeScale3d.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

template <class T>
OdSmartPtr<T> open(OdDbObjectId id, OdDb::OpenMode mode = OdDb::kForRead) {
  return T::cast(id.safeOpenObject(mode, true));
}

void loadCutViews() {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
}

// Runs body inside a host command of that name.
void during(const char16_t* command, std::function<void()> body) {
  static std::function<void()>* current = nullptr;
  current = &body;
  odedRegCmds()->addCommand(u"REFERENCE_TEST", command, command, 0, [](OdEdCommandContext*) { (*current)(); });
  EXPECT_TRUE(ovhost::runCommand(command));
  odedRegCmds()->removeGroup(u"REFERENCE_TEST");
  current = nullptr;
}

// A definition, a named cut in the XY plane with one line edge, a reference of the definition placed in
// the cut and one bar cut showing it.
struct Placed {
  explicit Placed(OdDbDatabase* db) {
    loadCutViews();
    definition = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
    YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
    c->setName(u"A-A");
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, -100, 0));
    line->setEndPoint(OdGePoint3d(5000, -100, 0));
    c->appendEntity(line.get());
    cut = appendToModelSpace(db, c.get());
    c.release();
    reference = placeReference(db, cut, definition);
    open<YlRcFormworkCut>(cut, OdDb::kForWrite)->appendBarReference(reference);
    YlRcBarCutPtr b = YlRcBarCut::createObject();
    barCut = appendToModelSpace(db, b.get());
    b.release();
    open<YlRcBarReference>(reference, OdDb::kForWrite)->appendBarCutId(barCut);
  }
  // A reference of the definition at the origin in the cut.
  static OdDbObjectId placeReference(OdDbDatabase* db, OdDbObjectId cut, OdDbObjectId definition) {
    YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, cut, definition, YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
    const OdDbObjectId id = appendToModelSpace(db, r.get());
    r.release();
    return id;
  }
  bool cutLists() const { return open<YlRcFormworkCut>(cut)->lengthReference() == 1; }
  bool definitionLists() const {
    OdArray<OdDbObjectId> cuts;
    open<YlRcBarDefinition>(definition)->getFormworkCut(&cuts);
    return cuts.contains(cut);
  }
  OdDbObjectId definition, cut, reference, barCut;
};

TEST(BarReferenceLife, UniformScalingOnlyWhileUnitsChange) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  const OdGeMatrix3d twice = OdGeMatrix3d::scaling(2.0, OdGePoint3d(1, 1, 0));
  {
    YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
    r->setInsPoint(OdGePoint3d(3, 1, 0));
    EXPECT_EQ(r->transformBy(twice), 3);
    EXPECT_EQ(r->getInsPoint(-1), OdGePoint3d(3, 1, 0));
    // Moving and turning always apply.
    EXPECT_EQ(r->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))), eOk);
    EXPECT_EQ(r->transformBy(OdGeMatrix3d::rotation(std::acos(-1.0), OdGeVector3d::kZAxis)), eOk);
    EXPECT_TRUE(r->getInsPoint(-1).isEqualTo(OdGePoint3d(-4, -1, 0)));
    EXPECT_TRUE(r->xAxis.isEqualTo(-OdGeVector3d::kXAxis));
  }
  during(u"AECDWGUNITSSETUP", [&] {
    YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
    EXPECT_EQ(r->transformBy(twice), eOk);
    EXPECT_TRUE(r->getInsPoint(-1).isEqualTo(OdGePoint3d(-9, -3, 0)));
    EXPECT_TRUE(r->xAxis.isEqualTo(-OdGeVector3d::kXAxis));
  });
}

// Which transformations a bar takes outside a change of units: all that keep lengths, whatever their
// diagonal, and a scaling with a turn (a scaled view's frame); a plain uniform scaling answers 3, one that
// is not one factor on every length eNotApplicable, and either leaves the bar where it was. The bar lies
// away from the origin, turned in its plane.
TEST(BarReferenceLife, TransformationsKeepingLengthsApplyAndUniformScalingsAreRefused) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  const double third = 2.0 * std::acos(-1.0) / 3.0;
  const OdGeVector3d bodyDiagonal(1, 1, 1);
  const OdGePoint3d centre(200, -50, 30);
  const OdResult kScaled = static_cast<OdResult>(3);
  const struct {
    const char* name;
    OdGeMatrix3d m;
    OdResult result;
  } cases[] = {
      {"identity", OdGeMatrix3d::kIdentity, eOk},
      {"quarter turn about z", OdGeMatrix3d::rotation(third * 0.75, OdGeVector3d::kZAxis, centre), eOk},
      {"120 degrees about (1,1,1)", OdGeMatrix3d::rotation(third, bodyDiagonal), eOk},
      {"240 degrees about (1,1,1)", OdGeMatrix3d::rotation(2.0 * third, bodyDiagonal, centre), eOk},
      {"90 degrees about (1,1,1)", OdGeMatrix3d::rotation(third * 0.75, bodyDiagonal), eOk},
      {"mirror", OdGeMatrix3d::mirroring(OdGePlane(centre, OdGeVector3d(1, 2, 0))), eOk},
      {"point mirror", OdGeMatrix3d::mirroring(centre), eOk},
      {"translation", OdGeMatrix3d::translation(OdGeVector3d(1500, -700, 250)), eOk},
      {"non-uniform scale", OdGeMatrix3d::scaling(OdGeScale3d(2, 3, 4), centre), eNotApplicable},
      {"uniform scale", OdGeMatrix3d::scaling(2.0, centre), kScaled},
      {"uniform shrink", OdGeMatrix3d::scaling(0.001), kScaled},
      {"uniform scale turned about (1,1,1)", OdGeMatrix3d::scaling(2.0) * OdGeMatrix3d::rotation(third, bodyDiagonal),
       eOk},
      {"uniform scale turned about z", OdGeMatrix3d::scaling(50.0, centre) * OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis),
       eOk},
      {"uniform scale mirrored", OdGeMatrix3d::scaling(2.0, centre) * OdGeMatrix3d::mirroring(centre), kScaled},
  };
  const OdGePoint3d at(3000, 1000, 500);
  const OdGeVector3d x = OdGeVector3d(3, 4, 0).normal(), y = OdGeVector3d(-4, 3, 0).normal();
  for (const auto& c : cases) {
    YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
    r->setInsPoint(at);
    r->xAxis = x;
    r->yAxis = y;
    r->normal = OdGeVector3d::kZAxis;
    EXPECT_EQ(r->transformBy(c.m), c.result) << c.name;
    const OdGeMatrix3d applied = c.result != eOk ? OdGeMatrix3d::kIdentity : c.m;
    EXPECT_TRUE(r->getInsPoint(-1).isEqualTo(applied * at, OdGeTol(1e-6))) << c.name;
    EXPECT_TRUE(r->xAxis.isEqualTo((applied * x).normal(), OdGeTol(1e-9))) << c.name;
    EXPECT_TRUE(r->normal.isEqualTo((applied * OdGeVector3d::kZAxis).normal(), OdGeTol(1e-9))) << c.name;
  }
}

// A bar whose frame is off square by what a file of fewer digits leaves (1e-7) takes a motion composed with
// that frame, as the replacing and breaking of bars compose theirs; a stretch of one part in ten thousand
// is still refused.
TEST(BarReferenceLife, AFrameOffSquareByRoundingTakesAMotionComposedWithIt) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  const OdGePoint3d at(3000, 1000, 500);
  const OdGeVector3d x = OdGeVector3d(3, 4, 0).normal(), y = OdGeVector3d(-4, 3, 0).normal() + x * 1e-7;
  OdGeMatrix3d frame;
  frame.setCoordSystem(at, x, y, OdGeVector3d::kZAxis);
  const struct {
    const char* name;
    OdGeMatrix3d inFrame;
    OdResult result;
  } cases[] = {
      {"turn", OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis), eOk},
      {"mirror", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis)), eOk},
      {"stretch", OdGeMatrix3d::scaling(OdGeScale3d(1.0001, 1, 1)), eNotApplicable},
  };
  for (const auto& c : cases) {
    YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
    r->setInsPoint(at);
    r->xAxis = x;
    r->yAxis = y;
    r->normal = OdGeVector3d::kZAxis;
    EXPECT_EQ(r->transformBy(frame * c.inFrame * frame.inverse()), c.result) << c.name;
  }
}

TEST(BarReferenceLife, ErasedAndRestoredWithItsLinks) {
  loadCutViews();
  ScratchDrawing drawing;
  Placed p(drawing.get());
  ASSERT_TRUE(p.cutLists());
  ASSERT_TRUE(p.definitionLists());
  EXPECT_EQ(open<YlRcBarReference>(p.reference, OdDb::kForWrite)->erase(true), eOk);
  EXPECT_FALSE(p.cutLists());
  EXPECT_FALSE(p.definitionLists());  // its last bar left the cut
  EXPECT_EQ(open<YlRcBarReference>(p.reference, OdDb::kForWrite)->erase(false), eOk);
  EXPECT_TRUE(p.cutLists());
  EXPECT_TRUE(p.definitionLists());

  // Erasing the definition or the cut takes the bar with it, and bringing them back brings it back.
  for (OdDbObjectId owner : {p.definition, p.cut}) {
    open<OdDbObject>(owner, OdDb::kForWrite)->erase(true);
    EXPECT_TRUE(open<YlRcBarReference>(p.reference)->isErased());
    open<OdDbObject>(owner, OdDb::kForWrite)->erase(false);
    EXPECT_FALSE(open<YlRcBarReference>(p.reference)->isErased());
  }

  // A bar cut that goes leaves the list; back again it is listed once.
  YlRcBarCutPtr barCut = open<YlRcBarCut>(p.barCut);
  YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
  r->notifyErase(barCut.get(), true);
  EXPECT_TRUE(r->getBarCutArray().isEmpty());
  r->notifyErase(barCut.get(), false);
  r->notifyErase(barCut.get(), false);
  EXPECT_EQ(r->getBarCutArray().size(), 1u);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(r->explode(pieces), eNotApplicable);
  EXPECT_TRUE(pieces.isEmpty());
}

// Undone, an erase gives the cut, the definition and the bar cut back from their own records. Told by the
// reference as the undo restores it, a cut that did not list it (the copies of an array) would list it
// after the undo, and the definition that cut, outside any undo step. A listed one is listed again.
TEST(BarReferenceLife, AnUndoneEraseLeavesItsCutAndDefinitionAsTheyWere) {
  loadCutViews();
  for (bool listed : {true, false}) {
    SCOPED_TRACE(listed);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    Placed p(db);
    if (!listed) open<YlRcFormworkCut>(p.cut, OdDb::kForWrite)->removeBarReference(p.reference);
    const bool cutLists = p.cutLists(), definitionLists = p.definitionLists();
    ASSERT_EQ(cutLists, listed);
    db->startUndoRecord();
    EXPECT_EQ(open<YlRcBarReference>(p.reference, OdDb::kForWrite)->erase(true), eOk);
    db->undo();
    EXPECT_FALSE(open<YlRcBarReference>(p.reference)->isErased());
    EXPECT_EQ(p.cutLists(), cutLists);
    EXPECT_EQ(p.definitionLists(), definitionLists);
    EXPECT_FALSE(open<YlRcBarCut>(p.barCut)->isErased());
  }
}

TEST(BarReferenceLife, FollowsItsCutExceptWhileCopyingToTheClipboard) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  auto moveCut = [&] {
    YlRcFormworkCutPtr c = open<YlRcFormworkCut>(p.cut, OdDb::kForWrite);
    c->transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 5)));
  };
  moveCut();
  // A cut moved on its own takes its bars only within its plane.
  EXPECT_TRUE(open<YlRcBarReference>(p.reference)->getInsPoint(-1).isEqualTo(OdGePoint3d(10, 0, 0)));
  during(u"COPYCLIP", moveCut);
  EXPECT_TRUE(open<YlRcBarReference>(p.reference)->getInsPoint(-1).isEqualTo(OdGePoint3d(10, 0, 0)));
}

TEST(BarReferenceLife, PropertiesReachTheBarCuts) {
  loadCutViews();
  ScratchDrawing drawing;
  Placed p(drawing.get());
  open<YlRcBarReference>(p.reference, OdDb::kForWrite)->setColorIndex(3);
  EXPECT_EQ(open<YlRcBarCut>(p.barCut)->colorIndex(), 3);
  EXPECT_EQ(open<YlRcBarReference>(p.reference)->colorIndex(), 3);
  // A change made on a bar cut comes through the reference.
  YlRcBarCutPtr source = YlRcBarCut::createObject();
  source->setColorIndex(5);
  open<YlRcBarReference>(p.reference, OdDb::kForWrite)->notifyChange(source.get(), nullptr);
  EXPECT_EQ(open<YlRcBarReference>(p.reference)->colorIndex(), 3);  // no data: a cut's notice only
  OdArray<void*> data;
  open<YlRcBarReference>(p.reference, OdDb::kForWrite)->notifyChange(source.get(), &data);
  EXPECT_EQ(open<YlRcBarReference>(p.reference)->colorIndex(), 5);
  EXPECT_EQ(open<YlRcBarCut>(p.barCut)->colorIndex(), 5);
}

TEST(BarReferenceLife, CopiesJoinTheCutUnlessItIsCopiedAlong) {
  loadCutViews();
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  Placed p(db);
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
  map->setDestDb(db);
  map->setOrigDb(db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectPtr copy = open<YlRcBarReference>(p.reference)->deepClone(*map, space.get(), true);
  ASSERT_FALSE(copy.isNull());
  YlRcBarReferencePtr clone = YlRcBarReference::cast(copy);
  EXPECT_TRUE(clone->getBarCutArray().isEmpty());
  EXPECT_EQ(clone->getFormworkCutId(), p.cut);
  const OdDbObjectId cloneId = clone->objectId();
  clone.release();
  copy.release();
  EXPECT_EQ(open<YlRcFormworkCut>(p.cut)->lengthReference(), 2u);
  EXPECT_EQ(open<YlRcFormworkCut>(p.cut)->operator()(1u), cloneId);
  // A second clone into the same mapping is not made.
  EXPECT_TRUE(open<YlRcBarReference>(p.reference)->deepClone(*map, space.get(), true).isNull());
  // A clone the block cannot take is not handed out half made, nor does it join the cut.
  OdDbIdMappingPtr other = OdDbIdMapping::createObject(OdDb::kDcCopy);
  OdDbBlockTableRecordPtr loose = OdDbBlockTableRecord::createObject();
  EXPECT_TRUE(open<YlRcBarReference>(p.reference)->deepClone(*other, loose.get(), true).isNull());
  EXPECT_EQ(open<YlRcFormworkCut>(p.cut)->lengthReference(), 2u);
}

// A cut that takes no reference in.
class RefusingCut : public YlRcFormworkCut {
public:
  ODRX_DECLARE_MEMBERS(RefusingCut);
  using YlRcFormworkCut::appendBarReference;
  Orva::ErrorStatus appendBarReference(OdDbObject*) override { return 5; }
};
ODRX_DXF_DEFINE_MEMBERS(RefusingCut, YlRcFormworkCut, DBOBJECT_CONSTR, 31, 1, 0, u"REFUSINGCUT", u"Tests")

size_t referencesIn(OdDbDatabase* db) {
  size_t n = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForRead);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcBarReference::cast(it->objectId().openObject(OdDb::kForRead)).get()) ++n;
  return n;
}

TEST(BarReferenceLife, ACopyOfABarInNoCutIsABarInNoCut) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  Placed p(db);
  const OdDbObjectId plain = Placed::placeReference(db, OdDbObjectId(), p.definition);
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
  map->setDestDb(db);
  map->setOrigDb(db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  YlRcBarReferencePtr clone = YlRcBarReference::cast(open<YlRcBarReference>(plain)->deepClone(*map, space.get(), true));
  ASSERT_FALSE(clone.isNull());
  EXPECT_TRUE(clone->getFormworkCutId().isNull());
  EXPECT_FALSE(clone->objectId().isNull());
  clone.release();
  space.release();
  EXPECT_EQ(referencesIn(db), 3u);
  EXPECT_TRUE(p.cutLists());
}

TEST(BarReferenceLife, ACopyItsCutRefusesIsTakenOutAgain) {
  static bool registered = false;
  if (!registered) RefusingCut::rxInit(), registered = true;
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  Placed p(db);
  OdSmartPtr<RefusingCut> refusing = RefusingCut::createObject();
  const OdDbObjectId cut = appendToModelSpace(db, refusing.get());
  refusing.release();
  open<YlRcBarReference>(p.reference, OdDb::kForWrite)->setFormworkCutId(cut);
  ASSERT_EQ(referencesIn(db), 1u);
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
  map->setDestDb(db);
  map->setOrigDb(db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  EXPECT_TRUE(open<YlRcBarReference>(p.reference)->deepClone(*map, space.get(), true).isNull());
  space.release();
  // No copy outside its cut stays behind, and nothing copied after it finds one in the mapping.
  EXPECT_EQ(referencesIn(db), 1u);
  OdDbIdPair pair(p.reference);
  EXPECT_FALSE(map->compute(pair) && pair.isCloned());
  EXPECT_EQ(open<YlRcFormworkCut>(p.cut)->lengthReference(), 1u);
}

TEST(BarReferenceLife, FrameOfItsCut) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  {
    YlRcFormworkCutPtr c = open<YlRcFormworkCut>(p.cut, OdDb::kForWrite);
    c->setCoordSystem(OdGePoint3d(), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, -OdGeVector3d::kZAxis);
  }
  YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
  OdGeVector3d x, y, z;
  bool fromCut = false;
  r->getCoordSystemCut(x, y, z, fromCut, -1);
  EXPECT_TRUE(fromCut);
  EXPECT_EQ(x, OdGeVector3d::kYAxis);
  EXPECT_EQ(z, -OdGeVector3d::kZAxis);
  // A bar across the cut answers its own axes.
  r->setCoordSystem(OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, true);
  r->getCoordSystemCut(x, y, z, fromCut, -1);
  EXPECT_FALSE(fromCut);
  EXPECT_EQ(y, OdGeVector3d::kZAxis);
  OdDbObjectId formwork = p.definition;
  r->getFormworkId(formwork);
  EXPECT_TRUE(formwork.isNull());  // the cut belongs to no formwork yet
}

TEST(BarReferenceLife, ACloseAfterAChangeRepairsTheBarCutLinks) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  open<YlRcBarCut>(p.barCut, OdDb::kForWrite)->setRefId(OdDbObjectId::kNull);
  {
    YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
    r->barCutArray->append(OdDbObjectId::kNull);
  }
  // Opened and closed without a change, nothing is repaired.
  EXPECT_TRUE(open<YlRcBarCut>(p.barCut)->getRefId().isNull());
  {
    YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
    r->setInsPoint(OdGePoint3d(1, 0, 0));
  }
  EXPECT_EQ(open<YlRcBarCut>(p.barCut)->getRefId(), p.reference);
  EXPECT_EQ(open<YlRcBarReference>(p.reference)->getBarCutArray().size(), 1u);
}

// A second reference lists the same bar cut: its change takes the cut over, and the undo gives the cut back
// to the first. The undo restores the second reference too, and its close then must not take the cut again.
TEST(BarReferenceLife, AnUndoneChangeLeavesTheBarCutWithTheReferenceItNamed) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  Placed p(db);
  const OdDbObjectId second = Placed::placeReference(db, p.cut, p.definition);
  open<YlRcBarReference>(second, OdDb::kForWrite)->appendBarCutId(p.barCut);
  open<YlRcBarCut>(p.barCut, OdDb::kForWrite)->setRefId(p.reference);
  db->startUndoRecord();
  open<YlRcBarReference>(second, OdDb::kForWrite)->setInsPoint(OdGePoint3d(1, 0, 0));
  ASSERT_EQ(open<YlRcBarCut>(p.barCut)->getRefId(), second);
  db->undo();
  EXPECT_EQ(open<YlRcBarCut>(p.barCut)->getRefId(), p.reference);
  EXPECT_TRUE(open<YlRcBarReference>(second)->getInsPoint(-1).isEqualTo(OdGePoint3d(0, 0, 0)));
}

// A plain copy (the kit's clone, or a transformed copy, put into the drawing as an entity of its own) must
// not list the source's bar cut: changed, it would take the cut over, and erased, it would erase it.
TEST(BarReferenceLife, APlainCopyLeavesTheBarCutToItsSource) {
  loadCutViews();
  const std::function<OdDbEntityPtr(const YlRcBarReference&)> copies[] = {
      [](const YlRcBarReference& r) { return OdDbEntity::cast(r.clone()); },
      [](const YlRcBarReference& r) {
        OdDbEntityPtr moved;
        EXPECT_EQ(r.getTransformedCopy(OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)), moved), eOk);
        return moved;
      },
  };
  for (const auto& copyOf : copies) {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    Placed p(db);
    OdDbEntityPtr copy = copyOf(*open<YlRcBarReference>(p.reference));
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(YlRcBarReference::cast(copy)->getBarCutArray().isEmpty());
    const OdDbObjectId copyId = appendToModelSpace(db, copy.get());
    copy.release();
    open<YlRcBarReference>(copyId, OdDb::kForWrite)->setInsPoint(OdGePoint3d(0, 900, 0));
    EXPECT_EQ(open<YlRcBarCut>(p.barCut)->getRefId(), p.reference);
    EXPECT_EQ(open<YlRcBarReference>(copyId, OdDb::kForWrite)->erase(true), eOk);
    EXPECT_FALSE(open<YlRcBarCut>(p.barCut)->isErased());
    EXPECT_EQ(open<YlRcBarReference>(p.reference)->getBarCutArray().size(), 1u);
  }
}


// Copied by a clone across drawings, or into a block by a wblock clone, the bar goes without its bar cuts:
// the copy lists none, and the source's cut still names the source bar and is left unwritten (its record
// the same, and not even opened for write: across drawings that write put an id of the other drawing into
// the source, dangling once that drawing was gone).
TEST(BarReferenceLife, ACopyIntoAnotherDrawingLeavesTheBarCutToItsSource) {
  loadCutViews();
  // Each path answers the drawing the copies went into.
  using Copy = std::function<OdDbDatabasePtr(OdDbDatabase* source, const OdDbObjectIdArray& ids, OdDbDatabase* other)>;
  const struct {
    const char* name;
    Copy copy;
  } paths[] = {
      {"written out", [](OdDbDatabase* source, const OdDbObjectIdArray& ids, OdDbDatabase*) {
         return source->wblock(ids, OdGePoint3d(100, 200, 0));
       }},
      {"cloned into another drawing", [](OdDbDatabase*, const OdDbObjectIdArray& ids, OdDbDatabase* other) {
         OdDbIdMapping map(OdDb::kDcWblkObjects);
         other->wblockCloneObjects(ids, other->getModelSpaceId(), map, OdDb::kDrcIgnore);
         return OdDbDatabasePtr(other);
       }},
      {"inserted as a block", [](OdDbDatabase* source, const OdDbObjectIdArray&, OdDbDatabase* other) {
         other->insert(OdString(u"PLACED"), source, false);
         return OdDbDatabasePtr(other);
       }},
      {"inserted into model space", [](OdDbDatabase* source, const OdDbObjectIdArray&, OdDbDatabase* other) {
         other->insert(OdGeMatrix3d::translation(OdGeVector3d(3000, 0, 0)), source, false);
         return OdDbDatabasePtr(other);
       }},
      {"cloned into a block of its drawing", [](OdDbDatabase* source, const OdDbObjectIdArray& ids, OdDbDatabase*) {
         OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
         record->setName(OdString(u"HELD"));
         const OdDbObjectId blockId = OdDbBlockTablePtr(source->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(record);
         record.release();
         OdDbIdMapping map(OdDb::kDcWblkObjects);
         source->wblockCloneObjects(ids, blockId, map, OdDb::kDrcIgnore);
         return OdDbDatabasePtr(source);
       }},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    Placed p(db);
    OdDbDatabasePtr other = OdDbDatabase::create(true, db->getMEASUREMENT());
    auto filed = [](const OdDbObjectId& id) {
      OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
      filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
      open<YlRcBarCut>(id)->dwgOutFields(filer.get());
      return filer->data();
    };
    const std::vector<OdUInt8> before = filed(p.barCut);
    bool written = false;
    OdDbObjectId watched = p.barCut;
    struct Watch : OdDbObjectReactor {
      bool* written;
      void openedForModify(const OdDbObject*) override { *written = true; }
    };
    OdStaticRxObject<Watch> watch;
    watch.written = &written;
    open<YlRcBarCut>(watched)->addReactor(&watch);
    OdDbObjectIdArray ids;
    ids.append(p.reference);
    ids.append(p.cut);
    const OdDbDatabasePtr into = path.copy(db, ids, other.get());
    ASSERT_FALSE(into.isNull());
    open<YlRcBarCut>(watched)->removeReactor(&watch);
    EXPECT_FALSE(written);
    EXPECT_EQ(open<YlRcBarCut>(p.barCut)->getRefId(), p.reference);
    EXPECT_TRUE(filed(p.barCut) == before);
    EXPECT_EQ(open<YlRcBarReference>(p.reference)->getBarCutArray().size(), 1u);
    // Every copy of a bar, wherever it went, lists no cut.
    int copies = 0;
    OdDbBlockTablePtr blocks = into->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
      OdDbBlockTableRecordPtr block = b->getRecordId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        if (it->objectId() == p.reference) continue;
        YlRcBarReferencePtr copy = YlRcBarReference::cast(it->objectId().openObject());
        if (copy.isNull()) continue;
        ++copies;
        EXPECT_TRUE(copy->getBarCutArray().isEmpty());
      }
    }
    EXPECT_EQ(copies, 1);
  }
}
// A bar cut only read takes its bar's definition as it is now, when asked for it and when it computes itself
// before it is filed, and keeps none of it: kept outside any undo
// record, it would stay after the undo of the bar's change. The bar moves to another mark, and in the second
// case its old mark goes; filed then, the cut names the bar's mark.
struct DefinitionOfCut : YlRcBarCut {
  using YlRcBarCut::defId;
};
TEST(BarReferenceLife, ABarCutOnlyReadKeepsNoDefinitionTheUndoMisses) {
  for (bool markErased : {false, true}) {
    SCOPED_TRACE(markErased);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    Placed p(db);
    const OdDbObjectId other = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
    {
      YlRcBarCutPtr cut = open<YlRcBarCut>(p.barCut, OdDb::kForWrite);
      EXPECT_EQ(cut->getDefId(), p.definition);
      cut->setFormCutId(p.cut);  // so that it computes itself
    }
    auto kept = [&] { return static_cast<const DefinitionOfCut*>(open<YlRcBarCut>(p.barCut).get())->defId; };
    db->startUndoRecord();
    open<YlRcBarReference>(p.reference, OdDb::kForWrite)->setBarDefinitionId(other, false);
    if (markErased) {
      EXPECT_EQ(open<YlRcBarDefinition>(p.definition, OdDb::kForWrite)->erase(true), eOk);
      auto filer = OdDbMemoryFiler::createObject();
      filer->setFilerType(OdDb::kFileFiler);
      filer->setDatabase(db);
      open<YlRcBarCut>(p.barCut)->dwgOutFields(filer.get());
      filer->rewind();
      YlRcBarCutPtr read = YlRcBarCut::createObject();
      ASSERT_EQ(read->dwgInFields(filer.get()), eOk);
      EXPECT_EQ(static_cast<DefinitionOfCut*>(read.get())->defId, other);
    } else {
      EXPECT_EQ(open<YlRcBarCut>(p.barCut)->getDefId(), other);
    }
    EXPECT_EQ(kept(), p.definition);
    db->undo();
    EXPECT_EQ(kept(), p.definition);
    EXPECT_EQ(open<YlRcBarCut>(p.barCut)->getDefId(), p.definition);
  }
}

// What a bar cut shows, answers and files, as one text: its drawing, extents, explode, listing and definition.
std::string seenOf(const YlRcBarCut& cut) {
  std::ostringstream out;
  out.precision(17);
  auto point = [&out](const OdGePoint3d& q) { out << ' ' << q.x << ',' << q.y << ',' << q.z; };
  OdGiRecorder recorder;
  recorder.draw(&cut);
  out << "drawn";
  for (const OdGiRecord& r : recorder.records()) {
    out << " | " << r.kind << ' ' << r.radius;
    point(r.center);
    for (const OdGePoint3d& q : r.points) point(q);
  }
  OdGeExtents3d box;
  out << "\nextents " << cut.getGeomExtents(box);
  point(box.minPoint());
  point(box.maxPoint());
  OdRxObjectPtrArray pieces;
  out << "\nexploded " << cut.explode(pieces) << ' ' << pieces.length();
  ovhost::clearOutput();
  cut.list();
  out << "\nlisted " << win::utf16ToUtf8(ovhost::output());
  out << "\ndefinition " << static_cast<const void*>(static_cast<OdDbStub*>(cut.getDefId()));
  return out.str();
}

// A bar cut only read after its bar moved to another mark (a closed one), the old mark live or erased:
// what it shows, answers and files is what it does once it keeps the new mark, and the undo gives its
// bytes back.
TEST(BarReferenceLife, ABarCutOnlyReadWorksWithItsBarsMarkAsOneKeepingIt) {
  for (bool markErased : {false, true}) {
    SCOPED_TRACE(markErased);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    Placed p(db);
    YlRcBarDefinitionPtr ring = makeBar({{0, 0, 0}, {2, 0, 0}});
    ring->setBarClosing(0);
    const OdDbObjectId other = db->addOdDbObject(ring.get());
    {
      YlRcBarCutPtr cut = open<YlRcBarCut>(p.barCut, OdDb::kForWrite);
      cut->setRefId(p.reference);
      cut->setFormCutId(p.cut);
      cut->getDefId();
    }
    auto bytes = [&] {
      auto filer = OdDbMemoryFiler::createObject();
      filer->setFilerType(OdDb::kFileFiler);
      filer->setDatabase(db);
      open<YlRcBarCut>(p.barCut)->dwgOutFields(filer.get());
      return filer->data();
    };
    auto seen = [&] { return seenOf(*open<YlRcBarCut>(p.barCut)); };
    auto kept = [&] { return static_cast<const DefinitionOfCut*>(open<YlRcBarCut>(p.barCut).get())->defId; };
    seen();
    const std::vector<OdUInt8> filed = bytes();
    db->startUndoRecord();
    open<YlRcBarReference>(p.reference, OdDb::kForWrite)->setBarDefinitionId(other, false);
    if (markErased) EXPECT_EQ(open<YlRcBarDefinition>(p.definition, OdDb::kForWrite)->erase(true), eOk);
    const std::string whileRead = seen();
    const std::vector<OdUInt8> filedWhileRead = bytes();
    EXPECT_EQ(kept(), p.definition);
    EXPECT_EQ(open<YlRcBarCut>(p.barCut)->getDefId(), other);
    open<YlRcBarCut>(p.barCut, OdDb::kForWrite)->getDefId();
    ASSERT_EQ(kept(), other);
    EXPECT_EQ(seen(), whileRead);
    EXPECT_EQ(bytes(), filedWhileRead);
    db->undo();
    EXPECT_EQ(kept(), p.definition);
    EXPECT_EQ(bytes(), filed);
  }
}

// A bar cut with no element cut of its own, first computed while only read, after its bar moved to another
// element cut (one standing square to the first), the cut not told: what it answers and files is what a
// cut made then answers and files, it keeps no element cut, and the undo gives its bytes back.
struct ElementCutOfCut : YlRcBarCut {
  using YlRcBarCut::formCutId;
  using YlRcBarCut::isPointsOnLine;
};
// Bar cuts of the placed bar: made, filed, and every reader of the element cut after a draw has computed it;
// and an element cut standing square to the placed one.
struct CutsOfBar {
  OdDbDatabase* db;
  const Placed& p;
  OdDbObjectId make(const OdDbObjectId& elementCut = OdDbObjectId()) const {
    YlRcBarCutPtr b = YlRcBarCut::createObject();
    b->setRefId(p.reference);
    b->setFormCutId(elementCut);
    const OdDbObjectId id = appendToModelSpace(db, b.get());
    b.release();
    return id;
  }
  std::vector<OdUInt8> bytes(const OdDbObjectId& id) const {
    auto filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kFileFiler);
    filer->setDatabase(db);
    open<YlRcBarCut>(id)->dwgOutFields(filer.get());
    return filer->data();
  }
  static std::string answers(const OdDbObjectId& id) {
    YlRcBarCutPtr cut = open<YlRcBarCut>(id);
    std::string seen = seenOf(*cut);
    seen += static_cast<ElementCutOfCut*>(cut.get())->isPointsOnLine() ? "\non a line" : "\noff a line";
    return seen;
  }
  OdDbObjectId standing() const {
    YlRcFormworkCutPtr made = YlRcFormworkCut::createObject();
    made->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
    const OdDbObjectId id = appendToModelSpace(db, made.get());
    made.release();
    return id;
  }
};
TEST(BarReferenceLife, ABarCutOnlyReadTakesItsBarsElementCutAsACutMadeThen) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  Placed p(db);
  const CutsOfBar cuts{db, p};
  const OdDbObjectId standing = cuts.standing();
  auto newCut = [&] { return cuts.make(); };
  auto bytes = [&](const OdDbObjectId& id) { return cuts.bytes(id); };
  auto answers = [&](const OdDbObjectId& id) { return cuts.answers(id); };
  auto kept = [&](const OdDbObjectId& id) {
    return static_cast<const ElementCutOfCut*>(open<YlRcBarCut>(id).get())->formCutId;
  };
  const OdDbObjectId cut = newCut();
  const std::string atFirst = answers(cut);
  const std::vector<OdUInt8> filed = bytes(cut);
  EXPECT_TRUE(kept(cut).isNull());
  db->startUndoRecord();
  open<YlRcBarReference>(p.reference, OdDb::kForWrite)->setFormworkCutId(standing);
  const std::string whileRead = answers(cut);
  EXPECT_NE(whileRead, atFirst);  // the standing cut answers otherwise
  const OdDbObjectId fresh = newCut();
  EXPECT_EQ(whileRead, answers(fresh));
  EXPECT_EQ(bytes(cut), bytes(fresh));
  EXPECT_TRUE(kept(cut).isNull());
  db->undo();
  EXPECT_EQ(bytes(cut), filed);
  EXPECT_EQ(answers(cut), atFirst);
}

// A cut with no element cut of its own, copied alone: the copy keeps the element cut its source works with
// (its bar's, as filing the source out and reading it into the copy gave), whether or not the bar moved to
// another element cut since.
TEST(BarReferenceLife, ACopyOfACutWithNoElementCutOfItsOwnKeepsItsBarsElementCut) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  Placed p(db);
  const CutsOfBar cuts{db, p};
  const OdDbObjectId standing = cuts.standing();
  auto copyOf = [&](const OdDbObjectId& cut) {
    OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcCopy);
    map->setDestDb(db);
    map->setOrigDb(db);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectPtr copy = open<YlRcBarCut>(cut)->deepClone(*map, space.get(), true);
    return copy.isNull() ? OdDbObjectId() : copy->objectId();
  };
  auto kept = [&](const OdDbObjectId& id) {
    return static_cast<const ElementCutOfCut*>(open<YlRcBarCut>(id).get())->formCutId;
  };
  const struct {
    const char* name;
    OdDbObjectId elementCut;
  } cases[] = {{"the bar where it was placed", p.cut}, {"the bar moved to a standing cut", standing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open<YlRcBarReference>(p.reference, OdDb::kForWrite)->setFormworkCutId(c.elementCut);
    const OdDbObjectId cut = cuts.make();
    ASSERT_TRUE(kept(cut).isNull());
    const OdDbObjectId copy = copyOf(cut);
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(kept(copy), c.elementCut);
    EXPECT_EQ(open<YlRcBarCut>(copy)->getFormCutId(), c.elementCut);
  }
}

// A bar cut keeping an element cut other than its bar's (one standing square to it), that element cut then
// erased: the cut works with its bar's, answering and filing as a cut made then, and the undo gives its
// bytes back.
TEST(BarReferenceLife, ABarCutWhoseElementCutIsErasedTakesItsBarsAsACutMadeThen) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  Placed p(db);
  const CutsOfBar cuts{db, p};
  const OdDbObjectId standing = cuts.standing();
  auto newCut = [&](const OdDbObjectId& elementCut) { return cuts.make(elementCut); };
  auto bytes = [&](const OdDbObjectId& id) { return cuts.bytes(id); };
  auto answers = [&](const OdDbObjectId& id) { return cuts.answers(id); };
  const OdDbObjectId cut = newCut(standing);
  const std::string atFirst = answers(cut);
  const std::vector<OdUInt8> filed = bytes(cut);
  const OdDbObjectId fresh = newCut(OdDbObjectId());
  ASSERT_NE(atFirst, answers(fresh));  // the standing cut answers otherwise
  db->startUndoRecord();
  EXPECT_EQ(open<YlRcFormworkCut>(standing, OdDb::kForWrite)->erase(true), eOk);
  EXPECT_EQ(answers(cut), answers(fresh));
  EXPECT_EQ(bytes(cut), bytes(fresh));
  EXPECT_EQ(open<YlRcBarCut>(cut)->formCutInForce(), p.cut);
  // A write open keeps the bar's in place of the erased one.
  {
    YlRcBarCutPtr written = open<YlRcBarCut>(cut, OdDb::kForWrite);
    OdGiRecorder recorder;
    recorder.draw(written.get());
  }
  EXPECT_EQ(open<YlRcBarCut>(cut)->getFormCutId(), p.cut);
  EXPECT_EQ(bytes(cut), bytes(fresh));
  db->undo();
  EXPECT_EQ(bytes(cut), filed);
  EXPECT_EQ(answers(cut), atFirst);
}

// A bar cut drawn and read (only read) while its bar changes, then the change undone: what the cut files
// is what it filed before, and so is what it holds once drawn again. Changes of the definition are undone
// by reading the definition back from its record.
struct MovedCut : YlRcBarCut {
  using YlRcBarCut::followMovedBar;
};
TEST(BarReferenceLife, ABarCutFilesTheSameAfterTheUndoOfItsBarsChange) {
  loadCutViews();
  const struct {
    const char* what;
    std::function<void(OdDbDatabase*, const Placed&)> change;
  } cases[] = {
      {"a hook", [](OdDbDatabase*, const Placed& p) {
         open<YlRcBarDefinition>(p.definition, OdDb::kForWrite)->anchors[0] =
             YlRcBarAnchor(OdGeVector3d::kYAxis, 1, 4.0, std::acos(0.0), 0.1, -1.0);
       }},
      {"the diameter",
       [](OdDbDatabase*, const Placed& p) { open<YlRcBarDefinition>(p.definition, OdDb::kForWrite)->barDiameter = 0.02; }},
      {"another mark, the old one erased", [](OdDbDatabase* db, const Placed& p) {
         const OdDbObjectId other = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
         open<YlRcBarReference>(p.reference, OdDb::kForWrite)->setBarDefinitionId(other, false);
         EXPECT_EQ(open<YlRcBarDefinition>(p.definition, OdDb::kForWrite)->erase(true), eOk);
       }},
      {"a move", [](OdDbDatabase*, const Placed& p) {
         const OdGeMatrix3d motion = OdGeMatrix3d::translation(OdGeVector3d(0, 30, 0));
         open<YlRcBarReference>(p.reference, OdDb::kForWrite)->transformBy(motion);
         // As a move of the cut itself tells it.
         static_cast<MovedCut*>(open<YlRcBarCut>(p.barCut, OdDb::kForWrite).get())->followMovedBar(motion);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    Placed p(db);
    {
      YlRcBarCutPtr cut = open<YlRcBarCut>(p.barCut, OdDb::kForWrite);
      cut->setRefId(p.reference);
      cut->setFormCutId(p.cut);
      cut->getDefId();  // kept, open for write
    }
    auto bytes = [&](OdDb::FilerType type) {
      auto filer = OdDbMemoryFiler::createObject();
      filer->setFilerType(type);
      filer->setDatabase(db);
      open<YlRcBarCut>(p.barCut)->dwgOutFields(filer.get());
      return filer->data();
    };
    // Drawn, asked, filed: every way a cut only read computes itself.
    auto readAll = [&] {
      YlRcBarCutPtr cut = open<YlRcBarCut>(p.barCut);
      OdGiRecorder recorder;
      recorder.draw(cut.get());
      cut->getDefId();
      cut->getBarDiameter();
      cut.release();
      return bytes(OdDb::kFileFiler);
    };
    readAll();
    const std::vector<OdUInt8> filed = readAll(), held = bytes(OdDb::kUndoFiler);
    db->startUndoRecord();
    c.change(db, p);
    EXPECT_NE(readAll(), filed);
    db->undo();
    EXPECT_EQ(readAll(), filed);
    EXPECT_EQ(bytes(OdDb::kUndoFiler), held);
  }
}

TEST(BarReferenceLife, AlignedAgainAfterTheBaseFrameTurned) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
  r->setInsPoint(OdGePoint3d(7, 8, 0));
  const OdGeMatrix3d quarter = OdGeMatrix3d::rotation(std::acos(0.0), OdGeVector3d::kZAxis);
  EXPECT_EQ(r->alignRefByMatrix(quarter, nullptr, &OdGeMatrix3d::kIdentity), 0);
  // The frame takes the inverse turn; without a change of the base nothing moves.
  EXPECT_TRUE(r->xAxis.isEqualTo(-OdGeVector3d::kYAxis));
  EXPECT_TRUE(r->yAxis.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(r->getInsPoint(-1).isEqualTo(OdGePoint3d(7, 8, 0)));
}

TEST(BarReferenceLife, PlacingRotationAndSetMoves) {
  ScratchDrawing drawing;
  Placed p(drawing.get());
  YlRcBarReferencePtr r = open<YlRcBarReference>(p.reference, OdDb::kForWrite);
  const double quarter = std::acos(0.0);
  // About the UCS normal turned the other way the angle is taken the other way round.
  r->rotateBy(quarter, -OdGeVector3d::kZAxis, OdGePoint3d(1, 0, 0), OdGePoint3d(), true);
  EXPECT_TRUE(r->getInsPoint(-1).isEqualTo(OdGePoint3d(0, 1, 0)));
  EXPECT_EQ(r->baseNormal, -OdGeVector3d::kZAxis);
  r->rotateBy(quarter, OdGeVector3d::kZAxis, OdGePoint3d());
  r->setInsPoint(OdGePoint3d(1, 0, 0));
  r->xAxis = OdGeVector3d::kYAxis;
  r->yAxis = -OdGeVector3d::kXAxis;
  // An offset in the definition's frame moves the bar by its placement.
  OdArray<OdDbObjectId> ids;
  ids.append(p.reference);
  ids.append(OdDbObjectId::kNull);
  OdGeVector3dArray offsets;
  offsets.append(OdGeVector3d(2, 0, 0));
  EXPECT_EQ(r->moveReference(ids, offsets, OdGeVector3d(), OdDbObjectId::kNull), 0);
  EXPECT_TRUE(r->getInsPoint(-1).isEqualTo(OdGePoint3d(1, 2, 0)));
}

}  // namespace
