// The input context of a document (what each entity pick and selection query returned, told to its
// reactors) and double-click editing through the protocol class OvDbDoubleClickEdit.
#include <algorithm>

#include "HostImpl.h"
#include "OvEd.h"
#include "RxDictionary.h"
#include "win/text.h"

// The run-time class descriptors of both classes come from these definitions; desc() gives null
// until rxInit has run, which registerInputClasses relies on.
ODRX_NO_CONS_DEFINE_MEMBERS(OvEdInputContextReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OvDbDoubleClickEdit, OdRxObject)

void OvEdInputContextReactor::endEntsel(int32_t, const OdDbObjectId&, const OdGePoint3d&) {}
// The default bodies are empty, so a reactor overrides just the notifications it wants.
void OvEdInputContextReactor::endNentselPoint(int32_t, const OdDbObjectId&, const OdGePoint3d&) {}
void OvEdInputContextReactor::endSSGet(int32_t, const OdDbObjectIdArray&) {}

void OvDbDoubleClickEdit::startEdit(OdDbEntity*, OdGePoint3d) {}
void OvDbDoubleClickEdit::finishEdit() {}

// The list keeps the bare pointer and owns nothing, so a reactor must be removed before it is
// destroyed. Refusing duplicates means one notification round tells a reactor once.
OdResult OvEdInputPointManager::addInputContextReactor(OvEdInputContextReactor* reactor) {
  if (!reactor) return eInvalidInput;
  if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end()) return eDuplicateKey;
  m_reactors.push_back(reactor);
  return eOk;
}

// Null needs no check of its own: it can't have been added, so it ends as eKeyNotFound.
OdResult OvEdInputPointManager::removeInputContextReactor(OvEdInputContextReactor* reactor) {
  auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (it == m_reactors.end()) return eKeyNotFound;
  m_reactors.erase(it);
  return eOk;
}

OdResult OvEdInputPointManager::addPointMonitor(OvEdInputPointMonitor* monitor) {
  if (!monitor) return eInvalidInput;
  if (std::find(m_monitors.begin(), m_monitors.end(), monitor) != m_monitors.end()) return eDuplicateKey;
  m_monitors.push_back(monitor);
  return eOk;
}

OdResult OvEdInputPointManager::removePointMonitor(OvEdInputPointMonitor* monitor) {
  auto it = std::find(m_monitors.begin(), m_monitors.end(), monitor);
  if (it == m_monitors.end()) return eKeyNotFound;
  m_monitors.erase(it);
  return eOk;
}

// The manager is part of the document's own data, so the pointer must not be deleted or kept
// beyond the document.
OvEdInputPointManager* OvApDocument::inputPointManager() const { return &m_impl->inputPoints; }

namespace ovhost {

namespace {
// The class of the other program's name: a class of its own under ours, so that both names answer.
OdRxClass* g_otherName = nullptr;

// A copy of the list: a reactor may remove itself (or add another) as it is told.
template <class F>
void forEachInputReactor(F f) {
  if (!host().current) return;
  // A reactor removed during the round is still told from this copy; one added during it waits for
  // the next round.
  const std::vector<OvEdInputContextReactor*> list = host().current->inputPoints.inputContextReactors();
  for (OvEdInputContextReactor* r : list) f(r);
}
}  // namespace

void notifyEndPick(bool nested, int32_t status, const OdDbObjectId& picked, const OdGePoint3d& point) {
  forEachInputReactor([&](OvEdInputContextReactor* r) {
    if (nested) r->endNentselPoint(status, picked, point);
    else r->endEntsel(status, picked, point);
  });
}

// The array is built once and handed to each reactor in turn; an empty selection is told too, with
// an empty array.
void notifyEndSelection(int32_t status, const std::vector<OdDbObjectId>& selected) {
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : selected) ids.append(id);
  forEachInputReactor([&](OvEdInputContextReactor* r) { r->endSSGet(status, ids); });
}

// OvDbDoubleClickEdit must be initialised before the second name, whose class takes its descriptor
// as parent. The checks make a repeated call harmless.
void registerInputClasses() {
  if (!OvDbDoubleClickEdit::desc()) OvDbDoubleClickEdit::rxInit();
  if (!OvEdInputPointMonitor::desc()) OvEdInputPointMonitor::rxInit();
  if (!g_otherName) g_otherName = ::newOdRxClass(OdString(u"AcDbDoubleClickEdit"), OvDbDoubleClickEdit::desc());
}

// The derived class goes before its parent, and clearing the pointer lets a later registration
// create it again.
void unregisterInputClasses() {
  if (g_otherName) ::deleteOdRxClass(g_otherName);
  g_otherName = nullptr;
  if (OvDbDoubleClickEdit::desc()) OvDbDoubleClickEdit::rxUninit();
  if (OvEdInputPointMonitor::desc()) OvEdInputPointMonitor::rxUninit();
}

// The word is matched without regard to case, and a blank must follow it. "DBLCLICK  10,20" has
// its first blank at 8 and its pick from 10, giving "10,20"; "dblclick" alone returns false and
// leaves pick untouched, while "dblclick " returns true with an empty pick.
bool splitDoubleClickLine(const std::u16string& typed, std::u16string& pick) {
  const size_t blank = typed.find(u' ');
  if (blank == std::u16string::npos || win::compareNoCase(typed.substr(0, blank), u"dblclick") != 0) return false;
  const size_t from = typed.find_first_not_of(u' ', blank);
  pick = from == std::u16string::npos ? std::u16string() : typed.substr(from);
  return true;
}

// False comes with a text in lastFailure; true also covers an entity that has nothing to edit.
bool doubleClick(const std::u16string& pick) {
  Host& h = host();
  if (!h.current) {
    h.lastFailure = u"No drawing is open.";
    return false;
  }
  OdGePoint3d at;
  const OdDbObjectId id = entityFromPick(pick, &at);
  if (id.isNull()) {
    h.lastFailure = u"Not an entity: " + pick + u".";
    return false;
  }
  // The selection is replaced before the edit starts, so it stays changed even if the edit fails.
  h.pickFirst = {id};
  selectionChanged();
  try {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
    if (entity.isNull()) return true;
    // queryX hands over a counted reference; attaching takes it without adding another, so the
    // extension is released exactly once.
    OdRxObjectPtr extension(entity->queryX(OvDbDoubleClickEdit::desc()), kOdRxObjAttach);
    OvDbDoubleClickEdit* edit = static_cast<OvDbDoubleClickEdit*>(extension.get());
    if (!edit) return true;  // a class without double-click editing: nothing happens
    OdGeMatrix3d toWorld;
    ovedGetCurrentUCS(toWorld);
    // The pick point is in user coordinates, startEdit gets world ones: with the UCS origin at
    // 5,0,0 and unrotated axes, 1,2,0 becomes 6,2,0. The entity is open for read only here.
    edit->startEdit(entity.get(), at.transformBy(toWorld));
    edit->finishEdit();
  } catch (const OdError& e) {
    h.lastFailure = u"Double-click failed: " + std::u16string(e.description().c_str());
    return false;
  } catch (const std::exception& e) {
    h.lastFailure = u"Double-click failed: " + win::utf8ToUtf16(e.what());
    return false;
  }
  return true;
}

}  // namespace ovhost
