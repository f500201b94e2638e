// The module PvReoFormwork.orx: loads the base plug-in its classes derive from, then registers the owner
// of shapes, the formwork, its cuts, the shape sub-entities, the 2D cut and the string array, which it exports to the other rebar plug-ins.
#include "OdError.h"
#include "RxClassTable.h"
#include "TZStringArray.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcOwner.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcOwner::rxInit, &YlRcOwner::rxUninit},
    {&YlRcFormwork::rxInit, &YlRcFormwork::rxUninit},
    {&YlRcFormworkCut::rxInit, &YlRcFormworkCut::rxUninit},
    {&YlShArc::rxInit, &YlShArc::rxUninit},
    {&YlShCircle::rxInit, &YlShCircle::rxUninit},
    {&YlShEllipse::rxInit, &YlShEllipse::rxUninit},
    {&YlShLine::rxInit, &YlShLine::rxUninit},
    {&YlShPoint::rxInit, &YlShPoint::rxUninit},
    {&YlShPolyline::rxInit, &YlShPolyline::rxUninit},
    {&YlRcFormworkCut2d::rxInit, &YlRcFormworkCut2d::rxUninit},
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
