// Row transformations: the kit's transformation (a mirror turns the fixed insertion angle and a fan row's
// reference direction), the direct transformations with and without scaling the spacings, and what follows
// a moved row.
#include <cmath>
#include <cstdlib>

#include "BarGeometry.h"
#include "RowMovedByCut.h"
#include "YlRcBarRowReference.h"
#include "sds.h"

namespace {

constexpr int kRtNorm = 5100;

const double kTwoPi = 2.0 * 3.14159265358979323846;

OdGeVector3d unitOrSame(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// Whether the host runs a command (CMDNAMES not empty).
bool commandRunning() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != kRtNorm || value.restype != RTSTR || !value.resval.rstring) return false;
  const bool running = value.resval.rstring[0] != 0;
  free(value.resval.rstring);
  return running;
}

OdDbObjectId g_rowMovedByCut;

}  // namespace

RowMovedByCut::RowMovedByCut(const OdDbObjectId& row) : m_was(g_rowMovedByCut) { g_rowMovedByCut = row; }
RowMovedByCut::~RowMovedByCut() { g_rowMovedByCut = m_was; }
bool RowMovedByCut::now(const OdDbObjectId& row) { return !row.isNull() && row == g_rowMovedByCut; }

OdResult YlRcBarRowReference::subTransformBy(const OdGeMatrix3d& m) {
  assertWriteEnabled();
  // Descriptions follow a row that was picked for itself, not one moved along with its formwork. While no
  // command runs (the automation's TransformBy) only objects gripped now count: the previous set is
  // whatever an earlier command left. The host is asked only for a selected row.
  PickfirstOrPreviousSelection selected;
  OdDbObjectId formwork;
  getFormworkId(formwork);
  if (selected.contains(objectId()) && !commandRunning()) selected.keepPickfirstOnly();
  const bool descriptions = !RowMovedByCut::now(objectId()) && selected.contains(objectId()) &&
                            !(formwork.isValid() && selected.contains(formwork));
  const OdGeVector3d x = xAxis, y = yAxis, z = normal;
  const OdGePoint3d at = insPoint;
  const OdResult st = YlRcBarReference::subTransformBy(m);
  if (st == static_cast<OdResult>(3)) return st;
  if (st != eOk) {
    xAxis = x;
    yAxis = y;
    normal = z;
    insPoint = at;
    barCutChange(nullptr, false);
    return st;
  }
  const bool mirror = m.det() < 0.0 && angleInsert != -1.0;
  if (mirror) {
    angleInsert = std::fmod(kTwoPi - angleInsert, kTwoPi);
    if (angleInsert < 0.0) angleInsert += kTwoPi;
  }
  fanCenter.transformBy(m);
  transformPoly(m, false);
  rowAxis = unitOrSame(m * rowAxis);
  refDirection = unitOrSame(m * refDirection);
  if (mirror && rowKind == 3) refDirection = -refDirection;
  transformFollowers(m, descriptions);
  return eOk;
}

void YlRcBarRowReference::transformFollowers(const OdGeMatrix3d& m, bool descriptions) {
  if (skipBarCutUpdate) {
    skipBarCutUpdate = 0;
    return;
  }
  barCutChange(nullptr, false);
  if (descriptions) adaptRowDescFromRef(m);
}

void YlRcBarRowReference::transformRowGeometry(const OdGeMatrix3d& m) {
  assertWriteEnabled();
  modifyFlag = 0;
  YlRcBarReference::transformByMatrix(m, 0.0);
  transformPoly(m, false);
  fanCenter.transformBy(m);
  rowAxis = unitOrSame(m * rowAxis);
  refDirection = unitOrSame(m * refDirection);
}

Orva::ErrorStatus YlRcBarRowReference::transformByMatrix(const OdGeMatrix3d& m, double scale) {
  transformRowGeometry(m);
  if (scale != 0.0) {
    scaleDist(scale, false);
    tempScale = 1.0;
  }
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::transformByScale(const OdGeMatrix3d& m) {
  transformRowGeometry(m);
  const double s = m.scale();
  if (std::fabs(s - 1.0) < 1e-5) return 0;
  if (distArray)
    for (uint32_t g = 0; g < lengthVarDist(); ++g) (*distArray)[2 * g + 1] *= s;
  for (double* value : {&length, &prvOdsBase, &posOdsBase, &prvOds, &posOds, &restStart, &restEnd, &halfSkipDist})
    *value *= s;
  tempScale = 1.0;
  return 0;
}
