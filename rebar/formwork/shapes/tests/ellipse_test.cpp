/*
 * Exercises YlShEllipse through its public calls: grips, axes, conversion to a kit ellipse,
 * drawing, snapping and audit. Most cases build the shape with ellipse(), whose axes of 2 along X
 * and 1 along Y let expected points be worked out by hand from the two angles. Drawing goes
 * through an OdGiRecorder and also writes to the shape, so the angle step and reduced angles are
 * read after draw(). The recorder is cleared between drawings, since each check expects the
 * records of one pass.
 */
#include <cmath>

#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbEllipse.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "shapes_env.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;

YlShEllipse ellipse(double start, double end) {
  return YlShEllipse(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 0), start, end);
}
}  // namespace

TEST(EllipseShape, GripsTellFullFromArc) {
  // The default angles (0, 2 pi) differ: an arc for grips, with its two (equal) ends and the centre.
  YlShEllipse def = ellipse(0, kTwoPi);
  OdGePoint3dArray grips;
  def.getGripPoints(grips);
  EXPECT_EQ(grips.size(), 3u);
  EXPECT_TRUE(near3(grips[0], grips[1]));
  // Equal angles mean a full ellipse whatever their value. The grips then sit on the axis ends,
  // not at angle 1.
  YlShEllipse full = ellipse(1, 1);
  grips.clear();
  full.getGripPoints(grips);
  ASSERT_EQ(grips.size(), 5u);
  EXPECT_TRUE(near3(grips[0], OdGePoint3d(0, 1, 0)));
  EXPECT_TRUE(near3(grips[3], OdGePoint3d(2, 0, 0)));
}

TEST(EllipseShape, AxesAndKitEllipse) {
  YlShEllipse equal(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 0, 1);
  EXPECT_TRUE(near3(equal.majorAxis(), OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(near3(equal.minorAxis(), OdGeVector3d(0, 1, 0)));
  // createEllipse() hands over a raw pointer. kOdRxObjAttach takes that reference without adding
  // another, so the smart pointer frees the object.
  OdSmartPtr<OdDbEllipse> kit(equal.createEllipse(), kOdRxObjAttach);
  ASSERT_FALSE(kit.isNull());
  EXPECT_TRUE(near3(kit->majorAxis(), OdGeVector3d(0, 1, 0)));  // the kit ellipse takes the second

  YlShEllipse e = ellipse(0, 0);
  OdGeExtents3d ext;
  ASSERT_EQ(e.getGeomExtents(ext), eOk);
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(2, 1, 0), 1e-9));
  YlShEllipse none;  // null axes: no kit ellipse
  EXPECT_EQ(none.getGeomExtents(ext), eInvalidInput);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(none.explode(pieces), eInvalidInput);
  EXPECT_EQ(e.explode(pieces), eOk);
  EXPECT_EQ(e.setFAxis(OdGeVector3d()), eInvalidInput);
  double param = 0;
  // The point lies off the curve. Its direction from the centre, straight up the second axis,
  // gives the quarter turn.
  e.getParamAtPoint(OdGePoint3d(0, 5, 0), param);
  EXPECT_DOUBLE_EQ(param, kTwoPi / 4);
}

TEST(EllipseShape, ViewportTessellationFollowsTheZoom) {
  YlShEllipse e = ellipse(0, 0);
  OdGiRecorder rec;
  rec.setPixelsPerUnit(10.0);
  EXPECT_FALSE(rec.draw(&e));  // the world pass asks for the viewport pass
  ASSERT_EQ(rec.records().size(), 1u);
  const OdGiRecord& r = rec.records()[0];
  EXPECT_TRUE(r.viewportGeometry);
  // p R = 20: n = int(4 * 20^0.6) = 24 steps; equal angles sweep nothing, so every step stays at the start.
  EXPECT_EQ(r.points.size(), 25u);
  EXPECT_DOUBLE_EQ(e.getAngleIncrement(), 0.0);

  YlShEllipse arc = ellipse(0, 3);
  rec.clear();
  rec.draw(&arc);
  // Ten pixels per unit times the longer axis of 2 gives 20, and 4 * 20^0.6 is about 24.1, cut to
  // 24. The step is then 3 / 24 = 0.125, and 24 steps need 25 points, the last exactly at the end
  // angle.
  const int n = static_cast<int>(4.0 * std::pow(20.0, 0.6));
  EXPECT_DOUBLE_EQ(arc.getAngleIncrement(), 3.0 / n);
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(static_cast<int>(rec.records()[0].points.size()), n + 1);
  EXPECT_TRUE(near3(rec.records()[0].points.back(), OdGePoint3d(2 * std::cos(3.0), std::sin(3.0), 0)));

  rec.clear();
  rec.setRegenType(kOdGiForExplode);
  rec.draw(&arc);
  EXPECT_TRUE(rec.records().empty());
}

TEST(EllipseShape, ArcAcrossZeroAndTheProxyGraphics) {
  // The start is greater than the end, so the sweep runs from 5.5 through 2 pi to 0.5. Its
  // smallest x is at the start, 2 cos 5.5, about 1.42; a sweep the other way round would reach x =
  // -2.
  YlShEllipse across = ellipse(5.5, 0.5);
  OdGiRecorder rec;
  rec.setPixelsPerUnit(10.0);
  rec.draw(&across);
  ASSERT_EQ(rec.records().size(), 1u);
  for (const OdGePoint3d& p : rec.records()[0].points) EXPECT_GT(p.x, 2 * std::cos(5.5) - 1e-9);  // across angle 0 only

  rec.clear();
  across.saveAs(rec.worldDraw(), 0);
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].points.size(), 2u);  // only its two end points

  YlShEllipse big = ellipse(7.0, 8.0);
  rec.clear();
  rec.draw(&big);
  EXPECT_NEAR(big.getStartAngle(), 7.0 - kTwoPi, 1e-12);  // drawing reduced the stored angles
}

TEST(EllipseShape, GripMovesNeedWriteAccess) {
  YlShEllipse full = ellipse(0, 0);
  OdIntArray idx;
  idx.append(3);
  // Grip 3 is the end of the first axis. The offset's part along the axis counts, so the 5 in Y is
  // dropped and (2, 0, 0) becomes (3, 0, 0).
  ASSERT_EQ(full.moveGripPointsAt(idx, OdGeVector3d(1, 5, 0)), eOk);
  EXPECT_TRUE(near3(full.fAxis(), OdGeVector3d(3, 0, 0)));
  idx[0] = 2;
  // Grip 2 is the opposite end, now at (-3, 0, 0). Moved by 5 it lands at (2, 0, 0), and the axis
  // is the reverse of that.
  ASSERT_EQ(full.moveGripPointsAt(idx, OdGeVector3d(5, 0, 0)), eOk);
  EXPECT_TRUE(near3(full.fAxis(), OdGeVector3d(-2, 0, 0)));
  YlShEllipse slanted(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(1, 1, 0), OdGeVector3d(-1, 1, 0), 0, 0);
  ASSERT_EQ(slanted.moveGripPointsAt(idx, OdGeVector3d(3, 3, 0)), eOk);
  EXPECT_TRUE(near3(slanted.fAxis(), OdGeVector3d(2, 2, 0)));  // (-2, -2) turned round: Y stays non-negative

  YlShEllipse arc = ellipse(0, 1);
  OdIntArray both;
  both.append(0);
  both.append(1);
  // Moving both end grips together shifts the whole arc, so the centre takes the offset and later
  // positions are relative to (1, 1, 0).
  ASSERT_EQ(arc.moveGripPointsAt(both, OdGeVector3d(1, 1, 0)), eOk);
  EXPECT_TRUE(near3(arc.center(), OdGePoint3d(1, 1, 0)));
  OdIntArray start;
  start.append(0);
  ASSERT_EQ(arc.moveGripPointsAt(start, OdGeVector3d(0, 3, 0)), eOk);
  // The start point (3, 1, 0) moves to (3, 4, 0), which is (2, 3) from the centre. The new angle
  // is that plain direction, not scaled by the axis lengths.
  EXPECT_NEAR(arc.getStartAngle(), std::atan2(3.0, 2.0), 1e-12);

  // A database-resident ellipse open for read refuses the edit.
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  YlShEllipsePtr resident = YlShEllipse::createObject();
  resident->setFAxis(OdGeVector3d(2, 0, 0));
  resident->setSAxis(OdGeVector3d(0, 1, 0));
  const OdDbObjectId id = ms->appendOdDbEntity(resident);
  // Both write handles are let go before the ellipse is opened again, so it is held for read alone
  // when the edit is tried.
  resident.release();
  ms.release();
  YlShEllipsePtr readOnly = id.safeOpenObject(OdDb::kForRead);
  EXPECT_THROW(readOnly->subMoveGripPointsAt(idx, OdGeVector3d(1, 0, 0)), OdError);
  EXPECT_TRUE(near3(readOnly->fAxis(), OdGeVector3d(2, 0, 0)));
}

TEST(EllipseShape, SnapsAndAudit) {
  YlShEllipse e = ellipse(0, 0);
  OdGePoint3dArray pts;
  OdIntArray ids;
  e.getOsnapPoints(OdDb::kOsModeQuad, 0, OdGePoint3d(3, 0.5, 0), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  // Both snap calls append to the same arrays: the quadrant point comes first and the nearest
  // point second.
  e.getOsnapPoints(OdDb::kOsModeNear, 0, OdGePoint3d(4, 0, 0), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(2, 0, 0)));
  EXPECT_EQ(std::fabs(pts[1].x), 2.0);

  struct AuditCase {
    OdGeVector3d n, f, s;
    const char16_t* validation;
    OdGeVector3d wantN, wantF, wantS;
  };
  // A missing first axis is rebuilt at twice the length of the second (3 gives 6), and a missing
  // second at half the first (4 gives 2). With everything null the repair falls back to 2 along X
  // and 1 along Y, and still counts as one error.
  const AuditCase cases[] = {
      {{}, {}, {}, u"Neplatné hodnoty velikostí poloos a n. v.", {0, 0, 1}, {2, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {}, {0, 3, 0}, u"První poloosa = 0", {0, 0, 1}, {6, 0, 0}, {0, 3, 0}},
      {{0, 0, 1}, {4, 0, 0}, {}, u"Druhá poloosa = 0", {0, 0, 1}, {4, 0, 0}, {0, 2, 0}},
      {{}, {4, 0, 0}, {0, 2, 0}, u"Norm. vektor = 0", {0, 0, 1}, {4, 0, 0}, {0, 2, 0}},
  };
  for (const AuditCase& c : cases) {
    YlShEllipse bad(OdGePoint3d(), c.n, c.f, c.s, 0, 0);
    OdDbAuditInfo look;
    // Without the fix flag the audit counts the error but leaves the axes alone, so the same
    // object can go through the repairing audit next.
    bad.audit(&look);
    EXPECT_EQ(look.numErrors(), 1);
    EXPECT_TRUE(near3(bad.fAxis(), c.f));
    OdDbAuditInfo fix;
    fix.setFixErrors(true);
    bad.audit(&fix);
    EXPECT_EQ(fix.numFixes(), 1);
    ASSERT_EQ(fix.messages().size(), 1u);
    EXPECT_EQ(fix.messages()[0].validation, OdString(c.validation));
    EXPECT_TRUE(near3(bad.normal(), c.wantN));
    EXPECT_TRUE(near3(bad.fAxis(), c.wantF));
    EXPECT_TRUE(near3(bad.sAxis(), c.wantS));
  }
}
