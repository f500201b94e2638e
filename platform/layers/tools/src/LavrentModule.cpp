// Lavrent.orx: the module object and the registration of the layer tools' commands.
#include "EdCommandStack.h"
#include "LayerFreeze.h"
#include "LayerStateDialogs.h"
#include "OrvaCommon.h"
#include "RxModule.h"
#include "ui/afx.h"
#include "win/module.h"

namespace {

const char16_t* const kStateGroup = u"LAYERSTATE";
const char16_t* const kFreezeGroup = u"LAYERFREEZE";

void layerFreezeCommand(OdEdCommandContext*) { RunLayerFreeze(); }

// The manager with the plug-in's own templates and texts.
void layerStateCommand(OdEdCommandContext*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  HINSTANCE instance = AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
  if (!instance) instance = GetModuleHandleW(u"Lavrent.orx");
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(instance);
  RunLayerStatesManager();
  AfxSetResourceHandle(previous);
}

}  // namespace

ORVA_UI_DLL_ENTRY()

// The kit's module; every kit object is also a PVTCInterface, whose link is the module itself.
class LavrentModule : public OdRxModule {
public:
  void initApp() override {
    CommandUtils::registerCommand(kStateGroup, u"LAYERSTATE", u"LAYERSTATE", 2, &layerStateCommand, nullptr);
    CommandUtils::registerCommand(kFreezeGroup, u"LAYFRZ", u"LAYFRZ", 2, &layerFreezeCommand, nullptr);
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(OdString(kStateGroup));
    odedRegCmds()->removeGroup(OdString(kFreezeGroup));
  }
};

ODRX_DEFINE_DYNAMIC_MODULE(LavrentModule)
