// A scheme's links to its bar definition and to the bar references it stands for: registering with the
// definition (the first scheme of a definition is its main one), following the references to another
// definition, erased and exploded references, an erased definition, the end of a scheme's purpose and the
// lazy rebuild.
#include <cmath>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "ProcAddress.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlShBarDescription.h"
#include "win/module.h"

namespace {
// Keeps a scheme's definitionId and references in step with the drawing. Registration makes a
// scheme extended when the definition already lists a main scheme, and unregistering a main scheme
// hands that role to another. Changes elsewhere mostly just set bits in invalidFlags. Later
// upgradeInvalidParts settles which definition the bars now use, asks whether the scheme still has
// a purpose, and only then redraws. That order matters because each step reads what the one before
// may have changed.
constexpr OdResult kNoObjectId = static_cast<OdResult>(21);

// The reference's definition, null for anything that does not open as a bar reference.
OdDbObjectId DefinitionOf(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return OdDbObjectId();
  const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
  return bar ? bar->getBarDefinitionId() : OdDbObjectId();
}

// Only the low four bits of the type count, so 0x11 passes like 1 while 0x12 fails. An extended
// scheme is not a main one even when its type is 1.
bool MainScheme(const YlRcBarSummary* scheme) {
  return scheme && (scheme->getSchemeType() & 0xF) == 1 && !scheme->getExtended();
}

// The valid ids of the list, in order.
OdArray<OdDbObjectId> ValidIds(const OdArray<OdDbObjectId>& ids) {
  OdArray<OdDbObjectId> valid;
  for (const OdDbObjectId& id : ids)
    if (id.isValid()) valid.append(id);
  return valid;
}

// The working drawing's group of changes around a registration.
class ChangeGroup {
public:
  ChangeGroup() {
    // Without host services or a working database m_db stays null, and the group does nothing at
    // either end.
    if (OdDbHostAppServices* services = oddbHostAppServices()) m_db = services->workingDatabase();
    if (m_db) m_db->startTransaction();
  }
  ~ChangeGroup() {
    // The count is checked again because the transaction may have been closed in the meantime.
    if (m_db && m_db->numActiveTransactions() > 0) m_db->endTransaction();
  }

private:
  OdDbDatabase* m_db = nullptr;
};
}  // namespace

// Registers this scheme under definitionId and decides whether it is the main or an extended one.
// An object that opens but is no YlRcBarDefinition gives eOk with nothing registered, so eOk alone
// does not prove a link.
OdResult YlRcBarSummary::appendToDefinition(bool checkWrite) {
  if (checkWrite) assertWriteEnabled();
  if (objectId().isNull()) return kNoObjectId;
  // Declared before the opened object, so it is destroyed after it: the definition is released
  // before the transaction ends.
  ChangeGroup group;
  OdDbObjectPtr object;
  const OdResult opened = definitionId.openObject(object, OdDb::kForWrite);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return eOk;
  bool main = false;
  if (OdArray<OdDbObjectId>* listed = const_cast<OdArray<OdDbObjectId>*>(definition->getBarSummary())) {
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (unsigned i = listed->size(); i-- > 0;)
      if ((*listed)[i].isNull()) listed->removeAt(i);
    for (const OdDbObjectId& id : *listed) {
      // Its own id is skipped; otherwise a scheme that is already listed could find itself as the
      // main one and turn extended.
      if (id == objectId()) continue;
      OdDbObjectPtr other;
      if (id.openObject(other, OdDb::kForRead) != eOk) continue;
      if (MainScheme(YlRcBarSummary::cast(other).get())) {
        main = true;
        break;
      }
    }
  }
  // The extended state and the texts flag change only when the definition reports 0 for the
  // append; on other results the scheme keeps its state.
  if (definition->appendBarSummary(objectId()) == 0) {
    invalidFlags |= kInvalidTexts;
    extended = main;
  }
  return eOk;
}

OdResult YlRcBarSummary::removeFromDefinition() const {
  assertReadEnabled();
  if (objectId().isNull()) return kNoObjectId;
  OdDbObjectPtr object;
  const OdResult opened = definitionId.openObject(object, OdDb::kForWrite);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return eOk;
  const OdResult removed = static_cast<OdResult>(definition->removeBarSummary(objectId()));
  // An extended scheme leaves no gap behind, so a successor is sought only when a main one goes.
  if (removed != eOk || !MainScheme(this) || !definition->getBarSummary()) return removed;
  // The next scheme of the definition becomes its main one.
  const OdArray<OdDbObjectId> listed = *definition->getBarSummary();
  for (const OdDbObjectId& id : listed) {
    if (id == objectId()) continue;
    OdDbObjectPtr other;
    if (id.openObject(other, OdDb::kForWrite) != eOk) continue;
    YlRcBarSummary* scheme = YlRcBarSummary::cast(other).get();
    // Extended is deliberately not tested here, since the successor is normally an extended
    // scheme. With S1 main and S2, S3 extended, removing S1 makes S2 main and the break leaves S3
    // extended.
    if (!scheme || scheme->definitionId != definitionId || (scheme->getSchemeType() & 0xF) != 1) continue;
    scheme->setExtended(false);
    scheme->setInvalidFlag(kInvalidTexts);
    break;
  }
  return removed;
}

// Decides without changing the scheme whether it should move to another definition. A valid result
// means all references went to one suitable definition and this mark has no bars left. Otherwise
// the result is null, and kept tells the caller whether the moved references stay listed. With
// three references of which two moved, kept is false and those two are to be dropped.
OdDbObjectId YlRcBarSummary::followedDefinition(OdArray<OdDbObjectId>& moved, bool& kept) const {
  moved.clear();
  kept = false;
  if (fromBaseDefinition) return OdDbObjectId();
  OdDbObjectId candidate;
  bool agree = true;
  for (const OdDbObjectId& id : references) {
    OdDbObjectPtr object;
    // References that do not open are not counted as moved, so a single one makes the sizes differ
    // and stops the scheme from following.
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
    if (!bar || bar->getBarDefinitionId() == definitionId) continue;
    moved.append(id);
    if (candidate.isNull()) candidate = bar->getBarDefinitionId();
    else if (bar->getBarDefinitionId() != candidate) agree = false;
  }
  // All of them gone to one definition this scheme cannot show (a ring's), or gone while its own mark still
  // has bars placed (some bars of the mark edited into a new one): the scheme stays with its own mark and
  // keeps them listed.
  if (moved.isEmpty() || moved.size() != references.size() || !agree || !candidate.isValid()) return OdDbObjectId();
  OdDbObjectPtr target;
  if (candidate.openObject(target, OdDb::kForRead) != eOk) return OdDbObjectId();
  kept = !isDefinitionSuitable(target->isA());
  if (!kept) {
    OdArray<double> multipliers;
    OdArray<int> counts;
    bool allElements = false;
    kept = getCountDef(multipliers, counts, allElements) > 0.0;
  }
  return kept ? OdDbObjectId() : candidate;
}

void YlRcBarSummary::referenceModify() {
  assertWriteEnabled();
  OdArray<OdDbObjectId> moved;
  bool kept = false;
  const OdDbObjectId followed = followedDefinition(moved, kept);
  if (followed.isValid()) {
    // Must run while definitionId still names the old definition, as that is where the entry is
    // removed and a successor chosen.
    removeFromDefinition();
    setBarDefIdProtect(followed);
    // The new matrices are multiplied on the right, so a point passes through editMatrix first,
    // then def2Def, then the former def2Scheme.
    if (def2Def) def2Scheme = def2Scheme * *def2Def;
    if (editMatrix) def2Scheme = def2Scheme * *editMatrix;
    setDef2SchemeAs2D();
    appendToDefinition(false);
  } else if (!kept) {
    for (const OdDbObjectId& id : moved) references.remove(id);
  }
  // Both matrices serve one call only: they are dropped even when the scheme did not follow, so a
  // later move cannot apply them again.
  delete def2Def;
  def2Def = nullptr;
  delete editMatrix;
  editMatrix = nullptr;
}

// A trial run of the decision in referenceModify; the lists and the definition stay as they are.
bool YlRcBarSummary::rebuildRelinks() const {
  OdArray<OdDbObjectId> moved;
  bool kept = false;
  return followedDefinition(moved, kept).isValid();
}

// Replaces an exploded row by the bars it produced. Bars of another definition or already listed
// are passed over, and false means the row was not listed, with nothing changed.
bool YlRcBarSummary::rowExploded(const OdDbObjectId& row, const OdArray<OdDbObjectId>& bars) {
  assertWriteEnabled();
  OdArray<OdDbObjectId>::size_type at = 0;
  if (!references.find(row, at)) return false;
  references.removeAt(at);
  OdArray<OdDbObjectId> added;
  for (const OdDbObjectId& id : bars) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForNotify) != eOk) continue;
    const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
    if (!bar || bar->getBarDefinitionId() != definitionId || references.contains(id)) continue;
    references.append(id);
    added.append(id);
  }
  if (!added.isEmpty()) {
    // The scheme reactors finish the explode; without them nothing more happens.
    using Notify = int (*)(const OdDbObjectId&, const OdArray<OdDbObjectId>&);
    // GetModuleHandleW finds the module only if it is already loaded and does not load it.
    if (HMODULE self = GetModuleHandleW(u"PvReoBarSummary.orx"))
      if (Notify notify = GetProcAs<Notify>(self, "notifySummaryRfrExploded")) notify(row, added);
  }
  return true;
}

bool YlRcBarSummary::removeRfrErased(const OdDbObjectId& id) {
  assertWriteEnabled();
  return references.remove(id);
}

// Returns 1 when a non-extended scheme has lost its last reference, else 0. If references A and B
// are both erased and candidate C has the same definition, the list becomes C and the result is 0;
// without candidates it is 1.
int YlRcBarSummary::rfrWasErased(const OdDbObjectId& erased, const OdArray<OdDbObjectId>& erasedSet,
                                 const OdArray<OdDbObjectId>& candidates) {
  assertWriteEnabled();
  // Has to be settled before the removals below, which would make the erased ids look unlisted.
  bool all = true;
  if (!erasedSet.isEmpty()) {
    for (const OdDbObjectId& id : erasedSet)
      if (id.isValid() && !references.contains(id)) all = false;
  } else {
    all = erased.isValid() && references.contains(erased);
  }
  references.remove(erased);
  for (const OdDbObjectId& id : erasedSet)
    if (!id.isValid() || id.isErased()) references.remove(id);
  // An erased id that was not listed here ends the work: no candidates are taken in and the result
  // is 0, even if the list is now empty.
  if (!all) return 0;
  for (const OdDbObjectId& id : candidates) {
    if (!id.isValid() || id.isErased()) {
      references.remove(id);
      continue;
    }
    if (DefinitionOf(id) == definitionId && !references.contains(id)) references.append(id);
  }
  return !extended && references.isEmpty() ? 1 : 0;
}

// Looks in the erased definition's dictionary for another entry under the same mark and switches
// to it. On false definitionId is unchanged, but the parts are flagged invalid either way.
bool YlRcBarSummary::defWasErased(YlRcBarDefinition* definition) {
  setInvalidFlag(kInvalidTexts | kInvalidGeometry | kInvalidReplaced);
  if (!definition) return false;
  int32_t mark = 0;
  definition->getNrItem(&mark);
  if (mark <= 0) return false;
  OdDbObjectPtr owner;
  if (definition->ownerId().openObject(owner, OdDb::kForRead) != eOk) return false;
  const OdDbDictionary* dictionary = OdDbDictionary::cast(owner).get();
  const OdChar* text = definition->getNrItem();
  if (!dictionary || !text) return false;
  const OdDbObjectId other = dictionary->getAt(OdString(text));
  if (other.isNull() || other == definition->objectId()) return false;
  OdDbObjectPtr object;
  if (other.openObject(object, OdDb::kForRead) != eOk || !isDefinitionSuitable(object->isA())) return false;
  const YlRcBarDefinition* replacement = YlRcBarDefinition::cast(object).get();
  const OdArray<OdDbObjectId>* listed = replacement ? replacement->getBarSummary() : nullptr;
  // The replacement must already list this scheme, which is why definitionId can be set without
  // registering again.
  if (!listed || !listed->contains(objectId())) return false;
  definitionId = other;
  return true;
}

bool YlRcBarSummary::isDefinitionSuitable(const OdRxClass* cls) const {
  assertReadEnabled();
  if (!cls) return false;
  // The refused classes are tested first, so they lose even if they also derive from
  // YlRcBarDefinition. A class without a descriptor is skipped.
  for (const OdRxClass* refused :
       {YlRcBarYardDefinition::desc(), YlRcBarDefinitionRing::desc(), YlRcBarDefinitionSpatial::desc()})
    if (refused && cls->isDerivedFrom(refused)) return false;
  return cls->isDerivedFrom(YlRcBarDefinition::desc());
}

bool YlRcBarSummary::shouldBeErased(bool& allElements) const {
  allElements = false;
  if (!definitionId.isValid() || definitionId.isErased()) return true;
  OdDbObjectPtr definition;
  // Opens erased objects too; a definition that still fails to open is no ground for erasing the
  // scheme.
  if (definitionId.openObject(definition, OdDb::kForRead, true) != eOk) return false;
  OdArray<double> multipliers;
  OdArray<int> counts;
  // Called ahead of the remaining returns because it also fills allElements for the caller.
  const double count = getCountDef(multipliers, counts, allElements);
  if (extended && references.isEmpty()) return true;
  // A count of 0 ends only a scheme whose own bars are gone: an element counted 0 times, or one that lists
  // no cuts, leaves the scheme standing with counts of 0.
  if (count > 0.0) return false;
  for (const OdDbObjectId& id : references)
    if (id.isValid() && !id.isErased()) return false;
  return true;
}

// Either flag redraws the whole scheme, while the bubble's mask is renewed only for invalid texts.
// All flags are cleared at the end, including ones that caused no work here.
void YlRcBarSummary::rebuildInvalidParts() {
  if (invalidFlags & (kInvalidGeometry | kInvalidTexts)) {
    changeDef2Scheme();
    createScheme();
  }
  if ((invalidFlags & kInvalidTexts) && bubble) {
    char16_t description[kSchemeMaskChars] = {};
    getMaskString(description);
    std::u16string upper(description), lower;
    // Splits at the last backslash: "a\b\c" gives the upper part "a\b" and the lower part "c".
    // Without a backslash the lower string is passed as null.
    const size_t cut = upper.rfind(u'\\');
    if (cut != std::u16string::npos) {
      lower = upper.substr(cut + 1);
      upper.resize(cut);
    }
    bubble->setMaskStrings(upper.c_str(), cut != std::u16string::npos ? lower.c_str() : nullptr);
  }
  invalidFlags = 0;
}

// Entry point of the lazy rebuild; with no flags set the object is not even opened for write. The
// former open mode is restored at the end.
void YlRcBarSummary::upgradeInvalidParts() {
  if (invalidFlags == 0) return;
  const bool wasReadOnly = !isWriteEnabled();
  if (wasReadOnly) upgradeOpen();
  // Comes before the erase test, which depends on the definition and references this call may
  // replace.
  referenceModify();
  bool allElements = false;
  const bool erase = shouldBeErased(allElements);
  // Nothing is erased here. When the rebuild is skipped, invalidFlags stay set and the next call
  // goes through the checks again.
  if (!erase && !allElements) rebuildInvalidParts();
  if (wasReadOnly && isWriteEnabled()) downgradeOpen();
}

// Redraws at once, without changeDef2Scheme and without clearing invalidFlags.
void YlRcBarSummary::applyTempDef() {
  assertWriteEnabled();
  createScheme();
}

void YlRcBarSummary::setInvalidFlag(OdUInt32 flags) {
  assertWriteEnabled();
  invalidFlags |= flags;
}

// For callers that do not hold the scheme open for write, where the assertion would fail.
void YlRcBarSummary::setInvalidFlagNoAssert(OdUInt32 flags) { invalidFlags |= flags; }

void YlRcBarSummary::nullInvalidFlag() {
  assertWriteEnabled();
  invalidFlags = 0;
}

void YlRcBarSummary::getRfrSet(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = references;
}
void YlRcBarSummary::setRfrSet(const OdArray<OdDbObjectId>& ids) {
  assertWriteEnabled();
  // Invalid ids are dropped, but duplicates are stored as given.
  references = ValidIds(ids);
}
void YlRcBarSummary::getFormSet(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = formworkIds;
}
void YlRcBarSummary::setFormSet(const OdArray<OdDbObjectId>& ids) {
  assertWriteEnabled();
  formworkIds = ValidIds(ids);
}
void YlRcBarSummary::getLayerIds(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = elementLayerIds;
}
void YlRcBarSummary::setLayerIds(const OdArray<OdDbObjectId>& ids) {
  assertWriteEnabled();
  elementLayerIds = ValidIds(ids);
}

// The scheme owns this copy until the next referenceModify, which applies it if the scheme follows
// its bars and deletes it in any case.
void YlRcBarSummary::setDef2Def(const OdGeMatrix3d& matrix) {
  delete def2Def;
  def2Def = new OdGeMatrix3d(matrix);
}

void YlRcBarSummary::setYlRcEditMat(const OdGeMatrix3d& matrix) {
  // The assertion is made only when it can pass, so the matrix can also be stored on a scheme not
  // open for write.
  if (isWriteEnabled()) assertWriteEnabled();
  if (!editMatrix) editMatrix = new OdGeMatrix3d;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  matrix.getCoordSystem(origin, x, y, z);
  // Flattens the matrix to the drawing plane: the origin and the x and y axes lose their z, and
  // the z axis keeps only its z.
  origin.z = 0.0;
  x.z = 0.0;
  y.z = 0.0;
  z.x = z.y = 0.0;
  // An axis that vanished when flattened, such as x pointing straight up, cannot be normalised, so
  // identity is stored instead.
  if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength()) {
    *editMatrix = OdGeMatrix3d::kIdentity;
    return;
  }
  // Normalising removes scale: an x axis of (3, 4, 0) becomes (0.6, 0.8, 0).
  editMatrix->setCoordSystem(origin, x.normal(), y.normal(), z.normal());
}
