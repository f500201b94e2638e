// The bar reference: registration, construction, frame and definition accessors, bar-cut links and covers.
#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

const double kPi = 3.14159265358979323846;

// Only model space is closed on return. The entity stays open through the caller's pointer until
// that is released.
OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A definition stored in the drawing: a straight leg, an L or a U by its point list.
OdDbObjectId storedBar(OdDbDatabase* db, std::initializer_list<V> points) {
  // The definition is added to the drawing as a plain object, without being filed under a mark.
  YlRcBarDefinitionPtr d = makeBar(points);
  return db->addOdDbObject(d.get());
}

YlRcCoverArray covers(std::initializer_list<double> values) { return YlRcCoverArray(values); }

// Looks from the definition's side, so a test can tell whether a call on the reference also told
// the definition about the cut.
bool listsCut(OdDbObjectId definitionId, OdDbObjectId cutId) {
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definitionId.safeOpenObject().get());
  OdArray<OdDbObjectId> cuts;
  d->getFormworkCut(&cuts);
  return cuts.contains(cutId);
}

TEST(BarReference, RegisteredWithItsClassData) {
  OdRxClass* c = YlRcBarReference::desc();
  ASSERT_NE(c, nullptr);
  // Starts at -1 so that the 1 expected below can only have been written by the call.
  int maintenance = -1;
  EXPECT_EQ(c->getClassVersion(&maintenance), 31);
  EXPECT_EQ(maintenance, 1);
  EXPECT_EQ(c->proxyFlags(), 125);
  EXPECT_EQ(c->dxfName(), OdString(u"YLRCBARREFERENCE"));
  EXPECT_EQ(c->appName(), OdString(u"YlRcBarReference | Description: MOBREL + RC"));
  EXPECT_TRUE(YlRcBarReference::createObject()->isKindOf(YlRcEntity::desc()));
}

TEST(BarReference, DefaultsAndTheFullConstructorsFrame) {
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  EXPECT_EQ(r->version, 1);
  EXPECT_EQ(r->xAxis, OdGeVector3d::kXAxis);
  EXPECT_EQ(r->normal, OdGeVector3d::kZAxis);
  EXPECT_EQ(r->baseNormal, OdGeVector3d::kZAxis);
  EXPECT_EQ(r->extraFlag1, 1);
  EXPECT_EQ(r->extraFlag2, 1);
  EXPECT_EQ(r->covering, nullptr);
  // The two arrays start differently: the covering is null until one is set or made, the bar cut
  // array is there from the start.
  ASSERT_NE(r->barCutArray, nullptr);
  EXPECT_EQ(r->tempScale, 1.0);
  EXPECT_EQ(r->skipBarCutUpdate, 0);
  EXPECT_EQ(r->dragMark, 0);
  EXPECT_EQ(OdString(r->getPhase()), OdString(u""));

  // The first three vectors go to the constructor, the last three are the frame it must build from
  // them.
  struct Case {
    OdGeVector3d x, y, hint, xAxis, yAxis, normal;
  };
  // Directions are brought to unit length and the normal is their cross product, whatever the hint
  // says. In the first case (2, 0, 0) and (0, 3, 0) give (0, 0, 1) although the hint points to -z.
  // In the third, (0, 1, 0) x (0, 0, 1) gives (1, 0, 0) while the hint is (1, 1, 1).
  const Case cases[] = {
      {{2, 0, 0}, {0, 3, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{2, 0, 0}, {0, 3, 0}, {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 2, 0}, {0, 0, 4}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      // A zero direction is kept as given; the normal falls to the zero cross product.
      {{0, 0, 0}, {0, 3, 0}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    YlRcBarReference ref(OdGePoint3d(1, 2, 3), c.x, c.y, c.hint, OdDbObjectId(), OdDbObjectId(), covers({}), 2.0);
    ref.addRef();
    EXPECT_EQ(ref.xAxis, c.xAxis);
    EXPECT_EQ(ref.yAxis, c.yAxis);
    EXPECT_EQ(ref.normal, c.normal);
    EXPECT_EQ(ref.baseNormal, c.normal);
    EXPECT_EQ(ref.insPoint, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(ref.tempScale, 2.0);
    ASSERT_NE(ref.covering, nullptr);  // an empty covering, not none
    EXPECT_EQ(ref.lengthCovering(), 0);
  }
}

TEST(BarReference, CopiesKeepTheStoredFieldsButNoCuts) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId defA = storedBar(db, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId defB = storedBar(db, {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId cutId = storedBar(db, {{0, 0, 0}, {3, 0, 0}});  // any object stands for the formwork cut
  YlRcBarReferencePtr source(new YlRcBarReference(OdGePoint3d(1, 1, 0), OdGeVector3d(0, 1, 0),
                                                  OdGeVector3d(-1, 0, 0), OdGeVector3d::kZAxis, cutId, defA,
                                                  covers({0.01, 0.02, 0.03}), 1.0),
                             kOdRxObjAttach);
  // The constructor itself entered the cut in the definition's list; no separate call was made.
  EXPECT_TRUE(listsCut(defA, cutId));
  source->setPhase(u"P1");
  source->setLevel(u"L2");
  source->extraFlag2 = 7;
  // Gives the source one bar cut entry, so that the empty arrays of the copies mean something. The
  // id is never opened as a bar cut here.
  source->barCutArray->append(defB);
  source->setRowRefId(defB);

  struct Made {
    const char* what;
    YlRcBarReferencePtr copy;
    OdGePoint3d point;
    OdDbObjectId definition;
    double scale;
    int covers;
  };
  // One entry for each way of copying: each replaces the values it is given and takes the others
  // from the source. The first keeps the point (1, 1, 0) and changes the scale to 3; the last
  // swaps three covers for one.
  const Made made[] = {
      {"scaled", YlRcBarReferencePtr(new YlRcBarReference(*source, 3.0), kOdRxObjAttach), {1, 1, 0}, defA, 3.0, 3},
      {"moved", YlRcBarReferencePtr(new YlRcBarReference(*source, OdGePoint3d(5, 0, 0)), kOdRxObjAttach),
       {5, 0, 0}, defA, 1.0, 3},
      {"other definition",
       YlRcBarReferencePtr(new YlRcBarReference(*source, OdGePoint3d(5, 0, 0), defB), kOdRxObjAttach),
       {5, 0, 0}, defB, 1.0, 3},
      {"other covers",
       YlRcBarReferencePtr(new YlRcBarReference(*source, OdGePoint3d(6, 0, 0), covers({0.5})), kOdRxObjAttach),
       {6, 0, 0}, defA, 1.0, 1},
  };
  for (const Made& m : made) {
    const YlRcBarReference& c = *m.copy;
    EXPECT_EQ(c.insPoint, m.point) << m.what;
    EXPECT_EQ(c.xAxis, OdGeVector3d(0, 1, 0)) << m.what;
    EXPECT_EQ(c.barDefinitionId, m.definition) << m.what;
    EXPECT_EQ(c.formworkCutId, cutId) << m.what;
    EXPECT_EQ(c.extraFlag2, 7) << m.what;
    EXPECT_EQ(c.tempScale, m.scale) << m.what;
    EXPECT_EQ(c.lengthCovering(), m.covers) << m.what;
    EXPECT_EQ(OdString(c.getPhase()), OdString(u"P1")) << m.what;
    EXPECT_EQ(OdString(c.getLevel()), OdString(u"L2")) << m.what;
    // Bar cuts name the one reference they belong to, so a copy starts without them, while the row
    // reference is carried over.
    EXPECT_TRUE(c.getBarCutArray().isEmpty()) << m.what;
    EXPECT_EQ(c.rowRefId, defB) << m.what;
    // The base normal is not copied but left at zero. This decides what a later setInsAngle does
    // on a copy.
    EXPECT_EQ(c.baseNormal, OdGeVector3d()) << m.what;
  }
  // Copying with another definition also enters the cut in that definition's list, as the full
  // constructor does.
  EXPECT_TRUE(listsCut(defB, cutId));

  // The single bar of a row: the row's data, the given frame.
  YlRcBarReference single(source.get(), OdGePoint3d(0, 0, 9), OdGeVector3d(3, 0, 0), OdGeVector3d(0, 0, 2),
                          OdGeVector3d(0, -1, 0));
  single.addRef();
  // The normal given agrees with the cross product of the axes: (1, 0, 0) x (0, 0, 1) is (0, -1,
  // 0).
  EXPECT_EQ(single.normal, OdGeVector3d(0, -1, 0));
  EXPECT_EQ(single.rowRefId, defB);
  EXPECT_EQ(single.lengthCovering(), 3);
  EXPECT_EQ(OdString(single.getLevel()), OdString(u"L2"));
}

// The angle takes effect only when the reference is in a drawing and the caller asks for it;
// otherwise it is stored and marked as pending.
TEST(BarReference, InsertionAngleWaitsOutsideADrawingAndTurnsInside) {
  ScratchDrawing drawing;
  struct Case {
    bool resident, apply, pending;
    OdGeVector3d x;
    double angle;
  };
  // In the first two cases one of the conditions is missing, so the axis stays (1, 0, 0) and the
  // quarter turn waits in insAngle. In the third the x axis turns about z to (0, 1, 0), and the
  // stored angle returns to 0 so that it is not applied twice.
  const Case cases[] = {
      {false, true, true, {1, 0, 0}, kPi / 2},
      {true, false, true, {1, 0, 0}, kPi / 2},
      {true, true, false, {0, 1, 0}, 0.0},
  };
  for (const Case& c : cases) {
    YlRcBarReferencePtr r = YlRcBarReference::createObject();
    if (c.resident) appendToModelSpace(drawing.get(), r.get());
    r->setInsAngle(kPi / 2, c.apply);
    EXPECT_EQ(r->anglePending, c.pending);
    EXPECT_EQ(r->xAxis, c.x);
    EXPECT_NEAR(r->insAngle, c.angle, 1e-12);
    EXPECT_EQ(r->normal, OdGeVector3d::kZAxis);
  }
  // A copy has no base normal: its pending angle turns nothing.
  YlRcBarReferencePtr source = YlRcBarReference::createObject();
  // The source's base normal is z, but the copy's is the zero vector, which gives a rotation no
  // axis.
  YlRcBarReferencePtr copy(new YlRcBarReference(*source, OdGePoint3d()), kOdRxObjAttach);
  appendToModelSpace(drawing.get(), copy.get());
  copy->setInsAngle(1.0, true);
  EXPECT_EQ(copy->xAxis, OdGeVector3d::kXAxis);
}

TEST(BarReference, FrameAccessors) {
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  // The axes are normalised here too: lengths 2, 3 and 7 all become 1.
  r->setCoordSystem(OdGeVector3d(0, 2, 0), OdGeVector3d(-3, 0, 0), OdGeVector3d(0, 0, 7), true);
  EXPECT_EQ(r->xAxis, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(r->normal, OdGeVector3d(0, 0, 1));
  // The argument selects one of the reference's own axes, it is not transformed: x gives xAxis, y
  // gives yAxis, and (1, 1, 0), which is neither, gives the normal.
  EXPECT_EQ(r->getAxis(OdGeVector3d::kXAxis), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(r->getAxis(OdGeVector3d::kYAxis), OdGeVector3d(-1, 0, 0));
  EXPECT_EQ(r->getAxis(OdGeVector3d(1, 1, 0)), OdGeVector3d(0, 0, 1));
  EXPECT_EQ(r->getDirectionTo(OdGeVector3d::kXAxis, 5), OdGeVector3d(0, 1, 0));
  // Each call reverses one axis: x goes from (0, 1, 0) to (0, -1, 0), y from (-1, 0, 0) to (1, 0,
  // 0).
  r->chgXmirror();
  r->chgYmirror();
  EXPECT_EQ(r->xAxis, OdGeVector3d(0, -1, 0));
  EXPECT_EQ(r->yAxis, OdGeVector3d(1, 0, 0));
  OdGeVector3d x, y, z;
  // Starts as true, so the false below must have been set by the call.
  bool fromCut = true;
  r->getCoordSystemCut(x, y, z, fromCut, 0);  // no formwork cut: the reference's own axes
  EXPECT_FALSE(fromCut);
  EXPECT_EQ(x, r->xAxis);
  r->setPhase(u"A");
  // A null phase is ignored and does not clear the one that is set.
  r->setPhase(nullptr);
  EXPECT_EQ(OdString(r->getPhase()), OdString(u"A"));
  EXPECT_EQ(r->getNrBar(true), 1);
  EXPECT_EQ(r->getIndexSubDef(3), 0);
}

TEST(BarReference, DefinitionReplacedAndTakenBack) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId a = storedBar(db, {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId b = storedBar(db, {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId cut = storedBar(db, {{0, 0, 0}, {3, 0, 0}});
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  // The fields are written directly, which tells no definition about the cut. The listings checked
  // below therefore come from the calls that follow.
  r->barDefinitionId = a;
  r->formworkCutId = cut;
  r->setBarDefinitionId(b, true);
  EXPECT_EQ(r->getBarDefinitionId(), b);
  EXPECT_EQ(r->getOldBarDefinitionId(), a);
  EXPECT_TRUE(listsCut(b, cut));
  // The first call goes back to the old definition and clears it. The second finds none and must
  // leave the reference as it is, not replace its definition with a null id.
  for (int call = 0; call < 2; ++call) {
    r->removeOldBarDefinitionId();
    EXPECT_EQ(r->getBarDefinitionId(), a) << call;
    EXPECT_TRUE(r->getOldBarDefinitionId().isNull()) << call;
  }
  EXPECT_TRUE(listsCut(a, cut));
  r->setBarDefinitionIdNoNotify(b);
  // The old id is b as well, where setBarDefinitionId would have left the definition held before,
  // a.
  EXPECT_EQ(r->getOldBarDefinitionId(), b);
  // A null id on either side gives 353. A first id that opens as something other than a bar
  // definition gives a class error instead, as the model space record does below.
  EXPECT_EQ(r->appendFwCut(a, OdDbObjectId()), 353);
  EXPECT_EQ(r->appendFwCut(OdDbObjectId(), cut), 353);
  EXPECT_EQ(r->appendFwCut(cut, a), 0);  // opens as a definition
  EXPECT_EQ(r->appendFwCut(db->getModelSpaceId(), cut), eNotThatKindOfClass);
}

TEST(BarReference, CoveringFitsTheDefinitionAndReadsSafely) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  // Three segments make a full covering of five entries, the size against which the cases below
  // are cut down.
  const OdDbObjectId threeSegments = storedBar(db, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
  struct Case {
    bool atEnd;
    YlRcCoverArray before, after;
  };
  // Surplus entries go from the chosen side until five are left, then the outermost entry on that
  // side becomes 0. At the end, 1 to 7 is cut to 1, 2, 3, 4, 5 and ends as 1, 2, 3, 4, 0. At the
  // start, 3 to 7 remain and become 0, 4, 5, 6, 7. With exactly five nothing is dropped and only
  // the last is zeroed.
  const Case cases[] = {
      {true, covers({1, 2, 3, 4, 5, 6, 7}), covers({1, 2, 3, 4, 0})},
      {false, covers({1, 2, 3, 4, 5, 6, 7}), covers({0, 4, 5, 6, 7})},
      {true, covers({1, 2, 3, 4, 5}), covers({1, 2, 3, 4, 0})},
      {false, covers({1, 2, 3, 4}), covers({1, 2, 3, 4})},  // shorter than the bar: nothing to remove
  };
  for (const Case& c : cases) {
    YlRcBarReferencePtr r = YlRcBarReference::createObject();
    r->barDefinitionId = threeSegments;
    r->setCovering(c.before);
    r->removeCovering(c.atEnd);
    EXPECT_EQ(r->getCovering(), c.after) << c.atEnd << " " << c.before.size();
  }
  // Without a covering one of zeros is made for the bar: both ends and three segments.
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  r->barDefinitionId = threeSegments;
  EXPECT_EQ(r->getCovering(), covers({0, 0, 0, 0, 0}));
  // A definition that does not open gives an empty covering and stores none.
  YlRcBarReferencePtr lost = YlRcBarReference::createObject();
  EXPECT_TRUE(lost->getCovering().isEmpty());
  EXPECT_EQ(lost->covering, nullptr);
  // Entries outside the covering, or without one, read 0 and write nowhere.
  EXPECT_EQ((*lost)[0], 0.0);
  (*lost)[2] = 5.0;
  // Reads through the const operator, which must not return the 5.0 just assigned to an entry that
  // does not exist.
  EXPECT_EQ(static_cast<const YlRcBarReference&>(*lost)[2], 0.0);
  EXPECT_EQ(lost->getCoverInPoint(OdGePoint3d()), 0.0);
  r->setCovering(covers({0.1, 0.2}));
  // With two covers, -1 and 2 are the nearest indexes outside on either side.
  EXPECT_EQ((*r)[-1], 0.0);
  EXPECT_EQ((*r)[2], 0.0);
  (*r)[1] = 0.3;
  EXPECT_EQ(r->getCovering(), covers({0.1, 0.3}));
  r->insertAtCovering(5, 1.0);  // beyond the end: nothing
  // An index equal to the length is still accepted and adds at the end; 5 was past it and did
  // nothing.
  r->insertAtCovering(2, 1.0);
  r->appendCovering(covers({2.0, 3.0}));
  EXPECT_EQ(r->getCovering(), covers({0.1, 0.3, 1.0, 2.0, 3.0}));
  r->releaseCovering();
  EXPECT_EQ(r->lengthCovering(), 0);
  // Inserting does not create a covering, not even at index 0, whereas appending a value below
  // does.
  r->insertAtCovering(0, 1.0);
  EXPECT_EQ(r->covering, nullptr);
  r->appendCovering(4.0);
  EXPECT_EQ(r->lengthCovering(), 1);
}

TEST(BarReference, CoverAtAnEndPoint) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  r->barDefinitionId = storedBar(db, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  r->insPoint = OdGePoint3d(10, 0, 0);
  // For two segments, entries 0 and 3 belong to the bar's ends, entries 1 and 2 to its segments.
  r->setCovering(covers({1, 2, 3, 4}));
  OdGePoint3dArray ends;
  ASSERT_EQ(r->getEndPoints(ends, true, -1), 0);
  ASSERT_EQ(ends.size(), 3u);  // the end points of both segments
  EXPECT_EQ(ends[0], OdGePoint3d(10, 0, 0));
  // The first end gets the cover of the first segment, 2, and not the end entry 1; the last end
  // likewise gets 3, not 4.
  EXPECT_EQ(r->getCoverInPoint(ends[0]), 2.0);
  EXPECT_EQ(r->getCoverInPoint(ends.last()), 3.0);
  // A point that is no end of the bar gets the cover of the last segment. It is not a search for
  // the nearest end: this point is closer to the first one, at (10, 0, 0), and still reads 3.
  EXPECT_EQ(r->getCoverInPoint(OdGePoint3d(-4, 4, 4)), 3.0);
}

TEST(BarReference, BarCutLinks) {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  // Loaded before the first bar cut is created; without the module the test stops here.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  const OdDbObjectId refId = appendToModelSpace(db, r.get());
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  const OdDbObjectId cutId = appendToModelSpace(db, cut.get());
  // Closes the cut so that appendBarCutId can open it and write the reference's id into it. The
  // reference itself stays open through r for the whole test.
  cut.release();
  const OdDbObjectId notACut = storedBar(db, {{0, 0, 0}, {1, 0, 0}});

  // The second call must not add a second entry.
  for (int call = 0; call < 2; ++call) EXPECT_EQ(r->appendBarCutId(cutId), 0);
  ASSERT_EQ(r->getBarCutArray().size(), 1u);
  {
    YlRcBarCutPtr opened = YlRcBarCut::cast(cutId.safeOpenObject(OdDb::kForWrite).get());
    EXPECT_EQ(opened->getRefId(), refId);
    // Breaks the link on the cut's side only; the reference still lists the cut. The block closes
    // the cut again before the next call needs it.
    opened->setRefId(OdDbObjectId());
  }
  OdArray<OdDbObjectId> ids;
  ids.append(notACut);
  ids.append(cutId);
  EXPECT_EQ(r->appendBarCutId(ids, 1), 0);  // already linked: one entry, the cut names the reference again
  EXPECT_EQ(r->getBarCutArray().size(), 1u);
  EXPECT_EQ(YlRcBarCut::cast(cutId.safeOpenObject().get())->getRefId(), refId);
  // The result is 0 although nothing was linked, so it does not tell a caller whether an entry was
  // added; the size check below does.
  EXPECT_EQ(r->appendBarCutId(ids, 0), 0);   // not a bar cut
  EXPECT_EQ(r->appendBarCutId(OdDbObjectId()), 0);
  EXPECT_EQ(r->getBarCutArray().size(), 1u);

  EXPECT_FALSE(r->appendBarCutIdSimple(OdDbObjectId()));
  EXPECT_FALSE(r->appendBarCutIdSimple(cutId));
  // This variant only edits the list. It refuses null ids and duplicates but does not look at the
  // class, so an object that is no bar cut gets in.
  EXPECT_TRUE(r->appendBarCutIdSimple(notACut));
  EXPECT_EQ(r->getBarCutArray().size(), 2u);

  EXPECT_EQ(r->removeBarCutId(notACut), eNotThatKindOfClass);
  EXPECT_EQ(r->removeBarCutId(cutId), 0);
  // Of the two entries one is left: the refused call and the successful one together removed a
  // single id.
  EXPECT_EQ(r->getBarCutArray().size(), 1u);
  r->emptyBarCutIdArr();
  EXPECT_TRUE(r->getBarCutArray().isEmpty());
}

}  // namespace
