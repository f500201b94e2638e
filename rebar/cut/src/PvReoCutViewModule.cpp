// PvReoCutView.orx: loads the base plug-in its classes derive from, then registers the cut view, the bar
// cut, the ring cut, the row cut and the cut line mark, which the other rebar plug-ins link against.
#include "RxClassTable.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcCutView::rxInit, &YlRcCutView::rxUninit},
    {&YlRcBarCut::rxInit, &YlRcBarCut::rxUninit},
    {&YlRcBarCutRing::rxInit, &YlRcBarCutRing::rxUninit},
    {&YlRcBarRowCut::rxInit, &YlRcBarRowCut::rxUninit},
    {&YlRcCutViewMark::rxInit, &YlRcCutViewMark::rxUninit},
};

class PvReoCutView : public OdRxModule {
public:
  void initApp() override { m_classes.start(); }
  void uninitApp() override { m_classes.stop(); }

private:
  RxClassTable<sizeof kClasses / sizeof kClasses[0]> m_classes{kClasses};
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoCutView)
