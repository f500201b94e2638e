/*
 * Keeps the layer states manager's settings in the registry: one mask text per state name, beside
 * the options. LoadRestoreMask turns the text into flags in enum order, RestoreMaskOf turns those
 * flags into the store's bits, and SaveRestoreMask writes them back in text order. Every registry
 * function opens the preference key anew, so nothing is held between calls.
 */
#include "LayerStateMngSettings.h"

#include <cstring>

#include "LayerStateStore.h"
#include "OvPreferenceKey.h"
#include "win/registry.h"

namespace {

// Eleven characters and the terminating zero take 24 bytes; 26 leaves room for one more character.
constexpr DWORD kMaskBytes = 26;

// The mask text's order of the properties.
constexpr LayerStateProperty kTextOrder[kPropCount] = {
    kPropOn, kPropFrozen, kPropCurrentViewport, kPropLocked, kPropPrint, kPropColor, kPropLinetype,
    kPropLineweight, kPropPrintStyle, kPropNewViewport, kPropTransparency};

HKEY keyOf(const CPreferenceKey& key) { return static_cast<HKEY>(key.handle()); }

}  // namespace

const char16_t* LayerStateMngKey() { return u"LayerStateMng"; }

bool LoadRestoreMask(const OdString& state, int32_t flags[kPropCount]) {
  CPreferenceKey key(LayerStateMngKey(), true);
  if (!key.isOpen()) return false;
  char16_t text[kMaskBytes / 2] = {};
  DWORD type = 0, size = kMaskBytes;
  const bool read =
      RegQueryValueExW(keyOf(key), state.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) == ERROR_SUCCESS;
  // The buffer starts zeroed and only "0" clears a flag, so a short text such as "01" clears
  // kPropOn and leaves the other ten set.
  for (int i = 0; i < kPropCount; ++i) flags[kTextOrder[i]] = !read || text[i] != u'0' ? 1 : 0;
  return true;
}

bool SaveRestoreMask(const OdString& state, const int32_t flags[kPropCount]) {
  CPreferenceKey key(LayerStateMngKey(), true);
  if (!key.isOpen()) return false;
  char16_t text[kPropCount + 1] = {};
  // Only a flag of exactly 1 is stored as "1"; a 2 becomes "0".
  for (int i = 0; i < kPropCount; ++i) text[i] = flags[kTextOrder[i]] == 1 ? u'1' : u'0';
  return RegSetValueExW(keyOf(key), state.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        DWORD(sizeof(text))) == ERROR_SUCCESS;
}

bool DeleteRestoreMask(const OdString& state) {
  CPreferenceKey key(LayerStateMngKey(), true);
  return key.isOpen() && RegDeleteValueW(keyOf(key), state.c_str()) == ERROR_SUCCESS;
}

bool MoveRestoreMask(const OdString& from, const OdString& to) {
  CPreferenceKey key(LayerStateMngKey(), true);
  if (!key.isOpen()) return false;
  BYTE value[kMaskBytes] = {};
  DWORD size = kMaskBytes;
  if (RegQueryValueExW(keyOf(key), from.c_str(), nullptr, nullptr, value, &size) != ERROR_SUCCESS) return false;
  // Deleting before writing lets a value survive a move onto its own name.
  RegDeleteValueW(keyOf(key), from.c_str());
  return RegSetValueExW(keyOf(key), to.c_str(), 0, REG_SZ, value, size) == ERROR_SUCCESS;
}

int32_t RestoreMaskOf(const int32_t flags[kPropCount]) {
  // Follows the enum's order, not kTextOrder. With only kPropOn and kPropLocked set, the mask is
  // 0x1 | 0x4 = 0x5.
  constexpr int32_t kBits[kPropCount] = {kLsOn, kLsFrozen, kLsCurrentViewport, kLsLocked, kLsPlot, kLsColor,
                                         kLsLinetype, kLsLineweight, kLsTransparency, kLsPlotStyle, kLsNewViewport};
  int32_t mask = 0;
  for (int i = 0; i < kPropCount; ++i)
    if (flags[i] == 1) mask |= kBits[i];
  return mask;
}

bool LoadLayerStateOption(const char16_t* name, int32_t& value) {
  CPreferenceKey key(LayerStateMngKey(), true);
  uint32_t read = 0;
  if (!key.getDword(name, read)) return false;
  value = int32_t(read);
  return true;
}

bool SaveLayerStateOption(const char16_t* name, int32_t value) {
  CPreferenceKey key(LayerStateMngKey(), true);
  return key.setDword(name, uint32_t(value));
}
