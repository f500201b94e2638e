// A test plug-in for the host program, until the element commands make formworks: FWTWO makes two
// formworks, W1 and W2, each with a plan cut outlined by a 1000 x 400 rectangle (W2's 2000 further along
// X), 300 deep, and prints their handles and their cuts' for the script's picks.
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "RxModule.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

const char16_t kGroup[] = u"FORMWORK_TWO";

// The formwork and its cut appended to model space.
void makeElement(const char16_t* name, double x, OdDbObjectId& formwork, OdDbObjectId& cut) {
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{x, 0}, {x + 1000, 0}, {x + 1000, 400}, {x, 400}};
  for (unsigned int i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
  outline->setClosed(true);
  YlRcFormworkCutPtr plan(new YlRcFormworkCut(u"Plan", CutType::kPlan), kOdRxObjAttach);
  plan->appendEntity(outline.get());
  AppendEntityToSpace(plan.get(), cut, u"*Model_Space", 1);
  YlRcFormworkPtr element(new YlRcFormwork(300.0, name), kOdRxObjAttach);
  AppendEntityToSpace(element.get(), formwork, u"*Model_Space", 0);
  element->upgradeOpen();
  element->appendFormworkCut(cut, false);
}

void makeTwo(OdEdCommandContext*) {
  OdDbObjectId w1, c1, w2, c2;
  makeElement(u"W1", 0.0, w1, c1);
  makeElement(u"W2", 2000.0, w2, c2);
  ovPrintf(u"FWTWO W1=%s cut=%s W2=%s cut=%s\n", w1.getHandle().ascii().c_str(), c1.getHandle().ascii().c_str(),
           w2.getHandle().ascii().c_str(), c2.getHandle().ascii().c_str());
}

class FormworkTwoModule : public OdRxModule {
public:
  void initApp() override { odedRegCmds()->addCommand(kGroup, u"FWTWO", u"FWTWO", OdEdCommand::kModal, makeTwo); }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FormworkTwoModule)
