/*
 * Holds the base behaviour of a bar scheme: class registration, construction from setting records,
 * reaction to changes of its definition, copying, and plain access to its state. The constructors
 * and change notices do not draw anything; they set bits in `invalidFlags` that mark what has to
 * be rebuilt. `def2Scheme` carries definition coordinates into the scheme, and a move of the
 * definition is balanced there. A copy is first written and read back through a filer, and its ids
 * are translated later by xlateCopyAll.
 */
#include "YlRcBarSummary.h"

#include <new>

#include "DbBlockTableRecord.h"
#include "DbTextStyleTableRecord.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "FreeLenData.h"
#include "LoadTextById.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "SchemeRecords.h"
#include "SchemeSubRecords.h"
#include "SegmentTexts.h"
#include "StirrupOpening.h"
#include "UnitsAndInputs.h"
#include "YlRcBarReference.h"
#include "YlShBarDescription.h"

ODRX_DEFINE_RTTI_MEMBERS(YlRcBarSummary, YlRcEntity)
ODRX_DEFINE_PSEUDOCONSTRUCTOR(YlRcBarSummary, DBOBJECT_CONSTR)

// Both forms register alike: an application-name callback is not kept.
void YlRcBarSummary::rxInit() {
  // Registering twice throws, and so does registering before the parent class, whose descriptor
  // the new class is built on.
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
  // Cleared so that rxInit can register the class again and a second rxUninit throws instead of
  // deleting twice.
  g_pDesc = nullptr;
}

void* YlRcBarSummary::operator new(size_t size) { return ::operator new(size); }
void YlRcBarSummary::operator delete(void* pointer) noexcept { ::operator delete(pointer); }
void YlRcBarSummary::operator delete[](void* pointer) noexcept { ::operator delete[](pointer); }

namespace {
// Minor version of the level every scheme is written with; newer ones are refused.
constexpr OdInt32 kVersionMinor = 12;
// The text of the default mandrel-diameter mask.
constexpr int32_t kDiameterMaskText = 5952;

// Copies at most kSchemeMaskChars - 1 characters and always terminates. A null text gives an empty
// mask.
void CopyMask(char16_t (&target)[kSchemeMaskChars], const char16_t* text) {
  int n = 0;
  for (; text && n < kSchemeMaskChars - 1 && text[n]; ++n) target[n] = text[n];
  target[n] = u'\0';
}

}  // namespace

// The direction texts read along by default: the current UCS's X when it lies in the world's XY plane.
OdGeVector3d YlRcBarSummary::ucsReadingDirection() {
  // Both axes are preset to the world's, so a conversion that writes nothing still leaves a usable
  // pair.
  const sds_point unitX = {1.0, 0.0, 0.0}, unitY = {0.0, 1.0, 0.0};
  sds_point x = {1.0, 0.0, 0.0}, y = {0.0, 1.0, 0.0};
  ovdbUcs2Wcs(unitX, x, true);
  ovdbUcs2Wcs(unitY, y, true);
  const OdGeVector3d ucsX(x[0], x[1], x[2]), ucsY(y[0], y[1], y[2]);
  OdGeVector3d direction(1.0, 0.0, 0.0);
  // The cross product is parallel to Z only when the UCS lies flat; a tilted UCS keeps the world's
  // X.
  if (ucsX.crossProduct(ucsY).isParallelTo(OdGeVector3d::kZAxis)) {
    // Taken from the UCS's Y rather than its X, so that the text's up side follows that Y in plan.
    // For a UCS turned by 30 degrees, Y is (-0.5, 0.87, 0) and the result (0.87, 0.5, 0), which is
    // its X. For a UCS seen from below, the result is opposite to its X.
    direction = ucsY.crossProduct(OdGeVector3d::kZAxis);
    direction.z = 0.0;
  }
  return direction.isZeroLength() ? OdGeVector3d::kXAxis : direction.normal();
}

YlRcBarSummary::YlRcBarSummary()
    : openStartAngle(kDefaultOpeningAngle), openEndAngle(kDefaultOpeningAngle), versionMinor(kVersionMinor) {
  LoadTextById(kDiameterMaskText, diameterMask, kSchemeMaskChars);
  // The loader counts up to the full capacity and does not itself add a terminator, so the last
  // character is forced to be one.
  diameterMask[kSchemeMaskChars - 1] = u'\0';
}

// Each of the three records may be null, and its fields then keep the defaults of the delegated
// constructor. The pointers are untyped, so the caller must pass exactly SchemeSettings,
// SchemeLineSettings and SchemePlacement, in that order.
YlRcBarSummary::YlRcBarSummary(const void* settingsRecord, const void* lineSettingsRecord, const void* placingRecord,
                               const OdGeMatrix3d& placing, const OdDbObjectId& textStyle_,
                               const OdDbObjectId& markLinetype, const OdDbObjectId& obliqueTextStyle_,
                               const OdDbObjectId& obliqueLinetype)
    : YlRcBarSummary() {
  UnitsAndInputs units;
  if (const auto* settings = static_cast<const SchemeSettings*>(settingsRecord)) {
    CopyMask(mask, settings->Mask);
    CopyMask(maskEx, settings->MaskEx);
    CopyMask(radiusMask, settings->RadMask);
    CopyMask(diameterMask, settings->DiamMask);
    double height = settings->Height;
    // The height is converted in place before the gap is derived from it, which keeps both in the
    // same units: a converted height of 2.5 with a gap factor of 0.5 gives a gap of 1.25.
    units.rozmerTextuProNacteniAcad(&height, nullptr);
    textHeight = height;
    textGap = settings->GapFactor * height;
    textWidthFactor = settings->WFactor;
    textColour = static_cast<OdInt16>(settings->ColACAD);
    minDiameter = settings->MinDiam;
    drawDiameter = settings->DrawDiam;
    describeArcs = settings->DescArc;
    describeOblique = settings->DescObliq;
    bubbleMain = settings->BubMain;
    bubbleEx = settings->BubEx;
    arcDescriptionType = settings->ArcDescType;
    ringDimensionType = settings->RingDimType;
    formworkIds = settings->ElemFilter;
    elementLayerIds = settings->LayerFilter;
  }
  if (const auto* lines = static_cast<const SchemeLineSettings*>(lineSettingsRecord)) {
    double height = lines->Height;
    units.rozmerTextuProNacteniAcad(&height, nullptr);
    obliqueTextHeight = height;
    obliqueTextGap = lines->GapFactor * height;
    obliqueWidthFactor = lines->WFactor;
    obliqueTextColour = static_cast<OdInt16>(lines->ColACAD);
    obliqueLineColour = static_cast<OdInt16>(lines->LColACAD);
    obliqueLineWeight = lines->LWEIGHT;
  }
  textStyleId = textStyle_;
  markLinetypeId = markLinetype;
  obliqueTextStyleId = obliqueTextStyle_;
  obliqueLinetypeId = obliqueLinetype;
  // Comes after the heights, width factors and style ids have been set, as the drawing style is
  // prepared from the scheme's fields.
  initAcGiTextStyle();
  OdDbObjectId openingReference;
  if (const auto* place = static_cast<const SchemePlacement*>(placingRecord)) {
    setBarDefIdProtect(place->definition);
    barCutId = place->source;
    references = place->referencesB;
    if (!place->referencesA.isEmpty()) openingReference = place->referencesA[0];
  }
  def2Scheme = placing;
  creationFlag = 1;
  // Every part is marked invalid, so nothing counts as built yet.
  invalidFlags = ~0u;
  readingDirection = ucsReadingDirection();
  // Needs the definition and the reference from the placement record, so it runs after that block.
  // An opening at either end is enough to make the scheme open: counts 0 and 1 open it, 0 and 0 do
  // not.
  DefaultOpenEnds(definitionId, openingReference, openStartCount, openEndCount);
  open = openStartCount != 0 || openEndCount != 0;
}

// A lean form for a definition alone: it takes the id directly, without setBarDefIdProtect, asks
// for no UCS, and loads no diameter mask and prepares no text style.
YlRcBarSummary::YlRcBarSummary(const OdDbObjectId& definition)
    : openStartAngle(kDefaultOpeningAngle), openEndAngle(kDefaultOpeningAngle), versionMinor(kVersionMinor) {
  definitionId = definition;
  readingDirection = OdGeVector3d::kXAxis;
  schemeType = 2;
}

YlRcBarSummary::~YlRcBarSummary() {
  cleanUp();
  releaseOwned();
}

// A plain scheme ignores this notice; YlRcBarSummaryCut overrides it to go along with its
// description.
void YlRcBarSummary::notifyErase(const OdDbObject*, bool) {}

// `data` holds two untyped pointers: the first to an OdInt32 code, the second to a matrix for code
// 1 or a vector for code 2. Other codes and short lists are ignored. A null `changed` is accepted,
// as the replace-all command sends its notice without an object.
void YlRcBarSummary::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (changed && !changed->isKindOf(YlRcBarDefinition::desc())) return;
  if (!data || data->size() < 2 || !(*data)[0]) return;
  const OdInt32 code = *static_cast<const OdInt32*>((*data)[0]);
  if (code != 1 && code != 2) return;
  // The notice can reach a scheme that is open for read only, so it is upgraded before any field
  // changes.
  if (!isWriteEnabled()) upgradeOpen();
  assertWriteEnabled();
  invalidFlags |= kInvalidGeometry | kInvalidTexts;
  if (code == 1) {
    if ((*data)[1]) setDef2Def(*static_cast<const OdGeMatrix3d*>((*data)[1]));
    referenceModify();
  } else if ((*data)[1]) {
    // The definition moved under the scheme: the scheme stays where it is drawn.
    OdGeVector3d v = *static_cast<const OdGeVector3d*>((*data)[1]);
    // Only the shift in plan is balanced. Multiplied on the right, the translation acts in
    // definition coordinates before the scheme's own placement: after a shift of (100, 50, 7), the
    // definition point (100, 50, 0) is drawn where (0, 0, 0) was.
    v.z = 0.0;
    def2Scheme = def2Scheme * OdGeMatrix3d::translation(-v);
  }
}

void YlRcBarSummary::subList() const {
  assertReadEnabled();
  OdDbEntity::subList();
  OdDbObjectPtr object;
  // Without a definition that opens, the listing ends after the general entity data.
  if (definitionId.isNull() || definitionId.openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return;
  int32_t item = 0;
  definition->getNrItem(&item);
  const OdChar* name = definition->getName();
  ovPrintf(u"\n%14s Item : %d     Name : %s\n%14s Diameter : %.4f     Length : %.4f\n", u"", item, name ? name : u"",
           u"", definition->getBarDiameter(), definition->getLength(true, true, false, 0));
}

// Gives null when the scheme already has a copy in the map, when the new object cannot be created,
// or when the owner is not a block. The filer is handed back so that the caller can go on using it
// after the scheme's fields.
YlRcBarSummaryPtr YlRcBarSummary::cloneIntoBlock(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary,
                                                 OdDbDeepCloneFilerPtr& filer) const {
  OdDbIdPair known(objectId());
  if (idMap.compute(known) && !known.value().isNull()) return YlRcBarSummaryPtr();
  // Created through the run-time class, so a derived scheme is copied as its own type.
  YlRcBarSummaryPtr clone = YlRcBarSummary::cast(isA()->create());
  OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner).get();
  if (clone.isNull() || !block) return YlRcBarSummaryPtr();
  if (!block->isWriteEnabled()) block->upgradeOpen();
  // Appended before its fields are read, because the map entry below needs the copy's id.
  const OdDbObjectId cloneId = block->appendOdDbEntity(clone.get());
  filer = OdDbDeepCloneFiler::createObject(idMap);
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(database());
  // Both filer calls are virtual, so the fields of derived classes travel too. The rewind puts the
  // reader back at the start of what was just written.
  dwgOutFields(filer.get());
  filer->rewind();
  clone->dwgInFields(filer.get());
  // The ids just read still point at the originals until the translation pass, and this call marks
  // them so.
  clone->setOdDbObjectIdsInFlux();
  idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
  return clone;
}

OdDbObjectPtr YlRcBarSummary::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  OdDbDeepCloneFilerPtr filer;
  YlRcBarSummaryPtr clone = cloneIntoBlock(idMap, owner, isPrimary, filer);
  // The definition has to know the new scheme as well, or its change notices would not reach the
  // copy.
  if (!clone.isNull()) clone->appendToDefinition(true);
  return clone;
}

void YlRcBarSummary::xlateCopyAll(const OdDbIdMapping& idMap) {
  assertWriteEnabled();
  // An id whose object was not copied along stays as it is: with references A and B and only A
  // copied, the list becomes the copy of A and the old B.
  auto translate = [&idMap](OdDbObjectId& id) {
    OdDbIdPair pair(id);
    if (idMap.compute(pair) && pair.isCloned() && !pair.value().isNull()) id = pair.value();
  };
  // The definition id is not among the translated ones.
  for (OdDbObjectId& id : references) translate(id);
  for (OdDbObjectId& id : formworkIds) translate(id);
  translate(barCutId);
}

void YlRcBarSummary::setDescId(const OdDbObjectId&) {}
OdDbObjectId YlRcBarSummary::getDescId() const { return OdDbObjectId(); }

// ---- accessors

OdUInt32 YlRcBarSummary::getSchemeType() const { return schemeType; }
// Bits are added and removed without touching the others: type 2 with 4 appended becomes 6, and
// removing 2 then leaves 4.
void YlRcBarSummary::appendSchemeType(unsigned long bits) { schemeType |= static_cast<OdUInt32>(bits); }
void YlRcBarSummary::removeSchemeType(unsigned long bits) { schemeType &= ~static_cast<OdUInt32>(bits); }
bool YlRcBarSummary::getExtended() const { return extended; }
// Main and extended schemes have separate bubble switches, and setExtended decides which one
// counts.
bool YlRcBarSummary::drawBubble() const { return extended ? bubbleEx : bubbleMain; }
OdDbObjectId YlRcBarSummary::getBarDefId() const { return definitionId; }
void YlRcBarSummary::setBarDefId(OdDbObjectId id) { setBarDefIdProtect(id); }
YlShBarDescription* YlRcBarSummary::getBubblePtr() const { return bubble; }
YlRcBarDefinition* YlRcBarSummary::getTempDef() const { return tempDefinition; }

void YlRcBarSummary::setTempDef(YlRcBarDefinition* definition) {
  // Compared by address before the pointer is replaced, so setting the same definition again keeps
  // the built geometry valid.
  if (definition != tempDefinition) setInvalidFlag(kInvalidGeometry);
  tempDefinition = definition;
}

OdDbObjectId YlRcBarSummary::getBarCutId() const {
  assertReadEnabled();
  return barCutId;
}

void YlRcBarSummary::setBarCutId(const OdDbObjectId& id) {
  assertWriteEnabled();
  barCutId = id;
}

void YlRcBarSummary::getDef2Scheme(OdGeMatrix3d& matrix) const { matrix = def2Scheme; }

void YlRcBarSummary::setTStyle(const OdDbObjectId& id) {
  assertWriteEnabled();
  textStyleId = id;
  // The prepared drawing style depends on this id, so a new id must go through the setter and not
  // straight into the field. The same holds for the oblique style.
  initAcGiTextStyle();
}

void YlRcBarSummary::setObliqueTStyle(const OdDbObjectId& id) {
  assertWriteEnabled();
  obliqueTextStyleId = id;
  initAcGiTextStyle();
}

void YlRcBarSummary::setObliqueLType(const OdDbObjectId& id) {
  assertWriteEnabled();
  obliqueLinetypeId = id;
}

void YlRcBarSummary::setExtended(bool on) {
  assertWriteEnabled();
  extended = on;
}

OdDbObjectId YlRcBarSummary::getTStyle() const {
  assertReadEnabled();
  return textStyleId;
}

OdUInt32 YlRcBarSummary::getInvalidFlags() const {
  assertReadEnabled();
  return invalidFlags;
}

void YlRcBarSummary::updateVersionMinor() {
  assertWriteEnabled();
  versionMinor = kVersionMinor;
}

OdInt32 YlRcBarSummary::getVersionMinor() const {
  assertReadEnabled();
  return versionMinor;
}
