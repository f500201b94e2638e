#include "YlRcCutView.h"

#include <memory>

#include "../../base/src/FilerBounds.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"

// Proxy flags 125: erase, colour, layer, linetype, linetype scale and visibility may change on a proxy.
ODRX_DXF_DEFINE_MEMBERS(YlRcCutView, YlRcEntity, DBOBJECT_CONSTR, 31, 6, 125, u"YlRcCutView",
                        u"YlRcCutView | Description: MOBREL+ RC")

namespace {
constexpr OdInt32 kLevelMarker = 31;
// 1 added the project style and the scale label, 2 the cut name and description format, 3 the cut
// description and its name, 4 the bar-draw-per-par flag, 5 the description layer; 6 files as 5.
constexpr OdInt32 kCutViewVersion = 6;

// An id list as Int32 count and soft pointers.
void writeIds(OdDbDwgFiler* filer, const OdArray<OdDbObjectId>& ids) {
  filer->wrInt32(static_cast<OdInt32>(ids.length()));
  for (const OdDbObjectId& id : ids) filer->wrSoftPointerId(id);
}

// A file keeps only the ids of objects it files: a handle of an erased object would lead nowhere when read.
void writeLiveIds(OdDbDwgFiler* filer, const OdArray<OdDbObjectId>& ids) {
  if (filer->filerType() != OdDb::kFileFiler) return writeIds(filer, ids);
  OdArray<OdDbObjectId> live;
  for (const OdDbObjectId& id : ids)
    if (id.isValid() && !id.isErased()) live.append(id);
  writeIds(filer, live);
}

// An empty stored list leaves the list as it was; a damaged count is refused.
OdResult readIds(OdDbDwgFiler* filer, OdArray<OdDbObjectId>& ids) {
  OdArray<OdDbObjectId>* read = nullptr;
  const OdResult status = YlTzEntity::readPtr(read, filer, 1);
  std::unique_ptr<OdArray<OdDbObjectId>> owned(read);
  if (status != eOk) return eDwgObjectImproperlyRead;
  if (owned && !owned->isEmpty()) ids = *owned;
  return eOk;
}

// The first record of the view began with an Int16 version (1 to 3) where the record now begins with the
// level marker: the bar cuts, from 2 on the formwork and its cut, from 3 the view's coordinate system.
bool firstRecordForm(OdDbDwgFiler* filer) {
  const OdDbMemoryFiler* memory = dynamic_cast<const OdDbMemoryFiler*>(filer);
  return memory && memory->nextFieldType() == OdDbMemoryFiler::kInt16;
}

// Repeated ids dropped (the first stays), then null ones. A drawing being read has not yet loaded the
// objects filed after the view (its bar cuts, as a rule): their ids are not valid yet and are kept.
OdArray<OdDbObjectId> distinctValid(const OdArray<OdDbObjectId>& ids) {
  OdArray<OdDbObjectId> kept;
  for (const OdDbObjectId& id : ids)
    if (!id.isNull() && !kept.contains(id)) kept.append(id);
  return kept;
}
}  // namespace

YlRcCutView::YlRcCutView() = default;
YlRcCutView::YlRcCutView(OdDbObjectId formworkId, OdDbObjectId formworkCutId)
    : m_formworkId(formworkId), m_formworkCutId(formworkCutId) {}
YlRcCutView::~YlRcCutView() { delete m_barCutIds; }

void YlRcCutView::getBarCutsId(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = m_barCutIds ? *m_barCutIds : OdArray<OdDbObjectId>();
}

void YlRcCutView::appendBarCutId(OdDbObjectId id) {
  assertWriteEnabled();
  if (id.isNull()) return;
  if (!m_barCutIds) m_barCutIds = new OdArray<OdDbObjectId>;
  if (!m_barCutIds->contains(id)) m_barCutIds->append(id);
}

void YlRcCutView::removeBarCutId(OdDbObjectId id) {
  if (id.isNull() || !m_barCutIds) return;
  unsigned at = 0;
  if (!m_barCutIds->find(id, at)) return;
  const bool upgraded = !isWriteEnabled();
  if (upgraded) upgradeOpen();
  assertWriteEnabled();
  m_barCutIds->removeAt(at);
  if (upgraded) downgradeOpen();
}

OdDbObjectId YlRcCutView::getCutOwnerMark() const {
  assertReadEnabled();
  return m_ownerMarkId;
}

void YlRcCutView::appendOwnerLine(const OdDbObjectId& markId) {
  assertWriteEnabled();
  m_ownerMarkId = markId;
}

void YlRcCutView::removeOwnerLine() {
  assertWriteEnabled();
  m_ownerMarkId.setNull();
}

void YlRcCutView::getCutLineIds(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = m_cutLineIds;
}

void YlRcCutView::appendCutLine(const OdDbObjectId& markId) {
  assertWriteEnabled();
  m_cutLineIds.append(markId);
}

void YlRcCutView::removeCutLine(const OdDbObjectId& markId) {
  assertWriteEnabled();
  unsigned at = 0;
  if (m_cutLineIds.find(markId, at)) m_cutLineIds.removeAt(at);
}

void YlRcCutView::removeCutLine(int index) {
  assertWriteEnabled();
  m_cutLineIds.removeAt(static_cast<unsigned>(index));
}

void YlRcCutView::getFormworkId(OdDbObjectId& id) const {
  assertReadEnabled();
  id = m_formworkId;
}

OdDbObjectId YlRcCutView::getFormworkCutId() const {
  assertReadEnabled();
  return m_formworkCutId;
}

double YlRcCutView::getScaleFactor() const {
  assertReadEnabled();
  return m_scaleFactor;
}

void YlRcCutView::setScaleFactor(double factor) {
  assertWriteEnabled();
  m_scaleFactor = factor;
}

void YlRcCutView::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                 const OdGeVector3d& z) {
  assertWriteEnabled();
  m_origin = origin;
  m_axes[0] = x;
  m_axes[1] = y;
  m_axes[2] = z;
}

void YlRcCutView::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  assertReadEnabled();
  origin = m_origin;
  x = m_axes[0];
  y = m_axes[1];
  z = m_axes[2];
}

void YlRcCutView::getProjectStyle(bool& trueWidth, Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                                  Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2) const {
  assertReadEnabled();
  trueWidth = m_projection;
  type = static_cast<Mobrel::TzDrawCutType>(m_drawStyle[0]);
  diameter = static_cast<Mobrel::TzDrawCutDiameter>(m_drawStyle[1]);
  choice = static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[2]);
  choice2 = static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[3]);
}

bool YlRcCutView::getBarDrawPerPar() const {
  assertReadEnabled();
  return m_barDrawPerPar;
}

void YlRcCutView::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (passOnCutChange(changed)) return;
  if (!changed || !changed->isKindOf(YlRcBarDefinition::desc()) || !data || data->size() != 2 || !(*data)[1]) return;
  const OdDbObjectId referenceId = *static_cast<const OdDbObjectId*>((*data)[1]);
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
  if (reference.openStatus() != eOk || !m_barCutIds) return;
  for (const OdDbObjectId& cutId : *m_barCutIds) {
    PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() == eOk && cut.object()->getRefId() == referenceId)
      cut.object()->notifyChange(reference.object(), data);
  }
}

void YlRcCutView::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(m_version);
  if (m_version > 0) {
    filer->wrBool(m_projection);
    for (OdInt16 value : m_drawStyle) filer->wrInt16(value);
  }
  if (m_version > 1) {
    filer->wrString(m_cutName);
    filer->wrInt16(m_descFormat);
  }
  if (m_version > 2) {
    filer->wrString(m_cutDescription);
    filer->wrString(m_cutDescriptionName);
  }
  if (m_version > 3) filer->wrBool(m_barDrawPerPar);
  if (m_version > 4) filer->wrString(m_cutDescriptionLayer);
  for (const OdGePoint3d& corner : m_corners) filer->wrPoint3d(corner);
  filer->wrSoftPointerId(m_formworkId);
  filer->wrSoftPointerId(m_titleTextId);
  if (m_version > 0) filer->wrSoftPointerId(m_scaleLabelId);
  filer->wrSoftPointerId(m_formworkCutId);
  filer->wrSoftPointerId(m_ownerMarkId);
  filer->wrPoint3d(m_cutPlanePoint);
  filer->wrVector3d(m_cutPlaneNormal);
  filer->wrPoint3d(m_depthPlanePoint);
  filer->wrVector3d(m_depthPlaneNormal);
  filer->wrVector3d(m_depthView);
  writeLiveIds(filer, m_barCutIds ? *m_barCutIds : OdArray<OdDbObjectId>());
  writeLiveIds(filer, m_formworkCutIds);
  writeIds(filer, m_formworkCut2dIds);
  writeIds(filer, m_cutLineIds);
  filer->wrInt32(static_cast<OdInt32>(m_translations.length()));
  for (const OdGeVector3d& v : m_translations) filer->wrVector3d(v);
  filer->wrPoint3d(m_origin);
  for (const OdGeVector3d& axis : m_axes) filer->wrVector3d(axis);
  filer->wrDouble(m_scaleFactor);
  filer->wrVector3d(m_insertVec);
}

OdResult YlRcCutView::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // A record that ends early stops the filer: the view stays as it was.
  try {
    return readView(filer);
  } catch (const OdError&) {
    return eDwgObjectImproperlyRead;
  }
}

OdResult YlRcCutView::readView(OdDbDwgFiler* filer) {
  OdResult res = eOk;
  if (firstRecordForm(filer)) {
    // Read as it was written; the view files the current record from then on.
    const OdInt16 version = filer->rdInt16();
    if (version > 3) return eMakeMeProxy;
    if (version < 1) return eDwgObjectImproperlyRead;
    OdArray<OdDbObjectId> bars;
    if ((res = readIds(filer, bars)) != eOk) return res;
    OdDbObjectId formwork = m_formworkId, formworkCut = m_formworkCutId;
    if (version > 1) {
      formwork = filer->rdSoftPointerId();
      formworkCut = filer->rdSoftPointerId();
    }
    OdGePoint3d origin = m_origin;
    OdGeVector3d axes[3] = {m_axes[0], m_axes[1], m_axes[2]};
    if (version > 2) {
      origin = filer->rdPoint3d();
      for (OdGeVector3d& axis : axes) axis = filer->rdVector3d();
    }
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    m_version = kCutViewVersion;
    if (!bars.isEmpty()) {
      if (!m_barCutIds) m_barCutIds = new OdArray<OdDbObjectId>;
      *m_barCutIds = distinctValid(bars);
    }
    m_formworkId = formwork;
    m_formworkCutId = formworkCut;
    m_origin = origin;
    for (int i = 0; i < 3; ++i) m_axes[i] = axes[i];
    return eOk;
  }
  // Read whole into a copy: a damaged record leaves the view as it was.
  YlRcCutViewPtr read = YlRcCutView::createObject();
  read->m_barCutIds = m_barCutIds ? new OdArray<OdDbObjectId>(*m_barCutIds) : nullptr;
  read->m_formworkCutIds = m_formworkCutIds;
  read->m_formworkCut2dIds = m_formworkCut2dIds;
  read->m_cutLineIds = m_cutLineIds;
  read->m_barDrawPerPar = m_barDrawPerPar;
  read->m_cutDescriptionLayer = m_cutDescriptionLayer;
  read->m_projection = m_projection;
  for (int i = 0; i < 4; ++i) read->m_drawStyle[i] = m_drawStyle[i];
  filer->rdInt32();  // level marker
  read->m_version = filer->rdInt32();
  const OdInt32 version = read->m_version;
  if (version > kCutViewVersion) return eMakeMeProxy;  // a later layout: kept as stored
  if (version > 0) {
    read->m_projection = filer->rdBool();
    for (OdInt16& value : read->m_drawStyle) value = filer->rdInt16();
  }
  if (version > 1) {
    read->m_cutName = filer->rdString();
    read->m_descFormat = filer->rdInt16();
  }
  if (version > 2) {
    read->m_cutDescription = filer->rdString();
    read->m_cutDescriptionName = filer->rdString();
  }
  if (version > 3) read->m_barDrawPerPar = filer->rdBool();
  if (version > 4) read->m_cutDescriptionLayer = filer->rdString();
  for (OdGePoint3d& corner : read->m_corners) corner = filer->rdPoint3d();
  read->m_formworkId = filer->rdSoftPointerId();
  read->m_titleTextId = filer->rdSoftPointerId();
  if (version > 0) read->m_scaleLabelId = filer->rdSoftPointerId();
  read->m_formworkCutId = filer->rdSoftPointerId();
  read->m_ownerMarkId = filer->rdSoftPointerId();
  read->m_cutPlanePoint = filer->rdPoint3d();
  read->m_cutPlaneNormal = filer->rdVector3d();
  read->m_depthPlanePoint = filer->rdPoint3d();
  read->m_depthPlaneNormal = filer->rdVector3d();
  read->m_depthView = filer->rdVector3d();
  OdArray<OdDbObjectId> bars;
  if ((res = readIds(filer, bars)) != eOk) return res;
  if (!bars.isEmpty()) {
    if (!read->m_barCutIds) read->m_barCutIds = new OdArray<OdDbObjectId>;
    *read->m_barCutIds = distinctValid(bars);
  }
  OdArray<OdDbObjectId> formworkCuts;
  if ((res = readIds(filer, formworkCuts)) != eOk) return res;
  if (!formworkCuts.isEmpty()) read->m_formworkCutIds = distinctValid(formworkCuts);
  if ((res = readIds(filer, read->m_formworkCut2dIds)) != eOk) return res;
  if ((res = readIds(filer, read->m_cutLineIds)) != eOk) return res;
  const OdInt32 translations = filer->rdInt32();
  if (translations < 0 || static_cast<OdUInt64>(translations) > remainingBytes(filer)) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < translations; ++i) read->m_translations.append(filer->rdVector3d());
  read->m_origin = filer->rdPoint3d();
  for (OdGeVector3d& axis : read->m_axes) axis = filer->rdVector3d();
  read->m_scaleFactor = filer->rdDouble();
  read->m_insertVec = filer->rdVector3d();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_version = read->m_version;
  m_projection = read->m_projection;
  for (int i = 0; i < 4; ++i) m_drawStyle[i] = read->m_drawStyle[i];
  m_cutName = read->m_cutName;
  m_descFormat = read->m_descFormat;
  m_cutDescription = read->m_cutDescription;
  m_cutDescriptionName = read->m_cutDescriptionName;
  m_barDrawPerPar = read->m_barDrawPerPar;
  m_cutDescriptionLayer = read->m_cutDescriptionLayer;
  for (int i = 0; i < 4; ++i) m_corners[i] = read->m_corners[i];
  m_formworkId = read->m_formworkId;
  m_titleTextId = read->m_titleTextId;
  m_scaleLabelId = read->m_scaleLabelId;
  m_formworkCutId = read->m_formworkCutId;
  m_ownerMarkId = read->m_ownerMarkId;
  m_cutPlanePoint = read->m_cutPlanePoint;
  m_cutPlaneNormal = read->m_cutPlaneNormal;
  m_depthPlanePoint = read->m_depthPlanePoint;
  m_depthPlaneNormal = read->m_depthPlaneNormal;
  m_depthView = read->m_depthView;
  std::swap(m_barCutIds, read->m_barCutIds);
  m_formworkCutIds = read->m_formworkCutIds;
  m_formworkCut2dIds = read->m_formworkCut2dIds;
  m_cutLineIds = read->m_cutLineIds;
  m_translations = read->m_translations;
  m_origin = read->m_origin;
  for (int i = 0; i < 3; ++i) m_axes[i] = read->m_axes[i];
  m_scaleFactor = read->m_scaleFactor;
  m_insertVec = read->m_insertVec;
  return eOk;
}

OdResult YlRcCutView::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcCutView::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
