// PvReoBarSummary.orx: registers the bar scheme and the scheme of a bar cut, which the bar plug-in links
// against, and gives the other plug-ins the replacement of a mark's placed bars by name.
#include "RxClassTable.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcBarSummary::rxInit, &YlRcBarSummary::rxUninit},
    {&YlRcBarSummaryCut::rxInit, &YlRcBarSummaryCut::rxUninit},
};

class PvReoBarSummary : public OdRxModule {
public:
  void initApp() override { m_classes.start(); }
  void uninitApp() override { m_classes.stop(); }

private:
  RxClassTable<sizeof kClasses / sizeof kClasses[0]> m_classes{kClasses};
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoBarSummary)
