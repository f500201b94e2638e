/*
 * Supplies the vertices and segment lengths that stand for a bar definition. A plain definition
 * gives its own; for a free-length mark, whose items differ, either the average over its items,
 * weighted by bar count, or the middle item's axis points take their place. SolvedVertices returns
 * null for a free-length mark and for a definition without vertices, and AverageFreeItem copes
 * with both. The average also sorts the varying segments into groups of equal length and flags
 * their vertices.
 */
#include "FreeItemAverage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "OdError.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarVertex.h"
#include "YlTzException.h"

namespace {
// The definition of one item of a free-length mark; null when it cannot be made.
std::unique_ptr<YlRcBarDefinition> ItemDefinition(const YlRcBarDefinition& definition, int32_t item) {
  // An item whose constructor throws one of these two exceptions becomes null, so that the callers
  // can pass over it and go on with the others.
  try {
    return std::make_unique<YlRcBarDefinition>(definition, item);
  } catch (const YlTzException&) {
  } catch (const OdError&) {
  }
  return nullptr;
}

const YlRcBarVertexArray* VerticesOf(YlRcBarDefinition& definition) {
  const YlRcBarVertexArray* vertices = nullptr;
  definition.getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  return vertices;
}

// The number of segments of n solved vertices the lengths list, each length zero.
int ZeroLengths(const YlRcBarDefinition& definition, int n, OdArray<double>& lengths) {
  int s = definition.getSegNr();
  // With fewer vertices than segments the count falls to the gaps between vertices: 3 vertices
  // against 5 segments give 2. No vertices would give -1, hence the clamp below.
  if (n < s) s = n - 1;
  if (s < 0) s = 0;
  lengths.resize(static_cast<unsigned>(s));
  for (double& l : lengths) l = 0.0;
  return s;
}

void FixedLengths(const YlRcBarDefinition& definition, int s, OdArray<double>& lengths) {
  for (int j = 0; j < s; ++j) lengths[j] = definition.getSegLength(j, true, -1);
}
}  // namespace

const YlRcBarVertexArray* SolvedVertices(YlRcBarDefinition& definition, OdArray<double>& lengths) {
  // A free-length mark is told before its vertices are solved: its average solves them itself.
  if (definition.isFreeLengthItem()) return nullptr;
  const YlRcBarVertexArray* vertices = VerticesOf(definition);
  if (!vertices || vertices->length() == 0) return nullptr;
  FixedLengths(definition, ZeroLengths(definition, vertices->length(), lengths), lengths);
  return vertices;
}

void AverageFreeItem(YlRcBarDefinition& definition, YlRcBarVertexArray& vertices, OdArray<double>& lengths,
                     OdArray<int32_t>* groups) {
  vertices.clear();
  definition.getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (groups) groups->clear();
  if (vertices.length() == 0) {
    // A definition without vertices still gets something to show: a straight segment from x 0 to x
    // 2, its length 2 and both vertices in group 0.
    for (double x : {0.0, 2.0}) {
      auto* v = new YlRcBarVertex(OdGePoint3d(x, 0, 0), OdGeVector3d(), 0.0);
      v->axisPoint = v->point;
      vertices.append(v);
    }
    lengths.clear();
    lengths.append(2.0);
    if (groups) groups->resize(2, 0);
    return;
  }
  const int n = vertices.length();
  const int s = ZeroLengths(definition, n, lengths);
  // Cleared before the early return below, so a plain definition leaves with no segment flagged as
  // free and all groups 0.
  for (int i = 0; i < n; ++i) vertices[i]->freeSegment = false;
  if (groups) groups->resize(static_cast<unsigned>(n), 0);
  if (!definition.isFreeLengthItem()) {
    FixedLengths(definition, s, lengths);
    return;
  }
  double totalStep = 0.0, step = 0.0, arcStep = 0.0;
  definition.getBarRounding(totalStep, step, arcStep);
  int32_t delimiter = 0, naming = 0;
  const int items = std::max(0, static_cast<int>(definition.getNrFreeItems(delimiter, naming)));
  // One row per segment, one column per item; only items with the definition's segment count fill theirs.
  std::vector<std::vector<double>> table(static_cast<size_t>(s), std::vector<double>(items, 0.0));
  std::vector<bool> inTable(items, false);
  std::vector<OdGePoint3d> sum(static_cast<size_t>(n), OdGePoint3d::kOrigin);
  double bars = 0.0;
  for (int k = 0; k < items; ++k) {
    std::unique_ptr<YlRcBarDefinition> item = ItemDefinition(definition, k);
    if (!item) continue;
    // The weight of the item is its number of bars, taken without sign.
    const double c = std::fabs(static_cast<double>(definition.getNrSubIncl(k)));
    bars += c;
    const YlRcBarVertexArray* itemVertices = VerticesOf(*item);
    if (itemVertices && itemVertices->length() == n)
      for (int i = 0; i < n; ++i) sum[i] += itemVertices->getAt(i)->axisPoint.asVector() * c;
    if (item->getSegNr() == s) {
      inTable[k] = true;
      for (int j = 0; j < s; ++j) {
        const double l = item->getSegLength(j, true, -1);
        lengths[j] += c * l;
        table[j][k] = l;
      }
    }
  }
  // Two bars of 1.0 and one of 1.3 give (2 * 1.0 + 1.3) / 3 = 1.1. When no bars were counted the
  // division is skipped, and the definition's own axis points and the zero lengths stay.
  if (bars != 0.0) {
    for (int i = 0; i < n; ++i) vertices[i]->axisPoint = OdGePoint3d::kOrigin + sum[i].asVector() / bars;
    for (double& l : lengths) l /= bars;
  }
  // Lengths differ when they are a rounding step apart; without a step, when they differ at all.
  const double apart = step > 1e-6 ? step - 1e-6 : 1e-6;
  std::vector<int> listed;
  for (int k = 0; k < items; ++k)
    if (inTable[k]) listed.push_back(k);
  std::vector<int32_t> group(static_cast<size_t>(s), 0);
  std::vector<bool> varies(static_cast<size_t>(s), false);
  // Comparing with the first listed item is enough to find a varying segment. At a rounding step
  // of 0.005 the limit is 0.004999, so 1.000 and 1.005 differ in spite of floating-point error.
  for (int j = 0; j < s && !listed.empty(); ++j)
    for (size_t m = 1; m < listed.size(); ++m)
      if (std::fabs(table[j][listed[m]] - table[j][listed[0]]) >= apart) varies[j] = true;
  // Group 0 means a fixed length; varying segments are numbered from 1 in order of appearance.
  // Segments share a number when their lengths agree in each listed item: if segments 0 and 2 both
  // run 1.0, 1.2 and segment 1 is constant, the groups are 1, 0, 1.
  int32_t next = 1;
  for (int j = 0; j < s; ++j) {
    if (!varies[j] || group[j] != 0) continue;
    group[j] = next++;
    for (int later = j + 1; later < s; ++later) {
      if (!varies[later] || group[later] != 0) continue;
      bool alike = true;
      for (int k : listed) alike = alike && std::fabs(table[later][k] - table[j][k]) < apart;
      if (alike) group[later] = group[j];
    }
  }
  // Each segment marks its first vertex, and the middle one of an arc.
  int v = 0;
  for (int j = 0; j < s && v < n; ++j) {
    const bool arc = vertices[v]->arcStart;
    for (int mark = v; mark < v + (arc ? 2 : 1) && mark < n; ++mark) {
      vertices[mark]->freeSegment = group[j] != 0;
      if (groups) (*groups)[mark] = group[j];
    }
    // An arc takes up two vertices, its start and its middle, so the next segment begins two
    // further on.
    v += arc ? 2 : 1;
  }
}

// The lengths are those of the definition itself, also for a free-length mark; only the axis
// points come from the middle item. They stay the definition's own when that item cannot be made
// or has another number of vertices.
void MiddleFreeItem(YlRcBarDefinition& definition, YlRcBarVertexArray& vertices, OdArray<double>* lengths) {
  vertices.clear();
  definition.getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (lengths) {
    const int s = std::max(0, static_cast<int>(definition.getSegNr()));
    lengths->resize(static_cast<unsigned>(s));
    for (int j = 0; j < s; ++j) (*lengths)[j] = definition.getSegLength(j, true, -1);
  }
  if (!definition.isFreeLengthItem()) return;
  int32_t delimiter = 0, naming = 0;
  // Items count from 0, so 5 items pick index 2 and 4 items pick index 2 as well.
  std::unique_ptr<YlRcBarDefinition> item = ItemDefinition(definition, definition.getNrFreeItems(delimiter, naming) / 2);
  const YlRcBarVertexArray* itemVertices = item ? VerticesOf(*item) : nullptr;
  if (!itemVertices || itemVertices->length() != vertices.length()) return;
  for (int i = 0; i < vertices.length(); ++i) vertices[i]->axisPoint = itemVertices->getAt(i)->axisPoint;
}

double RoundToStep(double value, double step) {
  // Halves go up, towards plus infinity: at step 10, 125 becomes 130 and -125 becomes -120. A step
  // of 1e-6 or less leaves the value as it is.
  return step > 1e-6 ? std::floor((value + step / 2.0) / step) * step : value;
}
