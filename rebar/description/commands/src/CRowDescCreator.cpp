#include "CRowDescCreator.h"

#include <cstdlib>

#include "DescDialogSupport.h"

namespace {

CRowDescCreator* g_running = nullptr;

void copyCut(char16_t* to, const char16_t* from) {
  int n = 0;
  if (from)
    for (; from[n] && n < CRowDescCreator::kMaskCapacity - 1; ++n) to[n] = from[n];
  to[n] = 0;
}

}  // namespace

CRowDescCreator::CRowDescCreator() {
  dialogData.schemeCutParams = &schemeCutParams;
  g_running = this;
}

CRowDescCreator::~CRowDescCreator() {
  // A run left early still ends its dialog before the record under it goes.
  closeDialog();
  if (g_running == this) g_running = nullptr;
}

CRowDescCreator* CRowDescCreator::running() { return g_running; }

void CRowDescCreator::loadRowMask() {
  upperMask[0] = lowerMask[0] = 0;
  // The mask is taken in buffers of its own length: the settings' text may be longer than ours.
  char16_t* upper = nullptr;
  char16_t* lower = nullptr;
  if (GetDescriptionMaskTexts(4, &upper, &lower, true, true, true)) {
    copyCut(upperMask, upper);
    copyCut(lowerMask, lower);
  }
  std::free(upper);
  std::free(lower);
}
