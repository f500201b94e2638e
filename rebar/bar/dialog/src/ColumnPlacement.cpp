#include <algorithm>
#include <cmath>
#include <utility>

#include "ColumnGenerator.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"

namespace {

struct Axes {
  OdGeVector3d x, y, z;
  // The bar turned over: its crank points the other way.
  Axes reversedIf(bool flag) const { return flag ? Axes{x, -y, -z} : *this; }
};

bool valid(const OdDbObjectId& id) { return !id.isNull(); }

// The spacing of a corner row: the first and last bar of a row of n apart. A row of none has no extent.
double rowExtent(int32_t count, double pitch) { return count > 0 ? (count - 1) * pitch : 0.0; }

// The number of intermediate bars per face; a negative count asks for none beyond the middle bar.
uint32_t faceCount(int32_t count) { return count < 0 ? 0u : static_cast<uint32_t>(count); }

YlRcCoverArray covering(const ColumnGenContext& c) {
  return YlRcCoverArray({c.BottomCover, c.BMainCover + c.BMainDiam, c.BottomCover});
}

void placeSingle(const ColumnGenContext& c, const OdGePoint3d& point, const Axes& a, OdDbObjectId cut,
                 OdDbObjectId definition) {
  OdSmartPtr<YlRcBarReference> reference(
      new YlRcBarReference(point, a.x, a.y, a.z, cut, definition, covering(c), 1.0), kOdRxObjAttach);
  ColumnSetLayer(reference.get(), c.verticalLayer);
  ColumnAppend(std::move(reference));
}

// A row at q with the axes, running along `along` for `span`, with the distance list and the two
// directions of its path.
void placeRow(const ColumnGenContext& c, OdDbObjectId layer, OdDbObjectId cut, OdDbObjectId definition,
              const OdGePoint3d& q, const Axes& a, const OdGeVector3d& along, double span,
              const OdArray<double>& distances, const OdGeVector3d& dir1, const OdGeVector3d& dir2, double start,
              double end) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  ColumnSetLayer(row.get(), layer);
  row->setFormworkCutId(cut);
  row->setBarDefinitionId(definition, false);
  row->setCovering(covering(c));
  row->setAngleInsert(-1.0);
  row->setInsPoint(q);
  row->setCoordSystem(a.x, a.y, a.z, false);
  OdGePoint3d centre;
  row->getCenterDefBar(centre);
  OdGeMatrix3d align;
  align.setToAlignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                           q, a.x, a.y, a.z);
  const OdGePoint3d p = q + align * centre.asVector();
  row->createPoly(OdGePoint3dArray({p, p + span * along}), OdGeDoubleArray({0.0, 0.0}), dir1, dir2);
  row->appendDist(distances);
  row->setLength(start, end);
  ColumnAppend(std::move(row));
}

void mirror(OdArray<ColumnBarPlacement>& plan, const OdGePoint3d& through, const OdGeVector3d& normal) {
  OdGeMatrix3d m;
  m.setToMirroring(OdGePlane(through, normal));
  const unsigned n = plan.size();
  for (unsigned i = 0; i < n; ++i) {
    ColumnBarPlacement copy = plan[i];
    copy.point.transformBy(m);
    copy.x.transformBy(m);
    copy.y.transformBy(m);
    copy.z.transformBy(m);
    plan.append(copy);
  }
}

// The definition of a corner row: cranked both ways along the diagonal, else cranked across the row's
// face (turned over when it cranks the other way), else the plain one the template holds.
void chooseCorner(const ColumnGenContext& c, const ColumnVerticalShapes& v, ColumnBarPlacement& t,
                  OdDbObjectId crankedAcross, bool reversed) {
  if (valid(c.cornerCrankedBothDef)) {
    t.definition = c.cornerCrankedBothDef;
    t.y = v.diagonal;
    t.z = t.x.crossProduct(t.y);
  } else if (valid(crankedAcross)) {
    t.definition = crankedAcross;
    if (reversed) t.y = -t.y, t.z = -t.z;
  }
}

}  // namespace

OdArray<ColumnBarPlacement> ColumnCornerPlan(const ColumnGenContext& c, const ColumnDialogParams& p,
                                             const ColumnVerticalShapes& v) {
  const OdGeVector3d &u = c.firstDir, &vv = c.secondDir, &w = c.heightDir;
  const double s0 = c.BMainCover + c.BMainDiam + 0.5 * c.CornerDiam;
  const OdGePoint3d start = c.bottom[0] + s0 * u + s0 * vv + c.BottomCover * w;
  OdArray<ColumnBarPlacement> plan;
  // Both mirrorings double the plan: room for all of it at once (within the generator's bound).
  const double planned = 4.0 * (std::max<double>(p.CornerXNum, 0) + std::max<double>(p.CornerYNum, 0));
  if (planned <= kColumnMaxPieces) plan.reserve(static_cast<uint32_t>(planned));
  bool firstAdded = false;
  if (p.CornerXNum != 0) {
    ColumnBarPlacement t{start, w, -vv, u, c.sideCut2, c.cornerPlainDef};
    chooseCorner(c, v, t, c.cornerCrankedSecondDef, v.crankA);
    if (p.CornerType == 2 && p.ColumnType == 2 && !valid(c.cornerCrankedBothDef) &&
        !valid(c.cornerCrankedSecondDef) && valid(c.cornerCrankedFirstDef)) {
      t.y = -u;
      t.z = -vv;
      t.definition = c.cornerCrankedFirstDef;
      if (v.crankB) t.y = -t.y, t.z = -t.z;
    }
    const bool skipFirst = p.CornerType == 1 && p.ColumnType == 2 && std::fabs(c.D - c.D1) < c.tolerance;
    for (int32_t k = 0; k < p.CornerXNum; ++k) {
      if (!(k == 0 && skipFirst)) {
        plan.append(t);
        if (k == 0) firstAdded = true;
      }
      t.point += c.CornerXPitch * u;
    }
  }
  if (p.CornerYNum != 0) {
    ColumnBarPlacement t{start, w, -u, -vv, c.sideCut1, c.cornerPlainDef};
    chooseCorner(c, v, t, c.cornerCrankedFirstDef, v.crankB);
    for (int32_t k = 0; k < p.CornerYNum; ++k) {
      if (!(k == 0 && firstAdded)) plan.append(t);
      t.point += c.CornerYPitch * vv;
    }
  }
  mirror(plan, c.bottom[0] + 0.5 * (c.bottom[1] - c.bottom[0]), u);
  mirror(plan, c.bottom[0] + 0.5 * (c.bottom[3] - c.bottom[0]), vv);
  return plan;
}

int32_t ColumnCreateVerticals(ColumnGenContext& c, const ColumnDialogParams& p) {
  const ColumnVerticalShapes v = ColumnBuildShapes(c, p);
  ColumnCreateShapeDefinitions(c, p, v);
  for (const ColumnBarPlacement& bar : ColumnCornerPlan(c, p, v))
    placeSingle(c, bar.point, {bar.x, bar.y, bar.z}, bar.cut, bar.definition);

  const OdGeVector3d &u = c.firstDir, &vv = c.secondDir, &w = c.heightDir;
  const OdGePoint3d *b = c.bottom;
  const double q0 = c.BMainCover + c.BMainDiam + 0.5 * c.CornerDiam, bc = c.BottomCover;
  OdGePoint3dArray tieX, tieY;
  // One face pair of intermediate bars: along `run` from the corner rows, `inward` from the face.
  auto faces = [&](uint32_t n, double width, double rowEnd, double side, const OdGeVector3d& run,
                   const OdGeVector3d& inward, const OdGePoint3d& first, const OdGePoint3d& opposite,
                   const Axes& a1, const Axes& a2, OdDbObjectId cut, OdDbObjectId definition,
                   OdGePoint3dArray& tiePoints) {
    const double s = width - 2 * (q0 + rowEnd);
    if (n <= 1) {
      const OdGePoint3d base = first + (q0 + rowEnd + 0.5 * s) * run + side * inward;
      tiePoints.append(base);
      placeSingle(c, base + bc * w, a1, cut, definition);
      placeSingle(c, opposite + (q0 + rowEnd + 0.5 * s) * run - side * inward + bc * w, a2, cut, definition);
      return;
    }
    const double pitch = s / (n + 1);
    const OdGePoint3d base = first + (q0 + rowEnd + pitch) * run + side * inward;
    for (uint32_t i = 0; i < n; ++i) tiePoints.append(base + i * pitch * run);
    const double span = (n - 1) * pitch;
    placeRow(c, c.verticalLayer, cut, definition, base + bc * w, a1, run, span, {double(n - 1), pitch}, run,
             run == u ? vv : u, 0, 0);
    placeRow(c, c.verticalLayer, cut, definition,
             opposite + (q0 + rowEnd + pitch) * run - side * inward + bc * w, a2, run, span,
             {double(n - 1), pitch}, run, run == u ? vv : u, 0, 0);
  };
  if (p.InterX != 0 && valid(c.interXDef))
    faces(faceCount(p.InterXNum), c.W, rowExtent(p.CornerXNum, c.CornerXPitch),
          c.BMainCover + c.BMainDiam + 0.5 * c.InterXDiam, u, vv, b[0], b[3], Axes{w, -vv, u}.reversedIf(v.crankX),
          Axes{w, vv, -u}.reversedIf(v.crankX), c.sideCut2, c.interXDef, tieX);
  if (p.InterY != 0 && valid(c.interYDef))
    faces(faceCount(p.InterYNum), c.D, rowExtent(p.CornerYNum, c.CornerYPitch),
          c.BMainCover + c.BMainDiam + 0.5 * c.InterYDiam, vv, u, b[0], b[1], Axes{w, -u, -vv}.reversedIf(v.crankY),
          Axes{w, u, vv}.reversedIf(v.crankY), c.sideCut1, c.interYDef, tieY);

  if (p.Clasp == 0) return 0;
  const double f = c.ClaspDiam;
  double count = 0, pitch = 0;
  c.zoneDivision(c.H - bc, c.ClaspPitch, count, pitch);
  const double end = 0.5 * (c.H - count * pitch);
  auto ties = [&](OdDbObjectId definition, double ratio, const OdGePoint3dArray& points, const OdGeVector3d& a1,
                  const OdGeVector3d& a2, const OdGeVector3d& dir2) {
    if (!valid(definition) || count <= 0) return;
    const double s = 0.5 * (ratio + 1) * f, reach = s + 0.5 * f;
    for (const OdGePoint3d& t : points)
      placeRow(c, c.tieLayer, c.sectionCut, definition, t - reach * a1 - s * a2, {a1, a2, w}, w, c.H,
               {count, pitch}, w, dir2, end, end);
  };
  ties(c.tieXDef, v.tieRatioX, tieX, v.tieAxisX1, v.tieAxisX2, v.tieAxisX1);
  ties(c.tieYDef, v.tieRatioY, tieY, v.tieAxisY1, v.tieAxisY2, v.tieAxisY2);
  return 0;
}

int32_t ColumnCreateBars(const ColumnDialogParams* params, const OdDbObjectId* formworkId, const OdGePoint3d* origin,
                         const OdGeVector3d* firstDir, const OdGeVector3d* secondDir, const OdGeVector3d* heightDir) {
  if (!params || !formworkId || !origin || !firstDir || !secondDir || !heightDir) return 1;
  ColumnGenContext c;
  c.origin = *origin;
  c.firstDir = *firstDir;
  c.secondDir = *secondDir;
  c.heightDir = *heightDir;
  ColumnReadCuts(c, *formworkId);
  bool opened = false;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(*formworkId, OdDb::kForRead);
    opened = formwork.openStatus() == eOk;
  }
  ColumnSetGeometry(c, *params);
  if (!ColumnRecordInBounds(c, *params)) return 1;
  // Sizes within the bound may still be beyond what the geometry can hold (a square that overflows):
  // a kit error takes back everything made, and the record is refused as one out of bounds.
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return 1;
  db->startTransaction();
  try {
    ColumnSetItems(c, *params);
    ColumnCreateStirrups(c, *params);
    ColumnCreateVerticals(c, *params);
  } catch (const OdError&) {
    db->abortTransaction();
    return 1;
  }
  db->endTransaction();
  return opened ? 0 : 2;
}
