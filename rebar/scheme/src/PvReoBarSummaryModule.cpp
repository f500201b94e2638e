// PvReoBarSummary.orx: registers the bar scheme, the scheme of a bar cut, the spatial and the ring scheme, which the bar plug-in links
// against, and installs the reactors that keep every scheme true to its bars.
#include "OdError.h"
#include "OvHost.h"
#include "RxClassTable.h"
#include "RxDynamicLinker.h"
#include "SummaryReactors.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcBarSummary::rxInit, &YlRcBarSummary::rxUninit},
    {&YlRcBarSummaryCut::rxInit, &YlRcBarSummaryCut::rxUninit},
    {&YlRcBarSummarySpatial::rxInit, &YlRcBarSummarySpatial::rxUninit},
    {&YlRcBarSummaryRing::rxInit, &YlRcBarSummaryRing::rxUninit},
    {&YlRcBarSummarySpring::rxInit, &YlRcBarSummarySpring::rxUninit},
};

class PvReoBarSummary : public OdRxModule {
public:
  // The base plug-in's classes are the schemes' parents and the description plug-in's their bubbles: both
  // are brought up first. A failed load is the kit's to report. Without a linker nothing starts.
  void initApp() override {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    for (const char16_t* module : {u"PvReoBase.orx", u"PvReoDescription.orx"}) {
      try {
        if (linker->getModule(OdString(module)).isNull()) linker->loadModule(OdString(module), false);
      } catch (const OdError& e) {
        ovPrintf(u"%s\n", e.description().c_str());
      }
    }
    m_classes.start();
    StartSummaryReactors();
  }
  // The classes go first, then the document reactor before the editor reactor, as they came; the drawings
  // still attached lose their reactors too, whose code goes with the module.
  void uninitApp() override {
    m_classes.stop();
    StopSummaryReactors();
  }

private:
  RxClassTable<sizeof kClasses / sizeof kClasses[0]> m_classes{kClasses};
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoBarSummary)
