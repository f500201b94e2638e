// PvRender.orx: the module object, the shared command-object form and the registration of the commands.
#include <vector>

#include "OrvaCommon.h"
#include "PvLightCommands.h"
#include "PvRender.h"
#include "ui/afx.h"

// Returned by reference because initApp stores the handle through it; it is null until then.
HINSTANCE& pvRenderInstance() {
  static HINSTANCE handle = nullptr;
  return handle;
}

std::u16string pvRenderText(uint32_t id, const char16_t* defaultText) {
  std::u16string text;
  PvPrompts::getPrompt(text, id, kPvRenderContext, 0, true, defaultText);
  return text;
}

// With no instance known yet the current handle stays in place. The destructor puts back the saved
// one in either case, so nested objects unwind correctly in stack order.
PvRenderResources::PvRenderResources() : m_saved(AfxGetResourceHandle()) {
  if (pvRenderInstance()) AfxSetResourceHandle(pvRenderInstance());
}
PvRenderResources::~PvRenderResources() { AfxSetResourceHandle(m_saved); }

PvRenderCommandBase::PvRenderCommandBase(const OdChar* localName, const OdChar* globalName)
    : m_localName(localName), m_globalName(globalName), m_groupName(kPvRenderGroup) {}

PvRenderCommandBase::~PvRenderCommandBase() {
  m_localName.empty();
  m_globalName.empty();
  m_groupName.empty();
}

namespace {

template <class Command>
OdEdCommandPtr makeCommand() {
  return OdRxObjectImpl<Command, OdEdCommand>::createObject();
}

const PvRenderCommandRow kTable[] = {
    {u"RENDER", 204, u"_RENDER", &makeCommand<PvRenderCommand>},
    {u"POINTLIGHT", 201, u"_POINTLIGHT", &makeCommand<PvPointLightCommand>},
    {u"SPOTLIGHT", 202, u"_SPOTLIGHT", &makeCommand<PvSpotLightCommand>},
    {u"WEBLIGHT", 203, u"_WEBLIGHT", &makeCommand<PvWebLightCommand>},
    {u"MATERIALS", 200, u"_MATERIALS", &makeCommand<PvMaterialsCommand>},
};

}  // namespace

const PvRenderCommandRow* pvRenderCommandTable(int32_t& count) {
  count = static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0]));
  return kTable;
}

void registerPvRenderCommands() {
  std::vector<OdEdCommandPtr> made;
  for (const PvRenderCommandRow& row : kTable) {
    if (!row.make) continue;
    OdEdCommandPtr command = row.make();
    made.push_back(command);
    // This cast is unchecked: a class added to the table must derive from PvRenderCommandBase.
    auto* named = static_cast<PvRenderCommandBase*>(command.get());
    named->setGroupName(kPvRenderGroup);
    named->setGlobalName(row.globalName);
    const std::u16string local = pvRenderText(row.textId, row.localName);
    // An empty text keeps the local name that the command's constructor gave it.
    if (!local.empty()) named->setLocalName(OdString(local));
    CommandUtils::registerCommand(command.get());
  }
}

// Removal goes by group name alone, so it reaches the commands only while registration files them
// under the same kPvRenderGroup.
void removePvRenderCommands() { odedRegCmds()->removeGroup(OdString(kPvRenderGroup)); }

