// A dialog library PvReoDescription.dll that has the mask dialog's opening but not its end: a command
// must not open what it cannot close. Says so when it is called.
#include <cstdint>

#include "OvHost.h"

extern "C" __attribute__((visibility("default"))) uint8_t ModMaskDialog(void*, void*, void*) {
  ovPrintf(u"MASKDIALOG opened\n");
  return 1;
}
