// The bar cut's record over its versions, what undo and copies keep of a cut, its accessors and its
// registration; the ring cut; and cuts of bars of every kind saved in a drawing and opened again.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "DbDxfFiler.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "cut_probe.h"
#include "row_env.h"

namespace {

// What the hand-written records of these tests hold: every value its own.
struct Stored {
  OdDbObjectId defId, refId, formCutId, cutViewId, desc, dim;
  OdGeMatrix3d bar = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  OdGeMatrix3d cut = OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis);
  OdGeMatrix3d scale = OdGeMatrix3d::scaling(2.0);
  OdGePoint3d cutOrigin{0, 0, 1}, depthOrigin{0, 0, -9};
  OdGeVector3d projectDir{0, 0, -1};
  OdInt16 params[4] = {2, -3, 1, 7};
  OdGePoint3d vertex{4, 5, 6}, work{7, 8, 9}, cutPoint{5, 5, 0};
  OdGePoint3d scheme[4] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
};

void writeVertex(OdDbDwgFiler* f, const OdGePoint3d& p, double further) {
  f->wrInt32(1);
  f->wrPoint3d(p);             // definition point
  f->wrPoint3d(p + OdGeVector3d(0, 0, 1));  // working point
  f->wrDouble(0.25);           // fillet radius
  f->wrVector3d(OdGeVector3d::kYAxis);
  f->wrBool(true);             // arc start
  f->wrBool(true);             // inside
  f->wrDouble(0.5);            // bend radius
  f->wrDouble(further);
}

void writeCoordSystem(OdDbDwgFiler* f, const OdGeMatrix3d& m) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  m.getCoordSystem(o, x, y, z);
  f->wrPoint3d(o);
  f->wrVector3d(x);
  f->wrVector3d(y);
  f->wrVector3d(z);
}

// A bar cut record of the version, field by field as the version files them: the test's own account
// of the format.
void writeRecord(OdDbDwgFiler* f, OdInt32 version, const Stored& s) {
  YlRcBarCut::createObject()->YlRcEntity::dwgOutFields(f);
  f->wrInt32(31);
  f->wrInt32(version);
  f->wrSoftPointerId(s.defId);
  f->wrSoftPointerId(s.refId);
  f->wrSoftPointerId(s.formCutId);
  f->wrSoftPointerId(s.cutViewId);
  writeCoordSystem(f, s.bar);
  writeCoordSystem(f, s.cut);
  writeCoordSystem(f, s.scale);
  f->wrPoint3d(s.cutOrigin);
  f->wrVector3d(OdGeVector3d::kZAxis);
  f->wrPoint3d(s.depthOrigin);
  f->wrVector3d(OdGeVector3d::kZAxis);
  f->wrVector3d(s.projectDir);
  f->wrBool(true);  // true width
  f->wrBool(true);  // perpendicular
  for (OdInt16 p : s.params) f->wrInt16(p);
  auto ids = [&](const OdDbObjectId& id) {
    f->wrInt32(1);
    if (version > 4)
      f->wrHardPointerId(id);
    else
      f->wrSoftPointerId(id);
  };
  ids(s.desc);
  if (version > 2) ids(s.dim);
  f->wrBool(true);     // scheme flag
  f->wrDouble(0.012);  // bar diameter
  writeVertex(f, s.vertex, 1.0);
  if (version > 1) {
    writeVertex(f, s.work, 2.0);
    f->wrInt32(1);
    f->wrPoint3d(s.cutPoint);
    f->wrBool(true);
    f->wrBool(false);
    f->wrDouble(1000.0);
    f->wrDouble(0.6);
    f->wrBool(true);  // erasing with the view
    f->wrBool(true);  // drawn
  }
  for (OdInt16 type : {1, -2}) {
    f->wrInt16(type);
    f->wrDouble(4.0);
    f->wrDouble(0.25);
    f->wrVector3d(OdGeVector3d::kYAxis);
    f->wrDouble(0.1);
    f->wrDouble(10.0);
  }
  for (int i = 0; i < (version < 2 ? 2 : 4); ++i) f->wrPoint3d(s.scheme[i]);
  if (version > 0) f->wrBool(false);  // drawing visibility
  if (version > 3) f->wrBool(false);  // visible flag
}

// Read as the filer of the kind given wrote it.
OdResult readInto(YlRcBarCut* cut, const std::vector<OdUInt8>& bytes, OdDb::FilerType type = OdDb::kCopyFiler) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(type);
  filer->setStrict(true);
  filer->setData(bytes);
  return cut->dwgInFields(filer.get());
}

// The cut's record as an undo filer keeps it: every stored member, nothing computed afresh; ids as
// handles, so that cuts of two drawings compare.
std::vector<OdUInt8> undoImage(const YlRcBarCut* cut, OdDbDatabase* db = nullptr) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kUndoFiler);
  if (db) {
    filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    filer->setDatabase(db);
  }
  cut->dwgOutFields(filer.get());
  return filer->data();
}

class BarCutRecord : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A straight bar placed in a formwork cut of the XY plane.
  void placeBar(Stored& s) {
    s.formCutId = append(YlRcFormworkCut::createObject().get());
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = s.defId = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
    bar->formworkCutId = s.formCutId;
    s.refId = append(bar.get());
  }
  ScratchDrawing drawing;
};

TEST_F(BarCutRecord, EveryVersion) {
  Stored s;
  placeBar(s);
  s.desc = append(YlRcBarCut::createObject().get());
  s.dim = append(YlRcBarCut::createObject().get());
  for (OdInt32 version = 0; version <= 7; ++version) {
    SCOPED_TRACE(version);
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    writeRecord(f.get(), version, s);
    CutProbePtr cut = newProbe();
    // Strict: the ids are read as the kind the version files them in.
    ASSERT_EQ(readInto(cut.get(), f->data()), eOk);
    EXPECT_EQ(cut->version, version);
    EXPECT_EQ(cut->refId, s.refId);
    EXPECT_EQ(*cut->getDescIdArr(), OdArray<OdDbObjectId>({s.desc}));
    EXPECT_EQ(*cut->getDimIdArr(), version > 2 ? OdArray<OdDbObjectId>({s.dim}) : OdArray<OdDbObjectId>());
    EXPECT_EQ(cut->drawingVisibility, version == 0);  // read from version 1 on
    EXPECT_EQ(cut->visibleFlag, version < 4);         // read from version 4 on
    EXPECT_EQ(cut->drawCutDiameter, -3);              // sign-extended
    EXPECT_TRUE(cut->cutPlane.pointOnPlane().isEqualTo(s.cutOrigin));
    // Two scheme points before version 2, each also the point two places further.
    EXPECT_TRUE(cut->schemePoints[2].isEqualTo(version < 2 ? cut->schemePoints[0] : s.scheme[2]));
    EXPECT_TRUE(cut->schemePoints[3].isEqualTo(version < 2 ? cut->schemePoints[1] : s.scheme[3]));
    if (version < 2) {
      // No computed cut in the record: it is computed from the bar.
      EXPECT_EQ(cut->getVertices()->length(), 2);
      EXPECT_EQ(cut->barDiameter, 0.01);
    } else {
      ASSERT_EQ(cut->getVertices()->length(), 1);
      const YlRcBarVertex* v = cut->getVertices()->getAt(0);
      EXPECT_TRUE(v->point.isEqualTo(s.vertex));
      EXPECT_TRUE(v->axisPoint.isEqualTo(s.vertex + OdGeVector3d(0, 0, 1)));
      EXPECT_EQ(v->cover, 0.25);
      EXPECT_TRUE(v->coverVector.isEqualTo(OdGeVector3d::kYAxis));
      EXPECT_TRUE(v->arcStart && v->freeSegment);
      EXPECT_EQ(v->fillet, 0.5);
      EXPECT_EQ(v->openAngle, 1.0);
      ASSERT_EQ(cut->workVertices->length(), 1);
      EXPECT_TRUE(cut->workVertices->getAt(0)->point.isEqualTo(s.work));
      EXPECT_EQ(cut->cutPoints, OdGePoint3dArray({s.cutPoint}));
      EXPECT_TRUE(cut->endFlags[0] && !cut->endFlags[1]);
      EXPECT_EQ(cut->unitFactor, 1000.0);
      EXPECT_EQ(cut->drawDiameter, 0.6);
      EXPECT_TRUE(cut->erasingWholeCut && cut->drawReady);
      EXPECT_EQ(cut->barDiameter, 0.012);
      EXPECT_EQ(cut->anchors[1].type, -2);  // sign-extended
      EXPECT_EQ(cut->anchors[1].bendAngle, 0.25);
      EXPECT_EQ(cut->anchors[1].givenLength, -1.0);  // not filed: as it was
    }
    // Written back as version 6 whatever was read.
    OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
    again->setFilerType(OdDb::kUndoFiler);
    cut->dwgOutFields(again.get());
    OdDbMemoryFilerPtr six = OdDbMemoryFiler::createObject();
    six->setFilerType(OdDb::kUndoFiler);
    six->setStrict(true);
    six->setData(again->data());
    CutProbePtr back = newProbe();
    ASSERT_EQ(back->dwgInFields(six.get()), eOk);
    EXPECT_EQ(back->version, 6);
  }
}

// A record with nothing in its lists leaves them empty, not absent.
TEST_F(BarCutRecord, EmptyListsStayLists) {
  CutProbePtr cut = newProbe();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kUndoFiler);
  cut->dwgOutFields(f.get());
  CutProbePtr back = newProbe();
  back->appendBarDescId(append(YlRcBarCut::createObject().get()));
  ASSERT_EQ(readInto(back.get(), f->data(), OdDb::kUndoFiler), eOk);
  ASSERT_NE(back->getDescIdArr(), nullptr);
  EXPECT_TRUE(back->getDescIdArr()->isEmpty());
  ASSERT_NE(back->getDimIdArr(), nullptr);
  ASSERT_NE(back->getVertices(), nullptr);
}

// Counts that promise more than the record holds, or less than nothing, and a record cut short: the
// kit keeps such a cut as stored, and the cut stays as it was.
TEST_F(BarCutRecord, DamagedRecords) {
  Stored s;
  OdDbMemoryFilerPtr whole = OdDbMemoryFiler::createObject();
  writeRecord(whole.get(), 6, s);
  // Where each count stands: found by reading the fields in front of it.
  OdDbMemoryFilerPtr probe = OdDbMemoryFiler::createObject();
  probe->setData(whole->data());
  YlRcBarCut::createObject()->YlRcEntity::dwgInFields(probe.get());
  std::vector<OdUInt64> counts;
  for (int field = 0; !probe->atEnd(); ++field) {
    const OdUInt64 at = probe->tell();
    if (probe->nextFieldType() == OdDbMemoryFiler::kInt32) counts.push_back(at);
    OdDbMemoryFiler::FieldType type = probe->nextFieldType();
    switch (type) {
      case OdDbMemoryFiler::kBool: probe->rdBool(); break;
      case OdDbMemoryFiler::kInt16: probe->rdInt16(); break;
      case OdDbMemoryFiler::kInt32: probe->rdInt32(); break;
      case OdDbMemoryFiler::kDouble: probe->rdDouble(); break;
      case OdDbMemoryFiler::kPoint3d: probe->rdPoint3d(); break;
      case OdDbMemoryFiler::kVector3d: probe->rdVector3d(); break;
      case OdDbMemoryFiler::kSoftPointerId: probe->rdSoftPointerId(); break;
      case OdDbMemoryFiler::kHardPointerId: probe->rdHardPointerId(); break;
      default: FAIL() << int(type);
    }
  }
  // The level marker, the version, then the five counts: descriptions, dimensions, both vertex lists,
  // the cut points.
  ASSERT_EQ(counts.size(), 7u);
  CutProbePtr cut = newProbe();
  cut->setCutGeometry({OdGePoint3d(1, 2, 3)}, {OdGePoint3d(4, 5, 6)}, {}, {}, 0.5);
  const std::vector<OdUInt8> before = undoImage(cut.get());
  for (size_t c = 2; c < counts.size(); ++c)
    for (OdInt32 bad : {-1, 0x7fffffff}) {
      SCOPED_TRACE(c);
      SCOPED_TRACE(bad);
      std::vector<OdUInt8> bytes = whole->data();
      // A field's tag, then its value in little-endian order.
      for (int b = 0; b < 4; ++b) bytes[counts[c] + 1 + b] = static_cast<OdUInt8>(bad >> (8 * b));
      EXPECT_EQ(readInto(cut.get(), bytes), eDwgObjectImproperlyRead);
      EXPECT_EQ(undoImage(cut.get()), before);
    }
  for (size_t keep : {whole->data().size() - 3, whole->data().size() / 2}) {
    std::vector<OdUInt8> bytes = whole->data();
    bytes.resize(keep);
    EXPECT_EQ(readInto(cut.get(), bytes), eDwgObjectImproperlyRead);
    EXPECT_EQ(undoImage(cut.get()), before);
  }
}

// An undo record keeps the cut as it is and brings back exactly what it stored; what it does not store
// stays as it was.
TEST_F(BarCutRecord, UndoKeepsTheCutAsItIs) {
  Stored s;
  placeBar(s);
  CutProbePtr cut(new CutProbe(s.defId, s.refId, s.formCutId, &s.bar, OdGePlane::kXYPlane,
                               OdGePlane(OdGePoint3d(0, 0, -10), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                               OdDbObjectId()),
                  kOdRxObjAttach);
  // The drawing choices compute the cut: given first, the state below is the one filed.
  cut->setDrawingParams(2, 1, 1, 0);
  cut->setCutGeometry({OdGePoint3d(1, 2, 3)}, {OdGePoint3d(4, 5, 6)}, {true}, {true}, 0.5);
  cut->setCutViewId(append(YlRcBarCut::createObject().get()));
  cut->schemePoints[2] = OdGePoint3d(9, 9, 9);
  cut->anchors[0].type = 6;
  cut->trueWidth = true;
  const std::vector<OdUInt8> image = undoImage(cut.get());
  EXPECT_EQ(cut->getVertices()->length(), 1);  // not computed for undo

  CutProbePtr back = newProbe();
  back->insPoint = OdGePoint3d(7, 7, 7);
  back->editMode = 3;
  back->isCutViewCloned = 1;
  ASSERT_EQ(readInto(back.get(), image, OdDb::kUndoFiler), eOk);
  EXPECT_EQ(undoImage(back.get()), image);
  EXPECT_TRUE(back->insPoint.isEqualTo(OdGePoint3d(7, 7, 7)));
  EXPECT_EQ(back->editMode, 3);
  EXPECT_EQ(back->getIsCutViewCloned(), 1);

  // Any other filer brings the cut up to date first.
  OdDbMemoryFilerPtr file = OdDbMemoryFiler::createObject();
  file->setFilerType(OdDb::kFileFiler);
  cut->dwgOutFields(file.get());
  EXPECT_EQ(cut->getVertices()->length(), 2);
  EXPECT_TRUE(cut->drawReady);
}

// A cut's record as the filer of the type files it, and a new cut read from such a record.
std::vector<OdUInt8> fileAs(const YlRcBarCut* cut, OdDb::FilerType type) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(type);
  cut->dwgOutFields(f.get());
  return f->data();
}

CutProbePtr readAs(const std::vector<OdUInt8>& bytes, OdDb::FilerType type) {
  CutProbePtr cut = newProbe();
  EXPECT_EQ(readInto(cut.get(), bytes, type), eOk);
  return cut;
}

// Cut and depth planes turned out of the axes, far from the origin, given by their axes or by a normal: a
// plane made again of its point and normal answers a normal off in its last bits there.
struct TiltedCase {
  const char* what;
  OdGePlane cut, depth;
};
std::vector<TiltedCase> tiltedCases() {
  const double pi = 3.14159265358979323846;
  auto turned = [](const OdGeVector3d& axis, double angle, const OdGeVector3d& shift) {
    return OdGeMatrix3d::translation(shift) * OdGeMatrix3d::rotation(angle, axis.normal(), OdGePoint3d(17.3, -4.1, 2.9));
  };
  auto byAxes = [](const OdGeMatrix3d& m, double depth) {
    OdGePlane plane(OdGePoint3d(0, 0, depth), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
    plane.transformBy(m);
    return plane;
  };
  std::vector<TiltedCase> cases;
  const struct {
    const char* what;
    OdGeVector3d axis;
    double angle;
    OdGeVector3d shift;
  } turns[] = {
      {"about X", OdGeVector3d::kXAxis, 0.7, OdGeVector3d()},
      {"about a skew axis, far off", OdGeVector3d(1, 2, 3), 1.1, OdGeVector3d(1e6, -2.5e5, 4e4)},
      {"upside down", OdGeVector3d(1, 1, 0), pi, OdGeVector3d(456.53, 123.25, -7)},
      {"nearly standing", OdGeVector3d::kYAxis, pi / 2 - 1e-3, OdGeVector3d(3e5, 3e5, 3e5)},
  };
  for (const auto& t : turns) {
    const OdGeMatrix3d m = turned(t.axis, t.angle, t.shift);
    cases.push_back({t.what, byAxes(m, 0.0), byAxes(m, -250.0)});
  }
  const OdGeVector3d normal(0.3, -0.7, 0.2);
  cases.push_back({"by a normal, far off", OdGePlane(OdGePoint3d(2.5e6, 1.25e6, -3e5), normal),
                   OdGePlane(OdGePoint3d(2.5e6, 1.25e6, -3e5) - normal * 400.0, normal)});
  return cases;
}

// Filed, read and filed again, a cut in tilted planes files the bytes it was read from, trip after trip,
// through each filer, and so do its copy and a row cut in the same planes.
TEST_F(BarCutRecord, ATiltedCutFilesTheBytesItWasReadFrom) {
  for (const TiltedCase& c : tiltedCases()) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut(new CutProbe(OdDbObjectId(), OdDbObjectId(), nullptr, c.cut, c.depth, -c.cut.normal(),
                                 OdDbObjectId()),
                    kOdRxObjAttach);
    for (OdDb::FilerType type : {OdDb::kFileFiler, OdDb::kUndoFiler, OdDb::kCopyFiler}) {
      SCOPED_TRACE(type);
      const std::vector<OdUInt8> first = fileAs(cut.get(), type);
      CutProbePtr current = cut;
      for (int trip = 1; trip <= 3; ++trip) {
        CutProbePtr read = readAs(fileAs(current.get(), type), type);
        EXPECT_TRUE(fileAs(read.get(), type) == first) << "trip " << trip;
        // What a reader sees: the point filed, the normal the filed plane answered.
        EXPECT_TRUE(read->cutPlane.pointOnPlane() == c.cut.pointOnPlane());
        EXPECT_TRUE(read->cutPlane.normal().isEqualTo(c.cut.normal(), OdGeTol(1e-12)));
        if (trip > 1) {
          EXPECT_TRUE(sameFrame(read->cutPlane, current->cutPlane));
          EXPECT_TRUE(sameFrame(read->depthPlane, current->depthPlane));
        }
        current = read;
      }
      const YlRcBarCutPtr copy(new YlRcBarCut(*current), kOdRxObjAttach);
      EXPECT_TRUE(fileAs(copy.get(), type) == first);
    }
    // A row cut files the bar cut's record first, then its placements as coordinate systems.
    OdGeMatrix3d placement = OdGeMatrix3d::translation(c.cut.pointOnPlane().asVector());
    const YlRcBarRowCutPtr row(new YlRcBarRowCut(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdArray<void*>{&placement},
                                                 c.cut, c.depth, -c.cut.normal(), OdDbObjectId()),
                               kOdRxObjAttach);
    for (OdDb::FilerType type : {OdDb::kFileFiler, OdDb::kUndoFiler}) {
      SCOPED_TRACE(type);
      const std::vector<OdUInt8> first = fileAs(row.get(), type);
      YlRcBarCutPtr current = row;
      for (int trip = 1; trip <= 3; ++trip) {
        const YlRcBarRowCutPtr read = YlRcBarRowCut::createObject();
        ASSERT_EQ(readInto(read.get(), fileAs(current.get(), type), type), eOk);
        EXPECT_TRUE(fileAs(read.get(), type) == first) << "row cut, trip " << trip;
        current = read;
      }
    }
  }
}

// A plane changed after a read files the change, whatever changed it; set back to the plane read, it
// files the bytes read again.
TEST_F(BarCutRecord, APlaneChangedAfterAReadFilesTheChange) {
  const TiltedCase c = tiltedCases()[1];
  CutProbePtr cut(new CutProbe(OdDbObjectId(), OdDbObjectId(), nullptr, c.cut, c.depth, -c.cut.normal(), OdDbObjectId()),
                  kOdRxObjAttach);
  const std::vector<OdUInt8> filed = fileAs(readAs(fileAs(cut.get(), OdDb::kUndoFiler), OdDb::kUndoFiler).get(),
                                            OdDb::kUndoFiler);
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(1e-6, OdGeVector3d(3, -1, 2).normal(), c.cut.pointOnPlane());
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(0.5, -2, 7));
  struct Change {
    const char* what;
    std::function<void(CutProbe&)> change;
    bool files;  // files other bytes than those read
  } changes[] = {
      {"the cut plane set", [&](CutProbe& r) { r.setCutPlane(OdGePlane(c.cut.pointOnPlane(), OdGeVector3d(1, 1, 1))); }, true},
      {"the depth plane turned a little", [&](CutProbe& r) { r.depthPlane.transformBy(turn); }, true},
      {"both planes moved", [&](CutProbe& r) {
         r.cutPlane.transformBy(shift);
         r.depthPlane.transformBy(shift);
       }, true},
      {"the plane read set again", [&](CutProbe& r) { r.setCutPlane(r.getCutPlane()); }, false},
      {"turned and set back", [&](CutProbe& r) {
         const OdGePlane read = r.depthPlane;
         r.depthPlane.transformBy(turn);
         r.setDepthPlane(read);
       }, false},
  };
  for (const Change& k : changes) {
    SCOPED_TRACE(k.what);
    CutProbePtr read = readAs(filed, OdDb::kUndoFiler);
    k.change(*read);
    const std::vector<OdUInt8> bytes = fileAs(read.get(), OdDb::kUndoFiler);
    EXPECT_EQ(bytes != filed, k.files);
    // Read back, the planes are the changed ones.
    CutProbePtr back = readAs(bytes, OdDb::kUndoFiler);
    for (const auto& [was, is] : {std::pair(&read->cutPlane, &back->cutPlane), std::pair(&read->depthPlane, &back->depthPlane)}) {
      EXPECT_TRUE(is->pointOnPlane() == was->pointOnPlane());
      EXPECT_TRUE(is->normal().isEqualTo(was->normal(), OdGeTol(1e-12)));
    }
  }
}

TEST_F(BarCutRecord, ACopyIsVisibleAndNoClone) {
  CutProbePtr cut = newProbe();
  cut->setCutGeometry({OdGePoint3d(1, 2, 3)}, {OdGePoint3d(4, 5, 6)}, {}, {}, 0.5);
  cut->appendBarDescId(append(YlRcBarCut::createObject().get()));
  cut->version = 3;
  cut->visibleFlag = false;
  cut->isCutViewCloned = 2;
  cut->clonedByInsert = true;
  cut->oblique = true;
  cut->drawnPoints.append(OdGePoint3d(1, 1, 1));
  cut->drawnKinds.append(2);
  cut->justCloned = true;
  cut->editMode = 2;
  CutProbePtr copied(new CutProbe(*cut), kOdRxObjAttach);
  const CutProbe& copy = *copied;
  EXPECT_TRUE(copy.visibleFlag);
  EXPECT_EQ(copy.getIsCutViewCloned(), 0);
  EXPECT_FALSE(copy.clonedByInsert);
  EXPECT_FALSE(copy.oblique);
  EXPECT_TRUE(copy.drawnPoints.isEmpty() && copy.drawnKinds.isEmpty());
  // The rest is the source's, the lists copies of their own.
  EXPECT_EQ(copy.version, 3);
  EXPECT_TRUE(copy.justCloned);
  EXPECT_EQ(copy.editMode, 2);
  EXPECT_EQ(*copy.getDescIdArr(), *cut->getDescIdArr());
  EXPECT_NE(copy.getDescIdArr(), cut->getDescIdArr());
  ASSERT_EQ(copy.getVertices()->length(), 1);
  EXPECT_NE(copy.getVertices()->getAt(0), cut->getVertices()->getAt(0));
  EXPECT_EQ(copy.getCutPoints(), cut->getCutPoints());
}

// Through DXF a cut carries its entity part only.
TEST_F(BarCutRecord, DxfCarriesTheEntityOnly) {
  CutProbePtr cut = newProbe();
  cut->setCutViewId(append(YlRcBarCut::createObject().get()));
  cut->setCutGeometry({OdGePoint3d(1, 2, 3)}, {OdGePoint3d(4, 5, 6)}, {}, {}, 0.5);
  cut->setColorIndex(3);
  OdDbDxfWriterPtr writer = OdDbDxfWriter::create(drawing.get());
  cut->dxfOutFields(writer.get());
  const std::vector<OdDbDxfGroup> groups = odDbDxfGroups(writer->text().data(), writer->text().size());
  EXPECT_FALSE(groups.empty());
  OdDbDxfReaderPtr reader = OdDbDxfReader::create(drawing.get(), groups.data(), groups.size());
  CutProbePtr back = newProbe();
  ASSERT_EQ(back->dxfInFields(reader.get()), eOk);
  EXPECT_EQ(back->colorIndex(), 3);
  EXPECT_TRUE(back->getCutViewId().isNull());
  EXPECT_TRUE(back->getCutPoints().isEmpty());
  EXPECT_EQ(back->getVertices()->length(), 0);
}

// One version-6 record as its bytes: the entity's part, then the cut's fields, each with its type.
TEST_F(BarCutRecord, TheTypedStreamOfARecord) {
  CutProbePtr cut = newProbe();
  cut->setCutGeometry({OdGePoint3d(1, 2, 3)}, {OdGePoint3d(4, 5, 6)}, {true}, {false}, 0.5);
  cut->anchors[1].type = 7;
  OdDbMemoryFilerPtr head = OdDbMemoryFiler::createObject();
  head->setFilerType(OdDb::kFileFiler);
  cut->YlRcEntity::dwgOutFields(head.get());
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);  // a cut of no bar is not computed
  cut->dwgOutFields(f.get());
  const std::vector<OdUInt8>& all = f->data();
  ASSERT_GT(all.size(), head->data().size());
  std::string hex;
  for (size_t i = head->data().size(); i < all.size(); ++i) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", all[i]);
    hex += b;
  }
  const char* const golden =
#include "bar_cut_record.golden"
      ;
  EXPECT_EQ(hex, golden);
}

// ---- the accessors

TEST_F(BarCutRecord, Accessors) {
  YlRcBarCutPtr made = YlRcBarCut::createObject();
  const OdDbObjectId id = append(made.get());
  made.release();
  const OdDbObjectId other = append(YlRcBarCut::createObject().get());
  YlRcBarCutPtr cut = id.safeOpenObject(OdDb::kForRead);

  // The appending form of the cut view id neither empties nor searches the list.
  cut->setCutViewId(other);
  OdArray<OdDbObjectId> ids({id});
  cut->getCutViewId(ids);
  cut->getCutViewId(ids);
  EXPECT_EQ(ids, OdArray<OdDbObjectId>({id, other, other}));

  // Plain setters work on a cut open for read.
  const OdGePlane plane(OdGePoint3d(1, 2, 3), OdGeVector3d::kXAxis);
  const OdGeMatrix3d m = OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis);
  cut->setCutPlane(plane);
  cut->setDepthPlane(plane);
  cut->setFormCutId(other);
  cut->setBarMatTransForm(m);
  cut->setIsCutViewCloned(1);
  cut->setScaleMatrix(OdGeMatrix3d::scaling(3.0));
  cut->setCutMatrixC(m);
  EXPECT_EQ(cut->getCutMatrix(), m);  // as given, whatever the scale
  EXPECT_TRUE(cut->getDepthPlane().pointOnPlane().isEqualTo(plane.pointOnPlane()));
  EXPECT_EQ(cut->getFormCutId(), other);
  EXPECT_EQ(cut->getBarMatTransForm(), m);
  EXPECT_EQ(cut->getIsCutViewCloned(), 1);
  EXPECT_EQ(cut->getTransMatrix(), m * m);
  cut->setCutMatrix(m);  // after the scale
  EXPECT_EQ(cut->getCutMatrix(), OdGeMatrix3d::scaling(3.0) * m);
  EXPECT_FALSE(cut->isWriteEnabled());

  // The two that check write access.
  EXPECT_THROW(cut->setRefId(other), OdError);
  EXPECT_THROW(cut->setInsPoint(OdGePoint3d(1, 1, 1)), OdError);

  // The lists: replaced through a cut open for read, which stays so; a null list empties.
  const OdArray<OdDbObjectId> two({id, other});
  cut->setDescIdArray(&two);
  EXPECT_EQ(*cut->getDescIdArr(), two);
  EXPECT_FALSE(cut->isWriteEnabled());
  cut->setDescIdArray(nullptr);
  EXPECT_TRUE(cut->getDescIdArr()->isEmpty());
  cut->setDimIdArray(&two);
  EXPECT_EQ(*cut->getDimIdArr(), two);
  OdArray<OdDbObjectId> same(two), target({id});
  YlRcBarCut::FillObjectIdArray(&same, &same);
  EXPECT_TRUE(same.isEmpty());
  YlRcBarCut::FillObjectIdArray(nullptr, &target);
  EXPECT_TRUE(target.isEmpty());
  YlRcBarCut::FillObjectIdArray(&two, &target);
  EXPECT_EQ(target, two);
  YlRcBarCut::FillObjectIdArray(&two, nullptr);

  // The drawing parameters in both forms.
  cut.release();
  YlRcBarCutPtr writable = id.safeOpenObject(OdDb::kForWrite);
  writable->setDrawingParams(2, 3, 1, -1);
  Mobrel::TzDrawCutType type;
  Mobrel::TzDrawCutDiameter diameter;
  Mobrel::TzDrawCutChoice choice, choice2;
  bool width = true;
  writable->getDrawingParams(type, diameter, choice, choice2, width);
  EXPECT_EQ(type, Mobrel::kDrawCutScheme);
  EXPECT_EQ(diameter, Mobrel::kDrawCutDiameterCircleCross);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(choice2, -1);
  EXPECT_FALSE(width);
  writable->setInsPoint(OdGePoint3d(1, 0, 0));
  writable->setScaleMatrix(2.0);  // about the insertion point
  EXPECT_TRUE((writable->getScaleMatrix() * OdGePoint3d(2, 0, 0)).isEqualTo(OdGePoint3d(3, 0, 0)));

  // Transforming the vertices of a cut without any does nothing; with some, each one moves.
  writable->transCutPointArray(m);
  EXPECT_EQ(writable->getVertices()->length(), 0);
  writable->setCutGeometry({}, {OdGePoint3d(1, 0, 0)}, {}, {}, 1.0);
  writable->transCutPointArray(OdGeMatrix3d::translation(OdGeVector3d(0, 1, 0)));
  EXPECT_TRUE(writable->getVertices()->getAt(0)->axisPoint.isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(writable->getVertices()->getAt(0)->point.isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(writable->getDrawingVisibility());
  EXPECT_FALSE(writable->isPerpendicular());
}

// The constructors from ids: the ids, the bar's placement when given, the planes, the direction, the
// layer.
TEST_F(BarCutRecord, ConstructorsFromIds) {
  const OdDbObjectId a = append(YlRcBarCut::createObject().get()), b = append(YlRcBarCut::createObject().get());
  const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  const OdGePlane cutPlane(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis), depth(OdGePoint3d(0, 0, -1), OdGeVector3d::kZAxis);
  const OdDbObjectId layer = drawing.get()->getLayerZeroId();
  YlRcBarCutPtr full(new YlRcBarCut(a, b, a, &m, cutPlane, depth, OdGeVector3d::kYAxis, layer), kOdRxObjAttach);
  EXPECT_EQ(full->getDefId(), a);
  EXPECT_EQ(full->getRefId(), b);
  EXPECT_EQ(full->getFormCutId(), a);
  EXPECT_EQ(full->getBarMatTransForm(), m);
  EXPECT_TRUE(full->getDepthPlane().pointOnPlane().isEqualTo(OdGePoint3d(0, 0, -1)));
  EXPECT_EQ(full->layerId(), layer);
  YlRcBarCutPtr unplaced(new YlRcBarCut(a, b, nullptr, cutPlane, depth, OdGeVector3d::kYAxis, OdDbObjectId()),
                         kOdRxObjAttach);
  EXPECT_TRUE(unplaced->getRefId().isNull());
  EXPECT_EQ(unplaced->getFormCutId(), b);
  EXPECT_EQ(unplaced->getBarMatTransForm(), OdGeMatrix3d::kIdentity);
  EXPECT_TRUE(unplaced->getCutPlane().pointOnPlane().isEqualTo(OdGePoint3d(0, 0, 1)));
  for (YlRcBarCut* cut : {full.get(), unplaced.get()}) {
    EXPECT_TRUE(cut->getDescIdArr() && cut->getDimIdArr() && cut->getVertices());
    EXPECT_TRUE(cut->getDrawingVisibility());
  }
}

// The class is made through its registration: the kit's error 255 without it.
TEST_F(BarCutRecord, MadeOnlyWhenRegistered) {
  YlRcBarRowCut::rxUninit();
  YlRcBarCutRing::rxUninit();
  YlRcBarCut::rxUninit();
  OdResult made = eOk;
  try {
    YlRcBarCut::createObject();
  } catch (const OdError& e) {
    made = e.code();
  }
  EXPECT_EQ(made, 255);
  EXPECT_EQ(YlRcBarCut::desc(), nullptr);
  YlRcBarCut::rxInit();
  YlRcBarCutRing::rxInit();
  YlRcBarRowCut::rxInit();
  EXPECT_THROW(YlRcBarCut::rxInit(), OdError);  // twice
  EXPECT_FALSE(YlRcBarCut::createObject().isNull());
  EXPECT_TRUE(YlRcBarCutRing::createObject()->isKindOf(YlRcBarCut::desc()));
  EXPECT_TRUE(YlRcBarCut::cast(nullptr).isNull());
  EXPECT_TRUE(YlRcBarCutRing::cast(YlRcBarCut::createObject().get()).isNull());
}

// ---- the ring cut and cuts in a drawing

TEST_F(BarCutRecord, ARingCutIsABarCutOfItsOwnClass) {
  Stored s;
  placeBar(s);
  YlRcBarCutRingPtr ring(new YlRcBarCutRing(s.defId, s.refId, s.formCutId, &s.bar, OdGePlane::kXYPlane,
                                            OdGePlane(OdGePoint3d(0, 0, -10), OdGeVector3d::kZAxis),
                                            OdGeVector3d::kZAxis, OdDbObjectId()),
                         kOdRxObjAttach);
  EXPECT_EQ(ring->queryX(YlRcBarCutRing::desc()), ring.get());
  ring->release();  // the reference queryX added
  EXPECT_FALSE(YlRcBarCut::cast(ring.get()).isNull());
  const OdDbObjectId id = append(ring.get());
  ring.release();

  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
  // Saving brought the cut up to date: its image after.
  const std::vector<OdUInt8> image = undoImage(YlRcBarCut::cast(id.openObject()).get(), drawing.get());
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  OdDbObjectPtr reopened = back->getOdDbObjectId(id.getHandle()).openObject();
  ASSERT_FALSE(reopened.isNull());
  EXPECT_EQ(reopened->isA(), YlRcBarCutRing::desc());
  EXPECT_EQ(undoImage(YlRcBarCut::cast(reopened).get(), back.get()), image);

  // Its copy is a ring cut too.
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcObjects);
  drawing.get()->deepCloneObjects(OdDbObjectIdArray({id}), drawing.get()->getModelSpaceId(), *map);
  OdDbIdPair pair(id);
  ASSERT_TRUE(map->compute(pair));
  EXPECT_EQ(pair.value().openObject()->isA(), YlRcBarCutRing::desc());
}

// Cuts of a straight bar, a stirrup with hooks, a bent bar with fillets and of bar 3 of a row, saved and
// read back strictly: every member the record keeps is as it was.
TEST_F(BarCutRecord, CutsOfEveryKindInADrawing) {
  const OdDbObjectId formwork = append(YlRcFormworkCut::createObject().get());
  const OdGePlane cutPlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
  const OdGePlane depth(OdGePoint3d(0, 0, -10), OdGeVector3d::kZAxis);
  auto placedCut = [&](YlRcBarDefinition* definition) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = drawing.get()->addOdDbObject(definition);
    bar->formworkCutId = formwork;
    const OdDbObjectId reference = append(bar.get());
    YlRcBarCutPtr cut(new YlRcBarCut(bar->barDefinitionId, reference, formwork, nullptr, cutPlane, depth,
                                     OdGeVector3d::kZAxis, OdDbObjectId()),
                      kOdRxObjAttach);
    cut->setDrawingParams(1, 0, 0, 0);
    return append(cut.get());
  };
  std::vector<OdDbObjectId> cuts;
  cuts.push_back(placedCut(makeBar({{0, 0, 0}, {1, 0, 0}}).get()));
  YlRcBarDefinitionPtr stirrup = makeBar({{0, 0, 0}, {0.3, 0, 0}, {0.3, 0.5, 0}, {0, 0.5, 0}, {0, 0.05, 0}});
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.7853981633974483, 0.08, 8.0);
  stirrup->setAnchorsSimple(std::vector<YlRcBarAnchor>{hook, hook}.data());
  cuts.push_back(placedCut(stirrup.get()));
  YlRcBarDefinitionPtr bent = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
  for (int i : {1, 2}) bent->vertices->getAt(i)->fillet = 0.04;
  cuts.push_back(placedCut(bent.get()));
  // Bar 3 of a row: its placement and its own points.
  const OdDbObjectId rowDefinition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(rowDefinition, {{0, 0}, {0, 2000}}, 0, {{5, 400}}, 0);
  row->formworkCutId = formwork;
  const OdDbObjectId rowId = append(row.get());
  OdGeMatrix3d third;
  ASSERT_EQ(row->getMatrix(3, third), 0);
  row.release();
  CutProbePtr rowBar(new CutProbe(rowDefinition, rowId, formwork, &third, cutPlane, depth, OdGeVector3d::kZAxis,
                                  OdDbObjectId()),
                     kOdRxObjAttach);
  ASSERT_EQ(rowBar->setCutPointArray(3, nullptr), 0);
  EXPECT_TRUE(rowBar->getVertices()->getAt(0)->axisPoint.isEqualTo(
      OdGePoint3d((third * OdGePoint3d::kOrigin).x, (third * OdGePoint3d::kOrigin).y, 0), OdGeTol(1e-6)));
  cuts.push_back(append(rowBar.get()));
  rowBar.release();

  std::vector<std::vector<OdUInt8>> images;
  std::vector<OdString> warnings;
  // Saving brings each cut up to date; the images are taken after.
  const std::vector<OdUInt8> saved = odDbSaveDrawing(drawing.get());
  for (const OdDbObjectId& id : cuts) images.push_back(undoImage(YlRcBarCut::cast(id.openObject()).get(), drawing.get()));
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  // The hooks' and the fillets' records, each arc's middle gone into the bulge of its start.
  const int sizes[] = {2, 9, 6, 2};
  for (size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE(i);
    YlRcBarCutPtr cut = YlRcBarCut::cast(back->getOdDbObjectId(cuts[i].getHandle()).openObject());
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(undoImage(cut.get(), back.get()), images[i]);
    EXPECT_EQ(cut->getVertices()->length(), sizes[i]);
  }
}

}  // namespace
