// The module PvReoFormwork.orx: loads the base plug-in its classes derive from, then registers the owners
// of shapes, the shape sub-entities and the string array, which it exports to the other rebar plug-ins.
#include "OdError.h"
#include "RxClassTable.h"
#include "TZStringArray.h"
#include "YlRcFormworkCut.h"
#include "YlRcOwner.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcOwner::rxInit, &YlRcOwner::rxUninit},       {&YlRcFormworkCut::rxInit, &YlRcFormworkCut::rxUninit},
    {&YlShArc::rxInit, &YlShArc::rxUninit},           {&YlShCircle::rxInit, &YlShCircle::rxUninit},
    {&YlShEllipse::rxInit, &YlShEllipse::rxUninit},   {&YlShLine::rxInit, &YlShLine::rxUninit},
    {&YlShPoint::rxInit, &YlShPoint::rxUninit},       {&YlShPolyline::rxInit, &YlShPolyline::rxUninit},
    {&TZStringArray::rxInit, &TZStringArray::rxUninit},
};

class PvReoFormwork : public OdRxModule {
public:
  void initApp() override { m_classes.start(); }
  void uninitApp() override { m_classes.stop(); }

private:
  RxClassTable<sizeof kClasses / sizeof kClasses[0]> m_classes{kClasses};
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoFormwork)
