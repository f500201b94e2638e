// A test plug-in for the host program: EDITSEGRUN runs the edit plug-in's segment editor on a picked bar,
// bound by name as the bar sheet binds it, and prints what it answered; RINGRUN runs the edit plug-in's
// ring overlap step on a picked ring; PROPRUN runs the edit plug-in's properties sheet on a picked bar.
#include "DbObjectId.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "EdCommandStack.h"
#include "EditEngine.h"
#include "sds.h"
#include "win/module.h"

namespace {

const char16_t kGroup[] = u"SEGMENT_PROBE";

void run(OdEdCommandContext*) {
  sds_name picked;
  sds_point at;
  if (sds_entsel(u"\nBar: ", picked, at) != RTNORM) return;
  OdDbObjectId id;
  ovdbGetObjectId(id, picked);
  HMODULE plugin = GetModuleHandleW(u"PvReoEdit.orx");
  auto edit = plugin ? reinterpret_cast<bool (*)(OdDbStub*)>(GetProcAddress(plugin, "EditBarSegments")) : nullptr;
  if (!edit) {
    ovPrintf(u"SEGMENTEDITOR missing\n");
    return;
  }
  const bool kept = edit(static_cast<OdDbStub*>(id));
  ovPrintf(u"SEGMENTEDITOR result=%d\n", kept ? 1 : 0);
}

void ring(OdEdCommandContext*) {
  sds_name picked;
  sds_point at;
  if (sds_entsel(u"\nRing: ", picked, at) != RTNORM) return;
  OdDbObjectId id;
  ovdbGetObjectId(id, picked);
  OdArray<OdDbObjectId> selection;
  selection.append(id);
  ovPrintf(u"RINGOVERLAP result=%d\n", EditBars(selection, 11, false, -1, nullptr, false) ? 1 : 0);
}

void properties(OdEdCommandContext*) {
  sds_name picked;
  sds_point at;
  if (sds_entsel(u"\nBar: ", picked, at) != RTNORM) return;
  OdDbObjectId id;
  ovdbGetObjectId(id, picked);
  OdArray<OdDbObjectId> selection;
  selection.append(id);
  ovPrintf(u"PROPERTIES result=%d\n", EditBars(selection, 0, false, -1, nullptr, false) ? 1 : 0);
}

class SegmentProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"EDITSEGRUN", u"EDITSEGRUN", OdEdCommand::kModal, run);
    odedRegCmds()->addCommand(kGroup, u"RINGRUN", u"RINGRUN", OdEdCommand::kModal, ring);
    odedRegCmds()->addCommand(kGroup, u"PROPRUN", u"PROPRUN", OdEdCommand::kModal, properties);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SegmentProbe)
