// Registration, the owner block and the round trips through drawing files and DXF.
#include <cstring>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "RxDictionary.h"
#include "shapes_env.h"
#include "win/text.h"

namespace {

// Gives the run-time class name in UTF-8, so that a failure inside a loop over the shapes tells
// which one it was.
std::string nameOf(const OdRxObject* o) { return win::utf16ToUtf8(std::u16string(o->isA()->name().c_str())); }

constexpr double kPi = 3.141592653589793;

// One of each shape with distinctive geometry.
std::vector<YlShEntityPtr> sampleShapes() {
  // The shapes made with new are attached, so the smart pointer takes over their first reference.
  // Each call builds fresh objects, and a test may change them freely.
  std::vector<YlShEntityPtr> v;
  v.push_back(YlShEntityPtr(
      new YlShArc(OdGePoint3d(1, 2, 3), 4.0, OdGeVector3d(0, 0, 1), OdGeVector3d(0, 1, 0), 0.5, 2.5), kOdRxObjAttach));
  v.push_back(YlShEntityPtr(new YlShCircle(OdGePoint3d(5, 6, 7), OdGeVector3d(0, 1, 0), OdGeVector3d(3, 0, 0)),
                            kOdRxObjAttach));
  v.push_back(YlShEntityPtr(new YlShEllipse(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, OdGeVector3d(3, 0, 0),
                                            OdGeVector3d(0, 2, 0), 0.25, 4.0),
                            kOdRxObjAttach));
  YlShLinePtr line = YlShLine::createObject();
  line->setStartPoint(OdGePoint3d(-1, -2, -3));
  line->setEndPoint(OdGePoint3d(4, 5, 6));
  line->setNormal(OdGeVector3d(1, 0, 0));
  v.push_back(line);
  YlShPointPtr point = YlShPoint::createObject();
  point->setPosition(OdGePoint3d(8, 9, 10));
  point->setNormal(OdGeVector3d(0, 1, 0));
  v.push_back(point);
  // The polyline must stay last in the list: the DXF test looks it up as the last handle.
  YlShPolylinePtr pl = YlShPolyline::createObject();
  OdGePoint3dArray pts;
  pts.append(OdGePoint3d(0, 0, 2));
  pts.append(OdGePoint3d(4, 0, 2));
  pts.append(OdGePoint3d(4, 3, 2));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  // One bulge for each vertex; the middle one is not zero, so a lost or shifted bulge shows up in
  // the comparison.
  bulges.append(0.5);
  bulges.append(0.0);
  pl->set(pts, bulges, OdGeVector3d::kZAxis, true);
  v.push_back(pl);
  return v;
}

// Geometry of a shape as numbers, for comparing a shape with its copy.
std::vector<double> geometryOf(const YlShEntity* s) {
  // The numbers go into a flat list whose order other tests rely on: the class version is the last
  // entry for every shape. Vectors are compared exactly, so a round trip must keep every bit that
  // affects a value.
  std::vector<double> g;
  auto add = [&](double a, double b, double c) {
    g.push_back(a);
    g.push_back(b);
    g.push_back(c);
  };
  // The raw pointer outlives the temporary smart pointer made by the cast because the caller keeps
  // the shape alive. The shape classes are siblings, so the order of the branches does not matter.
  if (const YlShArc* a = YlShArc::cast(s).get()) {
    add(a->center().x, a->center().y, a->center().z);
    add(a->normal().x, a->normal().y, a->normal().z);
    add(a->refVec().x, a->refVec().y, a->refVec().z);
    add(a->radius(), a->startAngle(), a->endAngle());
    g.push_back(a->classVersion());
  } else if (const YlShCircle* c = YlShCircle::cast(s).get()) {
    add(c->center().x, c->center().y, c->center().z);
    add(c->normal().x, c->normal().y, c->normal().z);
    add(c->radiusVector().x, c->radiusVector().y, c->radiusVector().z);
    g.push_back(c->classVersion());
  } else if (const YlShEllipse* e = YlShEllipse::cast(s).get()) {
    add(e->center().x, e->center().y, e->center().z);
    add(e->fAxis().x, e->fAxis().y, e->fAxis().z);
    add(e->sAxis().x, e->sAxis().y, e->sAxis().z);
    // These are entries 9 to 11 of the ellipse, after three triples. The DXF test overwrites
    // entries 10 and 11, the two angles, so anything inserted before them must be followed there.
    add(e->normal().x, e->getStartAngle(), e->getEndAngle());
    g.push_back(e->classVersion());
  } else if (const YlShLine* l = YlShLine::cast(s).get()) {
    add(l->startPoint().x, l->startPoint().y, l->startPoint().z);
    add(l->endPoint().x, l->endPoint().y, l->endPoint().z);
    add(l->normal().x, l->normal().y, l->normal().z);
    g.push_back(l->classVersion());
  } else if (const YlShPoint* p = YlShPoint::cast(s).get()) {
    add(p->position().x, p->position().y, p->position().z);
    add(p->normal().x, p->normal().y, p->normal().z);
    add(p->xDir().x, p->xDir().y, p->xDir().z);
    g.push_back(p->classVersion());
  } else if (const YlShPolyline* p = YlShPolyline::cast(s).get()) {
    // Each vertex adds three numbers, so two polylines with different vertex counts also differ in
    // length and cannot compare equal.
    for (unsigned i = 0; i < p->numVerts(); ++i) {
      OdGePoint3d v;
      p->getPointAt(i, v);
      add(v.x, v.y, p->getBulgeAt(i));
    }
    add(p->isClosed(), p->normal().z, p->gripCount());
    g.push_back(p->classVersion());
  }
  return g;
}

}  // namespace

// What one class is expected to register: its class name, its DXF record name and its application
// string.
struct Registration {
  const char* cls;
  const char16_t* dxf;
  const char16_t* app;
};

TEST(ShapeRegistration, NamesAndVersionsAreTheFileFormat) {
  // The strings are compared letter by letter and must not be tidied: the circle's DXF name starts
  // with YR, and the polyline's ends in NEW. The DXF test further down finds the circle's record
  // by the same spelling.
  const Registration regs[] = {
      {"YlShArc", u"YLSHARC", u"YlShArc | Description: MOBREL+ RC"},
      {"YlShCircle", u"YRSHCIRCLE", u"YlShCircle | Description: MOBREL+ RC"},
      {"YlShEllipse", u"YLSHELLIPSE", u"YlShEllipse | Description: MOBREL+ RC"},
      {"YlShLine", u"YLSHLINE", u"YlShLine | Description: MOBREL+ RC"},
      {"YlShPoint", u"YLSHPOINT", u"YlShPoint | Description: MOBREL+ RC"},
      {"YlShPolyline", u"YLSHPOLYLINENEW", u"YlShPolyline | Description: MOBREL+ RC"},
  };
  for (const Registration& r : regs) {
    // The class is looked up by name in the run-time dictionary, so this also proves that it was
    // registered at all.
    OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(r.cls))).get();
    ASSERT_NE(cls, nullptr) << r.cls;
    EXPECT_EQ(cls->dxfName(), OdString(r.dxf));
    EXPECT_EQ(cls->appName(), OdString(r.app));
    int maint = 0;
    EXPECT_EQ(cls->getClassVersion(&maint), 31);
    EXPECT_EQ(maint, 1);
    EXPECT_EQ(cls->proxyFlags(), 0);
    EXPECT_EQ(cls->myParent(), YlShEntity::desc());
  }
  // Unlike the shapes' strings, this one has a space before the plus sign, and its proxy flags are
  // 125 instead of 0.
  EXPECT_EQ(TZStringArray::desc()->appName(), OdString(u"TZStringArray | Description: MOBREL + RC"));
  EXPECT_EQ(TZStringArray::desc()->proxyFlags(), 125);
  EXPECT_EQ(TZStringArray::desc()->myParent(), YlRcObject::desc());

  // Registration is not idempotent: a second rxInit() throws. FAIL() is reached only if nothing
  // was thrown, and it leaves the test at once.
  try {
    YlShArc::rxInit();
    FAIL() << "registered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);
  }
  // The first call succeeds and removes the class. After that both a second removal and
  // createObject() must throw the same code, 255.
  YlShPoint::rxUninit();
  try {
    YlShPoint::rxUninit();
    FAIL() << "unregistered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
  try {
    YlShPoint::createObject();
    FAIL() << "created unregistered";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
  // Registration is shared by the whole process, so the class is put back; sampleShapes() creates
  // a point in the tests that follow.
  YlShPoint::rxInit();
}

TEST(ShapeBlock, EveryShapeRoundTripsItsBlock) {
  for (const YlShEntityPtr& s : sampleShapes()) {
    s->setColorIndex(5);
    s->setParamsFrom(s.get());
    // Starts as a failure, so a helper that never sets the status cannot pass for success.
    OdResult status = eInvalidInput;
    YlShEntityPtr copy = blockRoundTrip(s.get(), &status);
    ASSERT_EQ(status, eOk) << nameOf(s.get());
    EXPECT_EQ(geometryOf(copy.get()), geometryOf(s.get())) << nameOf(s.get());
    EXPECT_EQ(copy->grColorIndex(), 5) << nameOf(s.get());
    // The kit's own filing carries nothing.
    OdDbMemoryFilerPtr f = newFiler();
    // Shape data travels through the grDwg calls alone. The ordinary filing writes zero bytes, and
    // reading must therefore succeed on an empty filer.
    s->dwgOutFields(f.get());
    EXPECT_EQ(f->length(), 0u);
    rewind(f.get());
    EXPECT_EQ(copy->dwgInFields(f.get()), eOk);
  }
}

TEST(ShapeBlock, NewerVersionsAreRefusedAndTheMarkerIsNotChecked) {
  for (const YlShEntityPtr& s : sampleShapes()) {
    // A freshly created object of the same class supplies the values that a refused read must
    // leave in place.
    const std::vector<double> defaults = geometryOf(YlShEntityPtr(YlShEntity::cast(s->isA()->create())).get());
    // Both a higher version and a negative one are refused, so a test for "greater than 1" alone
    // would not be enough.
    for (OdInt32 version : {2, -1}) {
      OdDbMemoryFilerPtr f = newFiler();
      const std::vector<OdUInt8> data = blockWithVersion(s.get(), 31, version);
      f->setData(data);
      YlShEntityPtr copy = YlShEntity::cast(s->isA()->create());
      EXPECT_EQ(copy->grDwgInFields(f.get()), eMakeMeProxy) << nameOf(s.get()) << " " << version;
      std::vector<double> got = geometryOf(copy.get());
      // Works because geometryOf() puts the version last; it is removed from both lists before
      // they are compared.
      got.pop_back();  // the version read stays
      std::vector<double> want = defaults;
      want.pop_back();
      EXPECT_EQ(got, want) << nameOf(s.get());
    }
    OdDbMemoryFilerPtr f = newFiler();
    // Here the marker is 77 instead of 31 while the version stays 1: the block must still read in
    // full and give the same geometry.
    f->setData(blockWithVersion(s.get(), 77, 1));
    YlShEntityPtr copy = YlShEntity::cast(s->isA()->create());
    EXPECT_EQ(copy->grDwgInFields(f.get()), eOk);
    EXPECT_EQ(geometryOf(copy.get()), geometryOf(s.get()));
  }
}

TEST(ShapeBlock, TruncatedBlocksAreErrorsNotCrashes) {
  for (const YlShEntityPtr& s : sampleShapes()) {
    OdDbMemoryFilerPtr full = newFiler();
    s->grDwgOutFields(full.get());
    const std::vector<OdUInt8> data = full->data();
    // Cuts near the beginning, in the middle and one byte before the end. The last one shows that
    // even a failed read of the final field reaches the returned status.
    for (std::size_t cut : {std::size_t(3), data.size() / 2, data.size() - 1}) {
      OdDbMemoryFilerPtr f = newFiler();
      f->setData(std::vector<OdUInt8>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut)));
      YlShEntityPtr copy = YlShEntity::cast(s->isA()->create());
      EXPECT_NE(copy->grDwgInFields(f.get()), eOk) << nameOf(s.get()) << " cut at " << cut;
    }
  }
}

TEST(ShapeOwner, EveryShapeRoundTripsThroughADrawingFile) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId ownerId;
  const std::vector<YlShEntityPtr> shapes = sampleShapes();
  {
    // The inner scope closes model space and the owner before the drawing is saved.
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The shapes are not entities of model space here: they sit inside one owner object, which
    // files their blocks as part of its own data.
    TestShapeOwnerPtr owner = TestShapeOwner::createObject();
    for (const YlShEntityPtr& s : shapes) {
      s->setLayer(db->getLayerZeroId());
      s->setLinetype(db->getLinetypeByLayerId());
      s->setColorIndex(3);
      s->setParamsFrom(s.get());
      owner->shapes.append(s);
    }
    ownerId = ms->appendOdDbEntity(owner);
  }
  const std::vector<OdUInt8> image = odDbSaveDrawing(db.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  // Object ids belong to one database, whereas handles are kept in the file, so the owner is found
  // again by its handle.
  OdDbObjectId id = back->getOdDbObjectId(ownerId.getHandle());
  TestShapeOwnerPtr owner = TestShapeOwner::cast(id.openObject());
  ASSERT_FALSE(owner.isNull());
  // Stops here on a different count, since the loop below indexes both arrays with the same
  // counter.
  ASSERT_EQ(owner->shapes.size(), shapes.size());
  for (unsigned i = 0; i < shapes.size(); ++i) {
    const YlShEntity* s = owner->shapes[i].get();
    EXPECT_EQ(s->isA(), shapes[i]->isA());
    EXPECT_EQ(geometryOf(s), geometryOf(shapes[i].get())) << nameOf(s);
    EXPECT_EQ(s->grColorIndex(), 3);
    EXPECT_EQ(s->colorIndex(), 3);
    // The layer must be layer zero of the loaded database, so the stored reference has to be
    // resolved there and not carried over from the old one.
    EXPECT_EQ(s->grLayer(), back->getLayerZeroId());
  }
}

TEST(ShapeDxf, ShapesAsEntitiesRoundTripThroughDxf) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  std::vector<YlShEntityPtr> shapes = sampleShapes();
  std::vector<OdDbHandle> handles;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (const YlShEntityPtr& s : shapes) {
      s->setColorIndex(4);
      // Handles are collected in the order of the shapes, so one index serves both lists after
      // loading.
      handles.push_back(ms->appendOdDbEntity(s).getHandle());
    }
  }
  const std::string dxf = odDbSaveDxf(db.get());
  // The name is searched with line breaks on both sides, so it must fill a whole line and cannot
  // match part of a longer one. The polyline's record name is not among those required.
  for (const char* name : {"YLSHARC", "YRSHCIRCLE", "YLSHELLIPSE", "YLSHLINE", "YLSHPOINT"})
    EXPECT_NE(dxf.find(std::string("\r\n") + name + "\r\n"), std::string::npos) << name;
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    OdDbObjectPtr obj = back->getOdDbObjectId(handles[i]).openObject();
    const bool polyline = shapes[i]->isKindOf(YlShPolyline::desc());
    if (polyline) continue;  // no DXF form: see below
    YlShEntityPtr s = YlShEntity::cast(obj);
    ASSERT_FALSE(s.isNull()) << i;
    EXPECT_EQ(s->colorIndex(), 4);
    std::vector<double> want = geometryOf(shapes[i].get());
    std::vector<double> got = geometryOf(s.get());
    if (shapes[i]->isKindOf(YlShEllipse::desc())) {
      // The angles have no DXF form: the read shape keeps its own (0, 2 pi).
      want[10] = 0.0;
      want[11] = 2 * kPi;
    }
    // Exact comparison also holds for DXF, so the text must carry enough digits to restore each
    // double unchanged.
    EXPECT_EQ(got, want) << nameOf(shapes[i].get());
  }
  // The polyline writes nothing; its record comes back as a default shape, or not at all.
  OdDbObjectPtr pl = back->getOdDbObjectId(handles.back()).openObject();
  // A null object or one of another class is accepted; if a polyline does come back, it must have
  // no vertices.
  if (!pl.isNull() && pl->isKindOf(YlShPolyline::desc())) {
    EXPECT_EQ(YlShPolyline::cast(pl)->numVerts(), 0u);
  }
}

TEST(ShapeDxf, ForeignGroupsAreSkippedAndAMissingMarkerReadsNothing) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbHandle h;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlShLinePtr line = YlShLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 3));
    line->setEndPoint(OdGePoint3d(4, 5, 6));
    h = ms->appendOdDbEntity(line).getHandle();
  }
  const std::string dxf = odDbSaveDxf(db.get());
  // Group code 100 followed by the class name opens the part of the record that holds the line's
  // own data.
  const std::string marker = "100\r\nYlShLine\r\n";
  const std::size_t at = dxf.find(marker);
  ASSERT_NE(at, std::string::npos);

  std::string foreign = dxf;
  // Inserts two complete pairs of code and value right after the marker, a text group and a real
  // one. They must be whole pairs, or every group after them would be read out of step.
  foreign.insert(at + marker.size(), "  1\r\nnoise\r\n 40\r\n7.5\r\n");
  OdDbDatabasePtr a = odDbLoadDxf(foreign.data(), foreign.size());
  YlShLinePtr la = YlShLine::cast(a->getOdDbObjectId(h).openObject());
  ASSERT_FALSE(la.isNull());
  EXPECT_TRUE(near3(la->endPoint(), OdGePoint3d(4, 5, 6)));

  std::string unmarked = dxf;
  // The position found in the first text is valid here too, because this is another copy of the
  // same text.
  unmarked.replace(at, marker.size(), "100\r\nSomethingElse\r\n");
  OdDbDatabasePtr b = odDbLoadDxf(unmarked.data(), unmarked.size());
  YlShLinePtr lb = YlShLine::cast(b->getOdDbObjectId(h).openObject());
  ASSERT_FALSE(lb.isNull());
  // The entity itself is still created, but its end point keeps the default: without the marker
  // the groups after it are not taken as the line's data.
  EXPECT_TRUE(near3(lb->endPoint(), OdGePoint3d(0, 0, 0)));
}
