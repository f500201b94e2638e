// The temporary cut of a formwork: made from a template cut by the section builder while a section line
// is being laid, never filed, replaced by the next one; and the editor turned to a cut.
#include "DbLine.h"
#include "DrawingHelpers.h"
#include "FormworkCutView.h"
#include "Ge/GePlane.h"
#include "BarGeometry.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

constexpr Orva::ErrorStatus kRefused = static_cast<Orva::ErrorStatus>(5);

}  // namespace

// Having no temporary cut counts as success. The member keeps the erased cut's id, which
// replaceTempCut then overwrites.
Orva::ErrorStatus YlRcFormwork::deleteTempCut() {
  if (m_tempCut.isNull()) return 0;
  PvReoDbObjectPointer<OdDbEntity> cut(m_tempCut, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return static_cast<Orva::ErrorStatus>(cut.openStatus());
  cut.object()->erase(true);
  return 0;
}

void YlRcFormwork::getTempCut(OdDbObjectId& id) const { id = m_tempCut; }

YlRcFormworkCutPtr YlRcFormwork::getTempCut() const {
  OdDbObjectPtr object;
  // An id that no longer opens, as after erasing, gives a null pointer just like no id at all, so
  // callers need only the one test.
  if (m_tempCut.isNull() || m_tempCut.openObject(object, OdDb::kForRead) != eOk) return YlRcFormworkCutPtr();
  return YlRcFormworkCut::cast(object);
}

// Both forms of makeTempCut that take a template by id or index end here, with that template still
// open for reading.
Orva::ErrorStatus YlRcFormwork::replaceTempCut(YlRcFormworkCut* tpl, OdGePoint3d p1, OdGePoint3d p2) {
  // The box is a cache of the last drawing: made current for the section, as makeCut does.
  readCutExtents(m_corners);
  OdDbObjectId made;
  const Orva::ErrorStatus result = makeTempCut(tpl, p1, p2, made, true, true, false, 0);
  deleteTempCut();
  // The builder's id is taken over even when it reports an error. It is null if nothing was
  // appended, and otherwise the next deletion can still find the cut.
  m_tempCut = made;
  return result;
}

Orva::ErrorStatus YlRcFormwork::makeTempCut(OdDbObjectId& templateCut, OdGePoint3d p1, OdGePoint3d p2) {
  PvReoDbObjectPointer<YlRcFormworkCut> tpl(templateCut, OdDb::kForRead);
  if (tpl.openStatus() != eOk) return kRefused;
  return replaceTempCut(tpl.object(), p1, p2);
}

Orva::ErrorStatus YlRcFormwork::makeTempCut(unsigned long index, OdGePoint3d p1, OdGePoint3d p2) {
  if (!m_cuts || index >= m_cuts->size()) return kRefused;
  PvReoDbObjectPointer<YlRcFormworkCut> tpl((*m_cuts)[static_cast<unsigned>(index)], OdDb::kForRead);
  // An object of another class is refused like a bad index, while other opening errors reach the
  // caller as they are.
  if (tpl.openStatus() == eNotThatKindOfClass) return kRefused;
  if (tpl.openStatus() != eOk) return static_cast<Orva::ErrorStatus>(tpl.openStatus());
  return replaceTempCut(tpl.object(), p1, p2);
}

// Needs a temporary cut and the direction getCoordSys left while building it. The point is brought
// onto the cut's plane, and the first two crossings found become the ends of the new line.
bool YlRcFormwork::appendLineToTempCut(OdGePoint3d point) {
  YlRcFormworkCutPtr cut = getTempCut();
  if (cut.isNull() || m_lineDirection.isZeroLength()) return false;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(origin, x, y, z);
  OdGePoint3d onPlane = point;
  // Zero or parallel axes span no plane; the point is then used as given.
  if (!x.isZeroLength() && !y.isZeroLength() && !x.isParallelTo(y))
    IntersectLineWithPlane(onPlane, OdGePlane(origin, x, y), z, point);
  // The line through the point, extended, across the outline: each shape answers for itself.
  OdDbLinePtr probe = OdDbLine::createObject();
  probe->setStartPoint(onPlane);
  // The probe's length does not matter, since it is extended both ways when the shapes are asked.
  probe->setEndPoint(onPlane + m_lineDirection);
  OdGePoint3dArray points;
  for (uint32_t i = 0; i < cut->length(); ++i)
    if (const YlShEntity* shape = (*cut)[i]) shape->intersectWith(probe.get(), OdDb::kExtendArg, points);
  if (points.size() < 2) return false;
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(points[0]);
  line->setEndPoint(points[1]);
  OdDbObjectId id;
  if (AppendEntityToSpace(line.get(), id, u"*Model_Space", 1) != kAppendOk) return false;
  line.release();
  // getTempCut opens the cut for reading only, so it must be raised to writing before a shape is
  // added.
  cut->upgradeOpen();
  OdArray<OdDbObjectId> ids;
  ids.append(id);
  cut->appendEntity(ids, true);
  return true;
}

// While the editor turns, the element is held for reading only, as an object open for writing
// cannot be opened by others. Writing is regained afterwards only if it was held before; an
// element without an id is not in a drawing and has no such state to change.
void YlRcFormwork::switchView(const YlRcFormworkCut* cut, Formwork::ViewOps op) {
  const bool wasWrite = isWriteEnabled() && !objectId().isNull();
  if (wasWrite) downgradeOpen();
  TurnEditorToCut(cut, op);
  if (wasWrite) upgradeOpen();
}

bool YlRcFormwork::setTempView(Formwork::ViewOps op) {
  YlRcFormworkCutPtr cut = getTempCut();
  if (cut.isNull()) return false;
  switchView(cut.get(), op);
  return true;
}
