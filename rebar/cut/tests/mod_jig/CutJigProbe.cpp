// A test plug-in for the host program, built from the depth jig's source as each plug-in that picks cuts
// is: its commands drag the depth of the cut line (0,0,0)-(100,0,0) and print what the drag answered.
#include <cmath>

#include "DepthJig.h"
#include "EdCommandStack.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"

namespace {

const char16_t kGroup[] = u"CUT_JIG_PROBE";

struct CountingJig : DepthJig {
  using DepthJig::DepthJig;
  int updates = 0;
  bool update() override {
    ++updates;
    return DepthJig::update();
  }
};

// "DEPTH status=<n> point=<x,y,z> updates=<n> cursor=<n> band=<on>/<mode> outline=<x,y,z> <x,y,z>": the
// point stays at -1,-1,-1 unless the drag gave one; the outline's far corners.
void drag() {
  CountingJig jig(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0));
  OdGePoint3d point(-1, -1, -1);
  jig.setKeywordList(u"Back _Back");
  const int status = DragCutDepth(jig, u"\nDepth of the cut: ", point);
  const DraggCutPlane* preview = static_cast<const DraggCutPlane*>(jig.entity());
  const OdGePoint3d* outline = preview->outline();
  ovPrintf(u"DEPTH status=%d point=%.2f,%.2f,%.2f updates=%d cursor=%d band=%d/%d outline=%.2f,%.2f,%.2f "
           u"%.2f,%.2f,%.2f\n",
           status, point.x, point.y, point.z, jig.updates, jig.specialCursorType(), jig.rubberBand() ? 1 : 0,
           jig.rubberBandMode(), outline[2].x, outline[2].y, outline[2].z, outline[3].x, outline[3].y,
           outline[3].z);
}

void dragInWorld(OdEdCommandContext*) { drag(); }

// The same in a UCS turned 30 degrees about the world's X axis (the line lies in its XY plane).
void dragInTurnedUcs(OdEdCommandContext*) {
  OdGeMatrix3d previous;
  ovedGetCurrentUCS(previous);
  ovedSetCurrentUCS(OdGeMatrix3d::rotation(M_PI / 6.0, OdGeVector3d::kXAxis));
  drag();
  ovedSetCurrentUCS(previous);
}

class CutJigProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"CUTDEPTH", u"CUTDEPTH", OdEdCommand::kModal, dragInWorld);
    odedRegCmds()->addCommand(kGroup, u"CUTDEPTHUCS", u"CUTDEPTHUCS", OdEdCommand::kModal, dragInTurnedUcs);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CutJigProbe)
