// A test plug-in for the host program: it calls the layer manager's exports by plain name, as the other
// plug-ins do, and prints one line of what each gave; it also makes a layer of the bars' group that the
// standard does not know, with a line on it.
#include <cstdint>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "win/module.h"

namespace {

const char16_t kGroup[] = u"LAYER_UI_PROBE";

// The export of the layer manager plug-in, found as the callers find it; the plug-in loaded if the
// loader did not load it yet.
template <class F>
F exportOf(const char* name) {
  HMODULE module = GetModuleHandleW(u"PvReoLayerManager.orx");
  if (!module) {
    odrxDynamicLinker()->loadModule(OdString(u"PvReoLayerManager.orx"));
    module = GetModuleHandleW(u"PvReoLayerManager.orx");
  }
  return module ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// The layer sets dialog of key word 2.
void params(OdEdCommandContext*) {
  auto f = exportOf<int32_t (*)(uint16_t, int32_t)>("ParamsGroup");
  ovPrintf(u"PARAMS %d\n", f ? int(f(2, 0)) : -100);
}

// The layer of key word 2's current user with its colour, as a bar placed now takes it, made in the drawing.
void current(OdEdCommandContext*) {
  auto name = exportOf<uint8_t (*)(uint16_t, char16_t*, int32_t, int32_t, uint8_t)>("GetGroupLayerName");
  auto colour = exportOf<uint16_t (*)(void*, const char16_t*, uint16_t)>("FindColorUser");
  auto make = exportOf<OdDbStub* (*)(const char16_t*, uint16_t, uint16_t, const char16_t*)>("MakeConcreteLayer");
  auto user = exportOf<uint8_t (*)(const char16_t*, uint16_t, char16_t*)>("GetKeyWordUser");
  if (!name || !colour || !make || !user) {
    ovPrintf(u"CURRENT missing\n");
    return;
  }
  char16_t layer[100] = {}, who[260] = {};
  const int ok = name(2, layer, 100, 1, 0);
  user(layer, 2, who);
  const uint16_t c = colour(nullptr, who, 2);
  const bool made = make(layer, 2, c, u"CONTINUOUS") != nullptr;
  ovPrintf(u"CURRENT %d %s %d made=%d\n", ok, layer, int(c), made ? 1 : 0);
}

// The layer chosen in the dialog of key word 2.
void choose(OdEdCommandContext*) {
  auto name = exportOf<uint8_t (*)(uint16_t, char16_t*, int32_t, int32_t, uint8_t)>("GetGroupLayerName");
  char16_t layer[100] = {};
  const int ok = name ? name(2, layer, 100, 1, 1) : -100;
  ovPrintf(u"CHOSEN %d %s\n", ok, layer);
}

OdDbDatabase* db() { return oddbHostAppServices()->workingDatabase(); }

// A layer of the bars' group that is no user of the standard, BAR_OLD, with a line on it.
void oldLayer(OdEdCommandContext*) {
  OdDbLayerTablePtr table = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(u"BAR_OLD"));
  const OdDbObjectId layerId = table->add(layer.get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(100, 0, 0));
  line->setLayer(layerId);
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(line.get());
  ovPrintf(u"OLD made\n");
}

// The layer standard of the drawing for editing: the groups dialog.
void setLayers(OdEdCommandContext*) {
  auto f = exportOf<void (*)(void*)>("SetConcreteLayer");
  if (f) f(nullptr);
  ovPrintf(u"SET %d\n", f ? 1 : 0);
}

class LayerUiProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"LUPARAMS", u"LUPARAMS", OdEdCommand::kModal, params);
    odedRegCmds()->addCommand(kGroup, u"LUCURRENT", u"LUCURRENT", OdEdCommand::kModal, current);
    odedRegCmds()->addCommand(kGroup, u"LUCHOOSE", u"LUCHOOSE", OdEdCommand::kModal, choose);
    odedRegCmds()->addCommand(kGroup, u"LUOLD", u"LUOLD", OdEdCommand::kModal, oldLayer);
    odedRegCmds()->addCommand(kGroup, u"LUSET", u"LUSET", OdEdCommand::kModal, setLayers);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(LayerUiProbe)
