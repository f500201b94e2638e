/*
 * Draws a spring from the side as a sine wave whose pitch may change from section to section, and
 * builds its dimensions and bounding box. Both drawing entries choose a number of points per turn,
 * have the sections planned within a limit on points, and then append vertices along the axis. The
 * wave's phase is carried from one section to the next, so the curve runs on without a jump where
 * the pitch changes. The dimensions follow the same phase to start each pitch at a crest. Across
 * and along give the directions of the wave's swing and of its axis.
 */
#include "SpringGeometry.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "DbPolyline.h"
#include "GiSubEntityTraits.h"
#include "GiWorldDraw.h"
#include "PitchDimension.h"
#include "UnitsAndInputs.h"

namespace {
// The full turn of the wave, a little above two pi.
constexpr double kFullTurn = 6.28318530718;
// Lengths, pitches and radii below this are not drawn, which also keeps the divisions by them away
// from zero.
constexpr double kMinSection = 1e-6;
// Bounds on the points per turn chosen from the view's deviation.
constexpr int kMinDrawnPerTurn = 4, kMaxDrawnPerTurn = 256;
constexpr double kThinnedPerTurn = 2.0;
// What the base plug-in's dimension text may write, terminator included.
constexpr int kValueChars = 260;

// One drawn section. The vertices are made from steps, which may be thinned below turns * perTurn.
struct Section {
  double length, pitch;
  double turns;  // ceil(length / pitch), at least 1
  double perTurn;
  double steps;  // points of the section less one
};

// The sections drawn, each at its points per turn, thinned to the bound of one view.
std::vector<Section> PlanSections(const OdArray<double>& lengths, const OdArray<double>& pitches,
                                  const std::vector<double>& perTurn) {
  std::vector<Section> sections;
  const unsigned n = std::min(lengths.size(), pitches.size());
  double points = 0.0, turns = 0.0;
  for (unsigned i = 0; i < n; ++i) {
    const double l = lengths[i], p = pitches[i];
    // Written as negated comparisons so that NaN is dropped as well. perTurn is read by the same
    // index and needs an entry for each pair.
    if (!(p >= kMinSection) || !(l >= kMinSection) || !std::isfinite(l) || !std::isfinite(p)) continue;
    // A length of 100 at pitch 30 counts as 4 turns, so 8 points a turn give 32 steps and 33
    // points.
    const double t = std::max(1.0, std::ceil(l / p));
    sections.push_back({l, p, t, perTurn[i], t * perTurn[i]});
    points += t * perTurn[i] + 1.0;
    turns += t;
  }
  if (points <= kSpringViewMaxPoints) return sections;
  // Each section has one point more than it has steps, so one point per section is set aside.
  const double room = kSpringViewMaxPoints - static_cast<double>(sections.size());
  const double even = std::max(kThinnedPerTurn, std::floor(room / turns));
  double thinned = 0.0;
  for (Section& s : sections) {
    // The cap lowers the dense sections and leaves those already below it as they are.
    s.steps = s.turns * std::min(s.perTurn, even);
    thinned += s.steps;
  }
  // Beyond 150,000 turns even two points a turn are too many: the view is spread over the bound.
  if (thinned > room)
    for (Section& s : sections) s.steps = std::max(1.0, std::floor(room * s.turns / turns));
  return sections;
}

void AppendPlanned(OdDbPolyline* polyline, const std::vector<Section>& sections, const OdGePoint3d& base,
                   const OdGeVector3d& across, const OdGeVector3d& along, double radius) {
  const OdGeVector3d b = base.asVector();
  for (double v : {b.x, b.y, b.z, across.x, across.y, across.z, along.x, along.y, along.z, radius})
    if (!std::isfinite(v)) return;
  double x = 0.0, x0 = 0.0, t0 = 0.0;
  for (const Section& s : sections) {
    const unsigned m = static_cast<unsigned>(s.steps);
    const double step = s.length / m;
    for (unsigned j = 0; j <= m; ++j) {
      // t counts turns from the start of the spring. After 100 at pitch 40, t0 is 2.5, so the next
      // section begins half a turn into the wave.
      const double t = t0 + (x - x0) / s.pitch;
      const OdGePoint3d p = base + across * (radius * std::sin(t * kFullTurn)) + along * x;
      polyline->addVertexAt(polyline->numVerts(), OdGePoint2d(p.x, p.y), 0.0, -1.0, -1.0);
      x += step;
    }
    // x runs on: the next section begins one step of this one past its start.
    x0 += s.length;
    t0 += s.length / s.pitch;
  }
}
}  // namespace

void AppendSchemeVertices(OdDbPolyline* polyline, const OdArray<double>& lengths, const OdArray<double>& pitches,
                          const OdGePoint3d& base, const OdGeVector3d& across, const OdGeVector3d& along,
                          double diameter, int pointsPerTurn) {
  if (!polyline || pointsPerTurn < 1) return;
  // The same density for all sections, and as many entries as the shorter of the two lists, which
  // is as far as the planning reads.
  const std::vector<double> perTurn(std::min(lengths.size(), pitches.size()), static_cast<double>(pointsPerTurn));
  AppendPlanned(polyline, PlanSections(lengths, pitches, perTurn), base, across, along, diameter / 2.0);
}

void DrawSpringSideView(OdGiWorldDraw* worldDraw, const OdArray<double>& lengths, const OdArray<double>& pitches,
                        const OdGePoint3d& base, const OdGeVector3d& across, const OdGeVector3d& along,
                        double diameter) {
  if (!worldDraw || lengths.size() != pitches.size()) return;
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  if (polyline.isNull()) return;
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  // The polyline is drawn as an entity with properties of its own, so the current layer, weight
  // and colour are copied to it.
  if (traits.layer()) polyline->setLayer(OdDbObjectId(traits.layer()));
  polyline->setLineWeight(traits.lineWeight());
  polyline->setColorIndex(traits.color());
  const double dev = worldDraw->deviation(kOdGiMaxDevForCurve, base);
  const double radius = diameter / 2.0;
  if (!(radius >= kMinSection)) return;
  std::vector<double> perTurn(lengths.size());
  for (unsigned i = 0; i < lengths.size(); ++i) {
    // The pitch cancels out, leaving k = 2 pi / sqrt(dev / radius), rounded up: a radius of 50 and
    // a deviation of 0.5 give 63 points a turn. A zero deviation takes the upper bound.
    const double g = pitches[i] * std::sqrt(std::max(dev, 0.0) / radius) / kFullTurn;
    double k = g > 0.0 ? std::ceil(pitches[i] / g) : kMaxDrawnPerTurn;
    if (!std::isfinite(k)) k = kMaxDrawnPerTurn;
    perTurn[i] = std::clamp(k, static_cast<double>(kMinDrawnPerTurn), static_cast<double>(kMaxDrawnPerTurn));
  }
  AppendPlanned(polyline.get(), PlanSections(lengths, pitches, perTurn), base, across, along, radius);
  worldDraw->geometry().draw(polyline.get());
}

namespace {
// A record of the three points and the text of the value, both appended, or neither.
void AddDimension(OdArray<PitchDimension*>& records, OdArray<char16_t*>& texts, UnitsAndInputs& units,
                  const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& line, double value) {
  char16_t buffer[kValueChars] = {};
  units.rozmerTextuKotyProNacteni(&value, buffer);
  // Guarantees an end for the length count that follows.
  buffer[kValueChars - 1] = u'\0';
  const size_t n = std::char_traits<char16_t>::length(buffer);
  char16_t* text = new (std::nothrow) char16_t[n + 1];
  PitchDimension* record = new (std::nothrow) PitchDimension(first, second, line);
  // Either allocation may fail alone. Dropping both keeps records[i] and texts[i] a pair; the
  // caller receives ownership of the two.
  if (!text || !record) {
    delete[] text;
    delete record;
    return;
  }
  std::copy(buffer, buffer + n + 1, text);
  records.append(record);
  texts.append(text);
}

double FractionalPart(double v) { return v - std::floor(v); }
}  // namespace

int BuildSpringDimensions(OdArray<PitchDimension*>& records, OdArray<char16_t*>& texts,
                          const OdArray<double>& lengths, const OdArray<double>& pitches, const OdGePoint3d& base,
                          const OdGeVector3d& across, const OdGeVector3d& along, double diameter, double h,
                          double scale, UnitsAndInputs& units) {
  // Converts a copy in place and scales it. The results position the dimensions, while the
  // unconverted values are passed on as the numbers to print.
  auto shown = [&](double v) {
    units.rozmerProNacteni(&v, nullptr, -1, 0);
    return v * scale;
  };
  double l[3] = {}, p[3] = {}, lc[3] = {}, pc[3] = {};
  for (unsigned i = 0; i < 3; ++i) {
    // Three sections at most are read, and missing ones count as zero.
    l[i] = i < lengths.size() ? lengths[i] : 0.0;
    p[i] = i < pitches.size() ? pitches[i] : 0.0;
    lc[i] = shown(l[i]);
    pc[i] = shown(p[i]);
  }
  const double o = shown(diameter / 2.0);
  const double total = lc[0] + lc[1] + lc[2];
  const OdGePoint3d top = base + across * o;

  const OdGePoint3d d1 = base - across * o + along * total;
  AddDimension(records, texts, units, d1, base + across * o + along * total, d1 + along * (3.0 * h), diameter);

  // Sections of one pitch (within 0.001) in a row make one group.
  struct Group {
    // The shown members are converted and scaled for placing; the others are the values printed.
    double length = 0.0, shownLength = 0.0, pitch = 0.0, shownPitch = 0.0;
  } groups[3];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (!(l[i] > 0.01) || !(p[i] > 0.001)) continue;
    // Lengths 100, 50, 200 with pitches 20, 20, 30 make two groups, 150 at 20 and 200 at 30. The
    // comparison is with the pitch of the group's first section, so small differences do not add
    // up along a row.
    if (count > 0 && std::fabs(p[i] - groups[count - 1].pitch) <= 0.001) {
      groups[count - 1].length += l[i];
      groups[count - 1].shownLength += lc[i];
      continue;
    }
    groups[count++] = {l[i], lc[i], p[i], pc[i]};
  }

  // Pitches stand at 4 * h and group lengths at 8 * h. With several groups the overall length
  // moves out to 12 * h to clear that row; a single group has no length of its own.
  const double w = count == 1 ? 8.0 : 12.0;
  AddDimension(records, texts, units, top, top + along * total, top + across * (w * h), l[0] + l[1] + l[2]);
  auto pitchAt = [&](double from, const Group& g) {
    const OdGePoint3d a = top + along * from;
    AddDimension(records, texts, units, a, a + along * g.shownPitch, a + across * (4.0 * h), g.pitch);
  };
  auto lengthAt = [&](double from, const Group& g) {
    const OdGePoint3d a = top + along * from;
    AddDimension(records, texts, units, a, a + along * g.shownLength, a + across * (8.0 * h), g.length);
  };
  // The first crest of a group: a quarter turn on from where its wave stands at the group's start.
  auto crest = [](double phase) {
    // A sine peaks a quarter turn in, so the wait is 1.25 - phase, less a full turn if that
    // reaches 1. Phase 0 gives 0.25, phase 0.5 gives 0.75 and phase 0.25 gives 0, a crest right at
    // the start.
    double a = 1.25 - phase;
    if (a >= 1.0) a -= 1.0;
    return a;
  };
  if (count >= 1) pitchAt(groups[0].shownPitch / 4.0, groups[0]);
  if (count >= 2) {
    lengthAt(0.0, groups[0]);
    // The part of a turn left over at the end of the first group: 150 at pitch 20 is 7.5 turns, so
    // the phase is 0.5.
    const double phase = FractionalPart(groups[0].shownLength / groups[0].shownPitch);
    pitchAt(groups[0].shownLength + crest(phase) * groups[1].shownPitch, groups[1]);
    if (count == 3) {
      lengthAt(groups[0].shownLength, groups[1]);
      // Adds to the phase the second group began with, since its own turns do not start from zero.
      const double phase2 = FractionalPart(phase + groups[1].shownLength / groups[1].shownPitch);
      pitchAt(groups[0].shownLength + groups[1].shownLength + crest(phase2) * groups[2].shownPitch, groups[2]);
      lengthAt(groups[0].shownLength + groups[1].shownLength, groups[2]);
    }
  }
  return 0;
}

void SpringSideViewExtents(const OdGeVector3d& axisX, const OdGeVector3d& axisY, const OdGePoint3d& base,
                           const OdGeVector3d& across, const OdGeVector3d& along, double totalLength,
                           double diameter, double& width, double& height, OdGePoint3d& corner) {
  const OdGeVector3d half = across * (diameter / 2.0), run = along * totalLength;
  const OdGeVector3d b = base.asVector();
  // The wave stays within this rectangle, so its four corners are enough and the curve need not be
  // sampled.
  const OdGeVector3d corners[4] = {b - half, b + half, b - half + run, b + half + run};
  double minX = corners[0].dotProduct(axisX), maxX = minX, minY = corners[0].dotProduct(axisY), maxY = minY;
  for (const OdGeVector3d& c : corners) {
    minX = std::min(minX, c.dotProduct(axisX));
    maxX = std::max(maxX, c.dotProduct(axisX));
    minY = std::min(minY, c.dotProduct(axisY));
    maxY = std::max(maxY, c.dotProduct(axisY));
  }
  width = maxX - minX;
  height = maxY - minY;
  // Rebuilds the lower left corner from its two coordinates, which needs perpendicular unit axes.
  // A spring 100 long and 20 across, lying along +X from the origin, gives width 100, height 20
  // and corner (0,-10).
  corner = OdGePoint3d::kOrigin + axisX * minX + axisY * minY;
  corner.z = 0.0;
}
