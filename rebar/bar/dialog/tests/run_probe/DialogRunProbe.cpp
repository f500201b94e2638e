// A test plug-in for the host program: one run of the bar dialog played through the plug-in's exports in
// the order the dialog calls them, printing what each step answers.
#include <string>

#include "BarDialogExports.h"
#include "BarDialogParams.h"
#include "BarPreview.h"
#include "BarPreviewGeometry.h"
#include "BarViewServices.h"
#include "DefinitionFactory.h"
#include "EdCommandStack.h"
#include "GlobalStruct.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "ShapeDefinitions.h"
#include "mod_viewex/recorded.h"
#include "sds.h"
#include "win/module.h"

namespace {

const char16_t kGroup[] = u"DIALOG_RUN_PROBE";
HMODULE bridge = nullptr;
int previewPoints = 0;

void countPoint(double*) { ++previewPoints; }

// The recording viewer bridge, loaded by path so that the bar plug-in finds it by name.
void loadBridge(OdEdCommandContext*) {
  char16_t path[512] = {};
  if (sds_getstring(1, u"Bridge: ", path, 512) != RTNORM) return;
  bridge = LoadLibraryW(path);
  ovPrintf(u"BRIDGE %d\n", bridge ? 1 : 0);
}

void printUcsOrigin(const char16_t* label) {
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  const OdGePoint3d o = ucs.getCsOrigin();
  ovPrintf(u"%s ucs=%.1f,%.1f,%.1f\n", label, o.x, o.y, o.z);
}

int barPoints = 0;
int barSegments = 0;
void countBarPoint(OdGePoint3d*, bool) { ++barPoints; }
void countBarSegment(OdGePoint3d*, OdGePoint3d*, bool, bool) { ++barSegments; }

// A straight catalogue bar between two picked points, in the element's bend cut.
void dialogRun(OdEdCommandContext*) {
  SaveViewUcs();
  RestoreCurrentView(0);
  printUcsOrigin(u"CUTVIEW");

  GlobalStruct& g = TheGlobalStruct();
  for (int i = 0; i < 2; ++i) {
    sds_point p = {0, 0, 0};
    if (sds_getpoint(nullptr, i == 0 ? u"Start point: " : u"End point: ", p) != RTNORM) {
      CancelDialog();
      return;
    }
    g.refPoints[i] = OdGePoint3d(p[0], p[1], p[2]);
  }

  BarDialogParams r;
  FirstFreeItem(&r.marks[0]);
  r.shapeType = 1;
  r.shapeDefined = true;
  r.diameter = 12;
  r.shapeDims[0] = 25;
  r.shapeDims[1] = 30;
  r.shapeDims[2] = 35;
  const char16_t grade[] = u"B500B";
  for (int i = 0; grade[i]; ++i) r.barMaterial[i] = grade[i];

  double x[3], y[3], z[3], start = 0, end = 0;
  previewPoints = 0;
  const bool previewed = BarPreview(-1, &countPoint, x, y, z, &r, &start, &end);
  const RecordedReadObjectsCall* seen =
      bridge ? static_cast<const RecordedReadObjectsCall*>(
                   reinterpret_cast<const void* (*)()>(GetProcAddress(bridge, "RecordedReadObjects"))())
             : nullptr;
  ovPrintf(u"PREVIEW %d points=%d cuts=%d first=%s target=%d\n", previewed ? 1 : 0, previewPoints,
           seen ? static_cast<int>(seen->ids.size()) : -1,
           seen && !seen->names.empty() ? seen->names[0].c_str() : u"-", seen ? seen->target : -1);

  const int32_t made = TypeForms(&r);
  ovPrintf(u"TYPEFORMS %d mark=%d insert=%.1f,%.1f,%.1f\n", made, r.marks[0], r.insertPoint[0], r.insertPoint[1],
           r.insertPoint[2]);

  // The new mark as the dialog's picture gets it: its axis points and its face outline.
  barPoints = barSegments = 0;
  const bool listed = GetBarPoints(&r.marks[0], 1, &countBarPoint, &countBarSegment);
  ovPrintf(u"BARPOINTS %d points=%d segments=%d\n", listed ? 1 : 0, barPoints, barSegments);

  SetBarCut(r.marks[0], u"Cut B");
  char16_t cut[100] = u"-";
  char16_t* cutBuffer = cut;
  GetBarCut(r.marks[0], &cutBuffer);
  ovPrintf(u"BARCUT %s\n", cut);

  CancelDialog();
  printUcsOrigin(u"CANCELLED");
}

class DialogRunProbeModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"DRBRIDGE", u"DRBRIDGE", OdEdCommand::kModal, loadBridge);
    odedRegCmds()->addCommand(kGroup, u"DRRUN", u"DRRUN", OdEdCommand::kModal, dialogRun);
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(kGroup);
    if (bridge) FreeLibrary(bridge);
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DialogRunProbeModule)
