#include "YlRcCutView.h"

#include <cmath>
#include <memory>

#include "../../base/src/FilerBounds.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "StubTable.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "CallFunctions.h"
#include "TZDataBarDraw.h"
#include "DbProxy.h"
#include <algorithm>
#include <unordered_map>

// Proxy flags 125: erase, colour, layer, linetype, linetype scale and visibility may change on a proxy.
// The kit makes the views it reads (files, copies, undo) without a layer: a reader must not add a layer to
// the drawing it is reading; the record brings the view's own.
#define CUT_VIEW_READER_CONSTR(ClassName) (OdRxObjectPtr(new ClassName(ClassName::ForReading{}), kOdRxObjAttach))
ODRX_DXF_DEFINE_MEMBERS(YlRcCutView, YlRcEntity, CUT_VIEW_READER_CONSTR, 31, 6, 125, u"YlRcCutView",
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

// An empty stored list leaves the list as it was, except for undo: the state it brings back is the one
// filed, so an empty list there is empty (else U would keep the ids added since). A damaged count is refused.
OdResult readIds(OdDbDwgFiler* filer, OdArray<OdDbObjectId>& ids) {
  OdArray<OdDbObjectId>* read = nullptr;
  const OdResult status = YlTzEntity::readPtr(read, filer, 1);
  std::unique_ptr<OdArray<OdDbObjectId>> owned(read);
  if (status != eOk) return eDwgObjectImproperlyRead;
  if (owned && !owned->isEmpty()) ids = *owned;
  else if (filer->filerType() == OdDb::kUndoFiler) ids.clear();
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
// The ids a read has met: a view of 100,000 bar cuts reads in linear time; flat, as a copy of a view reads its
// list twice.
struct SeenStub {
  const OdDbStub* stub = nullptr;
};
using SeenStubs = StubTable<SeenStub, StubKeys<SeenStub>>;

OdArray<OdDbObjectId> distinctValid(const OdArray<OdDbObjectId>& ids) {
  SeenStubs seen;
  seen.reserve(ids.length());
  OdArray<OdDbObjectId> kept;
  kept.reserve(ids.length());
  for (const OdDbObjectId& id : ids)
    if (!id.isNull() && seen.insert(SeenStub{id.stub()}).second) kept.append(id);
  return kept;
}
}  // namespace

YlRcCutView::YlRcCutView() : YlRcCutView(ForReading{}) {
  const OdDbObjectId layer = getRangeLayer();
  if (!layer.isNull()) setLayer(layer, true);
}

YlRcCutView::YlRcCutView(ForReading) { setProjectStyle(); }

YlRcCutView::YlRcCutView(OdDbObjectId formworkId, OdDbObjectId formworkCutId) : YlRcCutView() {
  m_formworkId = formworkId;
  m_formworkCutId = formworkCutId;
}

YlRcCutView::YlRcCutView(OdDbObjectId formworkId, OdDbObjectId formworkCutId, OdDbObjectId temporaryFormworkCutId,
                         const OdChar* cutName, TZCut::TzInsertPoints insertionPointKind, double scaleFactor)
    : YlRcCutView(formworkId, formworkCutId) {
  m_tempFormworkCutId = temporaryFormworkCutId;
  m_insertionPointKind = insertionPointKind;
  m_scaleFactor = scaleFactor;
  if (cutName) {
    m_cutName = cutName;
    m_hasCutName = true;
  }
}

YlRcCutView::YlRcCutView(const YlRcCutView& other)
    : YlRcEntity(),
      m_version(other.m_version),
      m_formworkId(other.m_formworkId),
      m_titleTextId(other.m_titleTextId),
      m_scaleLabelId(other.m_scaleLabelId),
      m_formworkCutId(other.m_formworkCutId),
      m_cutLineIds(other.m_cutLineIds),
      m_ownerMarkId(other.m_ownerMarkId),
      m_cutPlane(other.m_cutPlane),
      m_depthPlane(other.m_depthPlane),
      m_cutNormalRead(other.m_cutNormalRead),
      m_depthNormalRead(other.m_depthNormalRead),
      m_depthView(other.m_depthView),
      m_barCutIds(other.m_barCutIds ? new OdArray<OdDbObjectId>(*other.m_barCutIds) : nullptr),
      m_formworkCutIds(other.m_formworkCutIds),
      m_formworkCut2dIds(other.m_formworkCut2dIds),
      m_origin(other.m_origin),
      m_scaleFactor(other.m_scaleFactor),
      m_axes{other.m_axes[0], other.m_axes[1], other.m_axes[2]},
      m_cut2dScratch(other.m_cut2dScratch),
      m_insertVec(other.m_insertVec),
      m_translations(other.m_translations),
      m_corners(other.m_corners && !other.m_corners->isEmpty() ? new OdGePoint3dArray(*other.m_corners) : nullptr),
      m_projection(other.m_projection),
      m_drawStyle{other.m_drawStyle[0], other.m_drawStyle[1], other.m_drawStyle[2], other.m_drawStyle[3]},
      m_cutName(other.m_cutName),
      m_hasCutName(other.m_hasCutName),
      m_descFormat(other.m_descFormat),
      m_cutDescription(other.m_cutDescription),
      m_cutDescriptionName(other.m_cutDescriptionName),
      m_barDrawPerPar(other.m_barDrawPerPar),
      m_cutDescriptionLayer(other.m_cutDescriptionLayer) {
  // The copy shares the unplaced images: each holder frees its own reference.
  for (void* image : m_cut2dScratch)
    if (image) static_cast<OdDbEntity*>(image)->addRef();
}

YlRcCutView::~YlRcCutView() {
  releaseCut2dScratch();
  delete m_barCutIds;
  delete m_corners;
}

namespace {
// Does the view open for write for the time of one change when it is open for read only.
template <class Change>
void withWrite(YlRcCutView* view, Change change) {
  const bool upgraded = !view->isWriteEnabled();
  if (upgraded) view->upgradeOpen();
  change();
  if (upgraded) view->downgradeOpen();
}

// At most 99 characters and the terminator: the callers' buffers are the record's 100-character fields.
void copyOut(const OdString& text, OdChar* buffer) {
  if (!buffer || text.isEmpty()) return;
  const int n = std::min(text.getLength(), 99);
  std::copy(text.c_str(), text.c_str() + n, buffer);
  buffer[n] = u'\0';
}

OdString fromWide(const OdChar* text) { return text ? OdString(text) : OdString(); }
}  // namespace

void YlRcCutView::getBarCutsId(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = m_barCutIds ? *m_barCutIds : OdArray<OdDbObjectId>();
}

void YlRcCutView::appendBarCutId(OdDbObjectId id) {
  if (id.isNull()) return;
  m_barCutsGoneAt.forget(id);
  withWrite(this, [&] {
    if (!m_barCutIds) m_barCutIds = new OdArray<OdDbObjectId>;
    m_barCutIds->append(id);
  });
}

void YlRcCutView::removeBarCutId(OdDbObjectId id) {
  if (id.isNull() || !m_barCutIds) return;
  unsigned at = 0;
  if (!m_barCutIds->find(id, at)) return;
  m_barCutsGoneAt.note(id, at, m_barCutsGoneAt.newBatch());
  withWrite(this, [&] { m_barCutIds->removeAt(at); });
}

void YlRcCutView::putBackBarCuts(OdArray<OdDbObjectId>& list, const OdArray<OdDbObjectId>& back) {
  m_barCutsGoneAt.putBack(list, back);
}

void YlRcCutView::removeBarCutIds(const OdArray<OdDbObjectId>& ids) {
  if (!m_barCutIds || ids.isEmpty()) return;
  if (ids.length() == 1) return removeBarCutId(ids[0]);
  std::unordered_map<OdDbStub*, unsigned> pending;
  for (const OdDbObjectId& id : ids)
    if (!id.isNull()) ++pending[static_cast<OdDbStub*>(id)];
  OdArray<OdDbObjectId> kept;
  kept.reserve(m_barCutIds->length());
  const unsigned batch = m_barCutsGoneAt.newBatch();
  for (unsigned i = 0; i < m_barCutIds->length(); ++i) {
    const OdDbObjectId& id = (*m_barCutIds)[i];
    const auto left = pending.find(static_cast<OdDbStub*>(id));
    if (left != pending.end() && left->second > 0) {
      --left->second;
      m_barCutsGoneAt.note(id, i, batch);
      continue;
    }
    kept.append(id);
  }
  if (kept.length() == m_barCutIds->length()) return;
  withWrite(this, [&] { *m_barCutIds = kept; });
}

void YlRcCutView::dropGoneBarCuts() {
  if (!m_barCutIds) return;
  OdArray<OdDbObjectId> gone;
  for (const OdDbObjectId& id : *m_barCutIds)
    if (!id.isValid() || id.isErased()) gone.append(id);
  removeBarCutIds(gone);
}

void YlRcCutView::releaseBarCutId() {
  if (!m_barCutIds || m_barCutIds->isEmpty()) return;
  withWrite(this, [&] { m_barCutIds->clear(); });
}

const OdChar* YlRcCutView::getCutName() const { return m_hasCutName ? m_cutName.c_str() : nullptr; }

OdDbObjectId YlRcCutView::getFormworkId() const { return m_formworkId; }

void YlRcCutView::getCutViewId(OdArray<OdDbObjectId>& ids) const { ids.append(objectId()); }

OdDbObjectId YlRcCutView::getTempFormworkCutId() const { return m_tempFormworkCutId; }
OdDbObjectId YlRcCutView::getTextId() const { return m_titleTextId; }
void YlRcCutView::setTextId(OdDbObjectId id) { m_titleTextId = id; }
bool YlRcCutView::isText() const { return !m_titleTextId.isNull(); }
OdDbObjectId YlRcCutView::getScaleId() const { return m_scaleLabelId; }
void YlRcCutView::setScaleId(OdDbObjectId id) { m_scaleLabelId = id; }
bool YlRcCutView::isScale() const { return !m_scaleLabelId.isNull(); }

OdDbObjectId YlRcCutView::getCutOwnerMark() const { return m_ownerMarkId; }
void YlRcCutView::appendOwnerLine(const OdDbObjectId& markId) { m_ownerMarkId = markId; }
void YlRcCutView::removeOwnerLine() { m_ownerMarkId.setNull(); }
void YlRcCutView::getCutLineIds(OdArray<OdDbObjectId>& ids) const { ids = m_cutLineIds; }
void YlRcCutView::appendCutLine(const OdDbObjectId& markId) {
  m_cutLinesGoneAt.forget(markId);
  m_cutLineIds.append(markId);
}

void YlRcCutView::removeCutLine(const OdDbObjectId& markId) {
  unsigned at = 0;
  if (!m_cutLineIds.find(markId, at)) return;
  m_cutLinesGoneAt.note(markId, at, m_cutLinesGoneAt.newBatch());
  m_cutLineIds.removeAt(at);
}

void YlRcCutView::restoreCutLine(const OdDbObjectId& markId) {
  if (m_cutLineIds.contains(markId)) return;
  m_cutLinesGoneAt.putBack(m_cutLineIds, OdArray<OdDbObjectId>({markId}));
}

void YlRcCutView::removeCutLine(int index) {
  if (index >= 0 && static_cast<unsigned>(index) < m_cutLineIds.size()) m_cutLineIds.removeAt(static_cast<unsigned>(index));
}

void YlRcCutView::getFormworkId(OdDbObjectId& id) const { id = m_formworkId; }
OdDbObjectId YlRcCutView::getFormworkCutId() const { return m_formworkCutId; }

OdGePlane YlRcCutView::getCutPlane() const { return m_cutPlane; }
void YlRcCutView::setCutPlane(OdGePlane plane) {
  m_cutPlane = plane;
  keepPlanesAsRead();
}
OdGePlane YlRcCutView::getCutDepthPlane() const { return m_depthPlane; }
void YlRcCutView::setCutDepthPlane(OdGePlane plane) {
  m_depthPlane = plane;
  keepPlanesAsRead();
}
OdGeVector3d YlRcCutView::getCutDepthView() const { return m_depthView; }
void YlRcCutView::setCutDepthView(OdGeVector3d v) { m_depthView = v; }

void YlRcCutView::transformCutAndDepth(OdGeMatrix3d m) {
  m_cutPlane.transformBy(m);
  m_depthPlane.transformBy(m);
  keepPlanesAsRead();
}

void YlRcCutView::keepPlanesAsRead() {
  KeepPlaneAsRead(m_cutPlane, m_cutNormalRead);
  KeepPlaneAsRead(m_depthPlane, m_depthNormalRead);
}

OdArray<OdDbObjectId> YlRcCutView::getFormCuts() const { return m_formworkCutIds; }
void YlRcCutView::getFormCuts(OdArray<OdDbObjectId>& ids) const { ids = m_formworkCutIds; }
void YlRcCutView::setFormCuts(OdArray<OdDbObjectId> ids) { m_formworkCutIds = ids; }
void YlRcCutView::clearFormCuts() { m_formworkCutIds.clear(); }

OdArray<OdDbObjectId> YlRcCutView::getFormworkCuts2d() {
  for (unsigned i = m_formworkCut2dIds.size(); i-- > 0;)
    if (m_formworkCut2dIds[i].isNull()) m_formworkCut2dIds.removeAt(i);
  return m_formworkCut2dIds;
}

void YlRcCutView::getFormworkCuts2d(OdArray<OdDbObjectId>& ids) const {
  ids.clear();
  for (const OdDbObjectId& id : m_formworkCut2dIds)
    if (!id.isNull()) ids.append(id);
}

void YlRcCutView::setFormCuts2d(OdArray<OdDbObjectId> ids) { m_formworkCut2dIds = ids; }
void YlRcCutView::clearFormCuts2d() { m_formworkCut2dIds.clear(); }

OdGePoint3d YlRcCutView::getCutOrigin() const { return m_origin; }
void YlRcCutView::setCutOrigin(OdGePoint3d p) { m_origin = p; }

double YlRcCutView::getScaleFactor() const { return m_scaleFactor; }

void YlRcCutView::setScaleFactor(double factor) {
  assertWriteEnabled();
  m_scaleFactor = factor;
}

OdGeVector3d YlRcCutView::getCutInsertVec() const {
  assertReadEnabled();
  return m_insertVec;
}

void YlRcCutView::setCutInsertVec(const OdGeVector3d& v) {
  assertWriteEnabled();
  m_insertVec = v;
}

OdGePoint3dArray YlRcCutView::getCorners() const { return m_corners ? *m_corners : OdGePoint3dArray(); }

void YlRcCutView::transformM_cutPoints(OdGeMatrix3d m) {
  assertWriteEnabled();
  if (!m_corners) return;
  for (OdGePoint3d& corner : *m_corners) corner.transformBy(m);
}

void YlRcCutView::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                 const OdGeVector3d& z) {
  m_origin = origin;
  m_axes[0] = x;
  m_axes[1] = y;
  m_axes[2] = z;
}

void YlRcCutView::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  origin = m_origin;
  x = m_axes[0];
  y = m_axes[1];
  z = m_axes[2];
}

void YlRcCutView::getProjectStyle(bool& projection, Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                                  Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2) const {
  projection = m_projection;
  type = static_cast<Mobrel::TzDrawCutType>(m_drawStyle[0]);
  diameter = static_cast<Mobrel::TzDrawCutDiameter>(m_drawStyle[1]);
  choice = static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[2]);
  choice2 = static_cast<Mobrel::TzDrawCutChoice>(m_drawStyle[3]);
}

bool YlRcCutView::takeSettingsFlags() {
  const TZDataBarDraw* settings = CallGetDataBarDraw();
  if (!settings) return false;
  m_barDrawPerPar = settings->BarDraw != 1;
  m_projection = settings->BarDrawInView == 0;
  return true;
}

void YlRcCutView::setProjectStyle(Mobrel::TzDrawCutType type, Mobrel::TzDrawCutDiameter diameter,
                                  Mobrel::TzDrawCutChoice choice, Mobrel::TzDrawCutChoice choice2) {
  m_drawStyle[0] = static_cast<OdInt16>(type);
  m_drawStyle[1] = static_cast<OdInt16>(diameter);
  m_drawStyle[2] = static_cast<OdInt16>(choice);
  m_drawStyle[3] = static_cast<OdInt16>(choice2);
  takeSettingsFlags();
}

void YlRcCutView::setProjectStyle() {
  const TZDataBarDraw* settings = CallGetDataBarDraw();
  if (!settings) return;
  m_drawStyle[0] = static_cast<OdInt16>(settings->TypeProjection);
  m_drawStyle[1] = static_cast<OdInt16>(settings->BarDrawInDia);
  m_drawStyle[2] = static_cast<OdInt16>(settings->BarDrawInCutView);
  m_drawStyle[3] = static_cast<OdInt16>(settings->BarDrawInCutSheme);
  takeSettingsFlags();
}

bool YlRcCutView::getBarDrawPerPar() const { return m_barDrawPerPar; }
int YlRcCutView::getDescFormat() const { return m_descFormat; }
void YlRcCutView::setDescFormat(int format) { m_descFormat = static_cast<OdInt16>(format); }
void YlRcCutView::getCutDescription(OdChar* buffer) const { copyOut(m_cutDescription, buffer); }
void YlRcCutView::setCutDescription(const OdChar* text) { m_cutDescription = fromWide(text); }
void YlRcCutView::getCutDescriptionName(OdChar* buffer) const { copyOut(m_cutDescriptionName, buffer); }
void YlRcCutView::setCutDescriptionName(const OdChar* text) { m_cutDescriptionName = fromWide(text); }
void YlRcCutView::getCutDescriptionLayer(OdChar* buffer) const { copyOut(m_cutDescriptionLayer, buffer); }
void YlRcCutView::setCutDescriptionLayer(const OdChar* text) { m_cutDescriptionLayer = fromWide(text); }
bool YlRcCutView::getTransCutPlanes() const { return m_transCutPlanes; }
void YlRcCutView::setTransCutPlanes(bool on) { m_transCutPlanes = on; }
Orva::ErrorStatus YlRcCutView::remakeCutView() { return remakeCut(); }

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
  // Always four corners: the origin four times for a view without a frame.
  const bool framed = m_corners && m_corners->size() >= 4;
  for (unsigned i = 0; i < 4; ++i) filer->wrPoint3d(framed ? (*m_corners)[i] : OdGePoint3d::kOrigin);
  filer->wrSoftPointerId(m_formworkId);
  filer->wrSoftPointerId(m_titleTextId);
  if (m_version > 0) filer->wrSoftPointerId(m_scaleLabelId);
  filer->wrSoftPointerId(m_formworkCutId);
  filer->wrSoftPointerId(m_ownerMarkId);
  filer->wrPoint3d(m_cutPlane.pointOnPlane());
  filer->wrVector3d(NormalToFile(m_cutPlane, m_cutNormalRead));
  filer->wrPoint3d(m_depthPlane.pointOnPlane());
  filer->wrVector3d(NormalToFile(m_depthPlane, m_depthNormalRead));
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
  if (!isOdDbObjectIdsInFlux()) assertWriteEnabled();
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // A record that ends early stops the filer: the view stays as it was.
  try {
    res = readView(filer);
  } catch (const OdError&) {
    return eDwgObjectImproperlyRead;
  }
  if (res == eOk) {
    makeTransMatrix(nullptr);
    YlRcFormwork::noteReadFromFile(this, filer);
  }
  return res;
}

void YlRcCutView::subClose() {
  OdDbEntity::subClose();
  if (YlRcFormwork::takeReadFromFile(this)) YlRcFormwork::takeBackOwnCutOf(*this);
}

namespace {
// Repeated ids dropped (the first stays), then those that lead nowhere and those of another class; an id
// whose object does not open (an erased one) stays, so does a proxy's. A drawing being read has not yet
// loaded the objects filed after the view: their ids are not valid yet and are kept.
OdArray<OdDbObjectId> filtered(const OdArray<OdDbObjectId>& ids, OdRxClass* kind, bool loading) {
  OdArray<OdDbObjectId> kept;
  kept.reserve(ids.length());
  SeenStubs seen;
  seen.reserve(ids.length());
  for (const OdDbObjectId& id : ids) {
    if (id.isNull() || !seen.insert(SeenStub{id.stub()}).second) continue;
    if (!id.isValid()) {
      if (loading) kept.append(id);
      continue;
    }
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) {
      kept.append(id);
      continue;
    }
    if ((kind && object->isKindOf(kind)) || object->isKindOf(OdDbProxyEntity::desc())) kept.append(id);
  }
  return kept;
}

// A view scaled by SCALE before its axes were kept unit was filed with axes of the scale's length and,
// when it held bar cuts then, an insert vector scaled alike; its scale factor took the scale as well. Read,
// it takes unit axes and the insert vector it had, or every placing by its frame scales the content twice.
// Unit axes, and axes of unequal lengths (no scaling made them), are kept as read.
void unscaledFrame(OdGeVector3d (&axes)[3], OdGeVector3d& insertVec, bool hadBarCuts) {
  const double s = axes[0].length();
  if (!std::isfinite(s) || s <= 0.0 || std::fabs(s - 1.0) <= 1e-9) return;
  for (const OdGeVector3d& axis : axes)
    if (std::fabs(axis.length() - s) > 1e-9 * s) return;
  for (OdGeVector3d& axis : axes) axis /= s;
  if (hadBarCuts) insertVec /= s;
}
}  // namespace

OdResult YlRcCutView::readView(OdDbDwgFiler* filer) {
  OdResult res = eOk;
  const bool loading = filer->filerType() == OdDb::kFileFiler;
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
  YlRcCutViewPtr read(new YlRcCutView(*this), kOdRxObjAttach);
  filer->rdInt32();  // level marker
  read->m_version = filer->rdInt32();
  const OdInt32 version = read->m_version;
  if (version > kCutViewVersion) return eMakeMeProxy;  // a later layout: kept as stored
  if (version > 0) {
    read->m_projection = filer->rdBool();
    for (OdInt16& value : read->m_drawStyle) value = filer->rdInt16();
  } else {
    read->setProjectStyle();
  }
  read->m_cutName.empty();
  read->m_hasCutName = false;
  read->m_descFormat = 0;
  if (version > 1) {
    read->m_cutName = filer->rdString();
    read->m_hasCutName = true;
    read->m_descFormat = filer->rdInt16();
  }
  read->m_cutDescription.empty();
  read->m_cutDescriptionName.empty();
  if (version > 2) {
    read->m_cutDescription = filer->rdString();
    read->m_cutDescriptionName = filer->rdString();
  }
  if (version > 3) read->m_barDrawPerPar = filer->rdBool();
  if (version > 4) read->m_cutDescriptionLayer = filer->rdString();
  OdGePoint3dArray corners;
  for (int i = 0; i < 4; ++i) corners.append(filer->rdPoint3d());
  read->m_formworkId = filer->rdSoftPointerId();
  read->m_titleTextId = filer->rdSoftPointerId();
  if (version > 0) read->m_scaleLabelId = filer->rdSoftPointerId();
  read->m_formworkCutId = filer->rdSoftPointerId();
  read->m_ownerMarkId = filer->rdSoftPointerId();
  const OdGePoint3d cutPoint = filer->rdPoint3d();
  const OdGeVector3d cutNormal = filer->rdVector3d();
  const OdGePoint3d depthPoint = filer->rdPoint3d();
  const OdGeVector3d depthNormal = filer->rdVector3d();
  read->m_depthView = filer->rdVector3d();
  const bool undoing = filer->filerType() == OdDb::kUndoFiler;
  OdArray<OdDbObjectId> bars;
  if ((res = readIds(filer, bars)) != eOk) return res;
  if (!bars.isEmpty() || (undoing && read->m_barCutIds)) {
    if (!read->m_barCutIds) read->m_barCutIds = new OdArray<OdDbObjectId>;
    *read->m_barCutIds = filtered(bars, YlRcBarCut::desc(), loading);
  }
  OdArray<OdDbObjectId> formworkCuts;
  if ((res = readIds(filer, formworkCuts)) != eOk) return res;
  if (!formworkCuts.isEmpty() || undoing)
    read->m_formworkCutIds = filtered(formworkCuts, YlRcFormworkCut::desc(), loading);
  if ((res = readIds(filer, read->m_formworkCut2dIds)) != eOk) return res;
  if ((res = readIds(filer, read->m_cutLineIds)) != eOk) return res;
  const OdInt32 translations = filer->rdInt32();
  if (translations < 0 || static_cast<OdUInt64>(translations) > remainingBytes(filer)) return eDwgObjectImproperlyRead;
  read->m_translations.clear();
  for (OdInt32 i = 0; i < translations; ++i) read->m_translations.append(filer->rdVector3d());
  read->m_origin = filer->rdPoint3d();
  for (OdGeVector3d& axis : read->m_axes) axis = filer->rdVector3d();
  read->m_scaleFactor = filer->rdDouble();
  read->m_insertVec = filer->rdVector3d();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  unscaledFrame(read->m_axes, read->m_insertVec, !bars.isEmpty());
  // A zero normal read from a damaged record would make no plane: such a plane stays as it was.
  SetPlaneAsRead(read->m_cutPlane, read->m_cutNormalRead, cutPoint, cutNormal);
  SetPlaneAsRead(read->m_depthPlane, read->m_depthNormalRead, depthPoint, depthNormal);
  m_version = read->m_version;
  m_projection = read->m_projection;
  for (int i = 0; i < 4; ++i) m_drawStyle[i] = read->m_drawStyle[i];
  m_cutName = read->m_cutName;
  m_hasCutName = read->m_hasCutName;
  m_descFormat = read->m_descFormat;
  m_cutDescription = read->m_cutDescription;
  m_cutDescriptionName = read->m_cutDescriptionName;
  m_barDrawPerPar = read->m_barDrawPerPar;
  m_cutDescriptionLayer = read->m_cutDescriptionLayer;
  if (!m_corners) m_corners = new OdGePoint3dArray;
  *m_corners = corners;
  m_formworkId = read->m_formworkId;
  m_titleTextId = read->m_titleTextId;
  m_scaleLabelId = read->m_scaleLabelId;
  m_formworkCutId = read->m_formworkCutId;
  m_ownerMarkId = read->m_ownerMarkId;
  m_cutPlane = read->m_cutPlane;
  m_depthPlane = read->m_depthPlane;
  m_cutNormalRead = read->m_cutNormalRead;
  m_depthNormalRead = read->m_depthNormalRead;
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

// The entity's part only, on both sides: a view carries none of its own data through DXF.
OdResult YlRcCutView::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }

void YlRcCutView::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dxfOutFields(filer);
}
