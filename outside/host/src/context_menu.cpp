// Object context menus: handlers registered by class, and RCLICK, the right-click on picked entities
// with the user's choice from the menu (docs/scripts.md).
#include <algorithm>
#include <utility>
#include <vector>

#include "EdCommandStack.h"
#include "HostImpl.h"
#include "HostWindows.h"
#include "OvEd.h"
#include "win/text.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OvEdUIContext, OdRxObject)

void* OvEdUIContext::menuForSelection(const OdRxClass*, const OdDbObjectIdArray&) { return nullptr; }
void OvEdUIContext::runMenuCommand(uint32_t) {}
void OvEdUIContext::updateMenu() {}

namespace {

struct Registration {
  const OdRxClass* cls;
  OvEdUIContext* context;
};

std::vector<Registration>& registrations() {
  static std::vector<Registration> list;
  return list;
}

ovhost::ContextMenuRunner& runner() {
  static ovhost::ContextMenuRunner r;
  return r;
}

}  // namespace

bool ovedAddObjectContextMenu(const OdRxClass* cls, OvEdUIContext* context, const void*) {
  if (!cls || !context) return false;
  for (const Registration& r : registrations())
    if (r.cls == cls && r.context == context) return false;
  registrations().push_back({cls, context});
  return true;
}

bool ovedRemoveObjectContextMenu(const OdRxClass* cls, OvEdUIContext* context) {
  auto& list = registrations();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Registration& r) { return r.cls == cls && r.context == context; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

namespace ovhost {

void setContextMenuRunner(ContextMenuRunner r) { runner() = std::move(r); }

size_t objectContextMenuCount() { return registrations().size(); }

namespace {

// RCLICK: the picked entities, then the command id chosen from the menu (Enter: dismissed).
void rclickCommand(OdEdCommandContext*) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  std::u16string picks;
  if (!readAnswer(u"Select objects to right-click: ", picks)) throw OdEdCancel();
  OdDbObjectIdArray ids;
  size_t pos = 0;
  while (pos < picks.size()) {
    size_t next = picks.find(u" #", pos + 1);
    std::u16string pick = picks.substr(pos, next == std::u16string::npos ? std::u16string::npos : next - pos);
    OdDbObjectId id = entityFromPick(pick, nullptr);
    if (id.isNull()) throw CommandFailure{u"Not an entity: " + pick + u"."};
    ids.append(id);
    if (next == std::u16string::npos) break;
    pos = next + 1;
  }
  if (ids.isEmpty()) throw CommandFailure{u"Nothing was picked."};
  std::u16string choiceText;
  if (!readAnswer(u"Enter menu choice: ", choiceText)) throw OdEdCancel();
  double value = 0;
  uint32_t choice = 0;
  if (!choiceText.empty()) {
    if (!parseReal(choiceText, value) || value < 0 || value > 0xFFFF || value != static_cast<int>(value))
      throw CommandFailure{u"Bad menu choice " + choiceText + u"."};
    choice = static_cast<uint32_t>(value);
  }
  OdDbEntityPtr first = OdDbEntity::cast(ids[0].openObject());
  OdRxClass* cls = first.isNull() ? nullptr : first->isA();
  first.release();
  // A copy: a handler may register or remove handlers meanwhile.
  const std::vector<Registration> list = registrations();
  for (const Registration& r : list) {
    if (!cls || !cls->isDerivedFrom(r.cls)) continue;
    void* menu = r.context->menuForSelection(r.cls, ids);
    if (!menu) continue;
    const uint32_t chosen = runner() ? runner()(menu, choice) : choice;
    if (chosen != 0) r.context->runMenuCommand(chosen);
    return;
  }
  ovPrintf(u"No context menu.\n");
}

}  // namespace

void registerContextMenuCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"RCLICK", u"RCLICK", OdEdCommand::kModal, rclickCommand);
}

// "rclick #h [#h...] [choice]" on one line: the command, the picks and the choice.
bool splitRclickLine(const std::u16string& typed, std::u16string& command, std::vector<std::u16string>& answers) {
  std::vector<std::u16string> words;
  for (size_t pos = 0; pos < typed.size();) {
    size_t blank = typed.find(u' ', pos);
    if (blank == std::u16string::npos) blank = typed.size();
    if (blank > pos) words.push_back(typed.substr(pos, blank - pos));
    pos = blank + 1;
  }
  if (words.size() < 2 || win::compareNoCase(words[0], u"rclick") != 0) return false;
  command = words[0];
  std::u16string picks, choice;
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i][0] != u'#') {
      choice = words[i];
      break;
    }
    picks += (picks.empty() ? u"" : u" ") + words[i];
  }
  answers = {picks, choice};
  return true;
}

}  // namespace ovhost
