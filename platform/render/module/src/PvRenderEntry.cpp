// PvRender.orx's entry points: the module object registers the commands when the kit initialises it and
// removes their group when it uninitialises it.
#include "PvRender.h"
#include "RxModule.h"
#include "ui/afx.h"

class PvRenderModule : public OdRxModule {
public:
  void initApp() override {
    if (!pvRenderInstance()) pvRenderInstance() = static_cast<HINSTANCE>(sysData());
    registerPvRenderCommands();
  }
  void uninitApp() override { removePvRenderCommands(); }
};

ORVA_UI_DLL_ENTRY()

ODRX_DEFINE_DYNAMIC_MODULE(PvRenderModule)
