// Commands for the item manager's run in the host program: ItemTestPlace places one more bar of mark 1,
// ItemTestRenumber gives mark 1 the number 5 and ItemTestUndo takes the newest change back, both through
// the item manager plug-in's exports.
#include <cstdint>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "win/module.h"

namespace {

constexpr char16_t kGroup[] = u"ITEMTEST";

template <class Fn>
Fn itemExport(const char* name) {
  HMODULE items = GetModuleHandleW(u"PvReoItemManager.orx");
  return items ? reinterpret_cast<Fn>(GetProcAddress(items, name)) : nullptr;
}

void place(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbObjectId definition;
  if (!db || GetBarDefinitionIdByName(u"1", definition) != 0) return;
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = definition;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(bar.get());
}

void renumber(OdEdCommandContext*) {
  auto rename = itemExport<bool (*)(int32_t, int32_t, bool)>("RenameItemEx");
  ovPrintf(u"RenameItemEx 1 5: %d\n", rename ? int(rename(1, 5, false)) : -1);
}

void undo(OdEdCommandContext*) {
  auto undoRecord = itemExport<bool (*)(bool*)>("UndoRecord");
  bool more = true;
  const int result = undoRecord ? int(undoRecord(&more)) : -1;
  ovPrintf(u"UndoRecord: %d more %d\n", result, int(more));
}

class ItemTestCommands : public OdRxModule {
public:
  void initApp() override {
    OdEdCommandStack* commands = odedRegCmds();
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestPlace"), OdString(u"ItemTestPlace"), 0, &place);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestRenumber"), OdString(u"ItemTestRenumber"), 0, &renumber);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestUndo"), OdString(u"ItemTestUndo"), 0, &undo);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(OdString(kGroup)); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ItemTestCommands)
