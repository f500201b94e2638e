// Row services: the description values a row answers itself and the skip flags of its bars.
#include <algorithm>
#include <cstdio>

#include "BarUnits.h"
#include "YlRcBarRowReference.h"

namespace {

// printf into the caller's buffer, cut to its size.
template <class... Args>
void writeValue(char16_t* text, const char* format, Args... args) {
  char buffer[Mobrel::kDescTextSize];
  std::snprintf(buffer, sizeof buffer, format, args...);
  int i = 0;
  for (; buffer[i] && i < Mobrel::kDescTextSize - 1; ++i) text[i] = static_cast<char16_t>(buffer[i]);
  text[i] = 0;
}

}  // namespace

Orva::ErrorStatus YlRcBarRowReference::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  const uint32_t groups = lengthVarDist();
  double counts = 0.0, covered = 0.0;
  double smallest = 0.0, largest = 0.0;
  for (uint32_t g = 0; g < groups; ++g) {
    const double n = (*distArray)[2 * g], s = (*distArray)[2 * g + 1];
    counts += n;
    covered += n * s;
    smallest = g == 0 ? s : std::min(smallest, s);
    largest = g == 0 ? s : std::max(largest, s);
  }
  const double factor = UnitScaleFactor(true);
  switch (static_cast<int32_t>(code)) {
    case 2:
      if (text) writeValue(text, "%d", static_cast<int>(1.0 + counts));
      return 0;
    case 3:
      if (groups == 0) return 5;
      // A fixed insertion angle lays the bars at one spacing.
      if (angleInsert >= 0.0) largest = smallest;
      if (!text) return 0;
      if (largest != smallest) writeValue(text, "%f-%f", smallest / factor, largest / factor);
      else writeValue(text, "%f", smallest / factor);
      return 0;
    case 4:
      if (!(covered > 0.0)) return 5;
      if (text) writeValue(text, "%.2f", factor / (covered / counts));
      return 0;
    case 1:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
      return YlRcBarReference::getDescString(code, text);
    default:
      return 5;
  }
}

Orva::ErrorStatus YlRcBarRowReference::getSkipBars(OdArray<int>& flags, OdArray<double>* spacings) {
  // Trial spacings stand in for the row's own for the one question; the row's groups are not touched.
  OdArray<double>* own = distArray;
  OdArray<double> trial;
  if (spacings) {
    for (double s : *spacings) {
      const uint32_t n = trial.size();
      if (n >= 2 && trial[n - 1] == s) trial[n - 2] += 1.0;
      else trial.append(1.0), trial.append(s);
    }
    distArray = &trial;
  }
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  const Orva::ErrorStatus st = createInsArray(points, directions, false);
  OdArray<bool> kept;
  if (st == 0) keptBars(points, directions, kept);
  distArray = own;
  for (bool k : kept) flags.append(k ? 0 : 1);
  return 0;
}
