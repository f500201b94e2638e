// The orthogonal cuts of an element: the three principal cuts completed from one that exists, a cut of a
// type made through the middle of the element's box, a cut for the generator's view, and cuts from the
// sections of the element's solids.
#include <cmath>

#include "DbLine.h"
#include "DrawingHelpers.h"
#include "FormworkCommands.h"
#include "FormworkServices.h"
#include "Ge/GeMatrix3d.h"
#include "LayerLocks.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeList.h"
#include "YlRcFormwork.h"
#include "YlShCut.h"

namespace Formwork {

namespace {

// Any type other than 0 and 1 takes text 5015. The name is emptied first, so the name of a
// previous cut cannot stay in the record if DbText writes nothing.
void cutName(int type, FormworkElementData& record) {
  const int id = type == 0 ? 5013 : type == 1 ? 5014 : 5015;
  record.cutName[0] = 0;
  DbText(id, record.cutName, 100);
}

// A matrix with a determinant below 1e-10 in size is not inverted; the caller then gets the matrix
// itself back.
OdGeMatrix3d inverseOf(const OdGeMatrix3d& m) { return std::fabs(m.det()) < 1e-10 ? m : m.inverse(); }

}  // namespace

// The record is taken by value, so the source handling that CreateCutFromCut sets does not reach
// the caller. The result is 0 if the element cannot be opened or holds no cut of type 0 to 2, and
// 1 once the creation calls were made, whatever came of them.
int CompleteOrthogonalCuts(FormworkElementData record) {
  OdDbObjectId byType[3];
  {
    // This scope closes the element before CreateCutFromCut opens it for write.
    PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
    if (element.openStatus() != eOk) return 0;
    for (OdUInt32 i = 0; i < element.object()->lengthCut(); ++i) {
      const OdDbObjectId id = (*element.object())[i];
      if (id.isNull()) continue;
      PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      const int t = cut.object()->getType();
      // Of two cuts with the same type, the later one in the element is kept as the source.
      if (t >= 0 && t <= 2) byType[t] = id;
    }
  }
  if (byType[0].isNull() && byType[1].isNull() && byType[2].isNull()) return 0;
  // One source serves all the missing types, with 0 preferred over 1 and 1 over 2. If only a type
  // 1 cut exists, types 0 and 2 are both made from it.
  if (!byType[0].isNull()) {
    if (byType[1].isNull()) CreateCutFromCut(byType[0], 1, record);
    if (byType[2].isNull()) CreateCutFromCut(byType[0], 2, record);
  } else if (!byType[1].isNull()) {
    CreateCutFromCut(byType[1], 0, record);
    if (byType[2].isNull()) CreateCutFromCut(byType[1], 2, record);
  } else {
    CreateCutFromCut(byType[2], 0, record);
    CreateCutFromCut(byType[2], 1, record);
  }
  return 1;
}

// The new cut's plane holds the middle line of the source cut and the source's normal, so it
// stands perpendicular to the source. A section of the element's cut entities is tried first;
// without such entities, or with an empty section, the element's own makeCut is used.
void CreateCutFromCut(const OdDbObjectId& cutId, int type, FormworkElementData& record) {
  GlobalStruct& g = Global();
  OdGePoint3d p1, p2, origin;
  OdGeVector3d x, y, z;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return;
    const int t = cut.object()->getType();
    // The line runs along the source's x axis for every new cut of type 0 and for type 1 made from
    // type 0, otherwise along its y axis. From type 0, type 1 thus follows x and type 2 follows y.
    const bool alongY = !(type == 0 || (t == 0 && type == 1));
    GetCutMiddleLine(cut.object(), p1, p2, alongY);
    cutName(type, record);
    cut.object()->getCoordSystem(origin, x, y, z);
  }
  const OdDbObjectId elementId = CurrentElement();
  // A source without measurable shapes gives p1 equal to p2; the length tests keep normal() from
  // being called on a zero vector.
  if (FormworkHasCutEntities(elementId) && !(p2 - p1).isZeroLength() && !z.isZeroLength()) {
    OwnedList(g.tempEntities).clear();
    SectionSelection(OdGePlane(p1, (p2 - p1).normal(), z.normal()), *g.tempEntities);
    if (!g.tempEntities->isEmpty()) {
      record.sourceHandling = 0;
      SetCutAxesByType(type);
      OdDbObjectId newCut;
      CreateFormworkCut(newCut, record, false, true);
      YlRcFormworkPtr element;
      OdDbObjectId layer;
      if (OpenFormworkForWrite(element, elementId, layer) != eOk) return;
      element->appendFormworkCut(newCut, false);
      // The element is closed before its layer is locked again.
      element.release();
      if (!layer.isNull()) LockLayer(layer);
      return;
    }
  }
  OdDbObjectId newCut;
  {
    YlRcFormworkPtr element;
    OdDbObjectId layer;
    if (OpenFormworkForWrite(element, elementId, layer) != eOk) return;
    element->makeCut(p1, p2, newCut, cutId, true, true, false);
    element.release();
    if (!layer.isNull()) LockLayer(layer);
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(newCut, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return;
  const OdDbObjectId layer = PrepareConcreteLayer(record.cutLayer, 0, 0);
  if (!layer.isNull()) cut.object()->setLayer(layer);
  cut.object()->setName(record.cutName);
  cut.object()->setType(static_cast<CutType::Type>(type));
  // This depth was left in the global state by GetCutMiddleLine, called above for the source cut.
  cut.object()->setCutDepth(g.cutDepth);
}

// The extents are measured on transformed copies, so the cut's own shapes stay as they are. Shapes
// that cannot be copied, transformed or measured are skipped, and if none is left the result is
// invalid extents, which the caller has to test.
OdGeExtents3d ShapeExtents(const YlRcFormworkCut* cut, const OdGeMatrix3d& xform) {
  OdGeExtents3d extents;
  for (uint32_t i = 0; i < cut->length(); ++i) {
    const YlShEntity* shape = (*cut)[i];
    if (!shape) continue;
    YlShEntityPtr copy = CopyShape(shape, cut->database());
    if (copy.isNull() || copy->transformBy(xform) != eOk) continue;
    OdGeExtents3d e;
    if (copy->getGeomExtents(e) == eOk) extents.addExt(e);
  }
  return extents;
}

// The cut is measured in its own coordinate system, so the line follows the cut's axes however it
// lies in space. As a side effect the global cut depth is set.
void GetCutMiddleLine(const YlRcFormworkCut* cut, OdGePoint3d& p1, OdGePoint3d& p2, bool alongY) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(o, x, y, z);
  OdGeMatrix3d m;
  m.setToAlignCoordSys(o, x, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                       OdGeVector3d::kZAxis);
  OdGeExtents3d extents = ShapeExtents(cut, m);
  if (!extents.isValidExtents()) extents.set(OdGePoint3d::kOrigin, OdGePoint3d::kOrigin);
  // For a box from (0,0) to (400,200), alongY gives a line from (200,0) to (200,200) and depth
  // 200; otherwise the line goes from (0,100) to (400,100) with depth 100.
  const OdGeVector3d d = extents.maxPoint() - extents.minPoint();
  const OdGeVector3d xPart(d.x, 0, 0), yPart(0, d.y, 0);
  const OdGeVector3d a = alongY ? xPart : yPart;
  const OdGeVector3d b = alongY ? yPart : xPart;
  p1 = extents.minPoint() + a / 2;
  p2 = p1 + b;
  const OdGeMatrix3d back = inverseOf(m);
  p1 = back * p1;
  p2 = back * p2;
  Global().cutDepth = a.length() / 2;
}

// The first cut of type 0 to 2 found in the element supplies the axes, and the table turns them
// into those of the requested type. Without such a cut there is no orientation to start from and
// the result is false.
bool CreateCutOfType(int type, OdDbObjectId& id) {
  int t = -1;
  OdGeVector3d x, y, z;
  {
    PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
    if (element.openStatus() != eOk) return false;
    for (OdUInt32 i = 0; i < element.object()->lengthCut() && t < 0; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut((*element.object())[i], OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      const int type = cut.object()->getType();
      if (type < 0 || type > 2) continue;
      OdGePoint3d o;
      cut.object()->getCoordSystem(o, x, y, z);
      t = type;
    }
  }
  if (t < 0) return false;
  OdGeVector3d X, Y, Z;
  const int requested = type == 0 || type == 1 ? type : 2;
  // Each row keeps the handedness of the source axes, and the rows agree with one another: the
  // result is the same whichever type is found first. Requested 1 from type 0 picks 0, 2, 4, that
  // is X = x, Y = z, Z = -y.
  static const int kAxes[3][3][3] = {
      // requested type 0, 1, 2; for t = 0, 1, 2: indices into (x, y, z, -x, -y, -z)
      {{0, 1, 2}, {0, 5, 1}, {2, 0, 1}},
      {{0, 2, 4}, {0, 1, 2}, {2, 1, 3}},
      {{1, 2, 0}, {5, 1, 0}, {0, 1, 2}},
  };
  const OdGeVector3d axes[6] = {x, y, z, -x, -y, -z};
  X = axes[kAxes[requested][t][0]];
  Y = axes[kAxes[requested][t][1]];
  Z = axes[kAxes[requested][t][2]];
  return CreateCutThroughBox(X, Y, Z, id, requested);
}

bool CreateCutThroughBox(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z, OdDbObjectId& id,
                         int type) {
  OdGePoint3d q[8];
  {
    PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
    if (element.openStatus() != eOk) return false;
    element.object()->getQuad(q);
  }
  const OdGeVector3d ux = x.isZeroLength() ? x : x.normal(), uy = y.isZeroLength() ? y : y.normal(),
                     uz = z.isZeroLength() ? z : z.normal();
  OdGeVector3d dx, dy, dz;
  bool found = false;
  // The corner wanted is the one opposite q[0], the only kind whose diagonal has a part along all
  // three axes. If the axes do not fit the box, or one is zero, none may be found.
  for (int i = 1; i < 8 && !found; ++i) {
    const OdGeVector3d d = q[0] - q[i];
    dx = ux * d.dotProduct(ux);
    dy = uy * d.dotProduct(uy);
    dz = uz * d.dotProduct(uz);
    found = !dx.isZeroLength() && !dy.isZeroLength() && !dz.isZeroLength();
  }
  if (!found) return false;
  // Half of dz leads from q[0] to the middle of the box; the four lines then form the rectangle
  // spanned by dx and dy in that plane.
  const OdGePoint3d c = q[0] - dz / 2;
  const OdGePoint3d ends[4][2] = {{c, c - dx}, {c - dx, c - dx - dy}, {c, c - dy}, {c - dy, c - dx - dy}};
  IdList lines;
  for (const auto& e : ends) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(e[0]);
    line->setEndPoint(e[1]);
    OdDbObjectId lineId;
    if (AppendEntityToSpace(line.get(), lineId, u"*Model_Space", 1) == 0) lines.append(lineId);
  }
  OdGePoint3d origin = c;
  if (dx.dotProduct(ux) <= 0) origin += dx;
  if (dy.dotProduct(uy) <= 0) origin += dy;
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setCoordSystem(origin, ux, uy, uz);
  cut->setCutDepth(Global().cutDepth);
  // A failed append is not reported by the return value, so callers must check the id by opening
  // it, as MakeCutForView does.
  id.setNull();
  if (AppendEntityToSpace(cut.get(), id, u"*Model_Space", 1) == 0) {
    // The new object has to be closed before it can be opened again by its id.
    cut.release();
    PvReoDbObjectPointer<YlRcFormworkCut> open(id, OdDb::kForWrite);
    if (open.openStatus() == eOk) {
      open.object()->appendEntity(lines, false);
      open.object()->setType(static_cast<CutType::Type>(type));
    }
  }
  EraseEntities(lines);
  return true;
}

bool MakeCutForView(const FormworkElementData& record, OdDbObjectId& id) {
  const uint32_t bits = static_cast<uint32_t>(record.cutTypes);
  if (!(bits & 0xF0)) return false;
  // The lowest set bit wins: 0x60 gives type 1, while 0x40 or 0x80 alone gives type 2.
  const int type = bits & 0x10 ? 0 : bits & 0x20 ? 1 : 2;
  if (!CreateCutOfType(type, id)) return false;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  cut.object()->setUcs();
  cut.object()->setView(false);
  return true;
}

bool MakeCutFromFormwork(FormworkElementData& record) {
  GlobalStruct& g = Global();
  record.sourceHandling = 0;
  const OdDbObjectId elementId = CurrentElement();
  OdDbObjectId elementLayer;
  // The layer is unlocked before the element is opened for write, and each return below locks it
  // again.
  UnlockEntityLayer(elementId, elementLayer);
  {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    if (element.openStatus() != eOk) {
      if (!elementLayer.isNull()) LockLayer(elementLayer);
      return false;
    }
    YlShCut cutter;
    // The call operator with an index yields the entities to be cut, whereas the square brackets
    // used elsewhere yield the element's cuts.
    for (OdUInt32 i = 0; i < element.object()->lengthEntityForCut(); ++i) cutter.appendId((*element.object())(i));
    OwnedList(g.tempEntities);
    // Zero or parallel axes span no plane, so no section is made then.
    if (!g.cutXAxis.isZeroLength() && !g.cutYAxis.isZeroLength() && !g.cutXAxis.isParallelTo(g.cutYAxis))
      cutter.sectionToModelSpace(*g.tempEntities, OdGePlane(g.cutOrigin, g.cutXAxis, g.cutYAxis));
  }
  OdDbObjectId newCut;
  CreateFormworkCut(newCut, record, false, false);
  OdDbObjectId cutLayer;
  UnlockEntityLayer(newCut, cutLayer);
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
  const bool ok = element.openStatus() == eOk;
  if (ok) element.object()->appendFormworkCut(newCut, false);
  if (!elementLayer.isNull()) LockLayer(elementLayer);
  if (!cutLayer.isNull()) LockLayer(cutLayer);
  return ok;
}

// The plane of the temporary cut is stored in the global state, where MakeCutFromFormwork reads
// the origin and axes. True means that the temporary cut was opened, not that the section found
// anything.
bool SectionAtTempCut() {
  GlobalStruct& g = Global();
  YlRcFormworkCutPtr cut = OpenTempCut();
  if (cut.isNull()) return false;
  cut->getCoordSystem(g.cutOrigin, g.cutXAxis, g.cutYAxis, g.cutNormal);
  OwnedList(g.tempEntities);
  if (!g.cutNormal.isZeroLength()) SectionSelection(OdGePlane(g.cutOrigin, g.cutNormal), *g.tempEntities);
  return true;
}

}  // namespace Formwork
