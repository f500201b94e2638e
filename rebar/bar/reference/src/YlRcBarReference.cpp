/*
 * Implements a placed bar: a point and three axes that position a definition stored in another
 * database object, plus cover values, linked cuts and two texts. The constructors build the frame
 * from directions or copy another reference, and those that hold a formwork cut also enter it in
 * the definition's list. Changes to the frame, the definition link and the covers go through
 * members that first assert write access. The record writer and reader must keep the same field
 * order, and the deep copy relies on both. Drawing is handed to the definition, either one lent
 * during an edit or one opened for reading.
 */
#include "YlRcBarReference.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "BarModelSpace.h"
#include "BarUnits.h"
#include "CutPlacesGone.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "DwgText.h"
#include "FilerBounds.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormworkCut.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarReference, YlRcEntity, DBOBJECT_CONSTR, 31, 1, 125, u"YLRCBARREFERENCE",
                        u"YlRcBarReference | Description: MOBREL + RC")

namespace {

// Highest record version dwgInFields accepts; a record above it turns the object into a proxy
// instead of being read with the wrong layout.
constexpr int32_t kReferenceVersion = 1;
// Smallest stream size of one covering entry and of one bar-cut id, for the plausibility of counts.
constexpr OdUInt64 kCoverBytes = 8;
constexpr OdUInt64 kIdBytes = 1;

// A unit vector in the same direction; a zero-length vector stays as it is.
OdGeVector3d unitOrSame(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) {
  // A degenerate direction must not abort a constructor or a setter, so the throw from normal()
  // ends here and the caller keeps the vector it passed.
  try {
    return v.normal(tol);
  } catch (const OdError&) {
    return v;
  }
}

// Turns about the axis; a zero-length axis turns nothing.
void turn(OdGeVector3d& v, double angle, const OdGeVector3d& axis) {
  if (angle == 0.0 || axis.isZeroLength()) return;
  v.rotateBy(angle, axis);
}

// Copies the text with its terminator into a malloc block the caller owns: "AB" counts n = 2 and
// copies 3 units, 6 bytes. Null comes back for a null text and for a failed allocation, so fields
// filled from here may be null. The class hands them to FreeDwgText, like the strings from
// ReadDwgText.
char16_t* copyText(const OdChar* text) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  auto* out = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (!out) return nullptr;
  std::memcpy(out, text, (n + 1) * sizeof(char16_t));
  return out;
}

// Looks the class up at run time by its registered name. The result can be null, and
// setCoordSystem then skips its spatial check.
OdRxClass* classNamed(const OdChar* name) {
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (classes.isNull()) return nullptr;
  return static_cast<OdRxClass*>(classes->getAt(OdString(name)).get());
}

// Target for out-of-range writes through the non-const operator[]; it is shared by all references
// and holds nothing worth reading.
double g_scratchEntry = 0.0;

}  // namespace

// ---- construction

void YlRcBarReference::setFrame(const OdGeVector3d& xDirection, const OdGeVector3d& yDirection,
                                const OdGeVector3d& normalHint) {
  xAxis = unitOrSame(xDirection);
  yAxis = unitOrSame(yDirection);
  // The hint only decides the side: it is taken when the directions' normal points its way.
  const OdGeVector3d cross = unitOrSame(xDirection.crossProduct(yDirection));
  // With x = (1,0,0) and y = (0,1,0) the cross product is (0,0,1). A hint of (0,0,-1) is not
  // codirectional, so the normal stays (0,0,1): the hint cannot flip the frame.
  normal = cross.isCodirectionalTo(normalHint) ? unitOrSame(normalHint) : cross;
}

// An empty cut array is allocated at once while covering stays null; code here tests covering
// before use, and getCovering builds it on demand.
YlRcBarReference::YlRcBarReference() : barCutArray(new OdArray<OdDbObjectId>), baseNormal(OdGeVector3d::kZAxis) {}

YlRcBarReference::YlRcBarReference(const OdGePoint3d& point, const OdGeVector3d& xDirection,
                                   const OdGeVector3d& yDirection, const OdGeVector3d& normalHint,
                                   OdDbObjectId cutId, OdDbObjectId definitionId, const YlRcCoverArray& covers,
                                   double scale)
    : insPoint(point), barDefinitionId(definitionId), barCutArray(new OdArray<OdDbObjectId>),
      covering(new YlRcCoverArray(covers)), tempScale(scale) {
  setFrame(xDirection, yDirection, normalHint);
  // The normal at placement is kept apart as the axis of later insertion-angle turns, so it must
  // be set after setFrame.
  baseNormal = normal;
  if (!cutId.isNull()) {
    // registerFormworkCut reads the member, so the id has to be stored before the call.
    formworkCutId = cutId;
    registerFormworkCut();
  }
}

YlRcBarReference::YlRcBarReference(const YlRcBarReference& source, double scale)
    : barCutArray(new OdArray<OdDbObjectId>) {
  // Through the deep-clone filer, so the copy holds exactly what the source files.
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  // The reader consumes what the writer has just put into the same memory filer, so a field added
  // to one of them must be added to the other or this copy goes wrong.
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(source.database());
  source.dwgOutFields(filer.get());
  // Writing leaves the position at the end; without going back to the start the read would find no
  // data.
  filer->seek(0, OdDb::kSeekFromStart);
  dwgInFields(filer.get());
  emptyBarCutIdArr();  // a copy is shown in no cut
  // The row id and the scale are not part of the record, so the filer round trip does not carry
  // them and they are set by hand.
  rowRefId = source.rowRefId;
  tempScale = scale;
  registerFormworkCut();
}

// Builds a reference from a row's shared data, with its own point and directions. The row may be
// null; the ids, covers and texts then keep their defaults. Covers and texts are duplicated
// because each reference frees its own.
YlRcBarReference::YlRcBarReference(const YlRcBarReference* row, const OdGePoint3d& point,
                                   const OdGeVector3d& xDirection, const OdGeVector3d& yDirection,
                                   const OdGeVector3d& normalHint)
    : insPoint(point), barCutArray(new OdArray<OdDbObjectId>) {
  if (row) {
    version = row->version;
    extraFlag1 = row->extraFlag1;
    extraFlag2 = row->extraFlag2;
    barDefinitionId = row->barDefinitionId;
    rowRefId = row->rowRefId;
    formworkCutId = row->formworkCutId;
    if (row->covering) covering = new YlRcCoverArray(*row->covering);
    phase = copyText(row->phase);
    level = copyText(row->level);
  }
  setFrame(xDirection, yDirection, normalHint);
  // A zero axis makes turn() do nothing, so an insertion angle has no effect on a bar made this
  // way.
  baseNormal = OdGeVector3d();
  registerFormworkCut();
}

YlRcBarReference::YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& point)
    : YlRcBarReference(source, 1.0) {
  // Must follow the delegated copy, which has read the source's insertion point into this object.
  insPoint = point;
}

YlRcBarReference::YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& point,
                                   OdDbObjectId definitionId)
    : YlRcBarReference(source, point) {
  barDefinitionId = definitionId;
  // The delegated constructor registered the cut with the source's definition; this second call
  // registers it with the new one.
  registerFormworkCut();
}

// Takes point and covers from the arguments and the rest from copyStoredFields. The cut array
// starts empty, so the copy is not listed in the source's bar cuts.
YlRcBarReference::YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& point,
                                   const YlRcCoverArray& covers)
    : insPoint(point), barCutArray(new OdArray<OdDbObjectId>), covering(new YlRcCoverArray(covers)) {
  copyStoredFields(source);
  registerFormworkCut();
}

YlRcBarReference::~YlRcBarReference() { freeFields(); }

// Shared by the destructor and by dwgInFields, which goes on using the object; that is why each
// pointer is set to null after its release.
void YlRcBarReference::freeFields() {
  delete covering;
  covering = nullptr;
  delete barCutArray;
  barCutArray = nullptr;
  FreeDwgText(phase);
  phase = nullptr;
  FreeDwgText(level);
  level = nullptr;
  // A definition lent for an edit is released through this pointer, so whoever closes it earlier
  // must clear the pointer first, as VertexEdit does.
  if (tempDefinition) {
    tempDefinition->release();
    tempDefinition = nullptr;
  }
}

// Overwrites phase and level without freeing them, so it is meant for an object whose texts are
// still null. Insertion point, covers and bar cuts are left to the caller.
void YlRcBarReference::copyStoredFields(const YlRcBarReference& source) {
  version = source.version;
  extraFlag1 = source.extraFlag1;
  extraFlag2 = source.extraFlag2;
  xAxis = source.xAxis;
  yAxis = source.yAxis;
  normal = source.normal;
  barDefinitionId = source.barDefinitionId;
  formworkCutId = source.formworkCutId;
  rowRefId = source.rowRefId;
  phase = copyText(source.phase);
  level = copyText(source.level);
}

void YlRcBarReference::registerFormworkCut() {
  // A bar without a formwork cut is valid and registers nothing. The status of appendFwCut is
  // dropped, so a definition that cannot be opened does not stop the construction.
  if (!formworkCutId.isNull()) appendFwCut(barDefinitionId, formworkCutId);
}

// ---- accessors

OdGePlane YlRcBarReference::getRefPlane() const {
  assertReadEnabled();
  return OdGePlane(insPoint, normal);
}

void YlRcBarReference::setPhase(const OdChar* text) {
  assertWriteEnabled();
  // Null means no change; an empty text is what clears the phase.
  if (!text) return;
  FreeDwgText(phase);
  phase = copyText(text);
}

void YlRcBarReference::setLevel(const OdChar* text) {
  assertWriteEnabled();
  if (!text) return;
  FreeDwgText(level);
  level = copyText(text);
}

const OdChar* YlRcBarReference::getPhase() const {
  assertReadEnabled();
  // Callers get an empty text instead of null, whether the phase was never set or its copy failed.
  return phase ? phase : u"";
}

const OdChar* YlRcBarReference::getLevel() const {
  assertReadEnabled();
  return level ? level : u"";
}

void YlRcBarReference::setInsPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  insPoint = point;
}

OdGePoint3d YlRcBarReference::getInsPoint(int32_t) const {
  assertReadEnabled();
  return insPoint;
}

// Gives the direction at right angles to the vector in the bar's plane: with z = (0,0,1) and
// vector (1,0,0) the result is (0,1,0). The length follows from the cross product and is not
// normalised.
OdGeVector3d YlRcBarReference::getDirectionTo(const OdGeVector3d& vector, int32_t index) const {
  OdGeVector3d x, y, z;
  getCoordSystem(x, y, z, index);
  return z.crossProduct(vector);
}

int32_t YlRcBarReference::getIndexSubDef(int32_t) const { return 0; }

// Either stores the angle or turns the axes with it. A bar not yet in a database, or a call with
// apply false, keeps its axes and leaves the turn to drawing. Otherwise the three axes turn about
// baseNormal, so repeated calls add up: 0.2 and then 0.3 gives 0.5 radians.
void YlRcBarReference::setInsAngle(double angle, bool apply) {
  assertWriteEnabled();
  if (objectId().isNull() || !apply) {
    insAngle = angle;
    anglePending = true;
    return;
  }
  turn(xAxis, angle, baseNormal);
  turn(yAxis, angle, baseNormal);
  turn(normal, angle, baseNormal);
  // The angle is now part of the axes; keeping it would let a later draw turn them a second time.
  insAngle = 0.0;
}

void YlRcBarReference::chgXmirror() {
  assertWriteEnabled();
  // The normal is left alone, so mirroring one axis reverses the handedness: x = (1,0,0), y =
  // (0,1,0) and normal (0,0,1) become a frame whose x cross y is (0,0,-1).
  xAxis.negate();
}

void YlRcBarReference::chgYmirror() {
  assertWriteEnabled();
  yAxis.negate();
}

OdGeVector3d YlRcBarReference::getAxis(const OdGeVector3d& vector) const {
  assertReadEnabled();
  if (vector == OdGeVector3d::kXAxis) return xAxis;
  if (vector == OdGeVector3d::kYAxis) return yAxis;
  // Any vector other than the two unit axes answers the normal, not just the Z axis.
  return normal;
}

void YlRcBarReference::getCoordSystem(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, int32_t) const {
  assertReadEnabled();
  x = xAxis;
  y = yAxis;
  z = normal;
}

void YlRcBarReference::getCoordSystemCut(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, bool& fromCut,
                                         int32_t index) const {
  // A cut that does not open answers the reference's own axes.
  fromCut = false;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForRead);
  if (cut.openStatus() == eOk) {
    OdGePoint3d origin;
    cut.object()->getCoordSystem(origin, x, y, z);
    // The cut's axes are used when its z runs along the bar's normal, in either sense. Otherwise
    // the values just written to x, y and z are replaced below by the reference's own.
    fromCut = normal.isParallelTo(z);
  }
  if (fromCut) return;
  (void)index;
  x = xAxis;
  y = yAxis;
  z = normal;
}

void YlRcBarReference::setCoordSystem(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                                      bool reset) {
  assertWriteEnabled();
  xAxis = unitOrSame(x);
  yAxis = unitOrSame(y);
  const OdGeVector3d cross = unitOrSame(x.crossProduct(y));
  // The tolerance on direction is wider here than in setFrame, so a z slightly off the computed
  // normal is still accepted as given.
  normal = cross.isCodirectionalTo(z, OdGeTol(1e-10, 0.001)) ? unitOrSame(z) : cross;
  if (OdRxClass* spatial = classNamed(u"YlRcBarDefinitionSpatial")) {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    // A spatial definition takes z as its normal even where x and y imply another one; a
    // definition that cannot be opened leaves the choice above standing.
    if (def.openStatus() == eOk && def.object()->isKindOf(spatial)) normal = unitOrSame(z);
  }
  if (reset) insAngle = 0.0;
}

OdDbObjectId YlRcBarReference::getBarDefinitionId() const {
  assertReadEnabled();
  return barDefinitionId;
}

// Remembers the previous definition so that removeOldBarDefinitionId can go back to it, and enters
// the bar's cut in the new definition. The bool has no effect.
void YlRcBarReference::setBarDefinitionId(OdDbObjectId id, bool) {
  assertWriteEnabled();
  oldBarDefinitionId = barDefinitionId;
  barDefinitionId = id;
  appendFwCut(barDefinitionId, formworkCutId);
  CallChangeIdFreeLenTbl(oldBarDefinitionId, barDefinitionId);
}

void YlRcBarReference::removeOldBarDefinitionId() {
  assertWriteEnabled();
  if (oldBarDefinitionId.isNull() || oldBarDefinitionId == barDefinitionId) return;
  barDefinitionId = oldBarDefinitionId;
  // Clearing the remembered id makes a second call return early, so the step back happens once for
  // each change.
  oldBarDefinitionId = OdDbObjectId::kNull;
  appendFwCut(barDefinitionId, formworkCutId);
}

OdDbObjectId YlRcBarReference::getOldBarDefinitionId() const { return oldBarDefinitionId; }

void YlRcBarReference::setBarDefinitionIdNoNotify(OdDbObjectId id) {
  assertWriteEnabled();
  barDefinitionId = id;
  // Both ids become equal, which removeOldBarDefinitionId takes as nothing to go back to.
  oldBarDefinitionId = id;
}

// Opens the definition for writing, so it fails with the open status while the definition is held
// open elsewhere. Null ids are refused before anything is opened.
Orva::ErrorStatus YlRcBarReference::appendFwCut(OdDbObjectId definitionId, OdDbObjectId cutId) {
  if (definitionId.isNull() || cutId.isNull()) return 353;
  PvReoDbObjectPointer<YlRcBarDefinition> def(definitionId, OdDb::kForWrite);
  if (def.openStatus() != eOk) return def.openStatus();
  def.object()->appendFormworkCut(cutId);
  return 0;
}

OdDbObjectId YlRcBarReference::getFormworkCutId() const {
  assertReadEnabled();
  return formworkCutId;
}

void YlRcBarReference::setFormworkCutId(OdDbObjectId id) {
  assertWriteEnabled();
  // Stores the id alone; entering the cut in the definition's list takes a separate appendFwCut.
  formworkCutId = id;
}

// ---- bar-cut links

Orva::ErrorStatus YlRcBarReference::removeBarCutId(OdDbObjectId id) {
  PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
  if (cut.openStatus() != eOk) return cut.openStatus();
  if (barCutArray) {
    OdArray<OdDbObjectId>::size_type at = 0;
    if (barCutArray->find(id, at)) {
      // Write access is asserted only once the id is found, so removing an unlisted cut works on a
      // reference open for reading.
      assertWriteEnabled();
      barCutArray->removeAt(at);
    }
  }
  return 0;
}

Orva::ErrorStatus YlRcBarReference::appendBarCutId(const OdArray<OdDbObjectId>& ids, int32_t index) {
  // An index outside the list is ignored and still reported as success, as is the result of the
  // single append.
  if (index >= 0 && index < static_cast<int32_t>(ids.size())) appendBarCutId(ids[index]);
  return 0;
}

// Links both ways: the cut's id joins this list and the cut is told the id of this reference. A
// cut that does not open for writing is skipped with status 0, and an id already listed is not
// added twice, though its back link is set again.
Orva::ErrorStatus YlRcBarReference::appendBarCutId(OdDbObjectId id) {
  PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return 0;
  assertWriteEnabled();
  if (!barCutArray) barCutArray = new OdArray<OdDbObjectId>;
  if (!barCutArray->contains(id)) {
    // An id that returns to the list must no longer count among the cuts that are gone.
    if (m_cutsGoneAt) m_cutsGoneAt->forget(id);
    barCutArray->append(id);
  }
  cut.object()->setRefId(objectId());
  return 0;
}

// One-way variant: the cut is not opened and gets no back link. False means the id was invalid or
// already listed.
bool YlRcBarReference::appendBarCutIdSimple(OdDbObjectId id) {
  if (!id.isValid() || (barCutArray && barCutArray->contains(id))) return false;
  if (!objectId().isNull() && !isWriteEnabled()) {
    upgradeOpen();
    assertWriteEnabled();
    downgradeOpen();
  } else if (isWriteEnabled()) {
    assertWriteEnabled();
  }
  if (!barCutArray) barCutArray = new OdArray<OdDbObjectId>;
  if (m_cutsGoneAt) m_cutsGoneAt->forget(id);
  barCutArray->append(id);
  return true;
}

const OdArray<OdDbObjectId>& YlRcBarReference::getBarCutArray() const {
  // The result is a reference, so a missing array needs an empty one that outlives the call.
  static const OdArray<OdDbObjectId> kNone;
  return barCutArray ? *barCutArray : kNone;
}

void YlRcBarReference::emptyBarCutIdArr() {
  if (barCutArray) barCutArray->clear();
  else barCutArray = new OdArray<OdDbObjectId>;
}

// ---- covering

YlRcCoverArray& YlRcBarReference::getCovering() {
  if (covering) return *covering;
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) {
    // Without a definition the size is unknown. The caller gets an empty array of its thread,
    // cleared on each such call, so values put into it do not reach the bar.
    static thread_local YlRcCoverArray none;
    none.clear();
    return none;
  }
  covering = new YlRcCoverArray;
  covering->resize(static_cast<unsigned>(def.object()->getSegNr() + 2), 0.0);
  return *covering;
}

void YlRcBarReference::setCovering(const YlRcCoverArray& values) {
  assertWriteEnabled();
  delete covering;
  covering = new YlRcCoverArray(values);
}

void YlRcBarReference::insertAtCovering(uint32_t index, double value) {
  assertWriteEnabled();
  // An index equal to the size appends; a larger one, or a missing array, changes nothing.
  if (covering && index <= covering->size()) covering->insertAt(index, value);
}

void YlRcBarReference::appendCovering(double value) {
  assertWriteEnabled();
  if (!covering) covering = new YlRcCoverArray;
  covering->append(value);
}

void YlRcBarReference::appendCovering(const YlRcCoverArray& values) {
  assertWriteEnabled();
  if (!covering) covering = new YlRcCoverArray;
  for (double v : values) covering->append(v);
}

// Drops cover entries at one end and puts a zero there, so the length ends at segments + 2. It
// reads the segment count from the definition, which must already have its new number of segments.
void YlRcBarReference::removeCovering(bool atEnd) {
  assertWriteEnabled();
  if (!covering) return;
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return;
  const int n = def.object()->getSegNr();
  const int length = static_cast<int>(covering->size());
  if (length < n + 2) return;
  if (atEnd) {
    // With n = 3 and 6 entries, 4 are kept from the front and a 0 is added, giving 5.
    covering->resize(static_cast<unsigned>(n + 1));
    covering->append(0.0);
  } else {
    // The end index is inclusive: with n = 3 and 6 entries it removes 0 to 1, leaves the last 4,
    // and the zero put in front makes 5.
    covering->removeSubArray(0, static_cast<unsigned>(length - n - 2));
    covering->insertAt(0, 0.0);
  }
}

void YlRcBarReference::releaseCovering() {
  assertWriteEnabled();
  delete covering;
  covering = nullptr;
}

int32_t YlRcBarReference::lengthCovering() const { return covering ? static_cast<int32_t>(covering->size()) : 0; }

// Out-of-range reads answer 0.0, which lets callers such as getCoverInPoint index without checking
// the length.
double YlRcBarReference::operator[](int32_t i) const {
  if (!covering || i < 0 || i >= static_cast<int32_t>(covering->size())) return 0.0;
  return (*covering)[static_cast<unsigned>(i)];
}

double& YlRcBarReference::operator[](int32_t i) {
  if (!covering || i < 0 || i >= static_cast<int32_t>(covering->size())) {
    // Reset on each miss: with 5 entries, r[7] = 25 lands in the scratch value and the next r[7]
    // reads 0 again.
    g_scratchEntry = 0.0;
    return g_scratchEntry;
  }
  return (*covering)[static_cast<unsigned>(i)];
}

int32_t YlRcBarReference::getNrBar(bool) const { return 1; }

double YlRcBarReference::getCoverInPoint(const OdGePoint3d& point) const {
  const int32_t length = lengthCovering();
  OdGePoint3dArray ends;
  const bool atFirst = getEndPoints(ends, true, -1) == 0 && !ends.isEmpty() && ends[0].isEqualTo(point);
  // Entry 1 belongs to the first end and the last but one to the other, so 5 entries give 1 or 3.
  // Any point that is not the first end counts as the other end. Without covers the index becomes
  // -2 and the answer is 0.
  return (*this)[atFirst ? 1 : length - 2];
}

void YlRcBarReference::setTempScale(double scale) { tempScale = scale; }
void YlRcBarReference::setRowRefId(OdDbObjectId id) { rowRefId = id; }
OdDbObjectId YlRcBarReference::getRowRefId() const { return rowRefId; }

// ---- record

void YlRcBarReference::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(version);
  filer->wrPoint3d(insPoint);
  filer->wrInt16(extraFlag1);
  filer->wrInt16(extraFlag2);
  filer->wrVector3d(xAxis);
  filer->wrVector3d(yAxis);
  filer->wrVector3d(normal);
  // The definition is a hard pointer because the bar cannot be drawn without it; the cuts are soft
  // pointers, which do not keep their targets from being purged.
  filer->wrHardPointerId(barDefinitionId);
  filer->wrSoftPointerId(formworkCutId);
  // A missing array is written as count 0 and read back as an empty one, so the two are not told
  // apart after a round trip.
  filer->wrInt32(covering ? static_cast<OdInt32>(covering->size()) : 0);
  if (covering)
    for (double v : *covering) filer->wrDouble(v);
  filer->wrInt32(barCutArray ? static_cast<OdInt32>(barCutArray->size()) : 0);
  if (barCutArray)
    for (const OdDbObjectId& id : *barCutArray) filer->wrSoftPointerId(id);
  WriteDwgText(filer, phase);
  WriteDwgText(filer, level);
}

OdResult YlRcBarReference::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  m_revision.bump();
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // Read into locals first: a refused record leaves the reference as it was.
  char16_t* newPhase = nullptr;
  char16_t* newLevel = nullptr;
  try {
    const OdInt32 newVersion = filer->rdInt32();
    // Compared as unsigned, so a negative version is refused too: -1 becomes 4294967295, far above
    // 1.
    if (static_cast<OdUInt32>(newVersion) > static_cast<OdUInt32>(kReferenceVersion)) {
      // A newer record: the object stays a proxy, but its arrays stay valid and empty.
      freeFields();
      version = newVersion;
      covering = new YlRcCoverArray;
      barCutArray = new OdArray<OdDbObjectId>;
      return eMakeMeProxy;
    }
    const OdGePoint3d newIns = filer->rdPoint3d();
    const OdInt16 flag1 = filer->rdInt16();
    const OdInt16 flag2 = filer->rdInt16();
    const OdGeVector3d x = filer->rdVector3d();
    const OdGeVector3d y = filer->rdVector3d();
    const OdGeVector3d z = filer->rdVector3d();
    const OdDbObjectId defId = filer->rdHardPointerId();
    const OdDbObjectId cutId = filer->rdSoftPointerId();
    const OdInt32 coverCount = filer->rdInt32();
    // Checked before reserving, so a damaged count cannot ask for a huge block: 1000 entries need
    // at least 8000 bytes left. The product is taken in 64 bits and cannot overflow.
    if (coverCount < 0 || static_cast<OdUInt64>(coverCount) * kCoverBytes > remainingBytes(filer))
      return eInvalidInput;
    YlRcCoverArray covers;
    covers.reserve(static_cast<unsigned>(coverCount));
    for (OdInt32 i = 0; i < coverCount; ++i) covers.append(filer->rdDouble());
    const OdInt32 cutCount = filer->rdInt32();
    if (cutCount < 0 || static_cast<OdUInt64>(cutCount) * kIdBytes > remainingBytes(filer)) return eInvalidInput;
    OdArray<OdDbObjectId> cuts;
    cuts.reserve(static_cast<unsigned>(cutCount));
    for (OdInt32 i = 0; i < cutCount; ++i) cuts.append(filer->rdSoftPointerId());
    if ((res = ReadDwgText(filer, &newPhase)) != eOk) return res;
    if ((res = ReadDwgText(filer, &newLevel)) != eOk) {
      // The phase has been read but does not belong to the object yet, so it must be freed before
      // leaving.
      FreeDwgText(newPhase);
      return res;
    }
    // From here the record is accepted: the old arrays and texts go first, then the locals move in
    // and the object takes over both strings.
    freeFields();
    version = newVersion;
    insPoint = newIns;
    extraFlag1 = flag1;
    extraFlag2 = flag2;
    xAxis = x;
    yAxis = y;
    normal = z;
    barDefinitionId = defId;
    // A remembered definition from before the read, such as an undo, would no longer match this
    // record.
    oldBarDefinitionId = OdDbObjectId::kNull;
    formworkCutId = cutId;
    covering = new YlRcCoverArray(covers);
    barCutArray = new OdArray<OdDbObjectId>(cuts);
    phase = newPhase;
    level = newLevel;
    return eOk;
  } catch (const OdError& e) {
    FreeDwgText(newPhase);
    FreeDwgText(newLevel);
    // An error that carries the success code must still not be taken for a completed read.
    return e.code() != eOk ? e.code() : eInvalidInput;
  }
}

// What the writer writes, the entity part (layer, colour, ...), is read back; the rest has no DXF form.
OdResult YlRcBarReference::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlRcEntity::dxfInFields(filer);
}

void YlRcBarReference::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }

OdResult YlRcBarReference::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlRcBarReference::ifcInFields(IFCFiler*) { return eNotImplementedYet; }

// ---- entity operations: the drawing through the definition; the rest is the platform's for now

bool YlRcBarReference::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlRcBarReference::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  auto finite = [](const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  // A damaged point or axis draws nothing instead of passing infinities or NaN on to the geometry.
  if (!finite(insPoint.asVector()) || !finite(xAxis) || !finite(yAxis) || !finite(normal)) return;
  // The turn is applied to copies, so drawing a pending angle does not alter the stored axes.
  OdGeVector3d x = xAxis, y = yAxis, z = normal;
  if (objectId().isNull() || anglePending) {
    turn(x, insAngle, baseNormal);
    turn(y, insAngle, baseNormal);
    turn(z, insAngle, baseNormal);
    // For a bar in a database a stored angle shows in one draw; a bar outside one is turned on
    // every draw.
    anglePending = false;
  }
  int counter = 1;
  // During an edit the definition is open for writing and could not be opened again for reading,
  // so it is drawn through the lent pointer, at scale 1.
  if (tempDefinition) {
    tempDefinition->barDraw(viewportDraw, insPoint, x, y, normal, &counter, -1, 1.0);
    return;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  // A definition whose own class could not be loaded or read is a proxy and has no barDraw to
  // call.
  if (def.openStatus() != eOk || def.object()->isAProxy()) return;
  def.object()->barDraw(viewportDraw, insPoint, x, y, z, &counter, -1, tempScale);
}


