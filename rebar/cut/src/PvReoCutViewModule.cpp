// PvReoCutView.orx: loads the base plug-in its classes derive from, then registers the bar cut and the
// cut view, which the other rebar plug-ins link against.
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"

namespace {

struct ClassRow {
  void (*init)();
  void (*uninit)();
};

const ClassRow kClasses[] = {
    {&YlRcBarCut::rxInit, &YlRcBarCut::rxUninit},
    {&YlRcCutView::rxInit, &YlRcCutView::rxUninit},
};
constexpr int kClassCount = sizeof kClasses / sizeof kClasses[0];

class PvReoCutView : public OdRxModule {
public:
  void initApp() override {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) linker->loadModule(OdString(u"PvReoBase.orx"), false);
    for (int i = 0; i < kClassCount; ++i) {
      kClasses[i].init();
      m_registered = i + 1;
    }
  }
  void uninitApp() override {
    // Only what this start-up registered.
    for (int i = m_registered; i-- > 0;) kClasses[i].uninit();
    m_registered = 0;
  }

private:
  int m_registered = 0;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoCutView)
