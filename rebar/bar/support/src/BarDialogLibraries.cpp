#include "BarDialogLibraries.h"

#include <algorithm>
#include <vector>

#include "DllArray.h"
#include "win/module.h"

namespace {

// The libraries whose reference the module cache holds for the command objects.
std::vector<HMODULE>& kept() {
  static std::vector<HMODULE> handles;
  return handles;
}

}  // namespace

HMODULE LoadDialogLibrary(const char16_t* name) {
  HMODULE module = LoadLibraryW(name);
  if (!module) return module;
  std::vector<HMODULE>& handles = kept();
  if (std::find(handles.begin(), handles.end(), module) == handles.end()) {
    // Room first, so that the cache's reference is never taken without its entry here.
    handles.reserve(handles.size() + 1);
    if (GetDllHandle(name) == module) handles.push_back(module);
  }
  return module;
}

void ReleaseDialogLibraries() {
  std::vector<HMODULE>& handles = kept();
  // Latest first: a library taken later may use one taken before it.
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) GetDllArray().release(*it);
  handles.clear();
}
