// PvReoDescription.orx: so far the crossing pick that the other plug-ins call by name; no classes yet.
#include "RxModule.h"

namespace {

class PvReoDescription : public OdRxModule {
public:
  void initApp() override {}
  void uninitApp() override {}
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoDescription)
