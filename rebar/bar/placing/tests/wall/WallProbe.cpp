// A test plug-in for the host program: WALLBARS makes an element with a plan, a front and a side cut,
// takes the wall's contours from the script through GetContours, and generates the wall with edges of
// every end kind through CreateWallBars, as the formwork commands will; it prints what it made.
#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RxModule.h"
#include "TZBarWall.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "factory_texts.h"
#include "formwork_element.h"

namespace {

const char16_t kGroup[] = u"WALL_PROBE";

// Segments 0 to 3 are the outline's (bottom, right, top, left), 4 to 7 the opening's.
CWallEdgeData* Edges() {
  CWallEdgeData* chain = nullptr;
  for (int32_t segment = 7; segment >= 0; --segment) {
    CWallEdgeData* e = new CWallEdgeData;
    e->segmentKey = segment;
    e->endKind = segment < 4 ? segment : 0;
    e->extensionSelector = 1;
    e->extensionA = e->extensionB = 100;
    e->legLength0 = e->legLength2 = 300;
    e->setBackLegLength0 = e->setBackLegLength2 = 250;
    e->setBackDistance0 = e->setBackDistance2 = 50;
    e->next = chain;
    chain = e;
  }
  return chain;
}

CWallBarData Record() {
  CWallBarData r;
  std::copy_n(u"B500B", 5, r.steelGrade);
  r.cover1 = r.cover2 = 0.03;
  r.diameter2 = 0.012;
  r.diameter0 = 0.01;
  r.spacing2 = r.spacing0 = 0.25;
  r.edgeDistance2 = r.edgeDistance0 = 0.1;
  r.placeLayer2 = r.placeLayer0 = 1;
  return r;
}

void wallBars(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  FormworkElement element(db);
  const CutType::Type types[3] = {CutType::kPlan, CutType::kFront, CutType::kSide};
  for (int i = 0; i < 3; ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
    cut.object()->setType(types[i]);
  }
  SetActualFormwork(element.id);
  OdDbObjectIdArray contours;
  uint8_t picked = 0;
  const int32_t taken = GetContours(&contours, &picked);
  ovPrintf(u"CONTOURS %d %d\n", taken, int(contours.size()));
  if (taken != 1) return;
  CWallEdgeData* edges = Edges();
  CWallBarData record = Record();
  const int32_t made = CreateWallBars(edges, &record, &contours, element.cuts[2], 200, 0);
  delete edges;
  int references = 0, rows = 0, bars = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(it->objectId().openObject());
    if (reference.isNull()) continue;
    ++references;
    if (!YlRcBarRowReference::cast(reference).isNull()) ++rows;
    bars += reference->getNrBar(false);
  }
  ovPrintf(u"WALLBARS %d references=%d rows=%d bars=%d\n", made, references, rows, bars);
}

class WallProbeModule : public OdRxModule {
public:
  void initApp() override {
    LoadTextDatabase();
    odedRegCmds()->addCommand(kGroup, u"WALLBARS", u"WALLBARS", OdEdCommand::kModal, wallBars);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(WallProbeModule)
