// A test plug-in for the host program: ROWDISTEDIT picks a row and hands it to the row distance editor,
// printing the editor's answer ("ROWDISTEDIT 1" when the dialog closed with the row edited or put back).
#include "BarPlacingCallbacks.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"

namespace {

const char16_t kGroup[] = u"EDIT_PROBE";

void editRowDistances(OdEdCommandContext*) {
  sds_name name{};
  sds_point at{};
  if (sds_entsel(u"\nRow: ", name, at) != RTNORM) return;
  OdDbObjectId row;
  if (ovdbGetObjectId(row, name) != eOk) return;
  ovPrintf(u"ROWDISTEDIT %d\n", static_cast<int>(ChangeRowDist(row)));
}

class EditProbeModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"ROWDISTEDIT", u"ROWDISTEDIT", OdEdCommand::kModal, editRowDistances);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(EditProbeModule)
