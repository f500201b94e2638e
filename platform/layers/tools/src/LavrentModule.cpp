// Lavrent.orx: the module object and the registration of the layer tools' commands.
#include "EdCommandStack.h"
#include "LayerFreeze.h"
#include "OrvaCommon.h"
#include "RxModule.h"
#include "ui/afx.h"

namespace {

const char16_t* const kFreezeGroup = u"LAYERFREEZE";

void layerFreezeCommand(OdEdCommandContext*) { RunLayerFreeze(); }

}  // namespace

ORVA_UI_DLL_ENTRY()

// The kit's module; every kit object is also a PVTCInterface, whose link is the module itself.
class LavrentModule : public OdRxModule {
public:
  void initApp() override {
    CommandUtils::registerCommand(kFreezeGroup, u"LAYFRZ", u"LAYFRZ", 2, &layerFreezeCommand, nullptr);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(OdString(kFreezeGroup)); }
};

ODRX_DEFINE_DYNAMIC_MODULE(LavrentModule)
