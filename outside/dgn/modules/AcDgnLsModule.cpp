// AcDgnLS.tx: the kit module of the line-style definitions of the DGN kit.
#include "DgElements.h"
#include "RxModule.h"

class AcDgnLsModule : public OdRxModule {
public:
  void initApp() override { odDgInitializeLineStyles(); }
  void uninitApp() override { odDgUninitializeLineStyles(); }
};

ODRX_DEFINE_DYNAMIC_MODULE(AcDgnLsModule)
