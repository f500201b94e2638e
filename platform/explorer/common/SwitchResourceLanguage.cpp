#include "SwitchResourceLanguage.h"

#include "OvLangResources.h"
#include "ui/afx.h"
#include "win/module.h"

void SwitchResourceLanguage() {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  HINSTANCE library = OvLoadAppLangResourceDLL(state->m_hCurrentInstanceHandle);
  if (!library) return;
  HINSTANCE previous = state->m_hCurrentResourceHandle;
  state->m_hCurrentResourceHandle = library;
  // The module's own file is never freed, nor the library itself when the loader handed it back again.
  if (previous && previous != library && previous != state->m_hCurrentInstanceHandle) FreeLibrary(previous);
}
