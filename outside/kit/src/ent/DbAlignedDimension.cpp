// The aligned dimension: two extension points and a point of the dimension line.
#include "DbAlignedDimension.h"

#include <algorithm>

#include "../db/DimVarValue.h"
#include "DbFiler.h"
#include "DimensionPieces.h"
#include "Ge/GeMatrix3d.h"

// Everything this entity measures, draws and files comes from three member points: two extension
// points and one the dimension line passes through. The buildPieces step works out the line's
// offset from them afresh, so no derived geometry is stored that could go stale. Both stream
// readers fill locals first and assign only once the filer's status is eOk, so a failed read
// leaves the members as they were.
OdDbAlignedDimension::OdDbAlignedDimension() = default;
OdDbAlignedDimension::~OdDbAlignedDimension() = default;

OdGePoint3d OdDbAlignedDimension::xLine1Point() const { assertReadEnabled(); return m_xLine1; }
void OdDbAlignedDimension::setXLine1Point(const OdGePoint3d& p) { assertWriteEnabled(); m_xLine1 = p; }
OdGePoint3d OdDbAlignedDimension::xLine2Point() const { assertReadEnabled(); return m_xLine2; }
void OdDbAlignedDimension::setXLine2Point(const OdGePoint3d& p) { assertWriteEnabled(); m_xLine2 = p; }
OdGePoint3d OdDbAlignedDimension::dimLinePoint() const { assertReadEnabled(); return m_dimLine; }
void OdDbAlignedDimension::setDimLinePoint(const OdGePoint3d& p) { assertWriteEnabled(); m_dimLine = p; }

// The dimension-line point plays no part: (0,0,0) and (3,4,0) measure 5 wherever the line is
// placed, and coincident points measure 0.
double OdDbAlignedDimension::computeMeasurement() const { return m_xLine1.distanceTo(m_xLine2); }

// The dimension line runs through the dimension-line point parallel to the extension points' line.
void OdDbAlignedDimension::buildPieces(Pieces& p, OdGePoint3d& textAt) const {
  const OdGeVector3d along = m_xLine2 - m_xLine1;
  // Coincident extension points give no direction, so a zero vector is never normalised.
  const OdGeVector3d d = along.isZeroLength() ? OdGeVector3d() : along.normal();
  const OdGeVector3d toLine = m_dimLine - m_xLine1;
  // Taking away the part along the measured direction leaves only the perpendicular distance. With
  // points (0,0,0) and (10,0,0) and the line point (4,3,0), the dot product is 4 and the offset
  // (0,3,0), so the line runs from (0,3,0) to (10,3,0).
  const OdGeVector3d offset = toLine - d * toLine.dotProduct(d);
  p.linear(m_xLine1, m_xLine2, m_xLine1 + offset, m_xLine2 + offset, textAt);
}

void OdDbAlignedDimension::transformPoints(const OdGeMatrix3d& xform) {
  m_xLine1.transformBy(xform);
  m_xLine2.transformBy(xform);
  m_dimLine.transformBy(xform);
}

// Fields after the common part: the two extension points and the dimension-line point.
OdResult OdDbAlignedDimension::dwgInKind(OdDbDwgFiler* filer) {
  // Declarators are initialised left to right, so the reads follow the order dwgOutKind writes; as
  // arguments of one call their order would not be fixed.
  const OdGePoint3d p1 = filer->rdPoint3d(), p2 = filer->rdPoint3d(), line = filer->rdPoint3d();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_xLine1 = p1;
  m_xLine2 = p2;
  m_dimLine = line;
  return eOk;
}

void OdDbAlignedDimension::dwgOutKind(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(m_xLine1);
  filer->wrPoint3d(m_xLine2);
  filer->wrPoint3d(m_dimLine);
}

// Version 1, the stream before the dimension base: the three points, the text position and whether it
// is the default one, the text, then the eighteen variables it held, which become its overrides.
OdResult OdDbAlignedDimension::dwgInLegacy(OdDbDwgFiler* filer) {
  const OdGePoint3d p1 = filer->rdPoint3d(), p2 = filer->rdPoint3d(), line = filer->rdPoint3d();
  Common c;
  c.textPosition = filer->rdPoint3d();
  c.defaultTextPosition = filer->rdBool();
  c.text = filer->rdString();
  using V = OdDbDimVar;
  auto put = [&](V var, const OdDbDimVarValue& value) { c.overrides.emplace_back(var, value); };
  // The order inside each list, and of the lists, is the stream's: 6 reals, 2 integers, 2 ids, 3
  // colours and 5 flags make the eighteen.
  for (V var : {V::scale, V::asz, V::txt, V::exo, V::exe, V::gap}) put(var, kitdim::Conv<double>::make(filer->rdDouble()));
  for (V var : {V::dec, V::tmove}) put(var, kitdim::Conv<OdInt16>::make(filer->rdInt16()));
  for (V var : {V::txsty, V::blk}) put(var, kitdim::Conv<OdDbObjectId>::make(filer->rdSoftPointerId()));
  // Widening through the unsigned type turns a stored -1 into 65535, which is out of range,
  // instead of a negative index.
  for (V var : {V::clrd, V::clre, V::clrt}) put(var, kitdim::colorOfIndex(static_cast<OdUInt16>(filer->rdInt16())));
  for (V var : {V::alt, V::sah, V::tix, V::tih, V::toh}) put(var, kitdim::Conv<bool>::make(filer->rdBool()));
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // The overrides were gathered in stream order; each variable occurs once, so sorting by variable
  // leaves no ties.
  std::sort(c.overrides.begin(), c.overrides.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  m_xLine1 = p1;
  m_xLine2 = p2;
  m_dimLine = line;
  m_common = std::move(c);
  return eOk;
}

void OdDbAlignedDimension::toDxf(DxfPoints& p) const {
  p.p10 = m_dimLine;
  p.p13 = m_xLine1;
  p.p14 = m_xLine2;
}

// All three members are overwritten unconditionally, with whatever the groups hold.
void OdDbAlignedDimension::fromDxf(const DxfPoints& p) {
  m_dimLine = p.p10;
  m_xLine1 = p.p13;
  m_xLine2 = p.p14;
}

void OdDbAlignedDimension::dxfOutKind(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(OdString(u"AcDbAlignedDimension"));
  filer->wrPoint3d(13, m_xLine1);
  filer->wrPoint3d(14, m_xLine2);
}
