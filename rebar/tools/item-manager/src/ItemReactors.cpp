// What the reactors of an open window send it: the row of every definition that comes, changes or whose
// placed bars change, the removal of a definition that goes, the drawing switch and the name after a save.
// The rows and removals of a command are collected and sent once it has ended.
#include "ItemReactors.h"

#include <memory>
#include <utility>

#include "DbHostAppServices.h"
#include "ItemManagerInternal.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "win/text.h"

namespace {

// The object already in memory when it is open for write or undo elsewhere.
YlRcBarDefinitionPtr openInMemory(const OdDbObjectId& id, bool stopWhenErased) {
  PvReoDbObjectPointer<YlRcBarDefinition> opened(id, OdDb::kForRead);
  if (opened.openStatus() == eOk) return YlRcBarDefinitionPtr(opened.object());
  if (opened.openStatus() == eWasErased && stopWhenErased) return YlRcBarDefinitionPtr();
  if (opened.openStatus() == eWasOpenForWrite || opened.openStatus() == eWasOpenForUndo)
    return YlRcBarDefinition::cast(id.openObject(OdDb::kForNotify));
  return YlRcBarDefinitionPtr();
}

bool isDefinition(const OdDbObject* object) { return object && object->isKindOf(YlRcBarDefinition::desc()); }
bool isYard(const OdDbObject* object) { return object && object->isKindOf(YlRcBarYardDefinition::desc()); }
bool isReference(const OdDbObject* object) { return object && object->isKindOf(YlRcBarReference::desc()); }

}  // namespace

namespace {

void removeRow(int32_t mark) {
  if (auto remove = WindowFn<RemoveBarFromDlgFn>("RemoveBarFromDlg")) remove(mark);
}

// The definition whose row the given one shows: a yard definition's is its base's (null when that cannot
// be read or is erased).
YlRcBarDefinitionPtr rowDefinition(const YlRcBarDefinition* given) {
  const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(given).get();
  if (!yard) return YlRcBarDefinitionPtr(given);
  YlRcBarDefinitionPtr definition;
  const OdDbObjectId baseId = yard->resolvedBaseId();
  PvReoDbObjectPointer<YlRcBarDefinition> base(baseId, OdDb::kForRead);
  if (base.openStatus() == eWasOpenForWrite || base.openStatus() == eWasOpenForUndo)
    definition = YlRcBarDefinition::cast(baseId.openObject(OdDb::kForNotify));
  else if (base.openStatus() == eOk)
    definition = base.object();
  if (definition.isNull() || definition->isErased()) return YlRcBarDefinitionPtr();
  return definition;
}

// Sends the row of the definition (not a yard definition). The placed counts and the formworks come from
// the caller's walks when it has made them, else from walks of their own.
void sendRow(const YlRcBarDefinition* definition, const PlacedCounts* counts,
             const std::vector<OdDbObjectId>* formworks) {
  auto update = WindowFn<UpdateManagerFn>("UpdateManager");
  if (!update) return;
  ItemRowData row;
  ClearItemRow(row);
  int32_t count = 0;
  bool counted = true;
  if (counts)
    count = counts->of(definition);
  else
    counted = GetBarInsertCount(const_cast<YlRcBarDefinition*>(definition), &count);
  FillItemRow(row, definition, count);
  row.notInserted = !counted || count <= 0 ? 1 : 0;
  if (row.length < 0) row.length = 0;
  std::vector<OdDbObjectId> own;
  if (!formworks) {
    CollectFormworks(own);
    formworks = &own;
  }
  row.overwrite = OverwriteStateIn(row.mark, *formworks) ? 1 : 0;
  if (definition->isFreeLengthItem()) {
    int32_t delimiter = 0, naming = 0;
    const int32_t n = definition->getNrFreeItems(delimiter, naming);
    update(&row);
    const char16_t delim = definition->getSubItemDelim(delimiter);
    row.subItem = 1;
    for (int32_t i = 0; i < n; ++i) {
      OdChar sub[64] = {0};
      definition->getSubItemName(i, sub);
      CopyRowText(row.subItemText, 20, (win::format(u"%d", row.mark) + delim + sub).c_str());
      update(&row);
    }
    return;
  }
  FilterCounts filterCounts(counts);
  if (ShownByFilter(definition->objectId(), &filterCounts))
    update(&row);
  else
    removeRow(row.mark);
}

// A row's change while a command runs. A refresh right after a refresh of the same definition's row
// adds nothing: the rows are filled when the command ends, from what the drawing holds then.
void collectRowChange(const OdDbObjectId& definition, int32_t mark) {
  ItemManagerState& state = ItemState();
  const auto last = state.lastRowChange.find(mark);
  if (last != state.lastRowChange.end() && state.rowChanges[last->second].definition == definition) return;
  state.lastRowChange[mark] = state.rowChanges.size();
  state.rowChanges.push_back({definition, mark});
}

}  // namespace

bool WindowRowsCollected() {
  const ItemManagerState& state = ItemState();
  return (state.commandDepth > 0 || state.awaitingLockRelease) && state.windowLibrary && !state.editorReactor.isNull();
}

void DropWindowRows() {
  ItemManagerState& state = ItemState();
  state.rowChanges.clear();
  state.lastRowChange.clear();
}

// Every row change goes in the order it came, so a row removed and refreshed again ends as it would have
// with each change sent at once; each refresh fills its row from the drawing as it is now, with the placed
// counts and the formworks walked once for all of them. A refresh of a definition that since was erased or
// took another mark is passed over: its erasure or its new mark made a later change of the same row.
void FlushWindowRows() {
  ItemManagerState& state = ItemState();
  if (state.rowChanges.empty()) return;
  std::vector<ItemManagerState::RowChange> changes;
  changes.swap(state.rowChanges);
  state.lastRowChange.clear();
  // The rows belong to the drawing the database reactor watches; another being the working one, the
  // window is reloaded for it anyway.
  if (!state.windowLibrary || !state.dbReactorDatabase ||
      oddbHostAppServices()->workingDatabase() != state.dbReactorDatabase)
    return;
  try {
    std::unique_ptr<PlacedCounts> counts;
    std::vector<OdDbObjectId> formworks;
    for (const ItemManagerState::RowChange& change : changes) {
      if (change.definition.isNull()) {
        removeRow(change.mark);
        continue;
      }
      YlRcBarDefinitionPtr definition = openInMemory(change.definition, true);
      if (definition.isNull() || definition->isErased() || definition->getNrItemInt() != change.mark) continue;
      if (!counts) {
        counts = std::make_unique<PlacedCounts>();
        CollectFormworks(formworks);
      }
      sendRow(definition.get(), counts.get(), &formworks);
    }
  } catch (...) {
  }
}

void RemoveMarkFromWindow(int32_t mark) {
  if (WindowRowsCollected())
    collectRowChange(OdDbObjectId(), mark);
  else
    removeRow(mark);
}

void SendDrawingName(const char16_t* path) {
  std::u16string name = path ? path : u"";
  const size_t slash = name.find_last_of(u"\\/:");
  if (slash != std::u16string::npos) name = name.substr(slash + 1);
  if (auto send = WindowFn<ChangeDwgNameFn>("ChangeDwgName")) send(name.c_str());
}

void SendDefinitionToWindow(const YlRcBarDefinition* given) {
  YlRcBarDefinitionPtr definition = rowDefinition(given);
  if (definition.isNull()) return;
  if (WindowRowsCollected())
    collectRowChange(definition->objectId(), definition->getNrItemInt());
  else
    sendRow(definition.get(), nullptr, nullptr);
}

void SendReferenceToWindow(const YlRcBarReference* reference) {
  YlRcBarDefinitionPtr definition = openInMemory(reference->getBarDefinitionId(), true);
  if (definition.isNull()) return;
  if (definition->getNrItemInt() > 0) SendDefinitionToWindow(definition.get());
}

void YlRcItemManagerDbReactor::objectAppended(const OdDbDatabase*, const OdDbObject* object) {
  if (isDefinition(object)) {
    const YlRcBarDefinition* definition = static_cast<const YlRcBarDefinition*>(object);
    const int32_t mark = definition->getNrItemInt();
    if (mark <= 0) return;
    KnownDefinitionsSet(object->objectId(), mark);
    SendDefinitionToWindow(definition);
  } else if (isReference(object)) {
    PlacedCounts::setPending(object, true);
    SendReferenceToWindow(static_cast<const YlRcBarReference*>(object));
    PlacedCounts::setPending(nullptr, false);
  }
}

void YlRcItemManagerDbReactor::objectReAppended(const OdDbDatabase* database, const OdDbObject* object) {
  objectAppended(database, object);
}

void YlRcItemManagerDbReactor::objectUnAppended(const OdDbDatabase* database, const OdDbObject* object) {
  objectErased(database, object, true);
}

void YlRcItemManagerDbReactor::objectModified(const OdDbDatabase*, const OdDbObject* object) {
  if (!object || object->isErased()) return;
  if (isDefinition(object) && !isYard(object)) {
    if (!object->isModified()) return;
    const YlRcBarDefinition* definition = static_cast<const YlRcBarDefinition*>(object);
    const int32_t mark = definition->getNrItemInt();
    if (mark <= 0) return;
    // The old mark's row goes after the entry is set: the window may fill itself again meanwhile.
    const auto [known, added] = ItemState().knownMarks.emplace(object->objectId(), mark);
    const int32_t before = std::exchange(known->second, mark);
    if (!added && before != mark) RemoveMarkFromWindow(before);
    SendDefinitionToWindow(definition);
  } else if (isReference(object) && object->isModified()) {
    SendReferenceToWindow(static_cast<const YlRcBarReference*>(object));
  }
}

void YlRcItemManagerDbReactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) {
  if (isDefinition(object) && !isYard(object)) {
    int32_t mark = 0;
    static_cast<const YlRcBarDefinition*>(object)->getNrItem(&mark);
    RemoveMarkFromWindow(mark);
    KnownDefinitionsRemove(object->objectId());
  } else if (isReference(object)) {
    PlacedCounts::setPending(object, !erased);
    SendReferenceToWindow(static_cast<const YlRcBarReference*>(object));
    PlacedCounts::setPending(nullptr, false);
  }
}

YlRcItemManagerDocReactor::YlRcItemManagerDocReactor() {
  if (OvApDocManager* documents = ovDocManagerPtr()) m_document = documents->curDocument();
}

// The window empties or reloads itself: what was collected for the rows it showed has no use.
void YlRcItemManagerDocReactor::SendDrawingChange(bool flag) {
  DropWindowRows();
  if (auto change = WindowFn<ChangeDwgFn>("ChangeDwg")) change(flag ? 1 : 0);
}

void YlRcItemManagerDocReactor::SetDocument(OvApDocument* document) { m_document = document; }

// The activated drawing gets the database reactor, also after the watched drawing was closed (else the
// window would show a drawing whose changes it never hears).
void YlRcItemManagerDocReactor::documentBecameCurrent(OvApDocument* document) {
  if (!document || !document->database()) return;
  SendDrawingChange(true);
  AttachDatabaseReactor();
  m_document = document;
}

void YlRcItemManagerDocReactor::documentToBeDestroyed(OvApDocument* document) {
  // The undo records name the objects of the drawing they were made in: they go with it.
  if (document && document->database()) ItemState().undo.forget(document->database());
  if (!document || document != m_document || !document->database()) return;
  SendDrawingChange(false);
  DetachDatabaseReactor(false);
  m_document = nullptr;
}

void YlRcItemManagerEditorReactor::saveComplete(OdDbDatabase*, const char16_t* actualName) {
  SendDrawingName(actualName);
}

// A row still collected after the last command (its lock never came back) goes before the next command's.
void YlRcItemManagerEditorReactor::commandWillStart(const char16_t*) {
  ItemManagerState& state = ItemState();
  if (state.commandDepth == 0 && state.awaitingLockRelease) {
    state.awaitingLockRelease = false;
    FlushWindowRows();
  }
  ++state.commandDepth;
}

void YlRcItemManagerEditorReactor::commandEnded(const char16_t*) { endCommand(); }
void YlRcItemManagerEditorReactor::commandCancelled(const char16_t*) { endCommand(); }
void YlRcItemManagerEditorReactor::commandFailed(const char16_t*) { endCommand(); }

// The rows go once the outermost command ends, however it ends. When it leaves the watched drawing
// write-locked, the other plug-ins bring their objects up to date as that lock goes (cut views add and
// move bar cuts then), so the rows go after that, when the document reactor hears the lock gone.
void YlRcItemManagerEditorReactor::endCommand() {
  ItemManagerState& state = ItemState();
  if (state.commandDepth > 0) --state.commandDepth;
  if (state.commandDepth > 0) return;
  OvApDocManager* documents = ovDocManagerPtr();
  OvApDocument* document = documents ? documents->curDocument() : nullptr;
  const bool locked = document && document->database() == state.dbReactorDatabase &&
                      (document->lockMode() & (OvApDocument::kWrite | OvApDocument::kXWrite)) != 0;
  state.awaitingLockRelease = locked;
  if (!locked) FlushWindowRows();
}

void YlRcItemManagerDocReactor::documentLockModeChanged(OvApDocument* document, OvApDocument::LockMode,
                                                       OvApDocument::LockMode newMode, OvApDocument::LockMode,
                                                       const char16_t*) {
  ItemManagerState& state = ItemState();
  if (!state.awaitingLockRelease || state.commandDepth > 0 || !document) return;
  if (document->database() != state.dbReactorDatabase) return;
  if ((newMode & (OvApDocument::kWrite | OvApDocument::kXWrite)) != 0) return;
  state.awaitingLockRelease = false;
  FlushWindowRows();
}
