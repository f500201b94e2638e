#include "RelayGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

const char16_t* const kViewSuffixes[] = {u"-A", u"-B", u"-C"};

OdGeMatrix3d axes(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
  OdGeMatrix3d m;
  m.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
  return m;
}

OdGePoint3d transformed(const OdGeMatrix3d& m, const OdGePoint3d& p) {
  OdGePoint3d q = p;
  q.transformBy(m);
  return q;
}

bool validIndex(int32_t index, const std::vector<OdGePoint3d>& points) {
  return index >= 0 && static_cast<size_t>(index) < points.size();
}

}  // namespace

int32_t relayItemNumber(const std::u16string& name) {
  int64_t number = 0;
  for (char16_t c : name) {
    if (c < u'0' || c > u'9') break;
    number = number * 10 + (c - u'0');
    if (number > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(number);
}

bool addRelayCandidate(std::vector<RelayItemEntry>& entries, const std::u16string& changedItem,
                       const std::u16string& name, bool spatial) {
  if (name.empty() || name == changedItem) return false;
  if (std::any_of(entries.begin(), entries.end(), [&](const RelayItemEntry& e) { return e.itemName == name; }))
    return false;
  const int32_t number = relayItemNumber(name);
  auto at = std::find_if(entries.begin(), entries.end(),
                         [&](const RelayItemEntry& e) { return relayItemNumber(e.itemName) > number; });
  std::vector<RelayItemEntry> added;
  if (!spatial) {
    added.push_back({0, name, name, {}});
  } else {
    for (int32_t view = 0; view < 3; ++view) added.push_back({view + 1, name + kViewSuffixes[view], name, {}});
  }
  entries.insert(at, added.begin(), added.end());
  return true;
}

int32_t relayDisplayStatus(bool mainVertices, bool segmentVertices) {
  if (!mainVertices) return 1;
  return segmentVertices ? 2 : 0;
}

void toggleRelayVertexBox(bool& clicked, bool& other) {
  clicked = !clicked;
  if (!clicked && !other) other = true;
}

void relayVertexBoxes(int32_t status, bool& mainVertices, bool& segmentVertices) {
  mainVertices = status != 1;
  segmentVertices = status == 1 || status == 2;
}

bool acceptRelayScale(double typed, double& scale) {
  // A step of 0.01 as typed counts as no change, though 1.01 - 1.0 comes out a little above it.
  if (!(typed > 0.01 && typed < 1000.0) || std::fabs(typed - scale) <= 0.01 + 1e-9) return false;
  scale = typed;
  return true;
}

void RelayExtents::add(const std::vector<OdGePoint3d>& points, const OdGeMatrix3d& transform) {
  for (const OdGePoint3d& point : points) {
    const OdGePoint3d p = transformed(transform, point);
    if (empty) {
      minimumX = maximumX = p.x;
      minimumY = maximumY = p.y;
      empty = false;
      continue;
    }
    minimumX = std::min(minimumX, p.x);
    maximumX = std::max(maximumX, p.x);
    minimumY = std::min(minimumY, p.y);
    maximumY = std::max(maximumY, p.y);
  }
}

OdGePoint3d RelayExtents::centre() const {
  return OdGePoint3d((minimumX + maximumX) / 2.0, (minimumY + maximumY) / 2.0, 0.0);
}

OdGeMatrix3d relayOldDisplayTransform(const RelayView& view, const OdGePoint3d& reference, bool withScaling) {
  OdGeMatrix3d m;
  if (view.zoomOn) m = OdGeMatrix3d::translation(view.viewCentre - reference);
  if (withScaling) m.preMultBy(OdGeMatrix3d::scaling(view.scale, view.viewCentre));
  return m;
}

OdGeMatrix3d relayTurnMatrix(const RelayTurn& turn) {
  OdGeMatrix3d m;
  if (turn.mirrorZX) m.preMultBy(axes(OdGeVector3d(1, 0, 0), OdGeVector3d(0, -1, 0), OdGeVector3d(0, 0, 1)));
  if (turn.mirrorYZ) m.preMultBy(axes(OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1)));
  m.preMultBy(OdGeMatrix3d::rotation(turn.rotation, OdGeVector3d::kZAxis));
  return m;
}

OdGeMatrix3d relayNewDisplayTransform(const RelayView& view, const RelayTurn& turn, const OdGePoint3d& newReference,
                                      const OdGePoint3d& oldReference, bool withScaling) {
  OdGeMatrix3d m = relayTurnMatrix(turn);
  const OdGePoint3d target = view.zoomOn ? view.viewCentre : oldReference;
  m.preMultBy(OdGeMatrix3d::translation(target - transformed(m, newReference)));
  if (withScaling) m.preMultBy(OdGeMatrix3d::scaling(view.scale, view.viewCentre));
  return m;
}

OdGeMatrix3d relayViewSystem(int32_t kind) {
  const OdGeVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  switch (kind) {
    case 2: return axes(x, -z, y);
    case 3: return axes(-z, y, x);
    case 4: return axes(-x, y, -z);
    case 5: return axes(-x, z, y);
    case 6: return axes(z, y, -x);
    default: return OdGeMatrix3d();
  }
}

OdGeMatrix3d relayResultMatrix(const RelayTurn& turn, const OdGePoint3d& newReference,
                               const OdGePoint3d& oldReference, const RelayItemEntry* selected) {
  OdGeMatrix3d m = relayTurnMatrix(turn);
  m.preMultBy(OdGeMatrix3d::translation(oldReference - transformed(m, newReference)));
  if (selected) m.postMultBy(relayViewSystem(selected->kind));
  return m;
}

bool constructRelayPoint(std::vector<OdGePoint3d>& referencePoints, const OdGePoint3d& base, double angleDegrees,
                         bool byDistance, double distance, const OdGePoint3d& picked) {
  if (referencePoints.empty()) return false;
  const double a = angleDegrees * M_PI / 180.0;
  const OdGeVector3d direction(std::cos(a), std::sin(a), 0.0);
  const double along = byDistance ? distance : (picked - base).dotProduct(direction);
  referencePoints.back() = base + direction * along;
  return true;
}

bool refreshRelayReference(int32_t kind, int32_t index, const std::vector<OdGePoint3d>& barPoints,
                           const std::vector<OdGePoint3d>& segmentPoints,
                           const std::vector<OdGePoint3d>& referencePoints, OdGePoint3d& point) {
  const std::vector<OdGePoint3d>* points = kind == 1 ? &barPoints
                                         : kind == 2 ? &segmentPoints
                                         : kind == 3 ? &referencePoints
                                                     : nullptr;
  if (!points || !validIndex(index, *points)) return false;
  point = (*points)[index];
  return true;
}
