// A test plug-in for the host program: PSEPROBE runs the editor's commands as other modules do, with
// named arguments of a command context, and prints what comes back.
#include <cstdint>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OrvaInterfaces.h"
#include "OvHost.h"
#include "OvPsPlotStyleServices.h"
#include "RxModule.h"
#include "sds.h"

namespace {

// Registers a command that drives the editor through the command stack alone. Arguments go in as
// result buffers stored by name on a command context, the command runs by its global name, and the
// answers are read from the same context afterwards. The probe first has one table of each kind
// created, then asks for a file and runs the editor on it, printing one line per call.
const char16_t kGroup[] = u"PSE_PROBE";

// The cast gives null for an object of another class, so callers test the answer before reading a
// value from it.
OdResBufPtr argument(const OdEdCommandContextPtr& context, const char16_t* name) {
  return OdResBuf::cast(context->arbitraryData(name).get());
}

// The flag chooses a colour-dependent or a named table. The new table comes back under tablePtr as
// its address in a 64-bit integer.
void createTable(bool colorDependent) {
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(nullptr, nullptr);
  OdResBufPtr flag = OdResBuf::newRb(290);
  flag->setBool(colorDependent);
  context->setArbitraryData(u"ctbFlag", flag.get());
  odedRegCmds()->executeCommand(u"_PSECREATETABLE", context.get());
  OdResBufPtr out = argument(context, u"tablePtr");
  if (out.isNull()) {
    ovPrintf(u"PSECREATETABLE no table\n");
    return;
  }
  // The receiver owns the table's reference.
  OvPsPlotStyleTablePtr table(reinterpret_cast<OvPsPlotStyleTable*>(static_cast<intptr_t>(out->getInt64())),
                              kOdRxObjAttach);
  // getPlotStyleAt throws for an index at or past the end, so the first name is read only when the
  // table has styles.
  ovPrintf(u"PSECREATETABLE %d styles=%u aci=%d first=%ls\n", colorDependent ? 1 : 0,
           static_cast<unsigned>(table->plotStyleSize()), table->isAciTableAvailable() ? 1 : 0,
           table->plotStyleSize() ? table->getPlotStyleAt(0)->name().c_str() : u"");
}

void pseProbe(OdEdCommandContext*) {
  createTable(true);
  createTable(false);
  char16_t file[512] = {};
  // The 1 lets the answer contain spaces, as paths may. A cancelled prompt ends the command here,
  // after both table lines were printed.
  if (sds_getstring(1, u"Table file: ", file, 512) != RTNORM) return;
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(nullptr, nullptr);
  OdResBufPtr name = OdResBuf::newRb(5005), owner = OdResBuf::newRb(160);
  name->setString(file);
  // The owner window also travels as an integer; zero passes no window.
  owner->setInt64(0);
  context->setArbitraryData(u"fileName", name.get());
  context->setArbitraryData(u"pWnd", owner.get());
  odedRegCmds()->executeCommand(u"_PSEEDIT", context.get());
  OdResBufPtr result = argument(context, u"result"), back = argument(context, u"fileName");
  ovPrintf(u"PSEEDIT result=%d fileName=%ls\n", !result.isNull() && result->getBool() ? 1 : 0,
           back.isNull() ? u"(none)" : back->getString().c_str());
}

class PseProbeModule : public OdRxModule {
public:
  void initApp() override { odedRegCmds()->addCommand(kGroup, u"PSEPROBE", u"PSEPROBE", OdEdCommand::kModal, pseProbe); }
  // Removes by group what initApp added, since the stack would otherwise keep a pointer to
  // pseProbe after the module is gone.
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PseProbeModule)
