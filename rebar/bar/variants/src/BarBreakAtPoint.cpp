// The break-at-point command: the definition breaks itself in two; the placed bar takes the first part
// and a copy of it the second, each where that piece of the whole bar lay.
#include "BarBreakAtPoint.h"

#include "ArcGeometry.h"

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarSelection.h"
#include "BarUnits.h"
#include "CallFunctions.h"
#include "Ge/GeTol.h"
#include "OvEd.h"
#include "OvHost.h"
#include "VariantsInternal.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

const OdGeTol kInverseTol(1e-10);

OdGeMatrix3d Inverse(const OdGeMatrix3d& m) {
  OdGeMatrix3d out;
  return SafeInverse(out, m, kInverseTol);
}

// What the placing needs of a definition: its base matrix, its ends with their tangents (the end's
// reversed, pointing into the bar) in drawing units, and its space vectors.
struct Ends {
  OdGeMatrix3d base;
  OdGePoint3d start, end;
  OdGeVector3d startTangent, endTangent;
  OdGeVector3d side1, side2;
};

bool ReadEnds(OdDbObjectId id, double unitFactor, Ends& ends) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return false;
  YlRcBarDefinition* def = YlRcBarDefinition::cast(object).get();
  if (!def) return false;
  ends.base = def->getBaseMatrix();
  def->getSegTangentAt(ends.start, ends.startTangent, 0, 0.0, true);
  def->getSegTangentAt(ends.end, ends.endTangent, def->getSegNr() - 1, 1.0, true);
  ends.endTangent = -ends.endTangent;
  const OdGeMatrix3d scale = OdGeMatrix3d::scaling(unitFactor);
  ends.start.transformBy(scale);
  ends.end.transformBy(scale);
  def->getSpaceVector(ends.side1, ends.side2);
  return true;
}

bool Refused(const YlRcBarDefinition* def) {
  return !def || def->isFreeLengthItem() || def->isKindOf(YlRcBarYardDefinition::desc()) ||
         def->isKindOf(YlRcBarBaseDefinition::desc()) || def->isKindOf(YlRcBarDefinitionSpatial::desc()) ||
         def->isKindOf(YlRcBarDefinitionSpring::desc());
}

// The part onto a reference: a row changes its definition and form, another bar is moved so that its new
// placement is the old one followed by the part's matrix.
void PlacePart(YlRcBarReference* bar, OdDbObjectId partId, const OdGeMatrix3d& placing) {
  if (YlRcBarRowReference* row = YlRcBarRowReference::cast(bar).get()) {
    row->changeDefAndForm(partId, placing);
    row->corrInsPoint();
    return;
  }
  OdGeMatrix3d before, after;
  bar->getMatrix(0, before);
  bar->setBarDefinitionId(partId, true);
  bar->getMatrix(0, after);
  bar->transformBy(before * placing * Inverse(after));
}

}  // namespace

OdGeMatrix3d PointTangentFrame(const OdGePoint3d& sourcePoint, const OdGeVector3d& sourceTangent,
                               const OdGeVector3d& sourceSide, const OdGePoint3d& targetPoint,
                               const OdGeVector3d& targetTangent, const OdGeVector3d& targetSide,
                               const OdGeVector3d& axis) {
  OdGeMatrix3d m;
  MatchPointTangentFrame(sourcePoint, sourceTangent, sourceSide, targetPoint, targetTangent, targetSide, axis, m);
  return m;
}

extern "C" void BarBreakAtPoint_cmd() {
  OdArray<OdRxClass*> classes;
  classes.append(YlRcBarRowCut::desc());
  if (OdRxClass* schemeCut = ClassNamed(u"YlRcBarSummaryCut")) classes.append(schemeCut);

  ovPrintf(u"\n");
  OdString prompt;
  GetTextById(prompt, 5962);
  OdDbObjectIdArray ids;
  OdGePoint3d pick;
  CallSelectByCrossing(prompt.c_str(), &ids, &pick, nullptr, nullptr, 1, YlRcBarCut::desc(), 1, 1, &classes, nullptr,
                       nullptr, nullptr, 0, nullptr, 0);
  ovPrintf(u"\n");
  if (ids.length() != 1) return;

  OdString pointPrompt;
  GetTextById(pointPrompt, 5977);
  sds_point entered = {0, 0, 0};
  if (sds_getpoint(nullptr, pointPrompt.c_str(), entered) != RTNORM) return;
  OdGePoint3d point = pick;
  sds_resbuf from{}, to{};
  from.restype = RTSHORT;
  from.resval.rint = 1;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  sds_point world = {0, 0, 0};
  if (sds_trans(entered, &from, &to, 0, world) == RTNORM) point.set(world[0], world[1], world[2]);
  BreakSectionAt(ids[0], point);
}

void BreakSectionAt(const OdDbObjectId& section, const OdGePoint3d& point) {
  // The picked section, a bar cut or the scheme of one: its definition, its bar and the matrices from the
  // drawing into the definition.
  OdDbObjectId defId, refId;
  OdGeMatrix3d C, T;
  {
    OdDbObjectPtr picked;
    if (section.openObject(picked, OdDb::kForRead) != eOk) return;
    if (YlRcBarCut* cut = YlRcBarCut::cast(picked).get()) {
      C = cut->getCutMatrix();
      T = cut->getBarMatTransForm();
      if (YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(cut).get()) {
        T = OdGeMatrix3d::kIdentity;
        OdArray<const OdGeMatrix3d*> matrices;
        rowCut->getTransMatrixArray(matrices);
        for (const OdGeMatrix3d* m : matrices)
          if (m) {
            T = *m;
            break;
          }
      }
      defId = cut->getDefId();
      refId = cut->getRefId();
    } else if (IsKindOfNamed(picked.get(), u"YlRcBarSummary")) {
      const YlRcBarSummary* scheme = static_cast<const YlRcBarSummary*>(picked.get());
      scheme->getDef2Scheme(C);
      OdDbObjectPtr object;
      if (scheme->getBarCutId().openObject(object, OdDb::kForRead) == eOk)
        if (YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
          defId = cut->getDefId();
          refId = cut->getRefId();
        }
    }
  }
  const double unitFactor = UnitScaleFactor(true);
  const OdGeMatrix3d S = OdGeMatrix3d::scaling(unitFactor);
  const OdGePoint3d P = (Inverse(S) * Inverse(T) * Inverse(C)) * point;

  {
    OdDbObjectPtr object;
    const bool opened = !defId.isNull() && defId.openObject(object, OdDb::kForRead) == eOk;
    if (!opened || Refused(YlRcBarDefinition::cast(object).get())) {
      CallMsgBoxById(5961, 48);
      return;
    }
  }

  // The bar is opened for write before anything is broken: a bar that cannot take its first part must
  // not leave two new marks and a second bar beside the whole one behind.
  OdDbObjectPtr refObject;
  YlRcBarReferencePtr bar;
  if (!refId.isNull() && refId.openObject(refObject, OdDb::kForWrite) == eOk) bar = YlRcBarReference::cast(refObject);
  if (bar.isNull()) {
    CallMsgBoxById(5960, 48);
    return;
  }
  const OdDbObjectId oldId = bar->getBarDefinitionId();
  YlRcBarReferencePtr copy = YlRcBarReference::cast(bar->isA()->create());
  if (!copy.isNull()) copy->copyFrom(bar.get());
  const double binding = GetBindingDistance();

  Ends old;
  OdDbObjectId partIds[2];
  int32_t kinds[2] = {0, 0};
  bool reversed[2] = {false, false};
  Orva::ErrorStatus result = 5;
  if (ReadEnds(oldId, unitFactor, old)) {
    OdDbObjectPtr object;
    if (oldId.openObject(object, OdDb::kForRead) == eOk)
      if (YlRcBarDefinition* def = YlRcBarDefinition::cast(object).get())
        result = def->breakAtPoint(P, OdGeVector3d::kZAxis, partIds[0], kinds[0], reversed[0], partIds[1], kinds[1],
                                   reversed[1]);
  }
  Ends parts[2];
  if (result != 0 || !partIds[0].isValid() || !partIds[1].isValid() || !ReadEnds(partIds[0], unitFactor, parts[0]) ||
      !ReadEnds(partIds[1], unitFactor, parts[1])) {
    CallMsgBoxById(5960, 48);
    return;
  }
  const OdGeVector3d Z = OdGeVector3d::kZAxis;

  // The first part begins where the whole bar began.
  OdGeMatrix3d e;
  if (kinds[0] == 1)
    e = Inverse(old.base) * parts[0].base;
  else if (reversed[0])
    e = PointTangentFrame(parts[0].end, parts[0].endTangent, parts[0].side2, old.start, old.startTangent, old.side1, Z);
  else
    e = PointTangentFrame(parts[0].start, parts[0].startTangent, parts[0].side1, old.start, old.startTangent,
                          old.side1, Z);
  bar->setBarDefinitionIdNoNotify(bar->getBarDefinitionId());
  PlacePart(bar.get(), partIds[0], e);
  bar->createBinding(binding);
  bar.release();
  refObject.release();

  // The second part ends where the whole bar ended.
  if (copy.isNull()) return;
  OdGeMatrix3d f;
  if (kinds[1] == 1) {
    const OdGeMatrix3d U = Inverse(old.base) * parts[1].base;
    const OdGePoint3d moved = U * parts[1].end;
    f = OdGeMatrix3d::translation(old.end - moved) * U;
  } else if (reversed[1]) {
    f = PointTangentFrame(parts[1].start, parts[1].startTangent, parts[1].side1, old.end, old.endTangent, old.side2, Z);
  } else {
    f = PointTangentFrame(parts[1].end, parts[1].endTangent, parts[1].side2, old.end, old.endTangent, old.side2, Z);
  }
  copy->emptyBarCutIdArr();
  copy->setBarDefinitionIdNoNotify(oldId);
  PlacePart(copy.get(), partIds[1], f);
  copy->createBinding(binding);
  // The formwork cut takes the copy into the drawing; its status changes nothing further.
  OdDbObjectId copyId;
  if (copy->appendBarReference(copy.get(), copyId) != 0 || copyId.isNull()) return;
  // The views hear of a new bar only through its change after the append, and cannot open it while it is
  // still open here.
  copy.release();
  TellViewsOfNewBar(copyId);
}
