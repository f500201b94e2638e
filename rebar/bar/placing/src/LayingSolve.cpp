// Solving a laying record: how many bars fit, the regular, first and last spacings and the edge
// distances, by the way the laying is given (spacing, count and spacing, count, bars per metre).
#include <cmath>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "UnitsAndInputs.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWarning = 48;
constexpr int kTextNoSpacing = 5202;
constexpr int kTextSingleBar = 5204;
constexpr int kTextDoNotFit = 5720;
// Counts and numbers of spaces are whole numbers that must stay within 32 bits.
constexpr double kCountLimit = 2147483647.0;

bool validCount(double count) { return std::isfinite(count) && std::fabs(count) <= kCountLimit; }

// No spacing or no bar: the warning and the solved values cleared.
bool failNoSpacing(CKladeniData& out, double& spacing, bool edges) {
  CallMsgBoxById(kTextNoSpacing, kWarning);
  spacing = 0.0;
  out.firstSpacing = out.lastSpacing = 0.0;
  if (edges) out.firstDistance = out.lastDistance = out.countBars = 0.0;
  return false;
}

// Edge filling: the largest k <= top at which value(k) = base - k * step reaches limit (step > 0, so
// the value grows as k falls). The plain walk down from top would take as many steps as there are
// spaces; the start is computed and only the rounding is walked. false when k would leave 32 bits.
bool lowerUntil(double top, double base, double step, double limit, double& k) {
  auto value = [&](double n) { return base - n * step; };
  double guess = std::floor((base - limit) / step);
  if (!std::isfinite(guess)) return false;
  k = std::fmin(top, guess);
  if (top - k > kCountLimit) return false;
  // The guess is off by rounding only; a value that rounding keeps from ever reaching the limit fails.
  int walked = 0;
  while (value(k) < limit)
    if (++walked > 64) return false;
    else k -= 1.0;
  while (k + 1.0 <= top && value(k + 1.0) >= limit)
    if (++walked > 64) return false;
    else k += 1.0;
  return top - k <= kCountLimit;
}

// The three edge modes: base and step of the edge value and the distance it is compared with.
struct EdgeMode {
  double base, step, limit;
};

EdgeMode edgeMode(const CKladeniData& in, const CKladeniData& out, double s) {
  if (in.modify == 4) return {in.length / 2.0, s / 2.0, out.firstDistance};
  if (in.modify == 5) return {in.length - in.lastDistance, s, out.firstDistance};
  return {in.length - in.firstDistance, s, out.lastDistance};
}

void setFilledEdge(const CKladeniData& in, CKladeniData& out, double e) {
  if (in.modify == 4) {
    out.firstDistance = out.lastDistance = e;
  } else if (in.modify == 5) {
    out.firstDistance = e;
    out.lastDistance = in.lastDistance;
  } else {
    out.firstDistance = in.firstDistance;
    out.lastDistance = e;
  }
}

// Steps 5 of the distribution: from d spaces down until the filled edge reaches its distance.
bool fillEdges(const CKladeniData& in, CKladeniData& out, double s, double d) {
  const EdgeMode mode = edgeMode(in, out, s);
  double k = d;
  if (!lowerUntil(d, mode.base, mode.step, mode.limit, k)) return false;
  setFilledEdge(in, out, mode.base - k * mode.step);
  out.countBars = k + 1.0;
  return true;
}

bool isEdgeMode(int32_t modify) { return modify >= 4 && modify <= 6; }

bool finiteResult(const CKladeniData& out) {
  return std::isfinite(out.countBars) && std::isfinite(out.cenDistance) && std::isfinite(out.firstSpacing) &&
         std::isfinite(out.lastSpacing) && std::isfinite(out.firstDistance) && std::isfinite(out.lastDistance) &&
         std::isfinite(out.length) && std::isfinite(out.minDistance) && std::isfinite(out.maxDistance);
}

}  // namespace

double CKladeniData::getGivenSpacing() const {
  switch (distanceKind) {
    case 0: return minDistance;
    case 1: return cenDistance;
    case 2: return maxDistance;
    default: return 0.0;
  }
}

double CKladeniData::getAbsoluteAngle() const {
  double absolute = angle + baseAngle;
  return NormalizeAngle(absolute);
}

double SetRelativeAngle(double* angle, double base, double absolute) {
  NormalizeAngle(base);
  NormalizeAngle(absolute);
  *angle = absolute - base;
  return *angle > kPi / 2.0 ? kPi - *angle : *angle;
}

bool AdjustModifyForCount(int32_t count, int32_t& modify) {
  if (count == 1 && modify < 4) {
    modify = 4;
    return false;
  }
  if ((count == 2 || count == 3) && (modify == 0 || modify == 1 || modify == 3)) {
    modify = 2;
    return false;
  }
  return true;
}

double CKladeniData::inclinationFactor(bool& inclined) {
  inclined = (flags & kAngleGiven) && !(flags & kAlongLine);
  if (!inclined) return 1.0;
  return std::fabs(std::sin(SetRelativeAngle(&angle, baseAngle, getAbsoluteAngle())));
}

bool CKladeniData::solveBySpacing(CKladeniData& out, double& spacing) {
  bool inclined = false;
  const double f = inclinationFactor(inclined);
  out.length = length;
  if (!inclined) return distributeBySpacing(out, spacing);
  const double full = length;
  length *= f;
  out.length = length;
  const bool result = distributeBySpacing(out, spacing);
  length = full;
  return result;
}

bool CKladeniData::distributeBySpacing(CKladeniData& out, double& spacing) {
  out.length = out.length - firstDistance - lastDistance;
  const double free = out.length;
  const double s = getGivenSpacing();
  // A spacing that is not a positive finite number, or more spaces than 32 bits hold, lays nothing: the
  // edge filling below would never end.
  if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(free) || !std::isfinite(length)) {
    return failNoSpacing(out, spacing, true);
  }
  const double d = RoundUpNineDigits(free / s);
  if (!validCount(d)) return failNoSpacing(out, spacing, true);
  out.countBars = d + 1.0 < 0.0 ? 0.0 : d + 1.0;
  const int64_t n = static_cast<int64_t>(out.countBars);
  if (n == 0) return failNoSpacing(out, spacing, true);

  const double before = out.countBars;
  if (n == 1) {
    if (!isEdgeMode(modify)) {
      out.length = length;
      return true;
    }
    const EdgeMode mode = edgeMode(*this, out, s);
    double e = mode.base;
    if (e < 0.0) {
      // Edge distances beyond the length (only when forced): fewer spaces, down from -1.
      double k = -1.0;
      if (!lowerUntil(-1.0, mode.base, mode.step, mode.limit, k)) return failNoSpacing(out, spacing, true);
      out.countBars = k + 1.0;
      e = 0.0;
    }
    setFilledEdge(*this, out, e);
    spacing = out.firstSpacing = out.lastSpacing = 0.0;
  } else if (n == 2) {
    if (modify == 2) {
      out.firstSpacing = free - (d - 1.0) * s;
      out.lastSpacing = spacing = 0.0;
      out.firstDistance = firstDistance;
      out.lastDistance = lastDistance;
    } else if (isEdgeMode(modify)) {
      if (!fillEdges(*this, out, s, d)) return failNoSpacing(out, spacing, true);
      out.firstSpacing = out.countBars == before ? s : 0.0;
      spacing = out.lastSpacing = 0.0;
    }
  } else if (n == 3) {
    if (modify == 2) {
      out.firstSpacing = free - (d - 1.0) * s;
      out.lastSpacing = 0.0;
      spacing = s;
      out.firstDistance = firstDistance;
      out.lastDistance = lastDistance;
    } else if (isEdgeMode(modify)) {
      if (!fillEdges(*this, out, s, d)) return failNoSpacing(out, spacing, true);
      spacing = modify == 4 && out.countBars != before ? 0.0 : s;
      out.firstSpacing = s;
      out.lastSpacing = 0.0;
    } else if (modify == 0 || modify == 1 || modify == 3) {
      return true;  // solved again by the caller; the free length stays
    }
  } else {
    switch (modify) {
      case 0: spacing = out.firstSpacing = out.lastSpacing = free / d; break;
      case 1:
        spacing = s;
        out.firstSpacing = out.lastSpacing = (free - (d - 2.0) * s) / 2.0;
        break;
      case 2:
        out.firstSpacing = free - (d - 1.0) * s;
        out.lastSpacing = spacing = s;
        break;
      case 3:
        out.firstSpacing = spacing = s;
        out.lastSpacing = free - (d - 1.0) * s;
        break;
      case 4:
      case 5:
      case 6:
        if (!fillEdges(*this, out, s, d)) return failNoSpacing(out, spacing, true);
        spacing = out.firstSpacing = out.lastSpacing = s;
        break;
      default: break;
    }
    if (modify >= 0 && modify <= 3) {
      out.firstDistance = firstDistance;
      out.lastDistance = lastDistance;
    }
  }
  out.length = length;
  return true;
}

bool CKladeniData::solveByCountAndSpacing(CKladeniData& out, double& spacing) {
  bool inclined = false;
  const double f = inclinationFactor(inclined);
  const bool result = lengthFromCount(out, spacing);
  if (inclined && f != 0.0) out.length /= f;
  out.countBars = countBars;
  return result;
}

bool CKladeniData::lengthFromCount(CKladeniData& out, double& spacing) {
  const double s = getGivenSpacing();
  out.firstDistance = firstDistance;
  out.lastDistance = lastDistance;
  const int64_t n = validCount(countBars) && std::isfinite(s) ? static_cast<int64_t>(countBars) : 0;
  double sum = 0.0;
  switch (n) {
    case 0:
      out.length = 0.0;
      return failNoSpacing(out, spacing, false);
    case 1:
      spacing = out.firstSpacing = out.lastSpacing = 0.0;
      break;
    case 2:
      out.firstSpacing = s;
      spacing = out.lastSpacing = 0.0;
      sum = s;
      break;
    case 3:
      out.firstSpacing = spacing = s;
      out.lastSpacing = 0.0;
      sum = 2.0 * s;
      break;
    default:
      out.firstSpacing = spacing = out.lastSpacing = s;
      sum = (countBars - 1.0) * s;
      break;
  }
  out.length = sum + firstDistance + lastDistance;
  return true;
}

bool CKladeniData::solveByCount(CKladeniData& out, double& spacing) {
  bool inclined = false;
  const double f = inclinationFactor(inclined);
  out.length = inclined ? length * f : length;
  const bool result = spacingFromCount(out, spacing);
  out.countBars = countBars;
  out.length = length;
  return result;
}

bool CKladeniData::spacingFromCount(CKladeniData& out, double& spacing) {
  const double x = out.length - firstDistance - lastDistance;
  out.length = x;
  out.firstDistance = firstDistance;
  out.lastDistance = lastDistance;
  const int64_t n = validCount(countBars) && std::isfinite(x) ? static_cast<int64_t>(countBars) : 0;
  switch (n) {
    case 0: return failNoSpacing(out, spacing, false);
    case 1: spacing = out.firstSpacing = out.lastSpacing = 0.0; break;
    case 2:
      out.firstSpacing = x;
      spacing = out.lastSpacing = 0.0;
      break;
    case 3:
      spacing = out.firstSpacing = x / 2.0;
      out.lastSpacing = 0.0;
      break;
    default: spacing = out.firstSpacing = out.lastSpacing = x / static_cast<double>(n - 1); break;
  }
  return true;
}

int32_t CKladeniData::solveLaying(CKladeniData& out, bool force) {
  if (!force && style != 1 && firstCover + lastCover + countBars * diameter > length) {
    CallMsgBoxById(kTextDoNotFit, kWarning);
    return 0;
  }
  out = *this;
  double spacing = 0.0;
  bool solved = false;
  switch (style) {
    case 0: solved = solveBySpacing(out, spacing); break;
    case 1: solved = solveByCountAndSpacing(out, spacing); break;
    case 2: solved = solveByCount(out, spacing); break;
    case 3: {
      double given = countBarsM == 0.0 ? 1.0 : 1.0 / countBarsM;
      UnitsAndInputs units;
      units.bindSizeFunctions();
      units.rozmerProNacteni(&given, nullptr, -1, 0);
      if (distanceKind == 0) minDistance = given;
      else if (distanceKind == 1) cenDistance = given;
      else if (distanceKind == 2) maxDistance = given;
      solved = solveBySpacing(out, spacing);
      break;
    }
    default: break;
  }
  out.cenDistance = spacing;
  out.firstCover = out.firstDistance - diameter / 2.0;
  out.lastCover = out.lastDistance - diameter / 2.0;
  // Numbers that overflowed on the way (a huge spacing times a huge count) lay nothing.
  if (solved && !finiteResult(out)) {
    double cleared = 0.0;
    solved = failNoSpacing(out, cleared, true);
    out.cenDistance = 0.0;
  }
  int32_t result = solved ? 1 : 0;

  const double count = out.countBars;
  const int32_t whole = validCount(count) ? static_cast<int32_t>(count) : 0;
  if (!AdjustModifyForCount(whole, modify)) {
    const int32_t again = solveLaying(out, false);
    if (again != 1) return again;
    result = again;
  }
  if (out.countBars == 1.0 && !force) {
    CallMsgBoxById(kTextSingleBar, kWarning);
    result = 0;
  }
  return result;
}
