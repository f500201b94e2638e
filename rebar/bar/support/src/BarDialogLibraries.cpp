#include "BarDialogLibraries.h"

#include <algorithm>
#include <vector>

#include "win/module.h"

namespace {

// The plug-in's references, in order of first load. Only the unload message gives them back: from a static
// destructor at process exit the libraries' detach would run after the host and the UI framework are gone.
std::vector<HMODULE>& kept() {
  static std::vector<HMODULE> handles;
  return handles;
}

}  // namespace

HMODULE LoadDialogLibrary(const char16_t* name) {
  HMODULE module = LoadLibraryW(name);
  if (!module) return module;
  std::vector<HMODULE>& handles = kept();
  if (std::find(handles.begin(), handles.end(), module) != handles.end()) return module;
  // Room first, so that the reference is never taken without its entry.
  handles.reserve(handles.size() + 1);
  if (HMODULE own = LoadLibraryW(name)) {
    if (own == module)
      handles.push_back(own);
    else
      FreeLibrary(own);
  }
  return module;
}

void ReleaseDialogLibraries() {
  std::vector<HMODULE>& handles = kept();
  // Latest first: a library loaded later may use one loaded before it.
  while (!handles.empty()) {
    HMODULE module = handles.back();
    handles.pop_back();
    FreeLibrary(module);
  }
}
