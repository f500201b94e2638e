// The module PvReoFormwork.orx: loads the base plug-in its classes derive from, then registers the shape
// sub-entities and the string array, which it exports to the other rebar plug-ins.
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "TZStringArray.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"

namespace {

struct ClassRow {
  void (*init)();
  void (*uninit)();
};

const ClassRow kClasses[] = {
    {&YlShArc::rxInit, &YlShArc::rxUninit},           {&YlShCircle::rxInit, &YlShCircle::rxUninit},
    {&YlShEllipse::rxInit, &YlShEllipse::rxUninit},   {&YlShLine::rxInit, &YlShLine::rxUninit},
    {&YlShPoint::rxInit, &YlShPoint::rxUninit},       {&YlShPolyline::rxInit, &YlShPolyline::rxUninit},
    {&TZStringArray::rxInit, &TZStringArray::rxUninit},
};
constexpr int kClassCount = sizeof kClasses / sizeof kClasses[0];

class PvReoFormwork : public OdRxModule {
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
    // Only what this start-up registered: a start-up that stopped early leaves the rest to nobody.
    for (int i = 0; i < m_registered; ++i) kClasses[i].uninit();
    m_registered = 0;
  }

private:
  int m_registered = 0;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoFormwork)
