// A stand-in of the description dialog library PvReoDescription.dll for the host program: its two
// exports that the description jig's keyword calls reach by name print that they were called; the row
// parameters also change the row description mask of the bar drawing settings, as editing them would.
// Built a second time without the row parameters (LACKS_ROW_PARAMS).
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void OnModelessMaskButton() { ovPrintf(u"DIALOG OnModelessMaskButton\n"); }

#ifndef LACKS_ROW_PARAMS
EXPORT void OnRowDescParams() {
  ovPrintf(u"DIALOG OnRowDescParams\n");
  if (TZDataBarDraw* settings = getDataBarDraw()) settings->setBarRowPerpenDescMask(u"&N&D1 edited\\&A1");
}
#endif
