// Stand-ins for the attach commands the explorer starts (PDFATTACH, IMAGEATTACH), registered over the
// real ones while a test runs: each prints what the explorer handed over, "PDFATTACH UNDERLAYNAME=<path>
// ATTACHMODE=1" (the keys it finds) or "IMAGEATTACH <path>...", and " off" when the at-command-line flag
// was off, so a test sees the data, the order of the calls and the flag without attaching anything.
#pragma once

#include <string>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OrvaCommon.h"
#include "OvEd.h"

class HandOverRecorder {
public:
  HandOverRecorder() {
    odedRegCmds()->addCommand(kGroup, u"PDFATTACH", u"PDFATTACH", 0, &pdfAttach);
    odedRegCmds()->addCommand(kGroup, u"IMAGEATTACH", u"IMAGEATTACH", 0, &imageAttach);
  }
  ~HandOverRecorder() { odedRegCmds()->removeGroup(kGroup); }
  HandOverRecorder(const HandOverRecorder&) = delete;
  HandOverRecorder& operator=(const HandOverRecorder&) = delete;

private:
  static constexpr const char16_t* kGroup = u"EXPLORER_HAND_OVER";

  static std::u16string flag() { return OrvaSharedGlobals::GetIsAtCommandLine() ? u"" : u" off"; }

  static void pdfAttach(OdEdCommandContext* context) {
    std::u16string line = u"PDFATTACH";
    OdResBufPtr name = OdResBuf::cast(context->arbitraryData(u"UNDERLAYNAME"));
    if (!name.isNull()) line += u" UNDERLAYNAME=" + std::u16string(name->getString().c_str());
    OdResBufPtr mode = OdResBuf::cast(context->arbitraryData(u"ATTACHMODE"));
    if (!mode.isNull()) line += mode->getBool() ? u" ATTACHMODE=1" : u" ATTACHMODE=0";
    ovPrintf(u"%s%s\n", line.c_str(), flag().c_str());
  }

  static void imageAttach(OdEdCommandContext*) {
    std::u16string line = u"IMAGEATTACH";
    for (const std::u16string& path : OrvaSharedGlobals::GetImageAttachPath()) line += u" " + path;
    ovPrintf(u"%s%s\n", line.c_str(), flag().c_str());
  }
};
