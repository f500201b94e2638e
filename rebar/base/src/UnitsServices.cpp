// Units, number formatting and unit-aware prompts over the current drawing's settings.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "BaseInternal.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DllArray.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include "RxDynamicLinker.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Nudge so that values just below a rounding boundary are written rounded up.
constexpr double kRoundUp = 1e-11;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kInchesPerMetre = 1000.0 / 25.4;

// The format of the last built precision ("%.2f"), and the text of a prompt default: both module-wide,
// overwritten by the next call.
char g_format[8] = "";
// The digits g_format was built for; -1 before the first.
int g_formatDigits = -1;
char16_t g_defaultText[72] = u"";

// The settings record's own default of DrawPrecision.
constexpr int kDefaultDrawPrecision = 0;

// Digits beyond 15 say nothing about a double and only lengthen the text.
int clampDigits(int digits) { return digits < 0 ? 0 : digits > 15 ? 15 : digits; }

// "%.<digits>f" into a buffer of at least 6 characters, digits clamped to 0..15.
void writeFixedFormat(char* format, int digits) {
  digits = clampDigits(digits);
  char* p = format;
  *p++ = '%';
  *p++ = '.';
  if (digits >= 10) *p++ = '1';
  *p++ = static_cast<char>('0' + digits % 10);
  *p++ = 'f';
  *p = 0;
}

// Builds the format of a precision kind (-1: the explicit digit count); keeps the previous one without
// settings.
void buildFormat(const TZDataStore* store, int kind, int explicitDigits) {
  if (!store) return;
  int digits = 0;
  switch (kind) {
    case 0: digits = store->common.DrawPrecision; break;
    case 1: digits = store->common.DimPrecision; break;
    case 2: digits = store->common.ScalePrecision; break;
    case 3: digits = store->common.AnglePrecision; break;
    case -1: digits = explicitDigits; break;
    default: digits = 0; break;
  }
  writeFixedFormat(g_format, digits);
  g_formatDigits = clampDigits(digits);
}

// The decimals of a "%.Nf" format, or -1 for another.
int fixedDecimals(const char* format) {
  if (format[0] != '%' || format[1] != '.' || format[2] < '0' || format[2] > '9') return -1;
  int decimals = 0;
  size_t i = 2;
  for (; format[i] >= '0' && format[i] <= '9' && decimals < 100; ++i) decimals = 10 * decimals + (format[i] - '0');
  return format[i] == 'f' && format[i + 1] == 0 ? decimals : -1;
}

// Formats with a printf format of the "%.Nf" family into a buffer of the given capacity (ASCII only).
// Such a format is written by to_chars, which writes what printf writes in the "C" locale (the one the
// application keeps for numbers) without parsing the format again; a text too long for the buffer is
// left to printf, which cuts it.
void writeNumber(char16_t* buffer, size_t capacity, const char* format, double value) {
  if (!buffer || capacity == 0) return;
  char narrow[400];
  const int decimals = *format ? fixedDecimals(format) : -1;
  std::to_chars_result written{};
  if (!*format) {
    narrow[0] = 0;
  } else if (decimals >= 0 &&
             (written = std::to_chars(narrow, narrow + sizeof narrow - 1, value, std::chars_format::fixed, decimals))
                     .ec == std::errc()) {
    *written.ptr = 0;
  } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(narrow, sizeof narrow, format, value);
#pragma GCC diagnostic pop
  }
  size_t i = 0;
  for (; narrow[i] && i + 1 < capacity; ++i) buffer[i] = static_cast<char16_t>(narrow[i]);
  buffer[i] = 0;
}

void writeValue(char16_t* buffer, const char* format, double value) {
  writeNumber(buffer, kCallerTextCapacity, format, value + kRoundUp);
}

// 12.500 -> 12.5, 12.000 -> 12, 1200 stays.
void removeTrailingZeros(char16_t* text) {
  if (!text) return;
  size_t n = win::length(text);
  bool point = false;
  for (size_t i = 0; i < n; ++i) point = point || text[i] == u'.' || text[i] == u',';
  if (!point) return;
  while (n > 0 && text[n - 1] == u'0') text[--n] = 0;
  if (n > 0 && (text[n - 1] == u'.' || text[n - 1] == u',')) text[--n] = 0;
}

void replaceLast(char16_t* text, char16_t c) {
  size_t n = win::length(text);
  if (n > 0) text[n - 1] = c;
}

// Dimension values of the mixed style: metres with two decimals, centimetres below one metre, and a
// half centimetre written as 5 in the last place.
void writeMixed(char16_t* buffer, double x) {
  const double r = std::fmod(x, 0.01);
  const bool half = r >= 0.0025 && r < 0.0075;
  writeNumber(buffer, kCallerTextCapacity, half ? "%.3f" : "%.2f", x + kRoundUp);
  if (half) replaceLast(buffer, u'5');
  if (win::toDouble(buffer) < 0.99999999999) {
    writeNumber(buffer, kCallerTextCapacity, half ? "%.1f" : "%.0f", 100.0 * x + kRoundUp);
    if (half) replaceLast(buffer, u'5');
  }
}

// value / divisor, or the value unchanged when the divisor would give no finite result.
void divideInPlace(double* value, double divisor) {
  const double q = *value / divisor;
  if (divisor != 0.0 && std::isfinite(q)) *value = q;
}

void parseInto(const char16_t* text, double* value) {
  if (text) *value = win::toDouble(text);
}

// A unit code's factor; false for -1 (no conversion). Other codes take the drawing units.
bool unitFactor(const TZDataStore* store, int32_t code, double& factor) {
  switch (code) {
    case 1: factor = 1.0; return true;
    case 2: factor = 100.0; return true;
    case 3: factor = 1000.0; return true;
    case 4: factor = kInchesPerMetre; return true;
    case -1: return false;
    default: factor = store ? store->common.Units : 1.0; return true;
  }
}

void writeByMode(const TZDataStore* store, char16_t* buffer, double shown, int32_t mode, int32_t unitCode) {
  switch (mode) {
    case -4:
      writeValue(buffer, "%.3f", shown);
      removeTrailingZeros(buffer);
      return;
    case -3:
      writeValue(buffer, unitCode == 1 ? "%.3f" : "%.0f", shown);
      removeTrailingZeros(buffer);
      return;
    case -2:
      writeValue(buffer, "%.10f", shown);
      removeTrailingZeros(buffer);
      return;
    default: {
      // Built here, not in the module-wide format: without settings another call's format would show.
      // An explicit count needs no settings; the drawing's precision falls back to the record's default.
      const int digits = mode != -1 ? mode : store ? store->common.DrawPrecision : kDefaultDrawPrecision;
      char format[8];
      writeFixedFormat(format, digits);
      writeValue(buffer, format, shown);
      return;
    }
  }
}

bool explicitUnit(int32_t code) { return code == -1 || (code >= 1 && code <= 4); }

// The prompt "<prompt> <default>:" or null without a prompt.
std::u16string promptWithDefault(const char16_t* prompt, const TZDataStore* store, int kind, double shown) {
  buildFormat(store, kind, 0);
  writeNumber(g_defaultText, sizeof g_defaultText / sizeof g_defaultText[0], g_format, shown);
  // One blank before the default: a prompt taken from a caption ("Box height ") keeps its own.
  std::u16string text(prompt);
  const size_t kept = text.find_last_not_of(u" \t");
  text.resize(kept == std::u16string::npos ? 0 : kept + 1);
  return win::format(u"%s <%s>:", text.c_str(), g_defaultText);
}

// The schemes, the row dimensions and the descriptions write their lengths in the drawing's units and
// formats: built in the old ones, they would show them until an edit of their bars rebuilt them (a drawing
// switched to centimetres kept "1000"). They are built again in the command's step, so one U takes them back.
void followNewUnits() {
  if (HMODULE schemes = GetModuleHandleW(u"PvReoBarSummary.orx"))
    if (auto rebuild = GetProcAs<void (*)()>(schemes, "changeDocSchemes")) rebuild();
  if (HMODULE descriptions = GetModuleHandleW(u"PvReoDescription.orx"))
    if (auto follow = GetProcAs<void (*)()>(descriptions, "changeDocDescriptions")) follow();
}

// The drawing's settings object takes the new settings in the command's step, over the old ones filed
// unrecorded first (the object may hold older ones, or be missing): U reads the old ones back into it,
// the working store follows them (YlRcBaseDocReactor::settingsFiledBack) as the texts built in them come
// back, and REDO brings both forward again.
void fileChangedSettings(const TZDataStore& before, const TZDataStore& now) {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return;
  const bool wasOff = db->undoRecordingDisabled();
  try {
    db->disableUndoRecording(true);
    YlRcBaseDocReactor::saveSettingsToDrawing(db, &before);
    db->disableUndoRecording(wasOff);
    YlRcBaseDocReactor::saveSettingsToDrawing(db, &now);
  } catch (const OdError&) {
    // A drawing that refuses the write keeps its settings object; the save files the store as before.
  }
  db->disableUndoRecording(wasOff);
}

// Tells whether a picked distance must be divided by the scale: true unless the host reports a point that
// was not picked directly.
class RCInputPointMonitor : public OvEdInputPointMonitor {
public:
  bool divideByScale = true;

  OdResult monitorInputPoint(bool&, char16_t*&, const OdGePoint3d&, const OdGePoint3d& rawPoint,
                             const OdGePoint3d& computedPoint, bool) override {
    // The host reports every point as computed, with no history of snaps: the point was picked.
    divideByScale = true;
    return eOk;
  }
};

using DialogUnitsFn = intptr_t (*)(char16_t* buffer, int32_t capacity, TZDataStore* store);
using DialogFn = void (*)(int32_t mode, TZDataStore* target, const TZDataStore* source);

intptr_t unitName(const char* exportName, char16_t* buffer, uint32_t capacity) {
  TZDataStore* store = currentStore();
  if (!store) return 0;
  HINSTANCE dialogs = GetDllHandle(u"PvReoBase.dll");
  auto fn = dialogs ? GetProcAs<DialogUnitsFn>(dialogs, exportName) : nullptr;
  // A capacity beyond the 32-bit range is taken as none.
  return fn && capacity <= INT32_MAX ? fn(buffer, static_cast<int32_t>(capacity), store) : 0;
}

}  // namespace

bool sameUnitsAndFormats(const TZDataCommon& a, const TZDataCommon& b) {
  return a.Units == b.Units && a.Scale == b.Scale && a.DimUnits == b.DimUnits && a.TextUnits == b.TextUnits &&
         a.DrawPrecision == b.DrawPrecision && a.DimPrecision == b.DimPrecision &&
         a.ScalePrecision == b.ScalePrecision && a.AnglePrecision == b.AnglePrecision;
}

void takeUnitsAndFormats(TZDataCommon& to, const TZDataCommon& from) {
  to.Units = from.Units;
  to.Scale = from.Scale;
  to.DimUnits = from.DimUnits;
  to.TextUnits = from.TextUnits;
  to.DrawPrecision = from.DrawPrecision;
  to.DimPrecision = from.DimPrecision;
  to.ScalePrecision = from.ScalePrecision;
  to.AnglePrecision = from.AnglePrecision;
}

extern "C" {

intptr_t GetDrawUnits(char16_t* buffer, uint32_t capacity) { return unitName("GetDrawUnits", buffer, capacity); }
intptr_t GetTextUnits(char16_t* buffer, uint32_t capacity) { return unitName("GetTextUnits", buffer, capacity); }
intptr_t GetDimUnits(char16_t* buffer, uint32_t capacity) { return unitName("GetDimUnits", buffer, capacity); }
intptr_t GetConcStandard(char16_t* buffer, uint32_t capacity) {
  return unitName("GetConcStandard", buffer, capacity);
}

void RozmerProUlozeni(const char16_t* text, double* value) {
  TZDataStore* store = currentStore();
  if (!store || !value) return;
  parseInto(text, value);
  divideInPlace(value, store->common.Units);
}

void RozmerTextuProUlozeni(const char16_t* text, double* value) {
  TZDataStore* store = currentStore();
  if (!store || !value) return;
  parseInto(text, value);
  divideInPlace(value, store->common.TextUnits);
}

void RozmerTextuProUlozeniAcad(const char16_t* text, double* value) {
  TZDataStore* store = currentStore();
  if (!store || !value) return;
  parseInto(text, value);
  divideInPlace(value, store->common.Scale * store->common.Units);
}

void RozmerTextuAcad2XL(const char16_t* text, double* value) { RozmerTextuProUlozeniAcad(text, value); }

void RozmerTextuKotyProUlozeni(const char16_t* text, double* value) {
  TZDataStore* store = currentStore();
  if (!store || !value) return;
  parseInto(text, value);
  if (store->common.DimUnits > 0) divideInPlace(value, store->common.DimUnits);
}

void RozmerTextuKotyProAcad(const char16_t* text, double* value) {
  TZDataStore* store = currentStore();
  if (!store || !value || !text) return;
  const TZDataCommon& c = store->common;
  const double result = win::toDouble(text) / c.DimUnits * c.Scale * c.Units;
  if (c.DimUnits != 0.0 && std::isfinite(result)) *value = result;
}

void RozmerProNacteni(double* value, char16_t* buffer, int32_t mode, int32_t unitCode) {
  TZDataStore* store = currentStore();
  if (!value || (!store && !explicitUnit(unitCode))) return;
  double factor = 1.0;
  if (unitFactor(store, unitCode, factor)) *value *= factor;
  if (buffer) writeByMode(store, buffer, *value, mode, unitCode);
}

void RozmerProNacteniC(double* value, char16_t* buffer, int32_t mode, int32_t unitCode) {
  if (buffer) buffer[0] = 0;
  TZDataStore* store = currentStore();
  if (!value || (!store && !explicitUnit(unitCode))) return;
  double shown = *value, factor = 1.0;
  if (unitFactor(store, unitCode, factor)) shown *= factor;
  if (buffer) writeByMode(store, buffer, shown, mode, unitCode);
}

void RozmerTextuProNacteni(double* value, char16_t* buffer) {
  TZDataStore* store = currentStore();
  if (!store || !value) return;
  *value *= store->common.TextUnits;
  buildFormat(store, 2, 0);
  if (buffer) writeValue(buffer, g_format, *value);
}

void RozmerTextuProNacteniAcad(double* value, char16_t* buffer) {
  TZDataStore* store = currentStore();
  if (!store || !value) return;
  *value *= store->common.Scale * store->common.Units;
  buildFormat(store, 0, 0);
  if (buffer) writeValue(buffer, g_format, *value);
}

void RozmerTextuKotyProNacteni(double* value, char16_t* buffer) {
  RozmerTextuKotyProNacteniDle(currentStore(), value, buffer);
}

namespace {
// The dimension texts written last, by everything that decides them: the units, the precision and the
// value in those units. A scheme writes the same few lengths build after build, and writing a number
// costs far more than finding it.
class KeptDimensionTexts {
public:
  // The text kept for these inputs into buffer (of kCallerTextCapacity); false when none is. The kept
  // room is copied whole: a fixed-size copy costs less than one measured by the text.
  bool find(double units, int32_t precision, double value, char16_t* buffer) const {
    const Entry& e = m_entries[slot(units, precision, value)];
    if (!e.used || !sameBits(e.units, units) || e.precision != precision || !sameBits(e.value, value)) return false;
    static_assert(sizeof e.text <= kCallerTextCapacity * sizeof(char16_t));
    std::memcpy(buffer, e.text, sizeof e.text);
    return true;
  }
  void keep(double units, int32_t precision, double value, const char16_t* text) {
    const size_t n = win::length(text);
    if (n >= kMostChars) return;
    Entry& e = m_entries[slot(units, precision, value)];
    e = {true, units, precision, value, {}};
    std::memcpy(e.text, text, (n + 1) * sizeof(char16_t));
  }

private:
  static constexpr size_t kSlots = 256;
  static constexpr size_t kMostChars = 32;
  struct Entry {
    bool used;
    double units;
    int32_t precision;
    double value;
    char16_t text[kMostChars];  // zero after the text
  };
  static uint64_t bitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
  }
  static bool sameBits(double a, double b) { return bitsOf(a) == bitsOf(b); }
  static size_t slot(double units, int32_t precision, double value) {
    uint64_t h = bitsOf(value) * 0x9E3779B97F4A7C15ull;
    h ^= (bitsOf(units) + static_cast<uint64_t>(static_cast<uint32_t>(precision))) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h >> 56) % kSlots;
  }
  Entry m_entries[kSlots] = {};
};

thread_local KeptDimensionTexts t_keptDimensionTexts;
}  // namespace

void RozmerTextuKotyProNacteniDle(const TZDataStore* store, double* value, char16_t* buffer) {
  if (!store || !value) return;
  const double d = store->common.DimUnits;
  if (d <= 0) {
    if (buffer) writeMixed(buffer, *value);
    return;
  }
  *value *= d;
  // The module-wide format is left as this call would build it (a later call without settings writes
  // with it), but built only when the precision differs from the one it holds.
  const int32_t precision = store->common.DimPrecision;
  if (g_formatDigits != clampDigits(precision)) buildFormat(store, 1, 0);
  if (!buffer) return;
  KeptDimensionTexts& kept = t_keptDimensionTexts;
  if (kept.find(d, precision, *value, buffer)) return;
  writeValue(buffer, g_format, *value);
  if (d > 999 && d < 1001) removeTrailingZeros(buffer);
  kept.keep(d, precision, *value, buffer);
}

void RozmerTextuKotyZAcadu(double* value, char16_t* buffer) {
  TZDataStore* store = currentStore();
  if (!store || !value) return;
  const TZDataCommon& c = store->common;
  const double result = *value * c.DimUnits / (c.Scale * c.Units);
  if (c.Scale * c.Units != 0.0 && std::isfinite(result)) *value = result;
  buildFormat(store, 1, 0);
  if (buffer) writeValue(buffer, g_format, *value);
}

int32_t FormatujString(char16_t* buffer, int32_t kind) {
  if (!buffer) return 0;
  const double value = win::toDouble(buffer);
  buildFormat(currentStore(), kind, 0);
  writeValue(buffer, g_format, value);
  return static_cast<int32_t>(win::length(buffer));
}

void FormatujDouble(char16_t* buffer, double value, int32_t kind) {
  if (!buffer) return;
  buffer[0] = 0;
  if (kind == -1) {
    writeMixed(buffer, value);
    return;
  }
  buildFormat(currentStore(), kind, 0);
  writeValue(buffer, g_format, value);
}

int32_t TZinitGet(int32_t flags, const char16_t* keywords) { return sds_initget(flags, keywords); }

int32_t TZgetAngle(double* result, const char16_t* prompt, const double* basePoint, double defaultAngle) {
  std::u16string built;
  if (prompt) built = promptWithDefault(prompt, currentStore(), 3, defaultAngle / kRadiansPerDegree);
  ovPrintf(u"\n");
  const int32_t status = sds_getangle(basePoint, prompt ? built.c_str() : nullptr, result);
  if (status != RTNORM && result) *result = defaultAngle;
  return status;
}

int32_t TZgetDist(double* result, const char16_t* prompt, const OdGePoint3d* basePoint, double defaultValue) {
  std::u16string built;
  if (prompt) built = promptWithDefault(prompt, currentStore(), 0, defaultValue);
  ovPrintf(u"\n");
  const int32_t status = ovedGetDist(reinterpret_cast<const double*>(basePoint), prompt ? built.c_str() : nullptr,
                                     result);
  if (status != RTNORM && result) *result = defaultValue;
  return status;
}

int32_t TZgetDistScale(double* result, double* scale, const char16_t* prompt, const OdGePoint3d* basePoint,
                       double defaultValue) {
  if (*scale == 0.0) *scale = 1.0;
  if (*scale < 0.0) *scale = -*scale;
  std::u16string built;
  if (prompt) built = promptWithDefault(prompt, currentStore(), 0, defaultValue);
  OdSmartPtr<RCInputPointMonitor> monitor = OdRxObjectImpl<RCInputPointMonitor>::createObject();
  ovedAddInputPointMonitor(monitor.get());
  const int32_t status = ovedGetDist(reinterpret_cast<const double*>(basePoint), prompt ? built.c_str() : nullptr,
                                     result);
  ovedRemoveInputPointMonitor(monitor.get());
  if (status == RTNORM && monitor->divideByScale && result) *result /= *scale;
  return status;
}

void UnitsDlg_cmd() {
  TZDataStore* store = currentStore();
  if (!store) return;
  TZDataStore before;
  before.copyFrom(*store);
  if (HINSTANCE dialogs = GetDllHandle(u"PvReoBase.dll"))
    if (auto dialog = GetProcAs<DialogFn>(dialogs, "Dialog")) dialog(1, store, store);
  if (!sameUnitsAndFormats(before.common, store->common)) {
    fileChangedSettings(before, *store);
    followNewUnits();
  }

  DWORD logToFile = 0;
  bool read = false;
  const std::u16string regPath = pvReoBaseFolder() + u"PvReoReg.dll";
  if (HMODULE present = LoadLibraryW(regPath.c_str())) {
    TzRegistry reg(0, regPath.c_str());
    FreeLibrary(present);
    if (reg.module && reg.openTzKey(u"PvReoLogApp", nullptr)) {
      read = reg.GetTzDword(u"LogToFile_2018", &logToFile) != 0;
      reg.CloseTzKey();
    }
  }
  if (read && logToFile != 0)
    odrxDynamicLinker()->loadModule(OdString(u"PvReoLog.orx"), true);
  else
    odrxDynamicLinker()->unloadModule(OdString(u"PvReoLog.orx"));

  if (HMODULE tables = GetModuleHandleW(u"PvReoBarTable.orx"))
    if (auto refresh = GetProcAs<void (*)()>(tables, "changeDocTbl")) refresh();
}

}  // extern "C"
