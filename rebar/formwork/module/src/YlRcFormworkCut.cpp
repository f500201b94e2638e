#include "YlRcFormworkCut.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "DbFiler.h"
#include "FormworkClone.h"
#include "FormworkCloneList.h"
#include "FormworkCommand.h"
#include "FormworkCutView.h"
#include "OvHost.h"
#include "DbProxy.h"
#include "DrawingHelpers.h"
#include "DwgText.h"
#include "FormworkText.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "LayerLocks.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "BarGeometry.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "sds.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcFormworkCut, YlRcOwner, DBOBJECT_CONSTR, 31, 0, 125, u"YLRCFORMWORKCUT",
                        u"YlRcFormworkCut | Description: MOBREL+ RC")

OdRxClass* YlRcFormworkCut::m_BarDefClass = nullptr;
OdRxClass* YlRcFormworkCut::m_BarRefClass = nullptr;
OdRxClass* YlRcFormworkCut::m_BarCutClass = nullptr;

namespace {

constexpr OdInt32 kCutLevel = 31;
constexpr OdInt32 kCutVersion = 0;
constexpr const char16_t* kTempCutName = u"YLRCTMPCUT";
// "On locked Layer".
constexpr int kOnLockedLayer = 95;

OdRxClass* classNamed(const OdChar* name) {
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (classes.isNull()) return nullptr;
  return OdRxClass::cast(classes->getAt(OdString(name))).get();
}

bool sameText(const char16_t* a, const char16_t* b) {
  if (!a || !b) return false;
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

}  // namespace

using formwork::copyText;

namespace {
std::atomic<uint64_t> g_listRevisions{0};
}  // namespace

void YlRcFormworkCut::listChanged() const { m_listRevision = ++g_listRevisions; }

YlRcFormworkCut::YlRcFormworkCut(const OdChar* name, CutType::Type type)
    : m_name(copyText(name)), m_cutDepth(DBL_MAX), m_type(type), m_references(new OdArray<OdDbObjectId>) {
  listChanged();
  // The bar plug-in's classes, while it is not loaded, are looked up again by the next cut made.
  if (!m_BarDefClass) m_BarDefClass = classNamed(u"YlRcBarDefinition");
  if (!m_BarRefClass) m_BarRefClass = classNamed(u"YlRcBarReference");
  if (!m_BarCutClass) m_BarCutClass = classNamed(u"YlRcBarCut");
}

YlRcFormworkCut::~YlRcFormworkCut() { destroy(); }

void YlRcFormworkCut::destroy() {
  FreeDwgText(m_name);
  m_name = nullptr;
  delete m_references;
  m_references = nullptr;
  m_goneFront = 0;
  m_returning.clear();
  forgetListedReferences();
  destroyTmpArray();
}

void YlRcFormworkCut::destroyTmpArray() {
  if (!m_oldShapes) return;
  for (void* p : *m_oldShapes) {
    auto* shape = static_cast<YlShEntity*>(p);
    if (!shape) continue;
    try {
      shape->erase(true);
    } catch (const OdError&) {
    }
    shape->release();
  }
  delete m_oldShapes;
  m_oldShapes = nullptr;
}

// ---- accessors

void YlRcFormworkCut::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                     const OdGeVector3d& z) {
  assertWriteEnabled();
  m_origin = origin;
  m_xAxis = x;
  m_yAxis = y;
  m_zAxis = z;
}

void YlRcFormworkCut::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  assertReadEnabled();
  origin = m_origin;
  x = m_xAxis;
  y = m_yAxis;
  z = m_zAxis;
}

void YlRcFormworkCut::setName(const OdChar* name) {
  assertWriteEnabled();
  FreeDwgText(m_name);
  m_name = copyText(name);
}

void YlRcFormworkCut::setType(CutType::Type type) {
  assertWriteEnabled();
  m_type = type;
}

bool YlRcFormworkCut::isTempCut() const { return sameText(m_name, kTempCutName); }

void YlRcFormworkCut::setAreaReinforcement(const double& value) {
  assertWriteEnabled();
  m_areaReinforcement = value;
}

void YlRcFormworkCut::setFormworkId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_formworkId = id;
}

OdDbHardPointerId YlRcFormworkCut::getFormworkId() const { return m_formworkId; }
void YlRcFormworkCut::getFormworkId(OdDbObjectId& id) const { id = m_formworkId; }

void YlRcFormworkCut::setCutDepth(double depth) {
  assertWriteEnabled();
  m_cutDepth = depth;
}

double YlRcFormworkCut::getCutDepth() const { return m_cutDepth; }

Orva::ErrorStatus YlRcFormworkCut::setCutDepth(const OdGeVector3d& depth) {
  if (!depth.isParallelTo(m_zAxis, OdGeTol(0.001, 0.001))) return static_cast<Orva::ErrorStatus>(eInvalidInput);
  assertWriteEnabled();
  // Parallel within the wider tolerance: its side of the plane decides the sign, so that a vector taken
  // as parallel never counts as pointing the other way.
  m_cutDepth = depth.dotProduct(m_zAxis) > 0.0 ? -depth.length() : depth.length();
  return static_cast<Orva::ErrorStatus>(eOk);
}

void YlRcFormworkCut::getCutDepth(OdGeVector3d& depth) const {
  depth = m_zAxis.isZeroLength() ? m_zAxis : m_zAxis.normal();
  depth *= -m_cutDepth;
}

OdResult YlRcFormworkCut::appendEntity(const OdArray<OdDbObjectId>& ids, bool eraseSource) {
  return YlRcOwner::appendEntity(ids, eraseSource);
}

OdResult YlRcFormworkCut::transform(const OdGeMatrix3d& xform) { return transformBy(xform); }

void YlRcFormworkCut::getGeomExtents(OdGePoint3d& corner, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  getCoordSystem(corner, x, y, z);
  OdGeMatrix3d toWorld;
  toWorld.setCoordSystem(m_origin, m_xAxis, m_yAxis, m_zAxis);
  if (std::fabs(toWorld.det()) < 1e-10) return;
  const OdGeMatrix3d intoCut = toWorld.inverse();
  OdGeExtents3d box;
  bool any = false;
  OdArray<void*> copies;
  copyObjectsToVoidArray(copies);
  for (void* p : copies) {
    YlShEntityPtr copy(static_cast<YlShEntity*>(p), kOdRxObjAttach);
    OdGeExtents3d own;
    if (copy->transformBy(intoCut) == eOk && copy->getGeomExtents(own) == eOk && own.isValidExtents()) {
      box.addExt(own);
      any = true;
    }
  }
  if (!any) return;
  corner = OdGePoint3d(box.minPoint()).transformBy(toWorld);
  const OdGeVector3d size = box.maxPoint() - box.minPoint();
  x = m_xAxis * size.x;
  y = m_yAxis * size.y;
  z = m_zAxis * size.z;
}

double YlRcFormworkCut::getDefaultPlanAngle() const {
  assertReadEnabled();
  if (!m_zAxis.isParallelTo(OdGeVector3d::kZAxis)) return 0.0;
  if (m_zAxis.dotProduct(OdGeVector3d::kZAxis) >= 0.0) return OdGeVector3d::kXAxis.angleTo(m_xAxis);
  return -OdGeVector3d::kXAxis.angleTo(-m_xAxis);
}

uint32_t YlRcFormworkCut::length() const { return m_shapes.size(); }

const YlShEntity* YlRcFormworkCut::operator[](uint32_t index) const {
  return index < m_shapes.size() ? m_shapes[index].get() : nullptr;
}

YlShEntity* YlRcFormworkCut::operator[](uint32_t index) {
  return index < m_shapes.size() ? m_shapes[index].get() : nullptr;
}

uint32_t YlRcFormworkCut::lengthReference() const { return listedLength(); }

OdDbObjectId YlRcFormworkCut::operator()(uint32_t index) const {
  if (!m_references || index >= listedLength()) return OdDbObjectId::kNull;
  if (!m_returning.isEmpty()) references();
  return (*m_references)[m_goneFront + index];
}

OdDbObjectId YlRcFormworkCut::operator()(uint32_t index) {
  return static_cast<const YlRcFormworkCut&>(*this)(index);
}

void YlRcFormworkCut::getReferenceIdArray(OdArray<OdDbObjectId>& ids) const {
  if (references()) ids = *references();
}

int32_t YlRcFormworkCut::getModifyFlag() const { return m_modifyFlag; }
OdGeMatrix3d YlRcFormworkCut::getModifyMatrix() const { return m_modifyMatrix; }

// ---- the reference list

void YlRcFormworkCut::hideIfInvisible(OdDbObject* object) {
  auto* reference = OdDbEntity::cast(object).get();
  if (!reference || visibility() != OdDb::kInvisible) return;
  if (!reference->isWriteEnabled()) reference->upgradeOpen();
  reference->setVisibility(OdDb::kInvisible, true);
}

Orva::ErrorStatus YlRcFormworkCut::appendBarReference(const OdArray<OdDbObjectId>& ids) {
  if (!m_references || ids.isEmpty()) return eInvalidInput;
  assertWriteEnabled();
  for (const OdDbObjectId& id : ids) {
    if (listsReference(id)) continue;
    references()->append(id);
    listedReferenceAppended(id);
    if (visibility() == OdDb::kInvisible) {
      PvReoDbObjectPointer<OdDbEntity> reference(id, OdDb::kForWrite);
      if (reference.openStatus() == eOk) reference.object()->setVisibility(OdDb::kInvisible, true);
    }
    notifyChangeBarReference(id, false);
  }
  return eOk;
}

bool YlRcFormworkCut::holdsReference(const OdDbObjectId& id) const {
  assertReadEnabled();
  return m_references && listsReference(id);
}

bool YlRcFormworkCut::listReferenceCopy(const OdDbObjectId& source, const OdDbObjectId& copy) {
  if (!m_references || !copy.isValid() || listsReference(source) || listsReference(copy)) return false;
  assertWriteEnabled();
  references()->append(copy);
  listedReferenceAppended(copy);
  // An entry of the list changes no shape: the close tells neither the formwork nor its cut views.
  m_undesirableNotify = true;
  return true;
}

Orva::ErrorStatus YlRcFormworkCut::appendBarReference(const OdDbObjectId& id) {
  if (!id.isValid() || !m_references || listsReference(id)) return eInvalidInput;
  assertWriteEnabled();
  references()->append(id);
  listedReferenceAppended(id);
  notifyChangeBarReference(id, false);
  if (visibility() == OdDb::kInvisible) {
    PvReoDbObjectPointer<OdDbEntity> reference(id, OdDb::kForWrite);
    if (reference.openStatus() == eOk) reference.object()->setVisibility(OdDb::kInvisible, true);
  }
  return eOk;
}

Orva::ErrorStatus YlRcFormworkCut::appendBarReference(OdDbObject* reference) {
  if (!reference || !m_references) return eInvalidInput;
  // Listed twice, a reference would count its bars twice: a repeat is refused as by the id forms.
  if (listsReference(reference->objectId())) return eInvalidInput;
  assertWriteEnabled();
  references()->append(reference->objectId());
  listedReferenceAppended(reference->objectId());
  hideIfInvisible(reference);
  reference->subClose();
  notifyChangeBarReference(reference->objectId(), false);
  return eOk;
}

Orva::ErrorStatus YlRcFormworkCut::appendBarReference(OdDbObject* reference, OdDbObjectId& id) {
  Orva::ErrorStatus result = eInvalidInput;
  id = OdDbObjectId::kNull;
  assertWriteEnabled();
  auto* entity = OdDbEntity::cast(reference).get();
  if (entity) {
    result = AppendEntityToSpace(entity, id, u"*Model_Space", 0);
    if (result != kAppendOk) {
      id = OdDbObjectId::kNull;
      return result;
    }
    if (m_references) {
      references()->append(id);
      listedReferenceAppended(id);
    }
    hideIfInvisible(entity);
    entity->subClose();
    const bool wasWrite = isWriteEnabled() && !objectId().isNull();
    if (wasWrite) downgradeOpen();
    notifyChangeBarReference(id, false);
    if (wasWrite) upgradeOpen();
    if (objectId().isNull()) result = eNullObjectId;
  }
  if (id.isNull()) result = eInvalidInput;
  return result;
}

Orva::ErrorStatus YlRcFormworkCut::removeBarReference(const OdDbObjectId& id) {
  assertWriteEnabled();
  if (!id.isValid() || listedLength() == 0) return eInvalidInput;
  // Through the set, which stays in step: a removal behind its back made the next question rebuild it from
  // the whole list (EXPLODE of every row of a cut cost the square of the cut's bars).
  if (!listsReference(id)) return eInvalidInput;
  const unsigned before = listedLength();
  removeListedReference(id);
  return listedLength() < before ? eOk : eInvalidInput;
}

void YlRcFormworkCut::getReferences(const OdDbObjectId& definitionId, OdArray<OdDbObjectId>& ids) const {
  if (!m_references) return;
  for (const OdDbObjectId& id : *references()) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    if (reference.openStatus() == eOk && reference.object()->getBarDefinitionId() == definitionId) ids.append(id);
  }
}

OdArray<OdDbObjectId>* YlRcFormworkCut::references() const {
  if (m_goneFront > 0 && m_references) {
    m_references->removeSubArray(0, m_goneFront - 1);
    m_goneFront = 0;
  }
  if (!m_returning.isEmpty() && m_references) {
    m_placesGone.putBack(*m_references, m_returning);
    m_returning.clear();
  }
  return m_references;
}

unsigned YlRcFormworkCut::listedLength() const {
  return m_references ? m_references->length() - m_goneFront + m_returning.length() : 0;
}

bool YlRcFormworkCut::listsReference(const OdDbObjectId& id) const {
  if (!m_references) return false;
  // The set in step is asked without touching the list: the gone entries at its front stay put.
  if (m_listedOf != m_references || m_listedLength != listedLength()) {
    m_listed.clear();
    for (const OdDbObjectId& listed : *references()) m_listed.insert(listed.stub());
    m_listedOf = m_references;
    m_listedLength = listedLength();
  }
  return m_listed.count(id.stub()) != 0;
}

void YlRcFormworkCut::listedReferenceAppended(const OdDbObjectId& id) {
  m_placesGone.forget(id);
  listedInSet(id);
}

void YlRcFormworkCut::listedInSet(const OdDbObjectId& id) {
  listChanged();
  // In step with the list before the append: one more entry; otherwise the next question makes the set again.
  if (m_listedOf != m_references || m_listedLength + 1 != listedLength()) return;
  m_listed.insert(id.stub());
  m_listedLength = listedLength();
}

void YlRcFormworkCut::removeListedReference(const OdDbObjectId& id) {
  listsReference(id);  // the set in step with the list
  listChanged();
  const auto listed = m_listed.find(id.stub());
  if (listed == m_listed.end()) return;
  if (!m_returning.isEmpty()) references();
  // An ERASE takes a cut's bars in the list's order or against it: an id listed once is looked for from
  // both ends, so that taking them all costs no square of the list. The first entry of the list only
  // counts as gone (the list's next use takes the gone ones out in one step): removed one by one from the
  // front, the list was shifted whole for each of its bars.
  const OdArray<OdDbObjectId>& list = *m_references;
  unsigned at = list.length();
  if (m_listed.count(id.stub()) == 1) {
    for (unsigned front = m_goneFront, back = list.length(); front < back && at == list.length(); ++front) {
      if (list[front] == id)
        at = front;
      else if (list[--back] == id)
        at = back;
    }
  } else {
    for (unsigned i = m_goneFront; i < list.length() && at == list.length(); ++i)
      if (list[i] == id) at = i;
  }
  if (at >= list.length()) return;
  m_placesGone.note(id, at - m_goneFront, m_placesGone.newBatch());
  if (at == m_goneFront) {
    ++m_goneFront;
  } else {
    const unsigned gone = m_goneFront;
    references()->removeAt(at - gone);
  }
  m_listed.erase(listed);
  m_listedLength = listedLength();
}

void YlRcFormworkCut::notifyChangeBarReference(const OdDbObjectId& id, bool now) {
  // A set beside the list: relinking a large mark adds its bars one by one while the cut is open.
  if (m_pendingSet.insert(id.stub()).second) m_pendingReferences.append(id);
  if (now) notifyChangeBarReference();
}

void YlRcFormworkCut::notifyChangeBarReference() {
  const OdArray<OdDbObjectId> pending = m_pendingReferences;
  m_pendingReferences.clear();
  // A fresh set: clearing keeps the buckets a large relink made, and each later close would wipe them all.
  if (!m_pendingSet.empty()) m_pendingSet = std::unordered_set<OdDbStub*>();
  for (const OdDbObjectId& id : pending) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    if (reference.openStatus() == eOk) reference.object()->notifyChange(this, nullptr);
  }
}

// ---- life cycle

OdResult YlRcFormworkCut::subOpen(OdDb::OpenMode mode) {
  const OdResult res = YlRcOwner::subOpen(mode);
  if (mode == OdDb::kForWrite) {
    // The shapes as they were, for the references that follow the edges.
    destroyTmpArray();
    m_oldShapes = new OdArray<void*>;
    copyObjectsToVoidArray(*m_oldShapes);
  }
  return res;
}

void YlRcFormworkCut::subClose() {
  YlRcOwner::subClose();
  if (YlRcFormwork::takeReadFromFile(this)) YlRcFormwork::takeBackAsOwnCut(*this);
  if (m_inClose) return;
  m_inClose = true;
  if (isModified() && !m_undesirableNotify) {
    // Not a copy whose ids are still in flux: its formwork is still the source's, whose views a wblock clone
    // would write in the drawing it copies from; the copy tells its own formwork once they are translated.
    if (!m_formworkId.isNull() && !objectId().isNull() && isWriteEnabled() && !isOdDbObjectIdsInFlux()) {
      PvReoDbObjectPointer<YlTzEntity> formwork(m_formworkId, OdDb::kForRead, true);
      if (formwork.openStatus() == eOk) formwork.object()->notifyChange(this, nullptr);
    }
    // The host's command is asked only here: a read open's close asks nothing of the host.
    if (m_references && !isErased() && !objectId().isNull() && !m_cloned) {
      const OdString command = ActiveCommandNames();
      // The automation's TransformBy of each object gripped moves them as MOVE does.
      notifyMovedReferences(command.isEmpty() || command.iCompare(u"MOVE") == 0, !command.isEmpty());
    }
    m_modifyFlag = 0;
  }
  notifyChangeBarReference();
  destroyTmpArray();
  m_movedByItsElement = false;
  m_inClose = false;
  m_undesirableNotify = false;
}

void YlRcFormworkCut::notifyMovedReferences(bool moving, bool inCommand) {
  // A stretch alone tells nobody: the walk below only chooses whom to tell, and costs a look at every bar.
  if (m_modifyFlag == 0 || m_modifyFlag == kStretched) return;
  // Bars selected with the cut move themselves; a selected bar cut stands for its bar (a gripped element
  // leaves the bar of a gripped bar cut to that cut). Outside a command (the automation's TransformBy) only
  // a set gripped now counts, the previous set being an earlier command's, and only when it holds this cut
  // or the gripped element moved it: beside them, the other objects gripped are not moving. A set: a scan of
  // the selection for each of its bar cuts made a large selection cost its square.
  std::unordered_set<OdDbStub*> selected;
  PickfirstOrPreviousSelection asked;
  if (!inCommand) {
    asked.keepPickfirstOnly();
    if (!asked.contains(objectId()) && !(m_movedByItsElement && asked.contains(m_formworkId))) asked.clear();
  }
  if ((m_modifyFlag & (kStretched | kMoved | kTransformed)) && !asked.none()) {
    OdDbObjectIdArray ids;
    GetPickfirstOrPreviousIds(ids);
    for (const OdDbObjectId& id : ids) selected.insert(id.stub());
    for (const OdDbObjectId& id : ids) {
      PvReoDbObjectPointer<YlRcBarCut> barCut(id, OdDb::kForRead);
      if (barCut.openStatus() != eOk) continue;
      selected.insert(barCut.object()->getRefId().stub());
    }
  }
  // One bar of a mark whose edges are edited speaks for the mark's other bars in the cut.
  OdArray<OdDbObjectId> notified, marks;
  OdDbObjectId mark;
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*references())) {
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead, true);
      if (reference.openStatus() == eOk) mark = reference.object()->getBarDefinitionId();
    }
    const bool seen = notified.contains(id) || selected.count(id.stub()) != 0;
    if (moving) {
      if (!seen) notified.append(id);
      else if (!marks.contains(mark)) marks.append(mark);
    } else if (seen || marks.contains(mark)) {
      if (!marks.contains(mark)) marks.append(mark);
    } else {
      notified.append(id);
    }
  }
  for (const OdDbObjectId& id : notified) {
    PvReoDbObjectPointer<YlTzEntity> reference(id, OdDb::kForWrite);
    if (reference.openStatus() == eOk) reference.object()->notifyChange(this, m_oldShapes);
  }
}

OdResult YlRcFormworkCut::subErase(bool erasing) {
  if (!isUndoing()) assertWriteEnabled();
  const OdResult res = YlRcOwner::subErase(erasing);
  if (objectId().isNull() || isOdDbObjectIdsInFlux() || !m_references || !m_name || isTempCut()) return res;
  const OdArray<OdDbObjectId> listed = *references();
  for (unsigned i = listed.size(); i-- > 0;) {
    PvReoDbObjectPointer<YlRcBarReference> reference(listed[i], OdDb::kForWrite, true);
    if (reference.openStatus() == eOk) reference.object()->notifyErase(this, erasing);
  }
  return res;
}

void YlRcFormworkCut::notifyErase(const OdDbObject* object, bool erasing) { tellErase(object, erasing, nullptr); }

void YlRcFormworkCut::notifyEraseOf(const OdDbObject* definition, bool erasing, const OdArray<OdDbObjectId>& listed) {
  tellErase(definition, erasing, &listed);
}

void YlRcFormworkCut::tellErase(const OdDbObject* object, bool erasing, const OdArray<OdDbObjectId>* told) {
  bool upgraded = false;
  OdDbObjectId unlockedLayer;
  if (!isWriteEnabled()) {
    try {
      upgradeOpen();
      upgraded = true;
    } catch (const OdError& e) {
      if (e.code() != static_cast<OdResult>(kOnLockedLayer) || !UnlockLayer(layerId())) throw;
      unlockedLayer = layerId();
      upgradeOpen();
      upgraded = true;
    }
  }
  assertWriteEnabled();
  if (m_references && object && m_BarRefClass && object->isKindOf(m_BarRefClass)) {
    const OdDbObjectId id = object->objectId();
    if (!erasing) {
      if (!listsReference(id)) {
        // Brought back, it takes the place it was taken from once the list is next used.
        if (m_placesGone.knows(id)) {
          m_returning.append(id);
          listedInSet(id);
        } else {
          references()->append(id);
          listedReferenceAppended(id);
        }
      }
    } else if (listsReference(id)) {
      removeListedReference(id);
    }
  }
  if (m_references && object && m_BarDefClass && object->isKindOf(m_BarDefClass)) {
    for (const OdDbObjectId& id : told ? *told : OdArray<OdDbObjectId>(*references())) {
      // Erased references too: a restored definition brings its bars back.
      PvReoDbObjectPointer<YlTzEntity> reference(id, OdDb::kForRead, true);
      if (reference.openStatus() == eOk) reference.object()->notifyErase(object, erasing);
    }
  }
  if (upgraded) downgradeOpen();
  YlRcOwner::notifyErase(object, erasing);
  if (!unlockedLayer.isNull()) LockLayer(unlockedLayer);
}

OdResult YlRcFormworkCut::subTransformBy(const OdGeMatrix3d& m) {
  // Its frame would lose its right angles and its bars, which refuse such a matrix, their section.
  if (!KeepsShapes(m)) return eNotApplicable;
  // The element asks its cuts for the move in full before it moves them.
  if (m_moveWithZ) m_movedByItsElement = true;
  if (!objectId().isNull() && !m_formworkId.isNull()) {
    // Moved together with its formwork, the cut takes its bars along in full. Outside a command only a
    // pick-first set holding the cut too says so: the previous set is an earlier command's, and the cut
    // moved beside a gripped formwork moves alone.
    PickfirstOrPreviousSelection selected;
    const bool outside = ActiveCommandNames().isEmpty();
    if (outside) selected.keepPickfirstOnly();
    if (selected.contains(m_formworkId) && (!outside || selected.contains(objectId()))) m_moveWithZ = true;
  }
  const bool translation = m(0, 0) == 1.0 && m(1, 1) == 1.0 && m(2, 2) == 1.0 && m(3, 3) == 1.0;
  m_modifyFlag |= translation ? kMoved : kTransformed;
  if (m_cloned) {
    // The copy's first move places it: it tells nobody, and keeps the references of its own element,
    // which learn of the new cut through their definitions.
    m_cloned = false;
    m_modifyFlag = 0;
    if (m_references) keepReferencesOfTheElement();
  }
  assertWriteEnabled();
  if (translation && !m_moveWithZ) {
    // A cut moved on its own takes its bars only within its plane.
    OdGePoint3d moved = m_origin;
    moved.transformBy(m);
    OdGePoint3d onPlane = moved;
    OdGeLine3d line(moved, m_zAxis);
    OdGePlane plane(m_origin, m_zAxis);
    if (!plane.intersectWith(line, onPlane)) onPlane = moved;
    m_modifyMatrix = OdGeMatrix3d::translation(onPlane - m_origin);
  } else {
    m_modifyMatrix = m;
  }
  m_origin.transformBy(m);
  m_xAxis.transformBy(m);
  m_yAxis.transformBy(m);
  m_zAxis.transformBy(m);
  for (OdGeVector3d* axis : {&m_xAxis, &m_yAxis, &m_zAxis})
    if (!axis->isZeroLength()) axis->normalize();
  m_moveWithZ = false;
  return YlRcOwner::subTransformBy(m);
}

void YlRcFormworkCut::keepReferencesOfTheElement() {
  for (unsigned i = 0; i < references()->size();) {
    const OdDbObjectId id = (*references())[i];
    OdDbObjectId formwork;
    bool isReference = false;
    {
      PvReoDbObjectPointer<YlRcEntity> reference(id, OdDb::kForRead, true);
      if (reference.openStatus() != eOk) {
        ++i;
        continue;
      }
      reference.object()->getFormworkId(formwork);
      isReference = m_BarRefClass && reference.object()->isKindOf(m_BarRefClass);
    }
    if (formwork != m_formworkId) {
      references()->removeAt(i);
      listChanged();
      continue;
    }
    if (isReference) {
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
      if (reference.openStatus() == eOk)
        reference.object()->setBarDefinitionId(reference.object()->getBarDefinitionId(), false);
    }
    ++i;
  }
}

// The offset as the cut's own frame sees it, without its part along the normal.
OdGeVector3d YlRcFormworkCut::inPlane(const OdGeVector3d& offset) const {
  OdGeMatrix3d intoCut;
  intoCut.setToAlignCoordSys(m_origin, m_xAxis, m_yAxis, m_zAxis, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                             OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  if (std::fabs(intoCut.det()) < 1e-10) return offset;
  OdGeVector3d local = offset;
  local.transformBy(intoCut);
  local.z = 0.0;
  return local.transformBy(intoCut.inverse());
}

OdResult YlRcFormworkCut::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  const OdGeVector3d projected = inPlane(offset);
  m_modifyFlag |= kGripped;
  return YlRcOwner::subMoveGripPointsAt(indices, projected);
}

OdResult YlRcFormworkCut::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // The owner's point offsets are to be those of the stretch points.
  OdGePoint3dArray points;
  YlRcOwner::subGetStretchPoints(points);
  const OdGeVector3d projected = inPlane(offset);
  m_modifyFlag |= kStretched;
  return YlRcOwner::subMoveStretchPointsAt(indices, projected);
}

OdDbObjectPtr YlRcFormworkCut::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  OdDbObjectPtr made = YlRcOwner::subWblockClone(idMap, owner, isPrimary);
  // The insert into model space then moves every copy it made, the bars too: told of the cut's move, they
  // would go twice as far. Into a block nothing moves them.
  YlRcFormworkCut* clone = YlRcFormworkCut::cast(made).get();
  if (clone && idMap.deepCloneContext() == OdDb::kDcInsert && owner && owner->database() &&
      owner->objectId() == owner->database()->getModelSpaceId())
    clone->m_cloned = true;
  return made;
}

OdDbObjectPtr YlRcFormworkCut::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  const OdDb::DeepCloneType context = idMap.deepCloneContext();
  if (HasValidClone(idMap, objectId())) return OdDbObjectPtr();
  OdDbObjectPtr made = YlRcOwner::subDeepClone(idMap, owner, isPrimary);
  YlRcFormworkCut* clone = YlRcFormworkCut::cast(made).get();
  if (!clone) return made;
  clone->m_cloned = true;
  const CloneListOrSelection copied(database(), idMap);
  if (copied.contains(m_formworkId) || context == OdDb::kDcExplode || context == OdDb::kDcInsert ||
      context == OdDb::kDcWblock)
    return made;
  // Copied without its element, the copy is one more cut of it, but only in the space the element lies in: a
  // copy made into a block (BLOCK, or a block's copy of a cut already there) lives there, and listed by the
  // element its bars would be counted by the element's schedule as well as where they were.
  if (owner && owner->objectId() == ownerId()) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForWrite, true);
    if (formwork.openStatus() == eOk && formwork.object()->numRefs() == 2 &&
        formwork.object()->ownerId() == ownerId())
      formwork.object()->appendFormworkCut(clone, false);
  }
  if (clone->m_references) {
    // The picked references, and those this clone copied already: a bar copied before its cut finds no copy
    // of the cut to join, and no pick to keep it by when the copy is no command's (the automation's). Such a
    // bar's copy joined this cut instead: it names the copy once its ids are translated, and left listed
    // here as well, the element's schedule would count it twice.
    OdArray<OdDbObjectId> kept, joined;
    for (const OdDbObjectId& id : *clone->references()) {
      OdDbIdPair pair(id);
      const bool cloned = idMap.compute(pair) && pair.isCloned() && pair.value().isValid();
      if (!cloned && !copied.contains(id)) continue;
      kept.append(id);
      if (cloned && listsReference(pair.value())) joined.append(pair.value());
    }
    *clone->references() = kept;
    clone->forgetListedReferences();
    if (!joined.isEmpty()) {
      PvReoDbObjectPointer<YlRcFormworkCut> source(objectId(), OdDb::kForWrite);
      if (source.openStatus() == eOk)
        for (const OdDbObjectId& id : joined) source.object()->removeBarReference(id);
    }
  }
  return made;
}

OdResult YlRcFormworkCut::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  if (lengthReference() > 0) return eNotApplicable;
  return YlRcOwner::subExplode(entitySet);
}

OdResult YlRcFormworkCut::explodeTmp(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  return YlRcOwner::subExplode(entitySet);
}

OdResult YlRcFormworkCut::subSetVisibility(OdDb::Visibility visibility, bool doSubents) {
  if (doSubents && m_references) {
    OdDbObjectIdArray unlocked;
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*references())) {
      OdDbEntityPtr reference;
      try {
        reference = OdDbEntity::cast(id.safeOpenObject(OdDb::kForRead));
        if (reference.isNull()) continue;
        try {
          reference->upgradeOpen();
        } catch (const OdError& e) {
          if (e.code() != static_cast<OdResult>(kOnLockedLayer)) throw;
          if (UnlockLayer(reference->layerId())) unlocked.append(reference->layerId());
          reference->upgradeOpen();
        }
      } catch (const OdError&) {
        continue;
      }
      reference->setVisibility(visibility, false);
    }
    LockLayers(unlocked);
  }
  return YlRcOwner::subSetVisibility(visibility, doSubents);
}

void YlRcFormworkCut::subList() const {
  assertReadEnabled();
  ovPrintf(u"\n----------------------------- YlRcFormworkCut -----------------------------");
  YlRcOwner::subList();
  ovPrintf(u"\n\n\t\tReference point: %.3f, %.3f, %.3f\n", m_origin.x, m_origin.y, m_origin.z);
  ovPrintf(u"\t\tX axis: %.3f, %.3f, %.3f\n", m_xAxis.x, m_xAxis.y, m_xAxis.z);
  ovPrintf(u"\t\tY axis: %.3f, %.3f, %.3f\n", m_yAxis.x, m_yAxis.y, m_yAxis.z);
  ovPrintf(u"\t\tZ axis: %.3f, %.3f, %.3f\n", m_zAxis.x, m_zAxis.y, m_zAxis.z);
  ovPrintf(u"\t\tType  : %d\n", static_cast<int>(m_type));
  if (m_name) ovPrintf(u"\t\tMy name: %s\n", m_name);
  ovPrintf(u"\t\tMy cut depth: %.3e\n", m_cutDepth);
  ovPrintf(u"\t\tArea Reinforcement: %f\n\n", m_areaReinforcement);
  if (lengthReference() > 0)
    ovPrintf(u"\t\tReference to YlRcBarReference %d:\n", static_cast<int>(lengthReference()));
  else
    ovPrintf(u"\t\tNo reference to YlRcBarReference\n");
}

// ---- record

void YlRcFormworkCut::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcOwner::dwgOutFields(filer);
  filer->wrInt32(kCutLevel);
  filer->wrInt32(m_classVersion);
  filer->wrPoint3d(m_origin);
  filer->wrVector3d(m_xAxis);
  filer->wrVector3d(m_yAxis);
  filer->wrVector3d(m_zAxis);
  filer->wrDouble(m_areaReinforcement);
  filer->wrDouble(m_cutDepth);
  filer->wrHardPointerId(m_formworkId);
  const int32_t type = m_type;
  unsigned char bytes[4] = {static_cast<unsigned char>(type), static_cast<unsigned char>(type >> 8),
                            static_cast<unsigned char>(type >> 16), static_cast<unsigned char>(type >> 24)};
  filer->wrBytes(bytes, 4);
  WriteDwgText(filer, m_name);
  YlTzEntity::writePtr(references(), filer, 1);
}

OdResult YlRcFormworkCut::dwgInFields(OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kIdXlateFiler) assertWriteEnabled();
  destroy();
  OdResult res = YlRcOwner::dwgInFields(filer);
  if (res != eOk) {
    m_references = new OdArray<OdDbObjectId>;
    return res;
  }
  try {
    filer->rdInt32();
    m_classVersion = filer->rdInt32();
    if (m_classVersion != kCutVersion) {
      m_references = new OdArray<OdDbObjectId>;
      return eMakeMeProxy;
    }
    m_origin = filer->rdPoint3d();
    m_xAxis = filer->rdVector3d();
    m_yAxis = filer->rdVector3d();
    m_zAxis = filer->rdVector3d();
    m_areaReinforcement = filer->rdDouble();
    m_cutDepth = filer->rdDouble();
    m_formworkId = filer->rdHardPointerId();
    unsigned char bytes[4] = {0, 0, 0, 0};
    filer->rdBytes(bytes, 4);
    m_type = static_cast<CutType::Type>(static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) |
                                                             static_cast<uint32_t>(bytes[1]) << 8 |
                                                             static_cast<uint32_t>(bytes[2]) << 16 |
                                                             static_cast<uint32_t>(bytes[3]) << 24));
    if ((res = ReadDwgText(filer, &m_name)) != eOk) {
      m_references = new OdArray<OdDbObjectId>;
      return res;
    }
    res = YlTzEntity::readPtr(m_references, filer, 1);
    if (!m_references) m_references = new OdArray<OdDbObjectId>;
    if (res != eOk) return res;
  } catch (const OdError& e) {
    if (!m_references) m_references = new OdArray<OdDbObjectId>;
    return e.code() != eOk ? e.code() : eInvalidInput;
  }
  // Ids of other objects than bar references (or their proxies) leave the list; ids that do not open stay.
  // While a drawing is read, a reference further on in the file has no object yet: it is kept too.
  OdRxClass* proxy = OdDbProxyEntity::desc();
  if (m_BarRefClass && proxy) {
    for (unsigned i = 0; i < references()->size();) {
      const OdDbObjectId id = (*references())[i];
      bool drop = id.isNull();
      if (!drop && id.isValid()) {
        try {
          OdDbObjectPtr object = id.openObject(OdDb::kForRead);
          drop = !object.isNull() && !object->isKindOf(m_BarRefClass) && !object->isKindOf(proxy);
        } catch (const OdError&) {
        }
      }
      if (drop) {
        references()->removeAt(i);
        listChanged();
      } else {
        ++i;
      }
    }
  }
  YlRcFormwork::noteReadFromFile(this, filer);
  return eOk;
}

namespace {

// The cut's DXF part after its subclass marker. Writer and reader go through this one list, so a field
// cannot be written that is not read back. The reference list has no DXF form (it comes back empty).
struct CutDxfFields {
  OdGePoint3d origin;
  OdGeVector3d xAxis = OdGeVector3d::kXAxis, yAxis = OdGeVector3d::kYAxis, zAxis = OdGeVector3d::kZAxis;
  double areaReinforcement = 0.0;
  double cutDepth = DBL_MAX;
  OdDbObjectId formworkId;
  OdInt16 type = static_cast<OdInt16>(CutType::kOther);
  OdString name;

  void write(OdDbDxfFiler* filer) const {
    filer->wrPoint3d(10, origin);
    filer->wrVector3d(11, xAxis);
    filer->wrVector3d(12, yAxis);
    filer->wrVector3d(13, zAxis);
    filer->wrDouble(40, areaReinforcement);
    filer->wrDouble(41, cutDepth);
    filer->wrObjectId(340, formworkId);
    filer->wrInt16(70, type);
    filer->wrString(1, name);
  }

  // Any order; a group given twice keeps the last, others are passed over.
  void read(OdDbDxfFiler* filer) {
    while (!filer->atEOF()) {
      const int code = filer->nextItem();
      if (code < 0) break;
      switch (code) {
        case 1: name = filer->rdString(); break;
        case 10: filer->rdPoint3d(origin); break;
        case 11: filer->rdVector3d(xAxis); break;
        case 12: filer->rdVector3d(yAxis); break;
        case 13: filer->rdVector3d(zAxis); break;
        case 40: areaReinforcement = filer->rdDouble(); break;
        case 41: cutDepth = filer->rdDouble(); break;
        case 70: type = filer->rdInt16(); break;
        case 340: formworkId = filer->rdObjectId(); break;
        default: filer->rdString(); break;
      }
    }
  }
};

}  // namespace

void YlRcFormworkCut::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcOwner::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"YlRcFormworkCut"));
  YlTzEntity::writePtr(references(), filer, 1);
  CutDxfFields fields;
  fields.origin = m_origin;
  fields.xAxis = m_xAxis;
  fields.yAxis = m_yAxis;
  fields.zAxis = m_zAxis;
  fields.areaReinforcement = m_areaReinforcement;
  fields.cutDepth = m_cutDepth;
  fields.formworkId = m_formworkId;
  fields.type = static_cast<OdInt16>(m_type);
  fields.name = OdString(m_name ? m_name : u"");
  fields.write(filer);
}

OdResult YlRcFormworkCut::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // The owner's part is the entity's: unread, the filer would not stand at the cut's marker.
  const OdResult res = YlRcOwner::dxfInFields(filer);
  if (res != eOk) return res;
  if (!filer->atSubclassData(OdString(u"YlRcFormworkCut"))) return eBadDxfSequence;
  CutDxfFields fields;
  try {
    fields.read(filer);
  } catch (const OdError& e) {
    // A value that does not read leaves the cut as it was.
    return e.code() != eOk ? e.code() : eBadDxfSequence;
  }
  destroy();
  m_references = new OdArray<OdDbObjectId>;
  m_origin = fields.origin;
  m_xAxis = fields.xAxis;
  m_yAxis = fields.yAxis;
  m_zAxis = fields.zAxis;
  m_areaReinforcement = fields.areaReinforcement;
  m_cutDepth = fields.cutDepth;
  m_formworkId = fields.formworkId;
  m_type = static_cast<CutType::Type>(fields.type);
  m_name = copyText(fields.name.c_str());
  return eOk;
}
