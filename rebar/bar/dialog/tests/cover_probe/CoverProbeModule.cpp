// A test plug-in for the host program: a command that asks the bar plug-in for a cover from a placed bar
// as the straight-bar dialog does (bound by name, shape type 200, side 1) and prints the answer.
#include <cstdint>

#include "BarDialogDims.h"
#include "DbObjectId.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"
#include "win/module.h"

namespace {

const char16_t kGroup[] = u"COVER_PROBE";

using CoverFn = bool (*)(int32_t, BarDialogDims*, double*, double, int64_t, OdDbObjectId);

// The line from (1000, 0) to (0, 0) with cover 30 and a new bar of diameter 10.
void coverProbe(OdEdCommandContext*) {
  HMODULE bar = GetModuleHandleW(u"PvReoBar.orx");
  auto cover = bar ? reinterpret_cast<CoverFn>(reinterpret_cast<void*>(GetProcAddress(bar, "CoverBarSelection")))
                   : nullptr;
  if (!cover) {
    ovPrintf(u"COVER missing\n");
    return;
  }
  BarDialogDims dims;
  dims.shapeType = 200;
  dims.dimensions[1] = 1000;
  dims.covers[1] = 30;
  double value = -1;
  const bool ok = cover(2, &dims, &value, 10, 0, OdDbObjectId());
  ovPrintf(u"COVER %d %.4f\n", ok ? 1 : 0, value);
}

class CoverProbeModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"COVERPROBE", u"COVERPROBE", OdEdCommand::kModal, coverProbe);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CoverProbeModule)
