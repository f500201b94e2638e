// A plug-in of the tests' concrete description, for the host program: it registers the class on top of
// the description plug-in, which must be loaded first.
#include "RxModule.h"
#include "test_description.h"

namespace {

class DescriptionTestPlugIn : public OdRxModule {
public:
  void initApp() override { TestDescription::rxInit(); }
  void uninitApp() override { TestDescription::rxUninit(); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DescriptionTestPlugIn)
