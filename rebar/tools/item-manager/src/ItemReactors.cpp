// What the reactors of an open window send it: the row of every definition that comes, changes or whose
// placed bars change, the removal of a definition that goes, the drawing switch and the name after a save.
#include "ItemReactors.h"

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

void RemoveMarkFromWindow(int32_t mark) {
  if (auto remove = WindowFn<RemoveBarFromDlgFn>("RemoveBarFromDlg")) remove(mark);
}

void SendDrawingName(const char16_t* path) {
  std::u16string name = path ? path : u"";
  const size_t slash = name.find_last_of(u"\\/:");
  if (slash != std::u16string::npos) name = name.substr(slash + 1);
  if (auto send = WindowFn<ChangeDwgNameFn>("ChangeDwgName")) send(name.c_str());
}

void SendDefinitionToWindow(const YlRcBarDefinition* given) {
  YlRcBarDefinitionPtr definition(given);
  if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(given).get()) {
    PvReoDbObjectPointer<YlRcBarDefinition> base(yard->getBaseId(), OdDb::kForRead);
    if (base.openStatus() == eWasOpenForWrite || base.openStatus() == eWasOpenForUndo)
      definition = YlRcBarDefinition::cast(yard->getBaseId().openObject(OdDb::kForNotify));
    else if (base.openStatus() == eOk)
      definition = base.object();
    else
      return;
    if (definition.isNull() || definition->isErased()) return;
  }
  auto update = WindowFn<UpdateManagerFn>("UpdateManager");
  if (!update) return;
  ItemRowData row;
  ClearItemRow(row);
  int32_t count = 0;
  const bool counted = GetBarInsertCount(const_cast<YlRcBarDefinition*>(definition.get()), &count);
  FillItemRow(row, definition.get(), count);
  row.notInserted = !counted || count <= 0 ? 1 : 0;
  if (row.length < 0) row.length = 0;
  std::vector<OdDbObjectId> formworks;
  CollectFormworks(formworks);
  row.overwrite = OverwriteStateIn(row.mark, formworks) ? 1 : 0;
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
  if (ShownByFilter(definition->objectId()))
    update(&row);
  else
    RemoveMarkFromWindow(row.mark);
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
    ItemState().knownIds.push_back(object->objectId());
    ItemState().knownMarks.push_back(mark);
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
    ItemManagerState& state = ItemState();
    bool listed = false;
    for (size_t i = 0; i < state.knownIds.size(); ++i) {
      if (state.knownIds[i] != object->objectId()) continue;
      listed = true;
      if (state.knownMarks[i] != mark) {
        RemoveMarkFromWindow(state.knownMarks[i]);
        state.knownMarks[i] = mark;
      }
      break;
    }
    if (!listed) KnownDefinitionsSet(object->objectId(), mark);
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

void YlRcItemManagerDocReactor::SendDrawingChange(bool flag) {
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
  if (!document || document != m_document || !document->database()) return;
  SendDrawingChange(false);
  DetachDatabaseReactor(false);
  m_document = nullptr;
}

void YlRcItemManagerEditorReactor::saveComplete(OdDbDatabase*, const char16_t* actualName) {
  SendDrawingName(actualName);
}
