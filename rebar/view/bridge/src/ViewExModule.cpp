// PvReoViewEx.orx: the module object. The plug-in answers its callers by name (ReadObjects, ReadViewDir);
// it registers nothing yet.
#include "RxModule.h"

class PvReoViewEx : public OdRxModule {
public:
    void initApp() override {}
    void uninitApp() override {}
};

ODRX_DEFINE_DYNAMIC_MODULE(PvReoViewEx)
