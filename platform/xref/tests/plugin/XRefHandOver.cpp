// A plug-in for the end-to-end run: XREFHAND asks for a chain of answers and runs -XREF with them in
// the command context, as another module hands them over. The chain is typed as items separated by ";":
// the option code first, then "s:text", "p:x,y,z" or "r:number". XREFEXPLORER stores the parameters the
// explorer would (a file, a point, scale 1, no rotation, attached, nothing on screen) and runs XREF as
// the explorer does.
#include <cstdlib>
#include <string>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "Ge/GePoint3d.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvHost.h"
#include "OvXRef.h"
#include "RxModule.h"
#include "sds.h"

namespace {

OdResBufPtr item(const std::u16string& text) {
  const std::string narrow(text.begin(), text.end());
  if (narrow.rfind("s:", 0) == 0) return OdResBuf::newRb(OdResBufType::kRtString, OdString(std::u16string_view(text).substr(2)));
  if (narrow.rfind("r:", 0) == 0) return OdResBuf::newRb(OdResBufType::kRtReal, std::atof(narrow.c_str() + 2));
  if (narrow.rfind("p:", 0) == 0) {
    double v[3] = {0, 0, 0};
    const char* at = narrow.c_str() + 2;
    for (double& c : v) {
      char* end = nullptr;
      c = std::strtod(at, &end);
      at = *end == ',' ? end + 1 : end;
    }
    return OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(v[0], v[1], v[2]));
  }
  return OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(std::atoi(narrow.c_str())));
}

void handOver(OdEdCommandContext* context) {
  char16_t line[2048] = u"";
  if (sds_getstring(1, u"Answers: ", line, 2048) != RTNORM) return;
  const std::u16string all = line;
  OdResBufPtr head, tail;
  size_t start = 0;
  for (;;) {
    const size_t at = all.find(u';', start);
    OdResBufPtr next = item(all.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (head.isNull()) head = next;
    else tail->setNext(next);
    tail = next;
    if (at == std::u16string::npos) break;
    start = at + 1;
  }
  context->setArbitraryData(u"XREFPARAMS", head.get());
  odedRegCmds()->executeCommand(u"_-XREF", context, OdEdCommandStack::kGlobalNames);
}

void explorerAttach(OdEdCommandContext* context) {
  char16_t file[2048] = u"";
  sds_point at = {0, 0, 0};
  if (sds_getstring(1, u"File: ", file, 2048) != RTNORM || sds_getpoint(nullptr, u"Point: ", at) != RTNORM) return;
  XRefParameters parameters;
  parameters.setData(file, OdGeVector3d::kZAxis, OdGePoint3d(at[0], at[1], at[2]), OdGeScale3d(1, 1, 1), 0.0, false);
  parameters.setInsertionPointOnScreen(0);
  parameters.setScaleOnScreen(0);
  parameters.setRotationOnScreen(0);
  OrvaEdCommandContext::setXrefParams(parameters);
  OrvaSharedGlobals::SetXrefAttachFromOrvaExplorer(true);
  odedRegCmds()->executeCommand(u"_XREF", context, OdEdCommandStack::kGlobalNames);
  OrvaSharedGlobals::SetXrefAttachFromOrvaExplorer(false);
}

class XRefHandOverModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(u"XREF_TEST", u"XREFHAND", u"XREFHAND", 0, handOver, this);
    odedRegCmds()->addCommand(u"XREF_TEST", u"XREFEXPLORER", u"XREFEXPLORER", 0, explorerAttach, this);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(u"XREF_TEST"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(XRefHandOverModule)
