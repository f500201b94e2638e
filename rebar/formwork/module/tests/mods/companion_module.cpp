// A companion module of the formwork plug-in (PvReoDoubleClick.orx or PvReoLog.orx, by COMPANION_NAME):
// it only says on the command line when it starts and stops, so that tests see what was loaded.
#include "OvHost.h"
#include "RxModule.h"

namespace {

class CompanionModule : public OdRxModule {
public:
  void initApp() override { ovPrintf(u"%s loaded\n", COMPANION_NAME); }
  void uninitApp() override { ovPrintf(u"%s unloaded\n", COMPANION_NAME); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CompanionModule)
