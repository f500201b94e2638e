// PvReoBar.orx: the module object, the class table and the entry points other modules bind by name.
#include "BarDialogLibraries.h"
#include "BarsInNoCut.h"
#include "EqualShapes.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoBarDefinition.h"
#include "RxDynamicLinker.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarRowVarReference.h"
#include "YlQbBarPreviews.h"
#include "YlRcDraw.h"
#include "YlTzMarkers.h"

namespace {

// One row of the class table: a class whose code is not built yet has no registration and is skipped.
struct PvReoBarClassRow {
  const char16_t* name;
  void (*rxInit)();
  void (*rxUninit)();
};

// The rows in registration order. Rows without functions belong to classes whose code comes with later
// parts of the plug-in; the part that builds a class fills its row.
const PvReoBarClassRow kClassTable[kPvReoBarClassCount] = {
    {u"YlRcBarDefinition", &YlRcBarDefinition::rxInit, &YlRcBarDefinition::rxUninit},
    {u"YlRcBarDefinitionRing", &YlRcBarDefinitionRing::rxInit, &YlRcBarDefinitionRing::rxUninit},
    {u"YlRcBarDefinitionSpring", &YlRcBarDefinitionSpring::rxInit, &YlRcBarDefinitionSpring::rxUninit},
    {u"YlRcBarDefinitionSpatial", &YlRcBarDefinitionSpatial::rxInit, &YlRcBarDefinitionSpatial::rxUninit},
    {u"YlRcBarDefinitionBinder", &YlRcBarDefinitionBinder::rxInit, &YlRcBarDefinitionBinder::rxUninit},
    {u"YlRcBarYardDefinition", &YlRcBarYardDefinition::rxInit, &YlRcBarYardDefinition::rxUninit},
    {u"YlRcBarYardDefinitionRing", &YlRcBarYardDefinitionRing::rxInit, &YlRcBarYardDefinitionRing::rxUninit},
    {u"YlRcBarYardDefinitionSpring", &YlRcBarYardDefinitionSpring::rxInit, &YlRcBarYardDefinitionSpring::rxUninit},
    {u"YlRcBarYardDefinitionSpatial", &YlRcBarYardDefinitionSpatial::rxInit, &YlRcBarYardDefinitionSpatial::rxUninit},
    {u"YlRcBarYardDefinitionBinder", &YlRcBarYardDefinitionBinder::rxInit, &YlRcBarYardDefinitionBinder::rxUninit},
    {u"YlRcBarBaseDefinition", &YlRcBarBaseDefinition::rxInit, &YlRcBarBaseDefinition::rxUninit},
    {u"YlRcBarItemsDef", &YlRcBarItemsDef::rxInit, &YlRcBarItemsDef::rxUninit},
    {u"YlRcBarYardItemsDef", &YlRcBarYardItemsDef::rxInit, &YlRcBarYardItemsDef::rxUninit},
    {u"YlRcBarReference", &YlRcBarReference::rxInit, &YlRcBarReference::rxUninit},
    {u"YlRcBarRowReference", &YlRcBarRowReference::rxInit, &YlRcBarRowReference::rxUninit},
    {u"YlRcBarRowVarReference", &YlRcBarRowVarReference::rxInit, &YlRcBarRowVarReference::rxUninit},
    {u"YlTzArrow", &YlTzArrow::rxInit, &YlTzArrow::rxUninit},
    {u"YlTzCross", &YlTzCross::rxInit, &YlTzCross::rxUninit},
    {u"YlQbBarHalfCircle", &YlQbBarHalfCircle::rxInit, &YlQbBarHalfCircle::rxUninit},
    {u"YlQbBarRhomboid", &YlQbBarRhomboid::rxInit, &YlQbBarRhomboid::rxUninit},
    {u"YlQbBarTrapezoid", &YlQbBarTrapezoid::rxInit, &YlQbBarTrapezoid::rxUninit},
    {u"YlQbBarPolyline", &YlQbBarPolyline::rxInit, &YlQbBarPolyline::rxUninit},
};

}  // namespace

void PvReoBarDefinition::initApp() {
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker) return;
  // The base classes the plug-in's classes derive from. A failed load is the kit's to report; start-up
  // goes on and the registrations that need the base fail in the kit.
  if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) {
    try {
      linker->loadModule(OdString(u"PvReoBase.orx"), false);
    } catch (const OdError& e) {
      ovPrintf(u"%s\n", e.description().c_str());
    }
  }
  // A class registered twice throws the kit's error 313 here, before anything else changes.
  for (int i = 0; i < kPvReoBarClassCount; ++i) {
    if (!kClassTable[i].rxInit) continue;
    kClassTable[i].rxInit();
    m_registered[i] = true;
  }
  // The drawing adaptor's traits come after the table, so that the table's order stays its own.
  YlRcDrawTraits::rxInit();
  m_drawTraitsRegistered = true;
  m_reactor = OdRxObjectImpl<YlRcBarEditorReactor>::createObject();
  if (OvEditor* editor = ovEditor) editor->addReactor(m_reactor.get());
}

void PvReoBarDefinition::uninitApp() {
  // The dialog libraries the commands kept loaded go first, while all they may use is still there.
  ReleaseDialogLibraries();
  StopWatchingBarsInNoCut();
  StopWatchingEqualShapes();
  if (m_drawTraitsRegistered) {
    m_drawTraitsRegistered = false;
    YlRcDrawTraits::rxUninit();
  }
  for (int i = kPvReoBarClassCount - 1; i >= 0; --i) {
    if (!m_registered[i]) continue;
    m_registered[i] = false;
    kClassTable[i].rxUninit();
  }
  if (m_reactor.isNull()) return;
  if (OvEditor* editor = ovEditor) editor->removeReactor(m_reactor.get());
  m_reactor.release();
}

ODRX_DEFINE_DYNAMIC_MODULE(PvReoBarDefinition)

// Entry points without behaviour: other deliverables resolve them by name in this file, some all or
// nothing, so each must exist.
extern "C" {
PVREOBAR_API void ChangeCover() {}
// The level dialogs' exchange delivers and takes nothing, but answers as its callers decide on it: the
// level-one list opens empty and level two with its three lengths zeroed.
PVREOBAR_API bool GetDataLevel2(double*, double*, double*) { return true; }
PVREOBAR_API bool GetSegments(void (*)(double, void*, void*)) { return true; }
PVREOBAR_API bool GetSegments2(void (*)(void*)) { return true; }
PVREOBAR_API void SetDataLevel1() {}
PVREOBAR_API void SetDataLevel2(double*, double*, double*) {}
PVREOBAR_API void SetPositionAdjust() {}
PVREOBAR_API void SettingCover() {}
PVREOBAR_API void RFBinding() {}
PVREOBAR_API void AdjustBars() {}
PVREOBAR_API void SettingView() {}
}
