// PvReoCutView.orx: loads the base plug-in its classes derive from, then registers the bar cut, the row
// cut, the cut view and the cut line mark, which the other rebar plug-ins link against.
#include "RxClassTable.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcBarCut::rxInit, &YlRcBarCut::rxUninit},
    {&YlRcBarRowCut::rxInit, &YlRcBarRowCut::rxUninit},
    {&YlRcCutView::rxInit, &YlRcCutView::rxUninit},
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
