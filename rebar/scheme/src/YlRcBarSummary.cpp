#include "YlRcBarSummary.h"

#include "DbFiler.h"
#include "OdError.h"
#include "FilerBounds.h"
#include "YlRcBarReference.h"

ODRX_DEFINE_RTTI_MEMBERS(YlRcBarSummary, YlRcEntity)
ODRX_DEFINE_PSEUDOCONSTRUCTOR(YlRcBarSummary, DBOBJECT_CONSTR)

// Both forms register alike: an application-name callback is not kept.
void YlRcBarSummary::rxInit() {
  if (g_pDesc) throw OdError(eExtendedError);
  if (!YlRcEntity::desc()) throw OdError(eNotInitializedYet);
  g_pDesc = ::newOdRxClass(OdString(u"YlRcBarSummary"), YlRcEntity::desc(), &YlRcBarSummary::pseudoConstructor, 31,
                           0, 125, OdString(u"YLRCBARSUMMARY"),
                           OdString(u"YlRcBarSummary | Description: MOBREL+ RC"), nullptr, 0);
}
void YlRcBarSummary::rxInit(AppNameChangeFuncPtr) { rxInit(); }
void YlRcBarSummary::rxUninit() {
  if (!g_pDesc) throw OdError(eNotInitializedYet);
  ::deleteOdRxClass(g_pDesc);
  g_pDesc = nullptr;
}

namespace {
constexpr OdInt32 kLevelMarker = 1;
// Minor version of the level; newer ones are refused.
constexpr OdInt32 kVersionMinor = 12;
}  // namespace

YlRcBarSummary::YlRcBarSummary() : versionMinor(kVersionMinor) {}
YlRcBarSummary::~YlRcBarSummary() = default;

void YlRcBarSummary::notifyErase(const OdDbObject*, bool) {}

bool YlRcBarSummary::rowExploded(const OdDbObjectId& row, const OdArray<OdDbObjectId>& bars) {
  assertWriteEnabled();
  OdArray<OdDbObjectId>::size_type at = 0;
  if (!references.find(row, at)) return false;
  references.removeAt(at);
  for (const OdDbObjectId& id : bars) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
    if (bar && bar->getBarDefinitionId() == definitionId && !references.contains(id)) references.append(id);
  }
  return true;
}

int32_t YlRcBarSummary::getSchemeType() const {
  assertReadEnabled();
  return 1;
}

namespace {
bool PlacesDefinition(const OdDbObjectId& id, const OdDbObjectId& definitionId) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
  return bar && bar->getBarDefinitionId() == definitionId;
}
}  // namespace

void YlRcBarSummary::referenceModify() {
  assertWriteEnabled();
  OdArray<OdDbObjectId> kept;
  for (const OdDbObjectId& id : references)
    if (PlacesDefinition(id, definitionId)) kept.append(id);
  references = kept;
}

bool YlRcBarSummary::shouldBeErased(bool& count) const {
  assertReadEnabled();
  count = false;
  OdDbObjectPtr definition;
  if (definitionId.isNull() || definitionId.openObject(definition, OdDb::kForRead) != eOk) return true;
  count = !references.isEmpty();
  return !count;
}

OdDbObjectId YlRcBarSummary::getBarDefId() const {
  assertReadEnabled();
  return definitionId;
}

OdDbObjectId YlRcBarSummary::getBarCutId() const {
  assertReadEnabled();
  return barCutId;
}

void YlRcBarSummary::getDef2Scheme(OdGeMatrix3d& matrix) const {
  assertReadEnabled();
  matrix = def2Scheme;
}

void YlRcBarSummary::setBarCutId(const OdDbObjectId& id) {
  assertWriteEnabled();
  barCutId = id;
}

void YlRcBarSummary::setTStyle(const OdDbObjectId& id) {
  assertWriteEnabled();
  textStyleId = id;
}

OdDbObjectId YlRcBarSummary::getTStyle() const {
  assertReadEnabled();
  return textStyleId;
}

void YlRcBarSummary::setInvalidFlag(OdUInt32 flags) {
  assertWriteEnabled();
  invalidFlags |= flags;
}

OdUInt32 YlRcBarSummary::getInvalidFlags() const {
  assertReadEnabled();
  return invalidFlags;
}

// The level so far: marker, minor version, the references, the definition, the bar cut and the placing
// (as a coordinate system: origin and three axes).
void YlRcBarSummary::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(versionMinor);
  filer->wrInt32(static_cast<OdInt32>(references.size()));
  for (const OdDbObjectId& id : references) filer->wrSoftPointerId(id);
  filer->wrHardPointerId(definitionId);
  filer->wrSoftPointerId(barCutId);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  def2Scheme.getCoordSystem(origin, x, y, z);
  filer->wrPoint3d(origin);
  filer->wrVector3d(x);
  filer->wrVector3d(y);
  filer->wrVector3d(z);
}

OdResult YlRcBarSummary::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  const OdInt32 marker = filer->rdInt32();
  const OdInt32 minor = filer->rdInt32();
  if (marker != kLevelMarker || static_cast<OdUInt32>(minor) > static_cast<OdUInt32>(kVersionMinor))
    return static_cast<OdResult>(1);
  const OdInt32 count = filer->rdInt32();
  // Every id takes at least a byte: a count beyond the record is refused.
  if (count < 0 || static_cast<OdUInt64>(count) > remainingBytes(filer)) return eInvalidInput;
  OdArray<OdDbObjectId> read;
  read.reserve(static_cast<unsigned>(count));
  for (OdInt32 i = 0; i < count; ++i) read.append(filer->rdSoftPointerId());
  versionMinor = minor;
  references = read;
  definitionId = filer->rdHardPointerId();
  barCutId = filer->rdSoftPointerId();
  const OdGePoint3d origin = filer->rdPoint3d();
  const OdGeVector3d x = filer->rdVector3d(), y = filer->rdVector3d(), z = filer->rdVector3d();
  def2Scheme.setCoordSystem(origin, x, y, z);
  return eOk;
}

// No field of this level goes to DXF.
OdResult YlRcBarSummary::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcBarSummary::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
