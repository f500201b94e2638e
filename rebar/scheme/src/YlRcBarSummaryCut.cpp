#include "YlRcBarSummaryCut.h"
#include "ClassByName.h"

#include "DbDatabase.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "FilerBounds.h"
#include "RxDictionary.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "win/text.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarSummaryCut, YlRcBarSummary, DBOBJECT_CONSTR, 31, 0, 1, u"YLRCBARSUMMARYCUT",
                        u"YlRcBarSummaryCut | Description: MOBREL+ RC")

namespace {
OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

}  // namespace

YlRcBarSummaryCut::YlRcBarSummaryCut() = default;

YlRcBarSummaryCut::YlRcBarSummaryCut(const SchemeCutParam* param, const OdDbObjectId& definition,
                                     const OdGeMatrix3d& placing) {
  if (param) {
    cutParam = *param;
    textsShown = param->describeSegments != 0;
  }
  definitionId = definition;
  def2Scheme = placing;
  invalidFlags = ~0u;
}

YlRcBarSummaryCut::~YlRcBarSummaryCut() = default;

void YlRcBarSummaryCut::setRowCt(OdInt32 index) {
  assertWriteEnabled();
  rowIndex = index;
}

OdInt32 YlRcBarSummaryCut::getRowCt() const {
  assertReadEnabled();
  return rowIndex;
}

void YlRcBarSummaryCut::setDimPoints(const OdGePoint3d& start, const OdGePoint3d& end) {
  assertWriteEnabled();
  dimensionStart = flat(start);
  dimensionEnd = flat(end);
}

void YlRcBarSummaryCut::getDimPoints(OdGePoint3d& start, OdGePoint3d& end) const {
  assertReadEnabled();
  start = dimensionStart;
  end = dimensionEnd;
}

bool YlRcBarSummaryCut::appendRfrId(const OdDbObjectId& id) {
  assertWriteEnabled();
  if (!references.contains(id)) references.append(id);
  return true;
}

void YlRcBarSummaryCut::setDescId(const OdDbObjectId& id) {
  assertWriteEnabled();
  descriptionId = id;
}

OdDbObjectId YlRcBarSummaryCut::getDescId() const {
  assertReadEnabled();
  return descriptionId;
}

void YlRcBarSummaryCut::getCutParam(SchemeCutParam* param) const {
  assertReadEnabled();
  if (!param) return;
  *param = cutParam;
  OdString name(u"STANDARD");
  OdDbObjectPtr style;
  if (textStyleId.openObject(style, OdDb::kForRead) == eOk)
    if (const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(style).get()) name = record->getName();
  lstrcpynW(param->segmentTextStyle, name.c_str(), 256);
}

OdResult YlRcBarSummaryCut::subErase(bool erasing) {
  const OdResult res = YlRcBarSummary::subErase(erasing);
  if (res != eOk) return res;
  if (!erasing || dontEraseOther || (database() && database()->isUndoing()) || win::compareNoCase(OutermostActiveCommand(), u"YLRCDRAWINGEXPLODE") == 0)
    return eOk;
  {
    OdDbObjectPtr object;
    if (descriptionId.openObject(object, OdDb::kForWrite) == eOk)
      if (YlTzEntity* description = YlTzEntity::cast(object).get()) description->notifyErase(this, erasing);
  }
  OdDbObjectPtr object;
  if (barCutId.openObject(object, OdDb::kForWrite) == eOk)
    if (YlRcBarCut* cut = YlRcBarCut::cast(object).get()) cut->erase(erasing);
  return eOk;
}

void YlRcBarSummaryCut::notifyErase(const OdDbObject* erased, bool erasing) {
  if (!erasing || (!IsKindOfNamed(erased, u"YlShDescription") && !IsKindOfNamed(erased, u"YlShDimension"))) return;
  if (isErased()) return;
  setDontEraseOther(true);
  erase(true);
  setDontEraseOther(false);
}

void YlRcBarSummaryCut::dwgOutFields(OdDbDwgFiler* filer) const {
  YlRcBarSummary::dwgOutFields(filer);
  filer->wrInt32(rowIndex);
  filer->wrBool(textsShown);
  filer->wrPoint3d(dimensionStart);
  filer->wrPoint3d(dimensionEnd);
  filer->wrSoftPointerId(descriptionId);
}

OdResult YlRcBarSummaryCut::dwgInFields(OdDbDwgFiler* filer) {
  const OdResult res = YlRcBarSummary::dwgInFields(filer);
  if (res != eOk) return res;
  if (remainingBytes(filer) == 0) return eOk;
  const OdInt32 index = filer->rdInt32();
  const bool texts = filer->rdBool();
  const OdGePoint3d start = filer->rdPoint3d();
  const OdGePoint3d end = filer->rdPoint3d();
  const OdDbObjectId owner = filer->rdSoftPointerId();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  rowIndex = index;
  textsShown = texts;
  dimensionStart = start;
  dimensionEnd = end;
  descriptionId = owner;
  return eOk;
}
