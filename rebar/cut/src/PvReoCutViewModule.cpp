// PvReoCutView.orx: loads the base plug-in its classes derive from, then registers the cut view, the bar
// cut, the ring cut, the row cut, the cut line mark and the scale label, which the other rebar plug-ins link against, and
// hooks its editor reactor into the host editor and its document reactor into the document manager; each
// drawing gets its database reactor through PvReoLoadDwg, those open already at the start.
#include "OvEd.h"
#include "RxClassTable.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewReactors.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewScale.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcCutView::rxInit, &YlRcCutView::rxUninit},
    {&YlRcBarCut::rxInit, &YlRcBarCut::rxUninit},
    {&YlRcBarCutRing::rxInit, &YlRcBarCutRing::rxUninit},
    {&YlRcBarRowCut::rxInit, &YlRcBarRowCut::rxUninit},
    {&YlRcCutViewMark::rxInit, &YlRcCutViewMark::rxUninit},
    {&YlRcCutViewScale::rxInit, &YlRcCutViewScale::rxUninit},
};

class PvReoCutView : public OdRxModule {
public:
  void initApp() override {
    if (!odrxDynamicLinker()) return;
    m_classes.start();
    StartCutViewReactors();
    m_started = true;
  }
  void uninitApp() override {
    m_classes.stop();
    if (m_started) StopCutViewReactors();
    m_started = false;
  }

private:
  RxClassTable<sizeof kClasses / sizeof kClasses[0]> m_classes{kClasses};
  bool m_started = false;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoCutView)
