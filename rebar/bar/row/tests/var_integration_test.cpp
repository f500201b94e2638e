// A variable row through the row's operations in a drawing: broken by a point, moved by its middle grip and
// stretched, mirrored; its edges and bars stay in step and its record reads back strictly.
#include <vector>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "Ge/GePlane.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcFormworkCut.h"
#include "row_env.h"
#include "var_row_env.h"

namespace {

// A variable row that counts how often it tells its bar cuts.
class CountingVarRow : public YlRcBarRowVarReference {
public:
  ODRX_DECLARE_MEMBERS(CountingVarRow);
  CountingVarRow() = default;
  explicit CountingVarRow(const YlRcBarRowReference& row) : YlRcBarRowVarReference(row) {}
  Orva::ErrorStatus barCutChange(const OdDbObject* changed, bool cuts) override {
    ++told;
    return YlRcBarRowVarReference::barCutChange(changed, cuts);
  }
  int told = 0;
};
ODRX_DXF_DEFINE_MEMBERS(CountingVarRow, YlRcBarRowVarReference, DBOBJECT_CONSTR, 31, 1, 0, u"COUNTINGVARROW",
                        u"Tests")

// Five bars across a path along X at x = 100 + 200 j, each between the first edge (y = -500) and the second
// (y = 300 + 0.4 x), in model space and listed by a formwork cut; the bars built from the edges.
struct EdgedRow {
  EdgedRow(OdDbDatabase* db, bool threeD) {
    static bool registered = false;
    if (!registered) CountingVarRow::rxInit(), registered = true;
    YlRcBarRowReferencePtr plain = makeRow(addStraightBar(db), {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
    plain->xAxis = OdGeVector3d::kYAxis;
    plain->yAxis = OdGeVector3d::kZAxis;
    plain->normal = OdGeVector3d::kXAxis;
    OdSmartPtr<CountingVarRow> r(new CountingVarRow(*plain), kOdRxObjAttach);
    const OdGePoint3dArray pa({OdGePoint3d(0, -500, 0), OdGePoint3d(1000, -500, 0)});
    const OdGePoint3dArray pb({OdGePoint3d(0, 300, 0), OdGePoint3d(1000, 700, 0)});
    OdDbEntityPtr ea, eb;
    if (threeD) {
      ea = Create3dPolyline(OdDb::k3dSimplePoly, pa);
      eb = Create3dPolyline(OdDb::k3dSimplePoly, pb);
    } else {
      OdDbPolylinePtr la, lb;
      MakePolylineFromPoints(pa, nullptr, OdGeVector3d::kZAxis, la);
      MakePolylineFromPoints(pb, nullptr, OdGeVector3d::kZAxis, lb);
      ea = la, eb = lb;
    }
    // In the 3D form the second edge is entry 1 of the second list; in the 2D form each list holds one.
    if (threeD) {
      EXPECT_EQ(r->appendFreePoly(OdArray<OdDbEntity*>({ea.get(), eb.get()}), OdArray<int32_t>({0, 1}), true), 0);
    } else {
      EXPECT_EQ(r->appendFreePoly(OdArray<OdDbEntity*>({ea.get()}), OdArray<int32_t>({0}), false), 0);
      EXPECT_EQ(r->appendFreePoly(OdArray<OdDbEntity*>({eb.get()}), OdArray<int32_t>({1}), false), 0);
    }
    second = threeD ? 1 : 0;
    r->remakeFreeBar(nullptr);
    YlRcFormworkCutPtr c(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    cut = space->appendOdDbEntity(c.get());
    r->formworkCutId = cut;
    row = space->appendOdDbEntity(r.get());
    c->appendBarReference(row);
  }
  OdSmartPtr<CountingVarRow> open() const { return CountingVarRow::cast(row.safeOpenObject(OdDb::kForWrite)); }
  OdDbObjectId cut, row;
  unsigned second = 0;  // the second edge's entry in the second list
};

// The bars stand at the x given, each from the first edge to the second.
void expectBarsBetweenTheEdges(YlRcBarRowReference* row, const std::vector<double>& xs, double dy,
                               const std::string& what) {
  const auto axes = barAxes(row);
  ASSERT_EQ(axes.size(), xs.size()) << what;
  for (size_t j = 0; j < xs.size(); ++j) {
    const double x = xs[j];
    EXPECT_TRUE(axes[j].first.isEqualTo({x, -500 + dy, 0}, OdGeTol(1e-6))) << what << " bar " << j;
    EXPECT_TRUE(axes[j].second.isEqualTo({x, 300 + 0.4 * (x - 0) + dy, 0}, OdGeTol(1e-6))) << what << " bar " << j;
  }
}

// Broken between its second and third bars, both parts are variable rows whose edges end (and start) at the
// break; the drawing reads back strictly with both parts as they were.
TEST(BarRowVarInDrawing, BrokenByAPointBothPartsKeepTheirEdges) {
  for (bool threeD : {false, true}) {
    ScratchDrawing drawing;
    EdgedRow f(drawing.get(), threeD);
    OdDbObjectId newRow, a, b;
    ASSERT_TRUE(f.open()->breakRowRef(OdArray<OdGePoint3d>({OdGePoint3d(400, 40, 0)}), OdGeVector3d::kZAxis, newRow,
                                      a, b, true))
        << threeD;
    ASSERT_FALSE(newRow.isNull());
    EXPECT_TRUE(a.isNull() && b.isNull());
    struct Part {
      OdDbObjectId id;
      std::vector<double> xs;
      double from, to;
    } parts[] = {{f.row, {100, 300}, 0, 400}, {newRow, {500, 700, 900}, 400, 1000}};
    for (int pass = 0; pass < 2; ++pass) {
      OdDbDatabasePtr back;
      OdDbDatabase* db = drawing.get();
      if (pass == 1) {
        std::vector<OdString> warnings;
        back = saveAndReadStrictly(drawing.get(), warnings);
        ASSERT_FALSE(back.isNull());
        EXPECT_TRUE(warnings.empty()) << threeD;
        db = back.get();
      }
      for (const Part& p : parts) {
        const std::string what = std::string(threeD ? "3d" : "2d") + (pass ? " read back" : "") + " part at " +
                                 std::to_string(p.from);
        YlRcBarRowVarReferencePtr part = YlRcBarRowVarReference::cast(
            db->getOdDbObjectId(p.id.getHandle()).safeOpenObject(OdDb::kForWrite).get());
        ASSERT_FALSE(part.isNull()) << what;
        EXPECT_EQ(part->getVarRefVersion(), threeD ? 1u : 0u) << what;
        OdArray<int32_t> kinds;
        const OdArray<OdDbEntity*> first = part->getPolyArray(kinds, true);
        const OdArray<OdDbEntity*> second = part->getPolyArray(kinds, false);
        ASSERT_FALSE(first.isEmpty() || second.size() <= f.second) << what;
        expectPoints(first[0], {{p.from, -500, 0}, {p.to, -500, 0}}, what + " first edge");
        expectPoints(second[f.second], {{p.from, 300 + 0.4 * p.from, 0}, {p.to, 300 + 0.4 * p.to, 0}}, what + " second edge");
        expectBarsBetweenTheEdges(part.get(), p.xs, 0, what);
      }
    }
  }
}

// The middle grip in plan moves the path along the edges: the edges stay and the bars are rebuilt between
// them where they now stand. A stretch of every point, or of the path's start, carries the edges along.
TEST(BarRowVarInDrawing, GripMoveRebuildsTheBarsAndStretchCarriesTheEdges) {
  ScratchDrawing drawing;
  EdgedRow f(drawing.get(), true);
  {
    OdSmartPtr<CountingVarRow> row = f.open();
    row->viewVectorStored = OdGeVector3d::kZAxis;
    ASSERT_EQ(row->moveGripPointsAt(OdIntArray({2}), OdGeVector3d(50, 0, 0)), eOk);
    EXPECT_NEAR(pathOf(row.get())[0].x, 50, 1e-9);
    expectPoints(row->firstPolyArray[0], {{0, -500, 0}, {1000, -500, 0}}, "edge after the grip");
    expectBarsBetweenTheEdges(row.get(), {150, 350, 550, 750, 950}, 0, "after the grip");
  }
  {
    OdSmartPtr<CountingVarRow> row = f.open();
    OdGePoint3dArray points;
    ASSERT_EQ(row->getStretchPoints(points), eOk);
    OdIntArray all;
    for (unsigned i = 0; i < points.size(); ++i) all.append(static_cast<int>(i));
    ASSERT_EQ(row->moveStretchPointsAt(all, OdGeVector3d(0, 20, 0)), eOk);
    expectPoints(row->firstPolyArray[0], {{0, -480, 0}, {1000, -480, 0}}, "edge after the stretch");
    expectPoints(row->secondPolyArray[f.second], {{0, 320, 0}, {1000, 720, 0}}, "second edge after the stretch");
    expectBarsBetweenTheEdges(row.get(), {150, 350, 550, 750, 950}, 20, "after the stretch");
  }
  {
    // The path's start alone: a free-length row moves as a whole, edges too.
    OdSmartPtr<CountingVarRow> row = f.open();
    ASSERT_EQ(row->moveStretchPointsAt(OdIntArray({0}), OdGeVector3d(0, 30, 0)), eOk);
    expectPoints(row->firstPolyArray[0], {{0, -450, 0}, {1000, -450, 0}}, "edge after the start");
    expectBarsBetweenTheEdges(row.get(), {150, 350, 550, 750, 950}, 50, "after the start");
  }
}

// A mirror carries the edges and the bars, and tells the bar cuts once.
TEST(BarRowVarInDrawing, MirrorCarriesTheEdgesAndTellsTheCutsOnce) {
  for (bool threeD : {false, true}) {
    ScratchDrawing drawing;
    EdgedRow f(drawing.get(), threeD);
    OdSmartPtr<CountingVarRow> row = f.open();
    row->told = 0;
    const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
    ASSERT_EQ(row->transformBy(mirror), eOk);
    EXPECT_EQ(row->told, 1) << threeD;
    expectPoints(row->firstPolyArray[0], {{0, -500, 0}, {-1000, -500, 0}}, "mirrored first edge");
    expectPoints(row->secondPolyArray[f.second], {{0, 300, 0}, {-1000, 700, 0}}, "mirrored second edge");
    const auto axes = barAxes(row.get());
    ASSERT_EQ(axes.size(), 5u);
    for (size_t j = 0; j < axes.size(); ++j) {
      const double x = -(100.0 + 200.0 * static_cast<double>(j));
      EXPECT_TRUE(axes[j].first.isEqualTo({x, -500, 0}, OdGeTol(1e-6))) << threeD << " bar " << j;
      EXPECT_TRUE(axes[j].second.isEqualTo({x, 300 - 0.4 * x, 0}, OdGeTol(1e-6))) << threeD << " bar " << j;
    }
    // The one-time skip spares the cuts.
    row->skipBarCutUpdate = 1;
    row->told = 0;
    ASSERT_EQ(row->transformBy(mirror), eOk);
    EXPECT_EQ(row->told, 0) << threeD;
  }
}

}  // namespace
