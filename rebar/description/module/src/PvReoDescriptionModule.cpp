// PvReoDescription.orx: the module object. It brings up the base plug-in, then registers the description
// and row dimension classes; the crossing pick and the other entry points are found by name.
#include "OdError.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "YlShBarArcDescription.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescription.h"
#include "YlShBarDescriptionPlain.h"
#include "YlShBarLineDescription.h"
#include "YlShBarSideDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShDescription.h"

namespace {

// One row of the class table: a class whose code is not built yet has no registration and is skipped,
// so the module loads at every stage. The folder that builds a class fills its row.
struct DescriptionClassRow {
  const char16_t* name;
  void (*rxInit)();
  void (*rxUninit)();
};

constexpr int kClassCount = 9;

// Registration order: bases before the classes derived from them.
const DescriptionClassRow kClassTable[kClassCount] = {
    {u"YlShDescription", [] { YlShDescription::rxInit(); }, [] { YlShDescription::rxUninit(); }},
    {u"YlShBarDescription", [] { YlShBarDescription::rxInit(); }, [] { YlShBarDescription::rxUninit(); }},
    {u"YlShBarArcDescription", [] { YlShBarArcDescription::rxInit(); }, [] { YlShBarArcDescription::rxUninit(); }},
    {u"YlShBarSideDescription", [] { YlShBarSideDescription::rxInit(); }, [] { YlShBarSideDescription::rxUninit(); }},
    {u"YlShBarLineDescription", [] { YlShBarLineDescription::rxInit(); }, [] { YlShBarLineDescription::rxUninit(); }},
    {u"YlShBarDescriptionPlain", [] { YlShBarDescriptionPlain::rxInit(); }, [] { YlShBarDescriptionPlain::rxUninit(); }},
    {u"YlShDimension", [] { YlShDimension::rxInit(); }, [] { YlShDimension::rxUninit(); }},
    {u"YlShBarRowDimension", [] { YlShBarRowDimension::rxInit(); }, [] { YlShBarRowDimension::rxUninit(); }},
    {u"YlShBarArcDimension", [] { YlShBarArcDimension::rxInit(); }, [] { YlShBarArcDimension::rxUninit(); }},
};

// Removal order, rows of the table above. Not quite the reverse: the side description goes before the
// line description.
constexpr int kUninitOrder[kClassCount] = {8, 7, 6, 5, 3, 4, 2, 1, 0};

class PvReoDescription : public OdRxModule {
public:
  void initApp() override {
    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
      // The classes derive from the base plug-in's classes: it must be initialised first. A failed load
      // is the kit's to report; the registrations that need the base then fail in the kit.
      if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) {
        try {
          linker->loadModule(OdString(u"PvReoBase.orx"), false);
        } catch (const OdError& e) {
          ovPrintf(u"%s\n", e.description().c_str());
        }
      }
    }
    for (int i = 0; i < kClassCount; ++i) {
      if (!kClassTable[i].rxInit) continue;
      kClassTable[i].rxInit();
      m_registered[i] = true;
    }
  }

  void uninitApp() override {
    // No drawing may keep a reactor of the module's code past its unload.
    ForgetElementCounts();
    for (int i : kUninitOrder) {
      if (!m_registered[i]) continue;
      m_registered[i] = false;
      kClassTable[i].rxUninit();
    }
  }

private:
  bool m_registered[kClassCount] = {};
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoDescription)
