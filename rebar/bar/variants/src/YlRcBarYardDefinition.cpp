/*
 * Defines the yard form of a bar definition and its two closed shapes, the ring and the spring,
 * and ties each of them to the base definition that lists it. Calls that change or ask about the
 * shared bar go through openBase, which takes its id from resolvedBaseId: an id kept on the
 * object, or a search of the drawing's bar dictionary cached by revision numbers. Erase and append
 * notices, and divisions, keep the base's list of yards and bars in step. The ring and spring hold
 * their own fields and forward the geometry, filing and editing work to ringcore.
 */
#include "YlRcBarYardDefinition.h"

#include <cstdlib>
#include <unordered_map>

#include "BarListing.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbDxfFiler.h"
#include "DefinitionInternal.h"
#include "OvHost.h"
#include "RingCore.h"
#include "VariantsInternal.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlTzException.h"
#include "sds.h"

// The third definition below registers the spring under the yard definition, while its C++ parent
// is the ring. A run-time test such as isKindOf against the ring class therefore says no for a
// spring, and dynamic_cast says yes; choose the test with that difference in mind.
ODRX_DXF_DEFINE_MEMBERS(YlRcBarYardDefinition, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARYARDDEFINITION",
                        u"YlRcBarYardDefinition | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarYardDefinitionRing, YlRcBarYardDefinition, DBOBJECT_CONSTR, 31, 0, 0,
                        u"YLRCBARYARDDEFINITIONRING", u"YlRcBarYardDefinitionRing | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarYardDefinitionSpring, YlRcBarYardDefinition, DBOBJECT_CONSTR, 31, 0, 0,
                        u"YLRCBARYARDDEFINITIONSPRING", u"YlRcBarYardDefinitionSpring | Description: MOBREL+ RC")

using bardef::WriteScope;

namespace {
// Goes to ringcore with the ring's length and rounding calls; the spring's length call does not
// take it.
const ringcore::Rules kYard{true};

// Whether a division left the divided bar a definition to go to: a piece asked for (a mark of 0 or more)
// that was stored or found equal. Either piece will do, since the division keeps a stored piece when the
// other is refused, so the bar leaves this yard. The two-point form makes no second attempt, so there
// 371 (the retry bit) without the equal bit left nothing; at one point the retry's failure sets the fail bit.
bool aPieceLeft(TZBar::TzDivideStatus status, int32_t firstMark, int32_t secondMark, bool twoPoints) {
  // As an integer -1 has every bit set, so it is tested as a whole value before the single bits
  // are read.
  if (status == -1) return false;
  const auto left = [&](int32_t mark, int32_t equal, int32_t retried, int32_t failed) {
    // A negative mark means that piece was not asked for, while 0 still counts as asked for. The
    // fail bit rules the piece out in both forms of division.
    if (mark < 0 || (status & failed)) return false;
    // Take a status of 2 with only the first mark asked for. At one point that is a success, since
    // the fail bit 64 is clear. With two points it is nothing left, because the retry bit stands
    // without the equal bit; a status of 3 has both and counts as left.
    return !twoPoints || (status & equal) || !(status & retried);
  };
  // The pieces use separate bits: 1, 2 and 64 for the first, 4, 8 and 128 for the second. With
  // marks -1 and 5 at one point, status 8 gives true through the second piece, and 136 (8 + 128)
  // gives false.
  return left(firstMark, 1, 2, 64) || left(secondMark, 4, 8, 128);
}
}  // namespace

// ---- construction

YlRcBarYardDefinition::YlRcBarYardDefinition() = default;

// None of the constructors names a base definition. The link comes later, from baseId when a
// record is read, or from a base that lists this yard.
YlRcBarYardDefinition::YlRcBarYardDefinition(
    const YlRcBarVertexArray* verts, const OdGeMatrix3d& matrix, const OdGePoint3d& space, const OdGeVector3d& cvStart,
    const OdGeVector3d& cvEnd, const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double cStart,
    double cEnd, double diameter, const OdChar* material, double roundTotal, double roundLine, double roundArc,
    const OdChar* mark, TypeShapeId shape, TZBar::TzOpenTypes close, bool toAxe, TZBar::TzRoundTypes rType,
    TZBar::TzRoundAnchorTypes rAnchorType, const OdChar* defName, double u20, double o20)
    : YlRcBarDefinition(verts, matrix, space, cvStart, cvEnd, anchorStart, anchorEnd, cStart, cEnd, diameter, material,
                        roundTotal, roundLine, roundArc, mark, shape, close, toAxe, rType, rAnchorType, defName, u20,
                        o20) {}

YlRcBarYardDefinition::YlRcBarYardDefinition(const YlRcBarVertexArray* verts, const OdGeMatrix3d& matrix,
                                             const OdGePoint3d& space, const OdGeVector3d& cvStart,
                                             const OdGeVector3d& cvEnd, const YlRcBarAnchor* anchorStart,
                                             const YlRcBarAnchor* anchorEnd, double cStart, double cEnd,
                                             double diameter, const OdChar* material, const OdChar* mark,
                                             TypeShapeId shape, TZBar::TzOpenTypes close, const OdChar* defName,
                                             const TZDataBar& settings)
    : YlRcBarDefinition(verts, matrix, space, cvStart, cvEnd, anchorStart, anchorEnd, cStart, cEnd, diameter, material,
                        mark, shape, close, defName, settings) {}

// The source is taken as a plain bar definition, so its yard level, the base id included, is not
// handed on here.
YlRcBarYardDefinition::YlRcBarYardDefinition(const YlRcBarDefinition& source, const OdChar* mark,
                                             const OdGePoint3dArray* points, const OdArray<double>* distances,
                                             const double* cStart, const double* cEnd)
    : YlRcBarDefinition(source, mark, points, distances, cStart, cEnd) {}

YlRcBarYardDefinition::YlRcBarYardDefinition(const YlRcBarDefinition& source, const OdChar* mark,
                                             const YlRcBarVertexArray* verts)
    : YlRcBarDefinition(source, mark, verts) {}

YlRcBarYardDefinition::~YlRcBarYardDefinition() = default;

// ---- the base definition

namespace {

// Which base lists each yard of a drawing, from one walk of its bar dictionary: the first base in name
// order that lists a yard answers for it. It stands while no base may list a yard it did not and no bar
// definition was made or opened for write (a drawing made in the place of another makes new ones), so
// the yards asked after a change cost one walk in all, not one each.
struct ListingBases {
  // Only compared, never followed, through this index. A new drawing may get the address of a
  // closed one, which is why the pointer alone does not prove the index current.
  const OdDbDatabase* db = nullptr;
  uint64_t lists = 0;
  uint64_t objects = 0;
  // True only after a walk that reached its end. An index that is not held may be empty and is
  // built again at the next request.
  bool held = false;
  // Keyed by the yard's id stub, with the id of the base that lists it as the value. A yard that
  // no base lists has no entry.
  std::unordered_map<OdDbStub*, OdDbObjectId> baseOf;
};

// There is one index for the whole process, so it serves one drawing at a time: asking for yards
// of two drawings in turn walks a dictionary at each switch.
ListingBases g_listing;

// Returns a reference to the shared index, which the next call may clear and refill, so a caller
// should take what it needs at once and not keep the reference.
const ListingBases& listingBases(OdDbDatabase* db, uint64_t lists) {
  // Read before the walk starts. If a definition is made or opened for write meanwhile, the stored
  // number is already behind and the next call walks again.
  const uint64_t objects = LastObjectRevision();
  ListingBases& index = g_listing;
  if (index.held && index.db == db && index.lists == lists && index.objects == objects) return index;
  // Cleared before anything else, so that each early return and the exception path below leave the
  // index marked as not held.
  index.held = false;
  index.baseOf.clear();
  index.db = db;
  index.lists = lists;
  index.objects = objects;
  try {
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
    if (named.isNull()) return index;
    OdDbDictionaryPtr bars = OdDbDictionary::cast(named->getAt(OdString(YlRcBarDefinition::m_barDefDictName),
                                                               OdDb::kForRead));
    // A drawing without a bar dictionary gives an empty index that is not held, so the search is
    // tried again once the dictionary exists.
    if (bars.isNull()) return index;
    for (OdDbDictionaryIteratorPtr it = bars->newIterator(); !it->done(); it->next()) {
      OdDbObjectPtr object;
      // One definition that cannot be opened, an erased one for instance, is passed over and does
      // not end the walk.
      if (it->objectId().openObject(object, OdDb::kForRead) != eOk) continue;
      const YlRcBarBaseDefinition* base = dynamic_cast<const YlRcBarBaseDefinition*>(object.get());
      if (!base) continue;
      // emplace leaves an existing key alone. If bases A and B both list yard Y and A comes first
      // in the walk, Y stays with A; an assignment through the index operator would give it to B.
      for (const YlRcDefToYard& entry : base->getMembers()) index.baseOf.emplace(entry.yardId.stub(), it->objectId());
    }
  } catch (const OdError&) {
    // A walk cut short must not answer for the yards it did reach, because the others would look
    // as if no base listed them.
    index.baseOf.clear();
    return index;
  }
  index.held = true;
  return index;
}

}  // namespace

// Finds the base in three steps, cheapest first: the id kept on the object, the answer of this
// object's last search, then the drawing's index. Every base access in openBase depends on it, and
// a null id means that no base is known.
OdDbObjectId YlRcBarYardDefinition::resolvedBaseId() const {
  // A ring or spring files no base, so U of its join cannot take back an id set in memory (its record is
  // the same before and after): only a base that lists it answers. The spring's run-time parent is the
  // yard definition, so the C++ class tells them.
  if (!baseId.isNull() && !dynamic_cast<const YlRcBarYardDefinitionRing*>(this)) return baseId;
  const uint64_t revision = YlRcBarBaseDefinition::listsRevision();
  // The last answer stands as long as the revision of the base lists has not moved. This holds for
  // a null answer too, so a yard without a base does not cause a new search at each call.
  if (m_baseSearched && m_searchedAt == revision) return m_foundBaseId;
  OdDbDatabase* db = database();
  // An object that is not in a drawing yet has nothing to search. The null result is not
  // remembered, so the search runs properly once the object has been added.
  if (!db) return OdDbObjectId();
  const ListingBases& index = listingBases(db, revision);
  const auto found = index.baseOf.find(objectId().stub());
  m_baseSearched = true;
  m_searchedAt = revision;
  m_foundBaseId = found == index.baseOf.end() ? OdDbObjectId() : found->second;
  return m_foundBaseId;
}

namespace {

// The base definition in the mode; null when it cannot be opened (an erased one is not opened).
OdSmartPtr<YlRcBarBaseDefinition> openBase(const YlRcBarYardDefinition* yard, OdDb::OpenMode mode,
                                           OdResult* status = nullptr) {
  OdDbObjectPtr object;
  const OdDbObjectId id = yard->resolvedBaseId();
  // A null id gets its own status without an open being tried, so the caller can tell "no base
  // known" from "base could not be opened".
  OdResult res = id.isNull() ? eNullObjectId : id.openObject(object, mode);
  OdSmartPtr<YlRcBarBaseDefinition> base;
  if (res == eOk) {
    // The new smart pointer takes its own reference, which keeps the base open after the local
    // object pointer goes. The base is closed when the caller's pointer is released, so callers
    // keep it just as long as they need it.
    base = OdSmartPtr<YlRcBarBaseDefinition>(dynamic_cast<YlRcBarBaseDefinition*>(object.get()));
    if (base.isNull()) res = eNotThatKindOfClass;
  }
  if (status) *status = res;
  return base;
}

}  // namespace

// ---- filing: the definition with its vertices, then the yard level

void YlRcBarYardDefinition::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  writeDwg(filer, true);
  // The reader takes this number off the stream without testing it. It still has to be written,
  // since the fields have no names and are found by their order alone.
  filer->wrInt16(31);
  filer->wrInt16(levelVersion);
  // A soft pointer only refers to the base: it neither owns it nor keeps it from being erased or
  // purged, so openBase has to cope with an id that no longer opens.
  filer->wrSoftPointerId(baseId);
}

// Reads in the exact order of dwgOutFields: the definition with its vertices, two 16-bit numbers,
// then the base id. A field added to one method needs its match at the same place in the other.
OdResult YlRcBarYardDefinition::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult res = readDwg(filer, true);
  if (res != eOk) return res;
  try {
    filer->rdInt16();
    const int16_t version = filer->rdInt16();
    // A version other than 0 is refused before the id is read, because the layout after it is not
    // known.
    if (version != 0) return static_cast<OdResult>(1);
    const OdDbObjectId id = filer->rdSoftPointerId();
    // The status is checked before the members are set, so a failed read of the yard level leaves
    // levelVersion and baseId as they were. The definition part has been replaced by then.
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    levelVersion = version;
    baseId = id;
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

void YlRcBarYardDefinition::dxfOutFields(OdDbDxfFiler* filer) const { writeDxf(filer, true); }

OdResult YlRcBarYardDefinition::dxfInFields(OdDbDxfFiler* filer) { return readDxf(filer, true); }

// ---- erasing and the bar counts of the base

// Only an erase leaves the base. An un-erase did too, and under U, which restores the base's lists from its
// own record, that took the yard off them again (unrecorded).
OdResult YlRcBarYardDefinition::subErase(bool erasing) {
  // The definition's own erase comes first. If it is refused, the base is not touched and goes on
  // listing the yard.
  const OdResult res = YlRcBarDefinition::subErase(erasing);
  if (res != eOk) return res;
  // During undo the base is put back from its own record, so taking the yard off here as well
  // would change its lists a second time. Both the object and its drawing are asked.
  if (!erasing || isUndoing() || (database() && database()->isUndoing())) return eOk;
  OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForWrite);
  // A yard without a base that opens is still erased with success; there is just no list to
  // correct.
  if (!base.isNull()) base->removeDefFromYard(objectId());
  return eOk;
}

// Handles two kinds of object: a bar reference, which affects the formwork cuts and the base's bar
// list, and a bar summary, which affects the summary list alone. Other objects change nothing.
void YlRcBarYardDefinition::notifyErase(const OdDbObject* object, bool erasing) {
  if (!object) return;
  WriteScope scope(this);
  if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
    // The yard went with its last live bar while an erased cut still held one naming it: that bar, brought
    // back with the cut (OOPS), brings the yard back into its base. It must never name an erased mark.
    if (isErased()) {
      // For a yard that is already erased, the erase of a bar leaves nothing to take off, and undo
      // restores yard and base from their records. Only a bar coming back in another way goes on.
      if (erasing || IsUndoLikeCommand()) return;
      OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForWrite);
      // The base is opened first, so a yard whose base is gone stays erased. The yard is brought
      // back before it is added, so the base never takes an erased yard into its list here.
      if (base.isNull() || bardef::BringBackWithItsBar(this) != eOk) return;
      base->addYardDef(this, 1);
    }
    if (formworkCutIds && !formworkCutIds->isEmpty()) {
      const OdDbObjectId cutId = bar->getFormworkCutId();
      OdDbObjectPtr cut;
      // The cut is opened for read only, as the change is made to this yard's list. A cut that
      // does not open, such as an erased one, leaves the list as it is.
      if (!cutId.isNull() && cutId.openObject(cut, OdDb::kForRead) == eOk) {
        // The cut leaves the list once it lists no bar and no bar of the yard names it unlisted: the base's
        // erase guard finds the yard's bars through its cuts.
        if (!erasing)
          appendFormworkCut(cutId);
        else if (FormworkCutReferenceCount(cut.get()) == 0 && !CutNamedByUnlistedBarOf(cut.get(), objectId()))
          removeFormworkCut(cutId);
      }
    }
    // Takes the bar off by its own id, unlike the divisions, which pass a null id. Undo-like
    // commands are left out because the base's record restores its list.
    if (erasing && !IsUndoLikeCommand()) {
      OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForWrite);
      if (!base.isNull()) base->removeYardBar(objectId(), bar->objectId());
    }
    return;
  }
  // The summary class may be null, and then no summary is tracked at all.
  if (m_SummaryClass && object->isKindOf(m_SummaryClass)) {
    if (erasing)
      removeBarSummary(object->objectId());
    else
      appendBarSummary(object->objectId());
  }
}

void YlRcBarYardDefinition::notifyAppend(const OdDbObject* object) {
  // Undo-like commands skip the base class's part too, so neither the yard's lists nor the base's
  // counts grow from a bar that undo puts back.
  if (!object || IsUndoLikeCommand()) return;
  YlRcBarDefinition::notifyAppend(object);
  if (!object->isKindOf(YlRcBarReference::desc())) return;
  OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForWrite);
  // Each appended bar adds 1, so three bars placed from this yard make three calls. The base gets
  // the yard itself and not the bar's id.
  if (!base.isNull()) base->addYardDef(this, 1);
}

// ---- what the base answers

void YlRcBarYardDefinition::listBar() const {
  OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForRead);
  // Number, name, diameter and length all come from the base, so without one nothing is printed.
  if (base.isNull()) return;
  PrintBarListing(base->getNrItem(), false, u"Slant Bar", base->getName(), base->getBarDiameter(),
                  base->getLength(true, true, false, 0));
}

// The diameter belongs to the base that the yards share, so the change is made there and the
// yard's own diameter is not set here.
Orva::ErrorStatus YlRcBarYardDefinition::setBarDiameter(double diameter, bool acceptWarnings, OdChar* markOut,
                                                        OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  OdResult status = eOk;
  OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForWrite, &status);
  // Returns the reason openBase gave, for example eNullObjectId when no base is known or
  // eNotThatKindOfClass when the id opens something else. The output arguments stay untouched.
  if (base.isNull()) return status;
  return base->setBarDiameter(diameter, acceptWarnings, markOut, idOut, matrixOut);
}

Orva::ErrorStatus YlRcBarYardDefinition::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  // Code 8 is answered by the base if it can; when the base is absent or returns an error, the
  // yard's own text is used, as for the other codes.
  if (code == 8) {
    OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForRead);
    if (!base.isNull() && base->getDescString(code, text) == 0) return 0;
  }
  return YlRcBarDefinition::getDescString(code, text);
}

int32_t YlRcBarYardDefinition::getNrItemInt() const {
  OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForRead);
  // Without a base the yard falls back to the number held in its own definition.
  if (base.isNull()) return YlRcBarDefinition::getNrItemInt();
  return bardef::leadingMark(base->getNrItem());
}

// Reports success without searching and leaves the outputs unset, so a caller must not read them
// as a match that was found.
Orva::ErrorStatus YlRcBarYardDefinition::searchBarShapeInDb(OdChar*, OdDbObjectId*, OdGeMatrix3d*) { return 0; }

// ---- division

int32_t YlRcBarYardDefinition::freeYardMark(int32_t given) {
  try {
    YlRcBarYardItems items;
    int32_t first = 0, count = 0;
    if (items.getFirstSpace(first, count) == 0 && count >= 1) return first;
    int32_t last = 0;
    const Orva::ErrorStatus status = items.getLastItem(last);
    if (status == 0) return last + 1;
    if (status == 145 || status == 21) return 1;
  } catch (const YlRcException&) {
  }
  // Reached when the items throw or give another status. The result is then simply one above the
  // given mark, 6 for 5, and is not checked against the marks in use.
  return given + 1;
}

TZBar::TzDivideStatus YlRcBarYardDefinition::divideDefinition(OdGePoint3d nearPoint, int32_t firstMark,
                                                              int32_t secondMark, OdGeMatrix3d& firstMatrix,
                                                              OdGeMatrix3d& secondMatrix, OdDbObjectId* firstId,
                                                              OdDbObjectId* secondId, bool asYard,
                                                              int32_t vertexIndex) {
  if (asYard) {
    // At most one mark is replaced: the first if it is positive, otherwise the second. A mark of 0
    // or less passes through unchanged, so a piece that was not asked for stays that way.
    if (firstMark > 0)
      firstMark = freeYardMark(firstMark);
    else if (secondMark > 0)
      secondMark = freeYardMark(secondMark);
  }
  const TZBar::TzDivideStatus status = YlRcBarDefinition::divideDefinition(
      nearPoint, firstMark, secondMark, firstMatrix, secondMatrix, firstId, secondId, asYard, vertexIndex);
  // The divided bar goes to the pieces, though other bars may still name this yard; with no piece left it
  // stays here.
  if (!aPieceLeft(status, firstMark, secondMark, false)) return status;
  OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForWrite);
  // The null id is passed because this method knows the yard but is not told which of its bars was
  // divided.
  if (!base.isNull()) base->removeYardBar(objectId(), OdDbObjectId());
  return status;
}

TZBar::TzDivideStatus YlRcBarYardDefinition::divideDefinition(OdGePoint3d firstPoint, OdGePoint3d secondPoint,
                                                              int32_t firstMark, int32_t secondMark,
                                                              OdGeMatrix3d& firstMatrix, OdGeMatrix3d& secondMatrix,
                                                              OdDbObjectId* firstId, OdDbObjectId* secondId,
                                                              bool unused, bool keepShape, int32_t firstVertexIndex,
                                                              int32_t secondVertexIndex, OdGeVector3d& shift) {
  // The base class reports a shift for each piece, but this form hands only the first to its
  // caller; the second ends with this local.
  OdGeVector3d secondShift;
  // The marks go on as given: this form has no yard flag and does not look for a free mark.
  const TZBar::TzDivideStatus status = YlRcBarDefinition::divideDefinition(
      firstPoint, secondPoint, firstMark, secondMark, firstMatrix, secondMatrix, firstId, secondId, unused, keepShape,
      firstVertexIndex, secondVertexIndex, shift, secondShift);
  // The base is changed only after the division has succeeded, so a refused one leaves the bar
  // counted under this yard.
  if (aPieceLeft(status, firstMark, secondMark, true)) {
    OdSmartPtr<YlRcBarBaseDefinition> base = openBase(this, OdDb::kForWrite);
    if (!base.isNull()) base->removeYardBar(objectId(), OdDbObjectId());
  }
  return status;
}

// ---- the yard ring

YlRcBarYardDefinitionRing::YlRcBarYardDefinitionRing() : grips(new YlRcBarVertexArray) {}

// The definition part starts without vertices, as a ring's shape follows from its diameter, start
// and angle. The one rounding value fills the total, line and arc roundings alike.
YlRcBarYardDefinitionRing::YlRcBarYardDefinitionRing(
    double diameter, const OdGeMatrix3d& matrix, double start, double angle, TZBar::TzCoverDirType type2,
    TZBar::TzCoverDirType type1, const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double cover2,
    double cover1, double barDiam, const OdChar* material, double round, const OdChar* mark, TypeShapeId shape,
    TZBar::TzOpenTypes close, bool toAxe, TZBar::TzRoundTypes rType, TZBar::TzRoundAnchorTypes rAnchorType,
    const OdChar* defName, double u20, double o20)
    : YlRcBarYardDefinition(nullptr, matrix, OdGePoint3d::kOrigin, OdGeVector3d(), OdGeVector3d(), anchorStart,
                            anchorEnd, 0.0, 0.0, barDiam, material, round, round, round, mark, shape, close, toAxe,
                            rType, rAnchorType, defName, u20, o20),
      grips(new YlRcBarVertexArray) {
  // The second cover type and value come before the first here, as in the constructor's own list.
  // Both pairs have matching C++ types, so swapped arguments would compile unnoticed.
  ringcore::setRing(*this, diameter, start, angle, type2, type1, cover2, cover1);
}

// Takes cover vectors and end covers where the other form takes anchors; the anchors are null and
// the anchor rounding type is 0. The spring is built through this form.
YlRcBarYardDefinitionRing::YlRcBarYardDefinitionRing(
    double diameter, const OdGeMatrix3d& matrix, double start, double angle, TZBar::TzCoverDirType type2,
    TZBar::TzCoverDirType type1, const OdGeVector3d& cvStart, const OdGeVector3d& cvEnd, double cover2, double cover1,
    double cStart, double cEnd, double barDiam, const OdChar* material, double round, const OdChar* mark,
    TypeShapeId shape, TZBar::TzOpenTypes close, bool toAxe, TZBar::TzRoundTypes rType, const OdChar* defName,
    double u20, double o20)
    : YlRcBarYardDefinition(nullptr, matrix, OdGePoint3d::kOrigin, cvStart, cvEnd, nullptr, nullptr, cStart, cEnd,
                            barDiam, material, round, round, round, mark, shape, close, toAxe, rType, 0, defName, u20,
                            o20),
      grips(new YlRcBarVertexArray) {
  ringcore::setRing(*this, diameter, start, angle, type2, type1, cover2, cover1);
}

// The copy gets an empty grip array of its own. Sharing the source's pointer would have both
// destructors delete the same array.
YlRcBarYardDefinitionRing::YlRcBarYardDefinitionRing(const YlRcBarYardDefinitionRing& source, const OdChar* mark,
                                                     const OdGePoint3dArray* points, const OdArray<double>* values,
                                                     const double* cStart, const double* cEnd)
    : YlRcBarYardDefinition(source, mark, points, values, cStart, cEnd), grips(new YlRcBarVertexArray) {
  ringcore::copyRing(*this, source);
}

YlRcBarYardDefinitionRing::~YlRcBarYardDefinitionRing() {
  // The ring owns this array, so a pointer handed out by the second getGrips form is no longer
  // valid after this.
  delete grips;
  grips = nullptr;
}

// The ring's record: the definition part without vertices and the seven ring fields; no yard level.
void YlRcBarYardDefinitionRing::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  writeDwg(filer, false);
  ringcore::writeRing(*this, filer);
}

// The record holds no vertices, so reading is followed by a solve that builds them from the
// definition part and the ring fields.
OdResult YlRcBarYardDefinitionRing::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult res = readDwg(filer, false);
  if (res != eOk) return res;
  res = ringcore::readRing(*this, filer);
  if (res != eOk) return res;
  // The object may already be solved when its record is read again, as undo does, so the old
  // vertices go before new ones are made.
  ringcore::clearVertices(*this);
  // The solve's result is not used here, so the length checks, which ask the settings libraries and
  // change no member, are left out.
  solveBar(false, false);
  return eOk;
}

void YlRcBarYardDefinitionRing::dxfOutFields(OdDbDxfFiler*) const { assertReadEnabled(); }

OdResult YlRcBarYardDefinitionRing::dxfInFields(OdDbDxfFiler*) {
  assertWriteEnabled();
  return eOk;
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::getGrips(YlRcBarVertexArray& out, OdGeVector3d* cvStart,
                                                      OdGeVector3d* cvEnd, double* cStart, double* cEnd,
                                                      TZBar::TzOpenTypes* closing) {
  // The grips are copied into the caller's array, which may then be changed without touching the
  // ring.
  ringcore::copyGrips(*grips, out);
  ringcore::fillGripOutputs(*this, cvStart, cvEnd, cStart, cEnd, closing);
  return 0;
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::getGrips(const YlRcBarVertexArray** out, OdGeVector3d* cvStart,
                                                      OdGeVector3d* cvEnd, double* cStart, double* cEnd,
                                                      TZBar::TzOpenTypes* closing) {
  // Lends the ring's own array and not a copy: the caller must not delete it, and its content
  // changes when solveGrips runs. A null argument is allowed when only the other values are
  // wanted.
  if (out) *out = grips;
  ringcore::fillGripOutputs(*this, cvStart, cvEnd, cStart, cEnd, closing);
  return 0;
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::solveGrips() {
  // Two grips lie at opposite ends of the diameter on the local x axis: a diameter of 1200 gives x
  // = -600 and x = 600.
  ringcore::setGrips(*grips, {OdGePoint3d(-ringDiameter / 2.0, 0, 0), OdGePoint3d(ringDiameter / 2.0, 0, 0)});
  return 0;
}

double YlRcBarYardDefinitionRing::getLength(bool rounded, bool withAnchors, bool, int32_t) const {
  // Only the rounding and anchor flags count; the last two arguments of getLength are ignored for
  // a ring.
  return ringcore::ringLength(*this, rounded, withAnchors, kYard);
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::solveBar(bool check, bool quick) {
  return ringcore::solveRing(*this, check, quick);
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::roundBar(bool) { return ringcore::roundRing(*this, kYard); }

Orva::ErrorStatus YlRcBarYardDefinitionRing::checkLengths() {
  // The unqualified ringLength is a member of the ring, not the ringcore function that getLength
  // calls, so the check works on the stored value and measures nothing anew here.
  return ringcore::checkRing(*this, ringLength, ringDiameter, 20.0);
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::solveSurfPoints() { return ringcore::solveSurfPoints(*this); }

Orva::ErrorStatus YlRcBarYardDefinitionRing::testGeometry(int32_t* spanOut, int32_t* vertexOut) {
  return ringcore::testShape(*this, spanOut, vertexOut, 1);
}

// Deliberately empty body: the ring stays as it is and the vector argument is not written.
void YlRcBarYardDefinitionRing::normalizeDefinition(OdGeVector3d*) {}

// The first cover comes before the second here and in setRingCover, the reverse of the
// constructors' order.
void YlRcBarYardDefinitionRing::getRingCover(TZBar::TzCoverDirType* type1, TZBar::TzCoverDirType* type2,
                                             double* cover1, double* cover2) const {
  ringcore::getRingCover(*this, type1, type2, cover1, cover2);
}

void YlRcBarYardDefinitionRing::setRingCover(const TZBar::TzCoverDirType* type1, const TZBar::TzCoverDirType* type2,
                                             const double* cover1, const double* cover2) {
  ringcore::setRingCover(*this, type1, type2, cover1, cover2);
}

void YlRcBarYardDefinitionRing::setRingDiameter(double diameter) {
  // Zero, negative and NaN values are dropped without a report. A good value sets the field only:
  // vertices and grips keep the old size until solveBar and solveGrips run.
  if (diameter > 0.0) ringDiameter = diameter;
}

bool YlRcBarYardDefinitionRing::isEqualTo(const YlRcBarYardDefinitionRing* other) const {
  return ringcore::ringEqual(*this, other);
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::editVerticesDragg(const YlRcBarVertexArray* given,
                                                               TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                               OdGeMatrix3d* matrix) {
  return ringcore::ringDragVertices(*this, given, makeType, newId, matrix);
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::editVerticesDragg(const OdGePoint3dArray* points,
                                                               TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                               OdGeMatrix3d* matrix) {
  return ringcore::ringDragPoints(*this, points, makeType, newId, matrix);
}

Orva::ErrorStatus YlRcBarYardDefinitionRing::editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                         double newDiameter, OdGeMatrix3d* matrix) {
  return ringcore::ringEdit(*this, makeType, newId, newDiameter, matrix);
}

// ---- the yard spring

YlRcBarYardDefinitionSpring::YlRcBarYardDefinitionSpring()
    : pitches(new OdArray<double>), dists(new OdArray<double>) {}

// A spring is a ring with start, angle and the second cover all 0, plus two lists. The lists are
// copied, so the caller keeps its own, and a null argument becomes an empty list, which lets the
// other methods use the pointers untested.
YlRcBarYardDefinitionSpring::YlRcBarYardDefinitionSpring(
    const OdArray<double>* p, const OdArray<double>* h, const OdGeMatrix3d& matrix, double diameter,
    TZBar::TzCoverDirType type1, const OdGeVector3d& cvStart, const OdGeVector3d& cvEnd, double cover1, double cStart,
    double cEnd, double barDiam, const OdChar* material, double round, const OdChar* mark, TypeShapeId shape,
    TZBar::TzOpenTypes close, bool toAxe, TZBar::TzRoundTypes rType, const OdChar* defName, double u20, double o20)
    : YlRcBarYardDefinitionRing(diameter, matrix, 0.0, 0.0, 0, type1, cvStart, cvEnd, 0.0, cover1, cStart, cEnd,
                                barDiam, material, round, mark, shape, close, toAxe, rType, defName, u20, o20),
      pitches(p ? new OdArray<double>(*p) : new OdArray<double>),
      dists(h ? new OdArray<double>(*h) : new OdArray<double>) {}

// Both lists are copied in depth, so a later setPitch or setDist on one spring does not reach the
// other.
YlRcBarYardDefinitionSpring::YlRcBarYardDefinitionSpring(const YlRcBarYardDefinitionSpring& source,
                                                         const OdChar* mark, const OdGePoint3dArray* points,
                                                         const OdArray<double>* values, const double* cStart,
                                                         const double* cEnd)
    : YlRcBarYardDefinitionRing(source, mark, points, values, cStart, cEnd),
      pitches(new OdArray<double>(*source.pitches)),
      dists(new OdArray<double>(*source.dists)) {}

YlRcBarYardDefinitionSpring::~YlRcBarYardDefinitionSpring() {
  // Only the spring's two lists are freed here; the ring's destructor runs afterwards and frees
  // the grips.
  delete pitches;
  delete dists;
  pitches = dists = nullptr;
}

void YlRcBarYardDefinitionSpring::dwgOutFields(OdDbDwgFiler* filer) const {
  // The ring's record comes first and the two lists follow, which is the order dwgInFields relies
  // on.
  YlRcBarYardDefinitionRing::dwgOutFields(filer);
  ringcore::writePairs(filer, *pitches, *dists, true);
}

OdResult YlRcBarYardDefinitionSpring::dwgInFields(OdDbDwgFiler* filer) {
  // This call already solves once, before the lists of this record have been read, so its vertices
  // cannot be the final ones.
  OdResult res = YlRcBarYardDefinitionRing::dwgInFields(filer);
  if (res != eOk) return res;
  res = ringcore::readPairs(filer, *pitches, *dists, true);
  if (res != eOk) return res;
  // Drops the vertices of that early solve, so that the next one starts clean with the pitches and
  // heights just read.
  ringcore::clearVertices(*this);
  // The solve's result is not used here, so the length checks, which ask the settings libraries and
  // change no member, are left out.
  solveBar(false, false);
  return eOk;
}

void YlRcBarYardDefinitionSpring::dxfOutFields(OdDbDxfFiler* filer) const {
  YlRcBarYardDefinitionRing::dxfOutFields(filer);
}

OdResult YlRcBarYardDefinitionSpring::dxfInFields(OdDbDxfFiler*) { return eOk; }

double YlRcBarYardDefinitionSpring::getLength(bool rounded, bool withAnchors, bool, int32_t) const {
  return ringcore::springLength(*this, rounded, withAnchors);
}

Orva::ErrorStatus YlRcBarYardDefinitionSpring::solveBar(bool check, bool quick) {
  return ringcore::solveSpring(*this, check, quick);
}

Orva::ErrorStatus YlRcBarYardDefinitionSpring::testGeometry(int32_t* spanOut, int32_t* vertexOut) {
  return ringcore::testShape(*this, spanOut, vertexOut, -2);
}

Orva::ErrorStatus YlRcBarYardDefinitionSpring::solveGrips() {
  // Three grips: one on the radius, one at the centre and one at the top of the axis. A diameter
  // of 400 with heights 100 and 200 gives (200, 0, 0), the origin and (0, 0, 300).
  ringcore::setGrips(*grips, {OdGePoint3d(ringDiameter / 2.0, 0, 0), OdGePoint3d::kOrigin,
                              OdGePoint3d(0, 0, getSpringHeight())});
  return 0;
}

// Only stores the matrix; nothing is solved again here.
void YlRcBarYardDefinitionSpring::setBaseMatrix(OdGeMatrix3d matrix) { baseMatrix = matrix; }

Orva::ErrorStatus YlRcBarYardDefinitionSpring::getPitch(int32_t i, double& v) const {
  return ringcore::getEntry(*pitches, i, v);
}
Orva::ErrorStatus YlRcBarYardDefinitionSpring::getDist(int32_t i, double& v) const {
  return ringcore::getEntry(*dists, i, v);
}
// The four methods from here each change one list alone and do not solve. The lists are filed
// together by writePairs, so a caller who adds to one should look after the other as well.
int32_t YlRcBarYardDefinitionSpring::setPitch(int32_t i, double v) { return ringcore::setEntry(*pitches, i, v); }
int32_t YlRcBarYardDefinitionSpring::setDist(int32_t i, double v) { return ringcore::setEntry(*dists, i, v); }
int32_t YlRcBarYardDefinitionSpring::addPitch(int32_t i, double v) { return ringcore::addEntry(*pitches, i, v); }
int32_t YlRcBarYardDefinitionSpring::addDist(int32_t i, double v) { return ringcore::addEntry(*dists, i, v); }
// The height is not stored but summed from the list at each call, so it follows setDist and
// addDist at once: 100, 200 and 100 give 400.
double YlRcBarYardDefinitionSpring::getSpringHeight() const { return ringcore::sumOf(*dists); }
// Works on the heights alone; the pitches are not passed and stay as they are.
void YlRcBarYardDefinitionSpring::setSpringHeight(double height) { ringcore::scaleHeights(*dists, height); }

bool YlRcBarYardDefinitionSpring::isEqualTo(const YlRcBarYardDefinitionSpring* other) const {
  return ringcore::springEqual(*this, other);
}

Orva::ErrorStatus YlRcBarYardDefinitionSpring::editVerticesDragg(const YlRcBarVertexArray* given,
                                                                 TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                                 OdGeMatrix3d* matrix) {
  return ringcore::springDragVertices(*this, given, makeType, newId, matrix);
}

Orva::ErrorStatus YlRcBarYardDefinitionSpring::editVerticesDragg(const OdGePoint3dArray* points,
                                                                 TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                                 OdGeMatrix3d* matrix) {
  return ringcore::springDragPoints(*this, points, makeType, newId, matrix);
}

// Takes a radius and a height where the ring's form takes a diameter, so a value meant for one
// form must not be passed to the other.
Orva::ErrorStatus YlRcBarYardDefinitionSpring::editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                           double radius, double height, OdGeMatrix3d* matrix) {
  return ringcore::springEdit(*this, makeType, newId, radius, height, matrix);
}
