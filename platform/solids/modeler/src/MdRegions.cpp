// Regions from curves and faces: the loop finder that chains open curves end to end, its orientation by
// the normals of the drawing entities the curves came from, and the covering of each loop.
#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>

#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeCalculateNormal.h"
#include "Ge/GePlane.h"
#include "MdModeler.h"

namespace md {

namespace {

const OdGeTol kChainTol(1e-6, 1e-6);

OdGeVector3d normalOf(const OdRxObject* e) {
  if (auto* l = OdDbLine::cast(e).get()) return l->normal();
  if (auto* c = OdDbCircle::cast(e).get()) return c->normal();
  if (auto* a = OdDbArc::cast(e).get()) return a->normal();
  if (auto* el = OdDbEllipse::cast(e).get()) return el->normal();
  if (auto* p = OdDbPolyline::cast(e).get()) return p->normal();
  if (auto* p3 = OdDb3dPolyline::cast(e).get()) {
    OdGePlane plane;
    OdDb::Planarity planarity = OdDb::kNonPlanar;
    if (p3->getPlane(plane, planarity) == eOk && planarity == OdDb::kPlanar) return plane.normal();
  }
  return OdGeVector3d::kZAxis;
}

// The open curves in their list order, found by their end points. Each curve of the list carries the
// number of its place; curves put back at the end get new numbers, so a search answers candidates in
// the list's order by sorting on them.
class OpenCurves {
public:
  struct Entry {
    MdCurvePtr curve;
    bool hasEnds = false;
    OdGePoint3d start, end;
    std::uint64_t place = 0;
    bool inList = false;
  };

  void append(const MdCurvePtr& c) {
    auto e = std::make_unique<Entry>();
    e->curve = c;
    e->hasEnds = c->hasStartPoint(e->start) && c->hasEndPoint(e->end);
    Entry* raw = e.get();
    m_entries.push_back(std::move(e));
    if (raw->hasEnds) {
      m_grid[cellOf(raw->start)].push_back(raw);
      m_grid[cellOf(raw->end)].push_back(raw);
    }
    putBack(raw);
  }
  bool empty() const { return m_list.empty(); }
  // The first curve with a start point (and an end point), taken out; null when there is none.
  Entry* takeFirstWithStart() {
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
      Entry* e = it->second;
      OdGePoint3d s;
      if (!e->hasEnds) continue;
      take(e);
      return e;
    }
    return nullptr;
  }
  // Every curve of the list with both end points, one of them at p, in list order, taken out.
  std::vector<Entry*> takeAt(const OdGePoint3d& p) {
    std::vector<Entry*> found;
    const Cell c = cellOf(p);
    for (long dx = -1; dx <= 1; ++dx)
      for (long dy = -1; dy <= 1; ++dy)
        for (long dz = -1; dz <= 1; ++dz) {
          auto it = m_grid.find(Cell{c.x + dx, c.y + dy, c.z + dz});
          if (it == m_grid.end()) continue;
          for (Entry* e : it->second)
            if (e->inList && (e->start.isEqualTo(p, kChainTol) || e->end.isEqualTo(p, kChainTol)) &&
                std::find(found.begin(), found.end(), e) == found.end())
              found.push_back(e);
        }
    std::sort(found.begin(), found.end(), [](Entry* a, Entry* b) { return a->place < b->place; });
    for (Entry* e : found) take(e);
    return found;
  }
  void putBack(Entry* e) {
    e->place = m_next++;
    e->inList = true;
    m_list.emplace(e->place, e);
  }

private:
  struct Cell {
    long x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      return (std::size_t)(c.x * 73856093L) ^ (std::size_t)(c.y * 19349663L) ^ (std::size_t)(c.z * 83492791L);
    }
  };
  // Cells ten times the tolerance wide: points within it lie in the same or a neighbouring cell.
  static Cell cellOf(const OdGePoint3d& p) {
    auto f = [](double v) {
      double c = std::floor(v / 1e-5);
      return (long)std::max(-9e17, std::min(9e17, c));
    };
    return Cell{f(p.x), f(p.y), f(p.z)};
  }
  void take(Entry* e) {
    m_list.erase(e->place);
    e->inList = false;
  }
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::map<std::uint64_t, Entry*> m_list;
  std::unordered_map<Cell, std::vector<Entry*>, CellHash> m_grid;
  std::uint64_t m_next = 0;
};

// The chain search from p towards t: each level takes the curves at its point out of the list and tries
// them in order, deeper levels first; a level that succeeds appends its curve to the loop after the
// deeper ones and puts its other candidates back, a level that fails puts all of them back. An explicit
// stack, so that a chain of any length needs no call depth.
bool chainSearch(AsLoop& loop, const OdGePoint3d& p, const OdGePoint3d& t, OpenCurves& open) {
  struct Level {
    OdGePoint3d at;
    std::vector<OpenCurves::Entry*> candidates;
    std::size_t next = 0;
  };
  std::vector<Level> stack;
  stack.push_back({p, open.takeAt(p)});
  auto otherEnd = [](OpenCurves::Entry* c, const OdGePoint3d& at) { return c->start.isEqualTo(at, kChainTol) ? c->end : c->start; };
  for (;;) {
    Level& level = stack.back();
    if (level.next >= level.candidates.size()) {
      for (OpenCurves::Entry* c : level.candidates) open.putBack(c);
      stack.pop_back();
      if (stack.empty()) return false;
      ++stack.back().next;
      continue;
    }
    OpenCurves::Entry* c = level.candidates[level.next];
    const OdGePoint3d q = otherEnd(c, level.at);
    if (!q.isEqualTo(t, kChainTol)) {
      Level deeper{q, open.takeAt(q)};
      stack.push_back(std::move(deeper));
      continue;
    }
    // Closed: every level from here up appends its curve and puts its other candidates back.
    while (!stack.empty()) {
      Level& l = stack.back();
      loop.push_back(l.candidates[l.next]->curve);
      for (std::size_t i = 0; i < l.candidates.size(); ++i)
        if (i != l.next) open.putBack(l.candidates[i]);
      stack.pop_back();
    }
    return true;
  }
}

void orient(AsLoop& loop, const std::map<const OdGeCurve3d*, OdGeVector3d>* normals) {
  if (!normals) {
    loop.reverse();
    return;
  }
  OdGePoint3dArray points;
  const OdGeVector3d* mapped = nullptr;
  for (const MdCurvePtr& c : loop) {
    OdGePoint3d s;
    if (c->hasStartPoint(s)) points.append(s);
    auto it = normals->find(c.get());
    if (it != normals->end()) mapped = &it->second;
  }
  if (!mapped) return;
  OdGeVector3d n = *mapped;
  OdGeVector3d polygon;
  if (geCalculateNormal(points, &polygon) == OdGe::kOk && n.length() > OdGeContext::gTol.equalVector()) {
    const OdGeVector3d unit = n.normal();
    if (!polygon.isEqualTo(unit)) {
      if (polygon.isParallelTo(unit)) loop.reverse();
      else if (polygon.isPerpendicularTo(unit)) n = OdGeVector3d(0, 0, 0);
    }
  }
  loop.normal = new SPAvector(n.x, n.y, n.z);
}

}  // namespace

void buildCurveLoops(const OdArray<MdCurvePtr>& curves, const OdRxObjectPtrArray& sources,
                     std::vector<std::unique_ptr<AsLoop>>& loops) {
  std::map<const OdGeCurve3d*, OdGeVector3d> normals;
  const bool withNormals = sources.size() == curves.size();
  if (withNormals)
    for (unsigned i = 0; i < curves.size(); ++i) normals[curves[i].get()] = normalOf(sources[i].get());
  OpenCurves open;
  for (const MdCurvePtr& c : curves) {
    if (!c.get()) continue;
    if (c->isClosed(OdGeContext::gTol)) {
      auto loop = std::make_unique<AsLoop>();
      loop->push_back(c);
      loops.push_back(std::move(loop));
    } else {
      open.append(c);
    }
  }
  while (!open.empty()) {
    auto loop = std::make_unique<AsLoop>();
    bool closed = false;
    while (!closed) {
      OpenCurves::Entry* s = open.takeFirstWithStart();
      if (!s) return;  // the remaining open curves are not used
      closed = chainSearch(*loop, s->end, s->start, open);
      if (closed) loop->push_back(s->curve);
      else loop->clear();
    }
    orient(*loop, withNormals ? &normals : nullptr);
    loops.push_back(std::move(loop));
  }
}

namespace {

// One wire body of the edges of the loop's curves, in loop order; null when the kernel makes none.
BODY* loopWire(const AsLoop& loop) {
  std::vector<EDGE*> edges;
  try {
    for (const MdCurvePtr& c : loop) makeEdgesFromCurve(*c, edges);
  } catch (...) {
    for (EDGE* e : edges) api_del_entity(e);
    throw;
  }
  BODY* wire = nullptr;
  setLastError(api_make_ewire((int)edges.size(), edges.data(), wire));
  if (!wire)
    for (EDGE* e : edges) api_del_entity(e);
  return wire;
}

}  // namespace

int32_t CMdModeler::createRegions(const OdArray<MdCurvePtr>& curves, int32_t colour, MdBodyArray& bodies,
                                  std::list<MdCurvePtr>& used, const OdRxObjectPtrArray& sources) {
  return locked([&] {
    lastError = 0;
    if (curves.isEmpty()) return 0;
    std::vector<std::unique_ptr<AsLoop>> loops;
    buildCurveLoops(curves, sources, loops);
    for (auto& loop : loops) {
      TAutoPtr<BODY> wire(loopWire(*loop));
      if (!wire.get()) continue;
      double direction[3];
      if (loop->normal) direction[0] = loop->normal->x(), direction[1] = loop->normal->y(), direction[2] = loop->normal->z();
      loop->status = coverPlanarWire(wire.get(), loop->normal ? direction : nullptr);
      if (loop->status > 0 && setEntityColor(wire.get(), colour)) {
        bodies.append(wire.release());
        for (const MdCurvePtr& c : *loop) used.push_back(c);
      }
    }
    return bodies.isEmpty() ? 0 : 1;
  });
}

int32_t CMdModeler::createRegionFromCurve(MdCurvePtr curve, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!curve.get() || !curve->isClosed(OdGeContext::gTol)) return 0;
    TAutoPtr<BODY> wire(makeWireFromCurve(*curve));
    if (!wire.get()) return 0;
    const int r = coverPlanarWire(wire.get(), nullptr);
    if (r <= 0) return r;
    if (!setEntityColor(wire.get(), colour)) return 0;
    out = wire.release();
    return r;
  });
}

int32_t CMdModeler::faceToRegion(BODY* owner, const MdSubentRef& ref, int32_t colour, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    ENTITY* e = ref.entity;
    if (!is_FACE(e)) return 0;
    auto* face = static_cast<FACE*>(e);
    if (!is_PLANE(face->geometry())) return 0;
    const SPAtransf t = owner && owner->transform() ? owner->transform()->transform() : SPAtransf();
    ENTITY* copy = nullptr;
    setLastError(api_copy_entity_contents(face, copy, t));
    if (!is_FACE(copy)) {
      if (copy) api_del_entity(copy);
      return 0;
    }
    auto* f = static_cast<FACE*>(copy);
    f->set_sides(DOUBLE_SIDED);
    f->set_cont(BOTH_OUTSIDE);
    f->set_next(nullptr);
    auto* shell = new SHELL(f, nullptr, nullptr);
    f->set_shell(shell);
    auto* lump = new LUMP(shell, nullptr);
    shell->set_lump(lump);
    TAutoPtr<BODY> body(new BODY(lump));
    lump->set_body(body.get());
    if (!setEntityColor(body.get(), colour)) return 0;
    out = body.release();
    return 1;
  });
}

}  // namespace md
