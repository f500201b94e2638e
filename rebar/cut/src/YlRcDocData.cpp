// The per-document change record of the cut view plug-in and its items.
#include "YlRcDocData.h"

#include <algorithm>

#include "BarModelSpace.h"
#include "YlRcCutView.h"
#include "YlTzEntity.h"
#include "win/text.h"

// Gathers what changed in a document as lists of ids, notes and changes that hold one entry per
// key, so that it can be acted on later. Each list has an index beside it: an add asks the index
// first, appends, then tells the index, and that order must hold. Notes group the changed entries
// under their owner, and notifyOwner later opens that owner and passes them on. Command names are
// compared in one form, upper case without one leading underscore, so "_erase" becomes "ERASE".
std::u16string NormaliseCommandName(const char16_t* name) {
  std::u16string normal = win::toUpper(name ? std::u16string_view(name) : std::u16string_view());
  if (!normal.empty() && normal[0] == u'_') normal.erase(0, 1);
  return normal;
}

namespace {

// Null stays null while an empty text becomes an array holding just the terminator, so "no name"
// and "empty name" remain distinct after a copy.
std::unique_ptr<char16_t[]> copyOf(const char16_t* text) {
  if (!text) return nullptr;
  const std::u16string_view view(text);
  std::unique_ptr<char16_t[]> copy(new char16_t[view.size() + 1]);
  std::copy(view.begin(), view.end(), copy.get());
  copy[view.size()] = 0;
  return copy;
}

// Two null ids match, but an id that is neither null nor valid matches nothing, not even itself.
bool sameValid(const OdDbObjectId& a, const OdDbObjectId& b) {
  return (a.isNull() && b.isNull()) || (a.isValid() && b.isValid() && a == b);
}

OdDbObjectId idOf(const OdDbObjectId& id) { return id; }
OdDbObjectId ownerOf(const DocIdListItem& note) { return note.ownerId; }

// The note of the owner in the list, made when it has none; -1 for an invalid owner.
int addNote(OdArray<DocIdListItem>& notes, DocIdIndex& index, const OdDbObjectId& owner, const OdDbObjectId& barCut,
            bool erased) {
  if (!owner.isValid()) return -1;
  const int at = index.find(notes, owner, ownerOf);
  if (at >= 0) {
    // The result is the note's place in the list, not the entry's, so an invalid barCut goes
    // unreported here.
    notes[at].addEntry(barCut, erased);
    return at;
  }
  DocIdListItem note;
  note.ownerId = owner;
  note.addEntry(barCut, erased);
  notes.append(note);
  // The index is told after the append, when the list it receives already holds the new note.
  index.appended(notes, owner);
  return static_cast<int>(notes.length()) - 1;
}

// Appends a valid id not listed yet; its index, else -1.
int addValidOnce(OdArray<OdDbObjectId>& ids, DocIdIndex& index, const OdDbObjectId& id) {
  // Here -1 means either invalid or already listed, whereas addNote returns the place of an
  // existing note.
  if (!id.isValid() || index.find(ids, id, idOf) >= 0) return -1;
  ids.append(id);
  index.appended(ids, id);
  return static_cast<int>(ids.length()) - 1;
}

}  // namespace

DocNameItem::DocNameItem(const DocNameItem& other) : text(copyOf(other.text.get())) {}

DocNameItem& DocNameItem::operator=(const DocNameItem& other) {
  if (this != &other) text = copyOf(other.text.get());
  return *this;
}

// A null name leaves the item without text. Other names are stored normalised, while compareText
// takes its argument as it comes, so callers must pass the normalised form.
void DocNameItem::setText(const char16_t* name) {
  clearText();
  if (name) text = copyOf(NormaliseCommandName(name).c_str());
}

// An item without text gives -1 even against null or an empty string, so it never counts as equal.
// A null argument is otherwise read as an empty string.
int DocNameItem::compareText(const char16_t* other) const {
  if (!text) return -1;
  return win::compareOrdinal(text.get(), other ? other : u"");
}

void DocNameItem::clearText() { text.reset(); }

DocIdPairItem::DocIdPairItem(const DocIdPairItem& other)
    : DocNameItem(other), objectId(other.objectId), erased(other.erased) {}

DocIdPairItem& DocIdPairItem::operator=(const DocIdPairItem& other) {
  // Without this early return, assigning an item to itself would clear its cutViewId below.
  if (this == &other) return *this;
  DocNameItem::operator=(other);
  objectId = other.objectId;
  erased = other.erased;
  // The view id is reset, not taken over; the copy constructor leaves it out as well.
  cutViewId = OdDbObjectId();
  return *this;
}

// Only objectId decides: items with different names or erased flags are equal when they concern
// the same object.
bool DocIdPairItem::operator==(const DocIdPairItem& other) const { return sameValid(objectId, other.objectId); }

bool DocIdListItem::operator==(const DocIdListItem& other) const { return sameValid(ownerId, other.ownerId); }

// Keeps one entry per id, with its flag at the same position in entryFlags. The last state wins:
// an id added as erased and then as restored stays one entry, with the flag false.
int DocIdListItem::addEntry(const OdDbObjectId& id, bool erased) {
  if (!id.isValid()) return -1;
  const int at = entryIndex.find(entryIds, id, idOf);
  if (at >= 0) {
    if (static_cast<unsigned>(at) < entryFlags.length()) entryFlags[at] = erased;
    return at;
  }
  entryIds.append(id);
  entryIndex.appended(entryIds, id);
  entryFlags.append(erased);
  return static_cast<int>(entryIds.length()) - 1;
}

void DocIdListItem::notifyOwner() const {
  // An owner that went with an erased entry comes back with it: told of a restore, it opens erased too.
  bool restore = false;
  // One restored entry is enough: flags of true, false open the owner even if it is erased, while
  // true, true do not.
  for (unsigned i = 0; i < entryFlags.length(); ++i) restore = restore || !entryFlags[i];
  OdDbObjectPtr object;
  if (ownerId.openObject(object, OdDb::kForWrite, restore) != eOk) return;
  // A cut view receives the whole batch in one call; another owner is told entry by entry below.
  if (YlRcCutView* view = YlRcCutView::cast(object).get()) return view->notifyEraseAll(entryIds, entryFlags);
  YlTzEntity* owner = YlTzEntity::cast(object).get();
  if (!owner) return;
  const unsigned n = std::min(entryIds.length(), entryFlags.length());
  for (unsigned i = 0; i < n; ++i) {
    OdDbObjectPtr entry;
    // Entries may themselves be erased by now, so they are opened even then; one that still fails
    // to open is skipped and the rest go on.
    if (entryIds[i].openObject(entry, OdDb::kForRead, true) != eOk) continue;
    owner->notifyErase(entry.get(), entryFlags[i]);
  }
}

int YlRcDocData::DocEraseRecords::addErasedCutView(const OdDbObjectId& id) {
  return addValidOnce(erasedCutViews, erasedCutViewIndex, id);
}

bool YlRcDocData::DocEraseRecords::hasErasedCutView(const OdDbObjectId& id) const {
  return erasedCutViewIndex.find(erasedCutViews, id, idOf) >= 0;
}

// A repeated object updates only the erased flag; the name and other data of the first record
// stay. The id is not checked for validity here.
int YlRcDocData::DocEraseRecords::addBarCutErase(const DocIdPairItem& record) {
  const int at = erasedBarCutIndex.find(erasedBarCuts, record.objectId, [](const DocIdPairItem& r) { return r.objectId; });
  if (at >= 0) {
    erasedBarCuts[at].erased = record.erased;
    return at;
  }
  erasedBarCuts.append(record);
  erasedBarCutIndex.appended(erasedBarCuts, record.objectId);
  return static_cast<int>(erasedBarCuts.length()) - 1;
}

int YlRcDocData::DocEraseRecords::addDescriptionNote(const OdDbObjectId& owner, const OdDbObjectId& barCut,
                                                     bool erased) {
  return addNote(descriptionNotes, descriptionNoteIndex, owner, barCut, erased);
}

int YlRcDocData::DocEraseRecords::addBarReferenceToErase(const OdDbObjectId& id) {
  return addValidOnce(barReferencesToErase, barReferenceToEraseIndex, id);
}

int YlRcDocData::DocEraseRecords::addBarReferenceNote(const OdDbObjectId& reference, const OdDbObjectId& barCut,
                                                      bool erased) {
  return addNote(barReferenceNotes, barReferenceNoteIndex, reference, barCut, erased);
}

int YlRcDocData::DocEraseRecords::addCutViewNote(const OdDbObjectId& view, const OdDbObjectId& barCut, bool erased) {
  return addNote(cutViewNotes, cutViewNoteIndex, view, barCut, erased);
}

int YlRcDocData::addCutViewToUpdate(const OdDbObjectId& id) {
  return addValidOnce(cutViewsToUpdate, cutViewToUpdateIndex, id);
}

void YlRcDocData::addCutViewsToUpdate(const OdArray<OdDbObjectId>& ids) {
  for (const OdDbObjectId& id : ids) addValidOnce(cutViewsToUpdate, cutViewToUpdateIndex, id);
}

// Unlike the cut views to update, the id is not tested for validity, so -1 means only that it is
// already listed.
int YlRcDocData::addModifiedBarCut(const OdDbObjectId& id) {
  if (modifiedBarCutIndex.find(modifiedBarCuts, id, idOf) >= 0) return -1;
  modifiedBarCuts.append(id);
  modifiedBarCutIndex.appended(modifiedBarCuts, id);
  return static_cast<int>(modifiedBarCuts.length()) - 1;
}

namespace {
OdDbObjectId referenceOf(const DocIdArraysItem& change) { return change.referenceId; }
}  // namespace

// The caller's index is written only when a change is found; on false it keeps its former value.
bool YlRcDocData::findBarReferenceChange(const OdDbObjectId& referenceId, int& index) const {
  const int at = barReferenceChangeIndex.find(barReferenceChanges, referenceId, referenceOf);
  if (at < 0) return false;
  index = at;
  return true;
}

// The first change for a reference stays: a later one with the same referenceId is not merged, and
// the place of the first is returned.
int YlRcDocData::addBarReferenceChange(const DocIdArraysItem& change) {
  int at = 0;
  if (findBarReferenceChange(change.referenceId, at)) return at;
  barReferenceChanges.append(change);
  barReferenceChangeIndex.appended(barReferenceChanges, change.referenceId);
  return static_cast<int>(barReferenceChanges.length()) - 1;
}

void YlRcDocData::dropCopyAllChanges() {
  const auto copyAll = [](const DocIdArraysItem& change) { return change.compareText(u"YLRCCOPYALL") == 0; };
  bool any = false;
  for (const DocIdArraysItem& change : barReferenceChanges) any = any || copyAll(change);
  // With nothing to drop, the list and its index stay untouched. Otherwise the later items move
  // up, so places returned earlier by addBarReferenceChange no longer hold.
  if (!any) return;
  OdArray<DocIdArraysItem> kept;
  for (const DocIdArraysItem& change : barReferenceChanges)
    if (!copyAll(change)) kept.append(change);
  // The index answers for the list it was built on: the next question builds it again.
  barReferenceChanges = kept;
}

void YlRcDocData::closeOpenedObjects() {
  for (DocIdValuesItem& entry : openedObjects) {
    // The database is read before the release, because afterwards the pointer no longer leads to
    // the object. An entry without an open object takes it from its id.
    OdDbDatabase* database = entry.object.isNull() ? entry.id.database() : entry.object->database();
    // The object is let go before its layer is handled with the remembered lockState.
    entry.object.release();
    if (!entry.layerId.isNull()) {
      int32_t state = entry.lockState;
      CallCheckLockLayer(database, entry.layerId, 0, state);
    }
  }
  // Emptying the list makes a second call do nothing, so no layer is handled twice for the same
  // entry.
  openedObjects.clear();
}
