// TG_Db.tx: the kit module of the DGN database classes.
#include "DgDatabase.h"
#include "RxModule.h"

class TgDbModule : public OdRxModule {
public:
  void initApp() override { odDgInitialize(); }
  void uninitApp() override { odDgUninitialize(); }
};

ODRX_DEFINE_DYNAMIC_MODULE(TgDbModule)
