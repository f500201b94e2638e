// The manager's registry values of any type and size under a state's name and under the options: the
// restore flags read are 0 or 1, and moving a value to a new name keeps its bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LayerStateMngSettings.h"
#include "OvHost.h"
#include "OvPreferenceKey.h"
#include "win/registry.h"

namespace {
bool start() {
  win::registrySetPath("/tmp/orva-fuzz-layer-mask-" + std::to_string(::getpid()) + ".db");
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = start();
  if (!started || size < 1 || size > 512) return 0;
  const DWORD type = data[0] % 12;
  {
    CPreferenceKey key(LayerStateMngKey(), true);
    if (!key.isOpen()) return 0;
    HKEY handle = static_cast<HKEY>(key.handle());
    RegSetValueExW(handle, u"Plan", 0, type, data + 1, DWORD(size - 1));
    RegSetValueExW(handle, u"HideXrefLs", 0, type, data + 1, DWORD(size - 1));
  }
  int32_t flags[kPropCount];
  for (int32_t& flag : flags) flag = 7;
  if (!LoadRestoreMask(u"Plan", flags)) return 0;
  for (int32_t flag : flags)
    if (flag != 0 && flag != 1) std::abort();
  int32_t option = 0;
  LoadLayerStateOption(u"HideXrefLs", option);
  RestoreMaskOf(flags);
  MoveRestoreMask(u"Plan", u"Renamed");
  int32_t moved[kPropCount];
  if (LoadRestoreMask(u"Renamed", moved))
    for (int i = 0; i < kPropCount; ++i)
      if (size - 1 <= 26 && moved[i] != flags[i]) std::abort();
  DeleteRestoreMask(u"Renamed");
  return 0;
}
