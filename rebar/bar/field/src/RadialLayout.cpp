// The ring layout of the radial command: how many rings, where each starts and ends, how many bars each
// holds and how far it is turned against the one inside it.
#include <algorithm>
#include <cmath>

#include "InsertRecords.h"
#include "TZBarRadial.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiusTolerance = 0.001;
}  // namespace

void ScaleRadialRecord(RadialLayingData& record, double factor) {
  if (factor == 1.0) return;
  record.minDistance *= factor;
  record.standardDistance *= factor;
  record.maxDistance *= factor;
  record.middleCover *= factor;
  record.edgeCover *= factor;
}

int TZBarRadial::planRings(double firstRadius, double secondRadius, double maxLength, double minSectionLength,
                           RadialPlan& plan) const {
  const RadialLayingData& r = *radialRecord;
  const double k = lengthFactor;
  const double rIn = std::min(firstRadius, secondRadius), rOut = std::max(firstRadius, secondRadius);
  const double cIn = r.middleCover * k, cOut = r.edgeCover * k;
  const double s = r.minDistance * k, sMax = r.maxDistance * k, lap = r.minOverlap * k;
  plan = RadialPlan();
  // A spacing not above 0, or one longer than the inner circle, puts no bar on it.
  if (!(s > 0.0)) return kBack;
  const double s1 = r.orto ? 2.0 * s : s;
  const double rho0 = rIn + cIn;
  const int nFirst = static_cast<int>(std::floor(2.0 * kPi * rho0 / s1));
  if (nFirst < 1) return kBack;
  plan.innerBarRadius = rho0;
  plan.firstSpacing = 2.0 * kPi * rho0 / nFirst;
  const double rhoLim = nFirst * sMax / (2.0 * kPi);
  double len0 = rhoLim - rho0 + lap;
  if (maxLength < len0) len0 = maxLength;
  const double outer = rOut - cOut;

  if (rho0 + len0 >= outer) {
    plan.single = true;
    RadialRing ring;
    ring.startSpacing = plan.firstSpacing;
    ring.startRadius = rho0;
    ring.endRadius = outer;
    ring.endSpacing = 2.0 * kPi * outer / nFirst;
    ring.count = nFirst;
    ring.endCover = r.middleCover;
    ring.startCover = r.edgeCover;
    plan.rings.push_back(ring);
    return 0;
  }
  // Every further ring must reach past the one before it.
  if (!(maxLength > lap) || !(sMax > 0.0)) return kBack;

  RadialRing first;
  first.startSpacing = plan.firstSpacing;
  first.startRadius = rho0;
  first.endRadius = rho0 + len0 - lap;
  first.endSpacing = 2.0 * kPi * first.endRadius / nFirst;
  first.count = nFirst;
  plan.rings.push_back(first);
  int64_t n = nFirst;
  do {
    const RadialRing& before = plan.rings.back();
    RadialRing ring;
    const double a = before.endRadius;
    int u = static_cast<int>(std::floor(before.endSpacing / s));
    if (u < 4) {
      plan.rings.clear();
      return kBack;
    }
    if (u % 2) --u;
    const int64_t candidates = n * u / 2;
    double b = a + maxLength - lap;
    if (a + maxLength > outer) b = outer;
    int m = u / 2;
    if (2.0 * kPi * b / static_cast<double>(candidates) > sMax) {
      b = static_cast<double>(candidates) * sMax / (2.0 * kPi);
    } else {
      for (int j = u / 2; j >= 2; --j) {
        if (2.0 * kPi * b / static_cast<double>(n * j) >= sMax) break;
        m = j;
      }
    }
    ring.startRadius = a;
    ring.endRadius = b;
    ring.startSpacing = before.endSpacing / m;
    ring.endSpacing = 2.0 * kPi * b / static_cast<double>(n * m);
    ring.offset = (u / 2) % 2 ? (ring.startSpacing / 2.0) / a : 0.0;
    n *= m;
    ring.count = static_cast<int32_t>(n);
    plan.rings.push_back(ring);
  } while (std::fabs(plan.rings.back().endRadius - outer) > kRadiusTolerance);

  // A last ring shorter than the lap moves the end of the one before inwards; one shorter than the
  // shortest section bar is not laid.
  const size_t last = plan.rings.size() - 1;
  const double lastLength = plan.rings[last].endRadius - plan.rings[last].startRadius;
  if (lastLength < lap) plan.rings[last - 1].endRadius -= lap - lastLength;
  if (lastLength < minSectionLength) plan.rings.pop_back();
  for (size_t i = 0; i < plan.rings.size(); ++i) {
    plan.rings[i].endCover = i == 0 ? r.middleCover : 0.0;
    plan.rings[i].startCover = i == last ? 0.0 : -r.minOverlap;
  }
  return 0;
}
