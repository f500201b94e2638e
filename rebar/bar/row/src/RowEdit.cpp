// Row edits that change the row's definition: the shape check and the return of a free-length row whose
// bars all use one sub-shape to an ordinary row.
#include <cmath>
#include <memory>
#include <string>

#include "BarModelSpace.h"
#include "BarUnits.h"
#include "DefinitionFactory.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"

bool YlRcBarRowReference::checkOrigShape(const OdDbObjectId& id) {
  PvReoDbObjectPointer<YlRcBarDefinition> own(barDefinitionId, OdDb::kForRead, true);
  PvReoDbObjectPointer<YlRcBarDefinition> other(id, OdDb::kForRead, true);
  if (own.openStatus() != eOk || other.openStatus() != eOk) return true;
  if (!own.object()->isFreeLengthItem()) return other.object()->isKindredTo(own.object(), false);
  const int32_t bars = getNrBar(false);
  for (int32_t bar = 0; bar < bars; ++bar) {
    // A bar past the sub-definition list has none of its own.
    OdGePoint3dArray points;
    if (!own.object()->getVertexArray(points, getIndexSubDef(bar), true)) return false;
    if (points.isEmpty()) return false;
    const OdGeVector3d first = points[0].asVector();
    for (OdGePoint3d& p : points) p -= first;
    std::unique_ptr<YlRcBarDefinition> copy;
    try {
      copy.reset(new YlRcBarDefinition(*own.object(), u"0", &points));
    } catch (...) {
      return false;
    }
    copy->cancelFreeLengthItem();
    if (!other.object()->isKindredTo(copy.get(), false)) return false;
  }
  return true;
}

Orva::ErrorStatus YlRcBarRowReference::controlSubItem(OdDbObjectId& newDefinition) {
  assertWriteEnabled();
  if (rowKind == 3 || indDefArray.isEmpty()) return 353;
  const int32_t k = indDefArray[0];
  for (int32_t index : indDefArray)
    if (index != k) return 353;

  // The definition is checked before the row changes, so nothing is touched when there is nothing to do.
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForWrite, true);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarDefinition* definition = def.object();
  if (!definition->isFreeLengthItem()) return 353;

  if (offsetArray && !offsetArray->isEmpty()) {
    const OdGeVector3d first = (*offsetArray)[0];
    bool equal = true;
    for (const OdGeVector3d& v : *offsetArray) equal = equal && v.isEqualTo(first, OdGeTol(1e-6));
    if (equal) {
      OdGeMatrix3d frame;
      OdGeVector3d move;
      barOffset(0, move);
      if (getMatrix(0, frame) == 0) move.transformBy(frame);
      releaseOffsetArray();
      movePoly(move, false, true);
    } else {
      rowKind = 4;
    }
  }

  // The bars are placed about the centre of the definition's shape: the centre of the old shape, in the
  // definition's own coordinates, so the path can follow when the new shape's centre lies elsewhere.
  const OdGePoint3d before = getCenterDefBar(definition);
  const OdGeMatrix3d base = definition->getBaseMatrix();
  OdArray<OdDbObjectId> formworkCuts;
  definition->getFormworkCut(&formworkCuts);
  OdGePoint3dArray points;
  definition->getVertexArray(points, k, true);
  const OdGeVector3d shift = points.isEmpty() ? OdGeVector3d() : points[0].asVector();
  definition->cancelFreeLengthItem();
  OdGeMatrix3d align;
  const Orva::ErrorStatus st = definition->editVertices(&points, objectId(), static_cast<TZBar::TzMakeTypes>(-1),
                                                        &newDefinition, &align);
  if (st != 0 && st != 31) return st;
  const OdDbObjectId oldDefinition = barDefinitionId;

  // Every row of the definition in its cuts becomes ordinary alike, this one first.
  OdArray<OdDbObjectId> rows;
  GetReferencesInCuts(oldDefinition, formworkCuts, rows);
  rows.remove(objectId());
  const OdDbObjectId* made = st == 31 ? &newDefinition : nullptr;
  adoptOrdinaryShape(made, definition, base, align, shift, before);
  for (const OdDbObjectId& id : rows) {
    OdSmartPtr<YlRcBarRowReference> other = YlRcBarRowReference::cast(id.openObject(OdDb::kForWrite).get());
    if (!other.isNull()) other->adoptOrdinaryShape(made, definition, base, align, shift, before);
  }
  return st;
}

void YlRcBarRowReference::adoptOrdinaryShape(const OdDbObjectId* newDefinition, const YlRcBarDefinition* edited,
                                             const OdGeMatrix3d& base, const OdGeMatrix3d& align,
                                             const OdGeVector3d& shift, const OdGePoint3d& before) {
  if (newDefinition) setBarDefinitionId(*newDefinition, false);
  OdGePoint3d after;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> now(barDefinitionId, OdDb::kForRead, true);
    after = getCenterDefBar(now.openStatus() == eOk ? now.object() : edited);
  }
  releaseIndDefArray();
  alignRefByMatrix(base, nullptr, &align);
  OdGeMatrix3d frame;
  OdGePoint3d origin;
  if (getMatrix(-1, frame, &origin) != 0) return;
  setInsPoint(origin + (shift * (UnitScaleFactor(true) / 2.0)).transformBy(frame));
  // Placed about the new centre the bars would shift by the centres' difference: the path takes it up,
  // so the bars stay where they were drawn.
  if (!after.isEqualTo(before)) {
    const OdGeVector3d z = normal.normal();
    const OdGeVector3d v = (after - before).transformBy(frame);
    movePoly(v - z * v.dotProduct(z), false, false);
  }
}

namespace {

// The inverse, or the matrix itself when it has none to speak of.
OdGeMatrix3d inverseOrSelf(const OdGeMatrix3d& m) {
  return std::fabs(m.det()) < 1e-10 ? m : m.inverse();
}

}  // namespace

Orva::ErrorStatus YlRcBarRowReference::changeDefAndForm(const OdDbObjectId& newDefinition,
                                                        const OdGeMatrix3d& shapeChange) {
  assertWriteEnabled();
  // Every shift is measured at the bars' positions: without them nothing can be placed, so nothing changes.
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  OdArray<OdGeMatrix3d> before;
  if (createInsArray(points, directions, false) != 0 || points.isEmpty()) return 5;
  if (getDrawMatrices(before) != 0 || before.size() < points.size()) return 5;
  const unsigned m = points.size() / 2;
  const OdGeVector3d t = shapeChange.translation();

  OdGeMatrix3d own;
  YlRcBarReference::getMatrix(nullptr, 0, own);
  YlRcBarReference::subTransformBy(own * shapeChange * inverseOrSelf(own));

  OdArray<OdGeMatrix3d> after;
  getDrawMatrices(after);
  if (after.size() < points.size()) after = before;
  const OdGeVector3d o0 = getDrawOffset();
  setBarDefinitionId(newDefinition, false);
  const OdGeVector3d o1 = getDrawOffset();
  auto shift = [&](unsigned i) {
    return OdGeVector3d(o1).transformBy(after[i]) - OdGeVector3d(o0).transformBy(before[i]) +
           OdGeVector3d(t).transformBy(before[i]);
  };
  const OdGeVector3d s0 = shift(0);
  OdGeMatrix3d g = OdGeMatrix3d::translation(s0);
  double f = 1.0;
  const TZBarRow::TZTypeRow kind = getRowType(TZBarRow::eRowKind);
  if (kind == TZBarRow::eRowKindCircle || kind == TZBarRow::eRowKindFan) {
    const OdGePoint3d p = points[0] + s0, q = points[m] + s0, r = points[m] + shift(m);
    if (!r.isEqualTo(p) && !q.isEqualTo(p)) f = r.distanceTo(p) / q.distanceTo(p);
    const double sign = (r - p).dotProduct(q - p) < 0.0 ? -1.0 : 1.0;
    g = OdGeMatrix3d::scaling(sign * f, p) * g;
  }
  transformPoly(g, false);
  rowAxis.transformBy(g);
  refDirection.transformBy(g);
  if (!refDirection.isZeroLength()) refDirection.normalize();
  fanCenter.transformBy(g);
  scaleDist(f, true);
  barCutChange(nullptr, false);
  return 0;
}

namespace {

// The mark after the last one of the drawing.
int nextFreeMark() {
  int32_t last = 0;
  const Orva::ErrorStatus st = YlRcBarItems().getLastItem(last);
  return st == 145 || st == 21 ? 1 : last + 1;
}

// A mark as the definition's name.
std::u16string markText(int mark) {
  const std::string digits = std::to_string(mark);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

Orva::ErrorStatus YlRcBarRowReference::newBarDef(int& markNumber, unsigned short bar, OdDbObjectId& newDefinition,
                                                 int* c1, int* c2, int* c3, OdGeMatrix3d& align, OdGeVector3d& shift,
                                                 YlRcBarReference* reference) {
  if (markNumber == 0) markNumber = nextFreeMark();
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead, true);
  if (def.openStatus() != eOk) return def.openStatus();
  const YlRcBarDefinition* source = def.object();
  // A bar past the sub-definition list takes the definition's own shape.
  const int32_t subItem = source->isFreeLengthItem() && !indDefArray.isEmpty() ? getIndexSubDef(bar) : -1;
  OdGePoint3dArray points;
  if (source->getVertexArray(points, subItem, true) && !points.isEmpty()) shift = points[0].asVector();

  OdGeMatrix3d turn;
  if (!points.isEmpty() && !points[0].isEqualTo(OdGePoint3d::kOrigin)) {
    const OdGeVector3d first = points[0].asVector();
    for (OdGePoint3d& p : points) p -= first;
    if (rowKind == 3 && reference && points.size() > 1) {
      const OdGeVector3d axis = reference->getAxis(OdGeVector3d::kZAxis);
      const double angle = OdGeVector3d::kXAxis.angleTo(points[1].asVector(), OdGeVector3d::kZAxis);
      if (!axis.isZeroLength()) turn = OdGeMatrix3d::rotation(angle, axis, reference->getInsPoint(0));
    }
  }

  const std::u16string name = markText(markNumber);
  YlRcBarDefinition* copy = nullptr;
  try {
    copy = new YlRcBarDefinition(*source, name.c_str(), points.isEmpty() ? nullptr : &points);
  } catch (...) {
    return 5;
  }
  copy->cancelFreeLengthItem();
  int32_t found = 0;
  Orva::ErrorStatus st = 5;
  switch (AppendBarDefinition(copy, markNumber, &found, c1, c2, c3, &align, false, false, false)) {
    case 0:
      return 353;
    case 2:
      align = OdGeMatrix3d::kIdentity;
      if (reference) reference->transformBy(turn);
      [[fallthrough]];
    case 1:
      st = GetBarDefinitionIdByName(markText(found).c_str(), newDefinition);
      break;
    default:
      break;
  }
  if (st == 0) markNumber = -1;
  return st;
}

Orva::ErrorStatus YlRcBarRowReference::newRefFromRow(const OdGePoint3d& point, const OdGeVector3d& x,
                                                     const OdGeVector3d& y, const OdGeVector3d& z, int bar,
                                                     OdDbObjectId& newId) {
  OdSmartPtr<YlRcBarReference> reference(new YlRcBarReference(this, point, x, y, z), kOdRxObjAttach);
  reference->setPropertiesFrom(this, true);
  // A bar of a free-length or variable row has a length of its own: it gets a definition of its own.
  if (getRowType(TZBarRow::eRowDefinition) > TZBarRow::eRowDefCommon) {
    OdGeMatrix3d base;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead, true);
      if (def.openStatus() == eOk) base = def.object()->getBaseMatrix();
    }
    int mark = nextFreeMark();
    int c1 = 1, c2 = -1, c3 = -1;
    OdDbObjectId id;
    OdGeMatrix3d align;
    OdGeVector3d shift;
    const Orva::ErrorStatus st =
        newBarDef(mark, static_cast<unsigned short>(bar), id, &c1, &c2, &c3, align, shift, nullptr);
    if (st != 0) return st;
    OdGeMatrix3d turn;
    turn.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
    reference->setInsPoint(point + (shift * UnitScaleFactor(true)).transformBy(turn));
    reference->setBarDefinitionId(id, false);
    reference->alignRefByMatrix(base, nullptr, &align);
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return cut.openStatus();
  return cut.object()->appendBarReference(reference.get(), newId);
}

void YlRcBarRowReference::adaptRowDescFromRef(const OdGeVector3d& offset) {
  adaptRowDescFromRef(OdGeMatrix3d::translation(offset));
}

void YlRcBarRowReference::adaptRowDescFromRef(const OdGeMatrix3d& m) {
  // The rows the dimensions move with this one, each once however many dimensions measure it.
  OdDbObjectIdArray followed;
  for (const OdDbObjectId& cutId : getBarCutArray()) {
    OdArray<OdDbObjectId> dimensions;
    OdGeMatrix3d inCut;
    {
      PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      const OdArray<OdDbObjectId>* ids = cut.object()->getDimIdArr();
      if (!ids) continue;
      dimensions = *ids;
      // The dimensions live in the cut's coordinates: the move is given to them there.
      const OdGeMatrix3d c = cut.object()->getCutMatrix();
      inCut = c * m * inverseOrSelf(c);
    }
    OdArray<void*> data;
    data.append(&inCut);
    data.append(&followed);
    for (const OdDbObjectId& id : dimensions) {
      OdSmartPtr<YlTzEntity> dimension = YlTzEntity::cast(id.openObject(OdDb::kForWrite).get());
      if (!dimension.isNull()) dimension->notifyChange(this, &data);
    }
  }
}
