// Entity names, picks, selection sets with filters, entity lists and pattern matching.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

#include "OvEdSelectionSet.h"
#include "Db2dPolyline.h"
#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSurface.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "Ge/GeExtents3d.h"
#include "GiFastExtCalc.h"
#include "HostImpl.h"
#include "HostWindows.h"
#include "OvPicture.h"
#include "ResbufKind.h"
#include "RxObjectImpl.h"
#include "win/text.h"

namespace ovhost {
namespace {

// Entity names handed out: a name is good while its database is open.
std::map<OdDbStub*, OdDbDatabase*>& issued() {
  // Never destroyed: a host stopped from an exit handler still forgets its names here.
  static auto* m = new std::map<OdDbStub*, OdDbDatabase*>;
  return *m;
}

// A selection set: its entries in order (sds_ssname's places), an entity once unless the selection kept
// repeats. Asked about single entities (sds_ssmemb, sds_ssadd, sds_ssdel), it indexes the places of its
// entities, so that each answer costs constant time on average however large the set. An entry taken out
// leaves a hole, which a count of the entries still there (a Fenwick tree) skips when a place is asked;
// the holes go once they are as many as the entries.
class SelectionSet {
public:
  SelectionSet() = default;
  explicit SelectionSet(std::vector<OdDbObjectId> ids) : m_slots(std::move(ids)) {}

  size_t size() const { return m_slots.size() - m_holes; }
  const OdDbObjectId& at(size_t index) const { return m_slots[m_holes ? slotOf(index) : index]; }
  bool contains(const OdDbObjectId& id) {
    index();
    return m_places.count(id.stub()) != 0;
  }
  void append(const OdDbObjectId& id) {
    index();
    m_places[id.stub()].push_back(m_slots.size());
    m_slots.push_back(id);
    if (m_holes) fenwickAppend(1);
  }
  // Takes out the first entry of the entity; false when it holds none.
  bool remove(const OdDbObjectId& id) {
    index();
    auto it = m_places.find(id.stub());
    if (it == m_places.end()) return false;
    const size_t slot = it->second.front();
    it->second.erase(it->second.begin());
    if (it->second.empty()) m_places.erase(it);
    if (!m_holes) fenwickBuild();
    m_slots[slot] = hole();
    ++m_holes;
    fenwickAdd(slot, -1);
    if (m_holes >= size()) compact();
    return true;
  }
  // The entries in order, without holes.
  const std::vector<OdDbObjectId>& ids() {
    compact();
    return m_slots;
  }
  // The same to change as a whole: the index is made again when next asked.
  std::vector<OdDbObjectId>& change() {
    compact();
    m_indexed = false;
    m_places.clear();
    return m_slots;
  }

private:
  // What a taken-out entry leaves: an id no object has (a null id may be an entry).
  static OdDbObjectId hole() {
    static char mark;
    return OdDbObjectId(reinterpret_cast<OdDbStub*>(&mark));
  }
  void index() {
    if (m_indexed) return;
    m_places.clear();
    for (size_t i = 0; i < m_slots.size(); ++i)
      if (!m_holes || m_slots[i] != hole()) m_places[m_slots[i].stub()].push_back(i);
    m_indexed = true;
  }
  void compact() {
    if (!m_holes) return;
    m_slots.erase(std::remove(m_slots.begin(), m_slots.end(), hole()), m_slots.end());
    m_holes = 0;
    m_tree.clear();
    m_indexed = false;
    m_places.clear();
  }
  // The tree over the slots: m_tree[i] counts the entries of the slots (i - lowbit(i), i], from 1.
  void fenwickBuild() {
    m_tree.assign(m_slots.size() + 1, 0);
    for (size_t i = 1; i <= m_slots.size(); ++i) {
      m_tree[i] += 1;
      const size_t up = i + (i & (~i + 1));
      if (up <= m_slots.size()) m_tree[up] += m_tree[i];
    }
  }
  void fenwickAdd(size_t slot, int delta) {
    for (size_t i = slot + 1; i < m_tree.size(); i += i & (~i + 1)) m_tree[i] += delta;
  }
  void fenwickAppend(int value) {
    const size_t i = m_tree.size();
    int64_t sum = value;
    for (size_t j = i - 1, low = i - (i & (~i + 1)); j > low; j -= j & (~j + 1)) sum += m_tree[j];
    m_tree.push_back(sum);
  }
  // The slot of the entry at index (0 first), by descending the tree.
  size_t slotOf(size_t index) const {
    size_t pos = 0;
    int64_t left = int64_t(index) + 1;
    size_t step = 1;
    while (step * 2 < m_tree.size()) step *= 2;
    for (; step; step /= 2)
      if (pos + step < m_tree.size() && m_tree[pos + step] < left) {
        pos += step;
        left -= m_tree[pos];
      }
    return pos;  // slots count from 0, the tree from 1
  }

  std::vector<OdDbObjectId> m_slots;  // a hole is a null id
  size_t m_holes = 0;
  std::vector<int64_t> m_tree;  // while there are holes
  bool m_indexed = false;
  std::unordered_map<OdDbStub*, std::vector<size_t>> m_places;  // each entity's slots, in order
};

struct SelectionSets {
  int64_t next = 1;
  std::map<int64_t, SelectionSet> sets;
};

SelectionSets& sets() {
  static SelectionSets s;
  return s;
}

constexpr int64_t kSetTag = 0x5353;  // second word of a selection-set name

SelectionSet* findSet(const sds_name name) {
  if (!name || name[1] != kSetTag) return nullptr;
  auto it = sets().sets.find(name[0]);
  return it == sets().sets.end() ? nullptr : &it->second;
}

int64_t newSet(std::vector<OdDbObjectId> ids) {
  int64_t n = sets().next++;
  sets().sets[n] = SelectionSet(std::move(ids));
  return n;
}

OdDbDatabase* curDb() { return host().current ? host().current->database.get() : nullptr; }

std::u16string trimmed(const std::u16string& s) {
  size_t b = s.find_first_not_of(u" \t"), e = s.find_last_not_of(u" \t");
  return b == std::u16string::npos ? std::u16string() : s.substr(b, e - b + 1);
}

// Every entity of a block table record.
void collect(const OdDbObjectId& space, std::vector<OdDbObjectId>& out) {
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(space.openObject());
  if (btr.isNull()) return;
  for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step()) out.push_back(it->objectId());
}

bool onLockedLayer(const OdDbObjectId& id) {
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
  if (e.isNull()) return false;
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(e->layerId().openObject());
  return !layer.isNull() && layer->isLocked();
}

}  // namespace

void forgetNames(OdDbDatabase* database) {
  auto of = [&](const OdDbObjectId& id) { return id.database() == database; };
  auto& m = issued();
  for (auto it = m.begin(); it != m.end();) it = it->second == database ? m.erase(it) : std::next(it);
  for (auto& [n, set] : sets().sets) {
    std::vector<OdDbObjectId>& ids = set.change();
    ids.erase(std::remove_if(ids.begin(), ids.end(), of), ids.end());
  }
  auto& pf = host().pickFirst;
  pf.erase(std::remove_if(pf.begin(), pf.end(), of), pf.end());
  // Any document's previous set may hold the drawing's entities (a set handed to it, the pick-first set
  // taken as "I"): a later "P" or grip edit would open them.
  for (auto& d : host().docs) {
    std::vector<OdDbObjectId>& previous = d->previousSet;
    previous.erase(std::remove_if(previous.begin(), previous.end(), of), previous.end());
  }
  selectionChanged();
}

void forgetDestroyedDrawing(OdDbDatabase* database) {
  auto of = [&](const OdDbObjectId& id) { return id.database() == database; };
  bool held = std::any_of(host().pickFirst.begin(), host().pickFirst.end(), of);
  for (auto& d : host().docs) held = held || std::any_of(d->previousSet.begin(), d->previousSet.end(), of);
  for (auto& [stub, db] : issued()) held = held || db == database;
  for (auto& [n, set] : sets().sets) held = held || std::any_of(set.ids().begin(), set.ids().end(), of);
  if (held) forgetNames(database);
}

const std::vector<OdDbObjectId>* selectionSetIds(const sds_name name) {
  SelectionSet* set = findSet(name);
  return set ? &set->ids() : nullptr;
}

void nameFromId(const OdDbObjectId& id, sds_name name) {
  if (id.isNull()) {
    name[0] = name[1] = 0;
    return;
  }
  issued()[id.stub()] = id.database();
  name[0] = int64_t(reinterpret_cast<intptr_t>(id.stub()));
  name[1] = int64_t(reinterpret_cast<intptr_t>(id.database()));
}

OdDbObjectId idFromName(const sds_name name) {
  if (!name || !name[0]) return OdDbObjectId();
  auto* stub = reinterpret_cast<OdDbStub*>(intptr_t(name[0]));
  auto it = issued().find(stub);
  if (it == issued().end() || int64_t(reinterpret_cast<intptr_t>(it->second)) != name[1]) return OdDbObjectId();
  return OdDbObjectId(stub);
}

namespace {
// The last click on an entity a script gave ("#h" where a point or a pick was asked) and where it landed.
struct Click {
  OdDbStub* entity = nullptr;
  OdGePoint3d at;
};
Click& lastClick() {
  static Click click;
  return click;
}
}  // namespace

// "#last", "#<handle>", each optionally followed by a pick point.
OdDbObjectId entityFromPick(const std::u16string& text, OdGePoint3d* pickPoint) {
  std::u16string t = trimmed(text);
  if (t.size() < 2 || t[0] != u'#' || !curDb()) return OdDbObjectId();
  size_t blank = t.find(u' ');
  std::u16string what = t.substr(1, blank == std::u16string::npos ? std::u16string::npos : blank - 1);
  OdDbObjectId id;
  if (win::compareNoCase(what, u"last") == 0) {
    id = host().current->lastEntity;
  } else {
    if (what.size() > 16) return OdDbObjectId();  // more than a 64-bit handle
    for (char16_t c : what)
      if (!std::isxdigit(int(c < 128 ? c : 0))) return OdDbObjectId();
    id = curDb()->getOdDbObjectId(OdDbHandle(OdString(what)));
  }
  if (id.isNull() || id.isErased() || OdDbEntity::cast(id.openObject()).isNull()) return OdDbObjectId();
  if (pickPoint) {
    // The pick point is in the UCS, as a typed one is; the click is kept in the world, where picks test.
    OdGeMatrix3d toWorld;
    ovedGetCurrentUCS(toWorld);
    OdGePoint3d p, world;
    if (blank != std::u16string::npos && parsePoint(t.substr(blank + 1), OdGePoint3d(), p)) {
      world = OdGePoint3d(p).transformBy(toWorld);
    } else {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
      OdGeExtents3d ext;
      if (e->getGeomExtents(ext) == eOk) world = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) / 2.0;
      p = OdGePoint3d(world).transformBy(toWorld.inverse());
    }
    *pickPoint = p;
    lastClick() = Click{id.stub(), world};
  }
  return id;
}

// ---- filters
namespace {

// The value of one DXF group of an entity as text or number, for filtering.
struct Field {
  bool present = false;
  bool numeric = false;
  double number = 0;
  std::u16string text;
  double point[3] = {0, 0, 0};
  bool isPoint = false;
};

Field fieldOf(const OdDbEntity* e, int code) {
  Field f;
  switch (code) {
    case 0: {
      // An object of a class its module never registered has no class to name: it matches no type.
      const OdRxClass* c = e->isA();
      f.present = true;
      f.text = c ? c->dxfName().c_str() : u"";
      break;
    }
    case 8: f.present = true; f.text = e->layer().c_str(); break;
    case 6: f.present = true; f.text = e->linetype().c_str(); break;
    case 5: f.present = true; f.text = e->handle().ascii().c_str(); break;
    case 62: f.present = true; f.numeric = true; f.number = e->colorIndex(); break;
    case 370: f.present = true; f.numeric = true; f.number = int(e->lineWeight()); break;
    case 67: {
      f.present = true;
      f.numeric = true;
      OdDbDatabase* db = e->database();
      f.number = db && e->ownerId() == db->getPaperSpaceId() ? 1 : 0;
      break;
    }
    case 40:
      if (auto c = OdDbCircle::cast(e); !c.isNull()) { f.present = f.numeric = true; f.number = c->radius(); }
      else if (auto a = OdDbArc::cast(e); !a.isNull()) { f.present = f.numeric = true; f.number = a->radius(); }
      else if (auto t = OdDbText::cast(e); !t.isNull()) { f.present = f.numeric = true; f.number = t->height(); }
      break;
    case 1:
      if (auto t = OdDbText::cast(e); !t.isNull()) { f.present = true; f.text = t->textString().c_str(); }
      break;
  }
  return f;
}

bool compareNumber(double a, const std::u16string& op, double b) {
  if (op == u"*") return true;
  if (op == u"=") return a == b;
  if (op == u"!=" || op == u"/=" || op == u"<>") return a != b;
  if (op == u"<") return a < b;
  if (op == u"<=") return a <= b;
  if (op == u">") return a > b;
  if (op == u">=") return a >= b;
  return false;
}

bool matchOne(const OdDbEntity* e, const sds_resbuf* rb, const std::u16string& op) {
  Field f = fieldOf(e, rb->restype);
  if (!f.present) return false;
  RbKind kind = rbKind(rb->restype);
  if (kind == RbKind::Text) {
    const char16_t* pattern = rb->resval.rstring ? rb->resval.rstring : u"";
    if (sds_wcmatch(f.text.c_str(), pattern) == RTNORM) return true;
    if (rb->restype != 0) return false;
    // A 2D POLYLINE answers also to "2DPOLYLINE", as the solid commands' filters name it.
    if (e->isKindOf(OdDb2dPolyline::desc())) return sds_wcmatch(u"2DPOLYLINE", pattern) == RTNORM;
    // Surfaces answer also to the DXF names of their parent classes ("SURFACE" takes every kind) and to
    // their subclass marker. Other families keep their own name only: "INSERT" or "TEXT" must not take
    // what derives from them.
    if (e->isKindOf(OdDbSurface::desc())) {
      if (sds_wcmatch(u"AcDbSurface", pattern) == RTNORM) return true;
      for (const OdRxClass* c = e->isA() ? e->isA()->myParent() : nullptr; c; c = c->myParent())
        if (!c->dxfName().isEmpty() && sds_wcmatch(c->dxfName().c_str(), pattern) == RTNORM) return true;
    }
    return false;
  }
  double v = kind == RbKind::Real ? rb->resval.rreal : kind == RbKind::Short ? rb->resval.rint
             : kind == RbKind::Long ? rb->resval.rlong : 0;
  return compareNumber(f.number, op, v);
}

// Evaluates a filter list from rb on, up to the group end named by `close` (empty: the list's end).
bool evalGroup(const OdDbEntity* e, const sds_resbuf*& rb, const std::u16string& kind);

bool evalItem(const OdDbEntity* e, const sds_resbuf*& rb) {
  std::u16string op = u"=";
  if (rb->restype == -4) {
    std::u16string word = win::toUpper(rb->resval.rstring ? rb->resval.rstring : u"");
    if (!word.empty() && word[0] == u'<' && word.size() > 1 && std::isalpha(int(word[1] < 128 ? word[1] : 0))) {
      rb = rb->rbnext;
      return evalGroup(e, rb, word.substr(1));
    }
    op = word;
    rb = rb->rbnext;
    if (!rb) return false;
  }
  bool r = matchOne(e, rb, op);
  rb = rb->rbnext;
  return r;
}

bool evalGroup(const OdDbEntity* e, const sds_resbuf*& rb, const std::u16string& kind) {
  std::vector<bool> results;
  while (rb) {
    if (rb->restype == -4 && rb->resval.rstring) {
      std::u16string word = win::toUpper(rb->resval.rstring);
      if (word.size() > 1 && word.back() == u'>' && std::isalpha(int(word[0] < 128 ? word[0] : 0))) {
        rb = rb->rbnext;  // the group's end
        break;
      }
    }
    results.push_back(evalItem(e, rb));
  }
  if (kind == u"OR") return std::find(results.begin(), results.end(), true) != results.end();
  if (kind == u"NOT") return !results.empty() && !results[0];
  if (kind == u"XOR") return results.size() == 2 && results[0] != results[1];
  return std::find(results.begin(), results.end(), false) == results.end();  // AND and the whole list
}

bool passes(const OdDbObjectId& id, const sds_resbuf* filter) {
  if (!filter) return true;
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
  if (e.isNull()) return false;
  const sds_resbuf* rb = filter;
  return evalGroup(e.get(), rb, u"AND");
}

// ---- picks by what is drawn
// An entity as the picks see it from above: the segments of its lines and curves (a lone point a segment of
// no length), and the areas whose inside counts as well (fills, hatches, texts), each as its rings read
// even-odd. An area's rings are among the segments too.
struct Shape {
  std::vector<std::pair<OdGePoint2d, OdGePoint2d>> segments;
  std::vector<std::vector<std::vector<OdGePoint2d>>> areas;
};

void addChain(Shape& shape, const std::vector<OdGePoint2d>& points, bool closed) {
  if (points.size() == 1) shape.segments.push_back({points[0], points[0]});
  for (size_t i = 1; i < points.size(); ++i) shape.segments.push_back({points[i - 1], points[i]});
  if (closed && points.size() > 2) shape.segments.push_back({points.back(), points.front()});
}

Shape shapeOf(const std::vector<PicturePrimitive>& primitives) {
  Shape shape;
  for (const PicturePrimitive& p : primitives) {
    switch (p.kind) {
      case PicturePrimitive::kPath: addChain(shape, p.points, p.closed); break;
      case PicturePrimitive::kArc: {
        // Chords at most about a two-thousandth of the radius off the arc.
        const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(p.sweep) / (2 * M_PI) * 96)));
        std::vector<OdGePoint2d> points;
        for (int i = 0; i <= n; ++i) {
          const double a = p.start + p.sweep * i / n;
          points.emplace_back(p.center.x + p.radius * std::cos(a), p.center.y + p.radius * std::sin(a));
        }
        addChain(shape, points, false);
        break;
      }
      case PicturePrimitive::kFill:
      case PicturePrimitive::kHatch: {
        std::vector<std::vector<OdGePoint2d>> rings;
        size_t at = 0;
        for (uint32_t n : p.ringSizes) {
          const size_t end = std::min(p.points.size(), at + n);
          if (at >= end) break;
          rings.emplace_back(p.points.begin() + static_cast<std::ptrdiff_t>(at), p.points.begin() + static_cast<std::ptrdiff_t>(end));
          addChain(shape, rings.back(), true);
          at = end;
        }
        if (!rings.empty()) shape.areas.push_back(std::move(rings));
        break;
      }
      case PicturePrimitive::kText: {
        if (p.points.empty() || p.text.empty()) break;
        // The box the picture gives the text: its measured length by its height.
        const double length = p.advance > 0 ? p.advance : 0.6 * p.height * p.widthFactor * double(p.text.size());
        const double c = std::cos(p.angle), s = std::sin(p.angle);
        const OdGePoint2d b = p.points[0];
        std::vector<OdGePoint2d> ring;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {length, 0.0}, {length, p.height}, {0.0, p.height}})
          ring.emplace_back(b.x + x * c - y * s, b.y + x * s + y * c);
        addChain(shape, ring, true);
        shape.areas.push_back({ring});
        break;
      }
      default: break;  // an image shows by the frame that follows it; clips come only through viewports
    }
  }
  return shape;
}

bool insideRings(const std::vector<std::vector<OdGePoint2d>>& rings, double x, double y) {
  bool in = false;
  for (const auto& ring : rings)
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
      if ((ring[i].y > y) != (ring[j].y > y) &&
          x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
        in = !in;
  return in;
}

bool insideAnArea(const Shape& shape, double x, double y) {
  for (const auto& area : shape.areas)
    if (insideRings(area, x, y)) return true;
  return false;
}

bool insidePolygon(const std::vector<OdGePoint3d>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > y) != (poly[j].y > y) &&
        x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

// Whether the segment meets the box (x0, y0) to (x1, y1), in the XY plane.
bool segmentMeetsBox(double ax, double ay, double bx, double by, double x0, double y0, double x1, double y1) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

bool segmentMeetsBox(const OdGePoint3d& a, const OdGePoint3d& b, double x0, double y0, double x1, double y1) {
  return segmentMeetsBox(a.x, a.y, b.x, b.y, x0, y0, x1, y1);
}

// Whether two segments meet in the XY plane (touching and overlapping included).
bool segmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
    const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
  };
  auto within = [](double px, double py, double qx, double qy, double rx, double ry) {
    return rx >= std::min(px, qx) && rx <= std::max(px, qx) && ry >= std::min(py, qy) && ry <= std::max(py, qy);
  };
  const int d1 = side(cx, cy, dx, dy, ax, ay), d2 = side(cx, cy, dx, dy, bx, by);
  const int d3 = side(ax, ay, bx, by, cx, cy), d4 = side(ax, ay, bx, by, dx, dy);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && within(cx, cy, dx, dy, ax, ay)) || (d2 == 0 && within(cx, cy, dx, dy, bx, by)) ||
         (d3 == 0 && within(ax, ay, bx, by, cx, cy)) || (d4 == 0 && within(ax, ay, bx, by, dx, dy));
}

bool segmentMeetsPolyline(const OdGePoint2d& a, const OdGePoint2d& b, const std::vector<OdGePoint3d>& line, bool closed) {
  const size_t n = line.size(), sides = closed ? n : n - 1;
  for (size_t i = 0; n > 1 && i < sides; ++i) {
    const OdGePoint3d& c = line[i];
    const OdGePoint3d& d = line[(i + 1) % n];
    if (segmentsMeet(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y)) return true;
  }
  return false;
}

double distanceToSegment(double x, double y, const OdGePoint2d& a, const OdGePoint2d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// Where an entity lies: its own extents, else (an entity that keeps none, or answers empty ones) the
// extents of what it draws. An entity that draws nothing is in no window: empty extents would read as
// inside every window and crossing none.
bool extentsOf(const OdDbObjectId& id, OdGeExtents3d& ext) {
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
  if (e.isNull()) return false;
  OdGeExtents3d own;
  if (e->getGeomExtents(own) == eOk && own.isValidExtents()) {
    ext = own;
    return true;
  }
  OdStaticRxObject<OdGiFastExtCalc> calc;
  try {
    calc.draw(e.get());
  } catch (const OdError&) {
    return false;
  }
  OdGeExtents3d drawn;
  calc.getExtents(drawn);
  if (!drawn.isValidExtents()) return false;
  ext = drawn;
  return true;
}

// What a kind of pick takes. The extents first: `possible` fails where nothing drawn inside them could be
// taken, `sure` holds where all of it would be. Otherwise what the entity draws decides (`byShape`); an
// entity that shows nothing the pictures can tell (or whose drawing fails) is taken by its extents alone
// (`byExtents`), as every pick went before.
struct PickTest {
  virtual ~PickTest() = default;
  virtual bool possible(const OdGeExtents3d& ext) const = 0;
  virtual bool sure(const OdGeExtents3d&) const { return false; }
  virtual bool byExtents(const OdGeExtents3d& ext) const = 0;
  virtual bool byShape(const Shape& shape) const = 0;
};

struct Box {
  double x0, y0, x1, y1;
  bool touches(const OdGeExtents3d& e) const {
    return e.maxPoint().x >= x0 && e.minPoint().x <= x1 && e.maxPoint().y >= y0 && e.minPoint().y <= y1;
  }
  bool holds(const OdGeExtents3d& e) const {
    return e.minPoint().x >= x0 && e.maxPoint().x <= x1 && e.minPoint().y >= y0 && e.maxPoint().y <= y1;
  }
  bool holds(const OdGePoint2d& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box boxOf(const std::vector<OdGePoint3d>& points) {
  Box b{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const OdGePoint3d& p : points) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// A window: all of what is drawn inside it; a crossing: any of it inside or across it.
struct WindowTest : PickTest {
  Box box;
  bool crossing;
  WindowTest(const Box& b, bool c) : box(b), crossing(c) {}
  bool possible(const OdGeExtents3d& ext) const override { return box.touches(ext); }
  bool sure(const OdGeExtents3d& ext) const override { return box.holds(ext); }
  bool byExtents(const OdGeExtents3d& ext) const override { return crossing ? box.touches(ext) : box.holds(ext); }
  bool byShape(const Shape& shape) const override {
    if (!crossing) {
      for (const auto& [a, b] : shape.segments)
        if (!box.holds(a) || !box.holds(b)) return false;
      return !shape.segments.empty();
    }
    for (const auto& [a, b] : shape.segments)
      if (segmentMeetsBox(a.x, a.y, b.x, b.y, box.x0, box.y0, box.x1, box.y1)) return true;
    return insideAnArea(shape, box.x0, box.y0);
  }
};

struct PolygonTest : PickTest {
  std::vector<OdGePoint3d> poly;
  bool crossing;
  PolygonTest(std::vector<OdGePoint3d> p, bool c) : poly(std::move(p)), crossing(c) {}
  // The extents' box reaches into the polygon: a corner inside, a vertex of the polygon inside the box, or
  // an edge across it (a band over the box has neither).
  bool possible(const OdGeExtents3d& ext) const override {
    const double xs[2] = {ext.minPoint().x, ext.maxPoint().x}, ys[2] = {ext.minPoint().y, ext.maxPoint().y};
    for (double x : xs)
      for (double y : ys)
        if (insidePolygon(poly, x, y)) return true;
    for (size_t i = 0; i < poly.size(); ++i)
      if (segmentMeetsBox(poly[i], poly[(i + 1) % poly.size()], xs[0], ys[0], xs[1], ys[1])) return true;
    return false;
  }
  bool byExtents(const OdGeExtents3d& ext) const override {
    if (crossing) return possible(ext);
    int inside = 0;
    for (double x : {ext.minPoint().x, ext.maxPoint().x})
      for (double y : {ext.minPoint().y, ext.maxPoint().y}) inside += insidePolygon(poly, x, y) ? 1 : 0;
    return inside == 4;
  }
  bool byShape(const Shape& shape) const override {
    if (crossing) {
      for (const auto& [a, b] : shape.segments)
        if (insidePolygon(poly, a.x, a.y) || segmentMeetsPolyline(a, b, poly, true)) return true;
      return insideAnArea(shape, poly[0].x, poly[0].y);
    }
    // Inside: every point inside and no line across the polygon's edges.
    for (const auto& [a, b] : shape.segments)
      if (!insidePolygon(poly, a.x, a.y) || !insidePolygon(poly, b.x, b.y) || segmentMeetsPolyline(a, b, poly, true))
        return false;
    return !shape.segments.empty();
  }
};

struct FenceTest : PickTest {
  std::vector<OdGePoint3d> fence;
  explicit FenceTest(std::vector<OdGePoint3d> f) : fence(std::move(f)) {}
  bool possible(const OdGeExtents3d& ext) const override {
    for (size_t i = 0; i + 1 < fence.size(); ++i)
      if (segmentMeetsBox(fence[i], fence[i + 1], ext.minPoint().x, ext.minPoint().y, ext.maxPoint().x, ext.maxPoint().y))
        return true;
    return false;
  }
  bool byExtents(const OdGeExtents3d& ext) const override { return possible(ext); }
  bool byShape(const Shape& shape) const override {
    for (const auto& [a, b] : shape.segments)
      if (segmentMeetsPolyline(a, b, fence, false)) return true;
    for (const OdGePoint3d& p : fence)
      if (insideAnArea(shape, p.x, p.y)) return true;
    return false;
  }
};

// A circle: 0 crossing (what is drawn meets the disc), 1 inside (all of it within the disc).
struct CircleTest : PickTest {
  OdGePoint3d c;
  double r;
  bool crossing;
  CircleTest(const OdGePoint3d& centre, double radius, bool cross) : c(centre), r(radius), crossing(cross) {}
  bool possible(const OdGeExtents3d& ext) const override {
    const OdGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    const double nx = std::clamp(c.x, lo.x, hi.x) - c.x, ny = std::clamp(c.y, lo.y, hi.y) - c.y;
    return nx * nx + ny * ny <= r * r;
  }
  bool sure(const OdGeExtents3d& ext) const override {
    const OdGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    const double fx = std::max(std::fabs(lo.x - c.x), std::fabs(hi.x - c.x));
    const double fy = std::max(std::fabs(lo.y - c.y), std::fabs(hi.y - c.y));
    return fx * fx + fy * fy <= r * r;
  }
  bool byExtents(const OdGeExtents3d& ext) const override { return crossing ? possible(ext) : sure(ext); }
  bool byShape(const Shape& shape) const override {
    if (crossing) {
      for (const auto& [a, b] : shape.segments)
        if (distanceToSegment(c.x, c.y, a, b) <= r) return true;
      return insideAnArea(shape, c.x, c.y);
    }
    for (const auto& [a, b] : shape.segments)
      if (std::hypot(a.x - c.x, a.y - c.y) > r || std::hypot(b.x - c.x, b.y - c.y) > r) return false;
    return !shape.segments.empty();
  }
};

// The entities of the current layout the pick takes, in the layout's order. The candidates come from the
// drawing's index by their extents over `bounds`, so a pick costs what lies there, not a walk of the layout;
// an entity that does not show (invisible, or on a layer off or frozen) is never taken. With `missed`, the
// entities the test passes over although their extents hold part of it go there.
std::vector<OdDbObjectId> pickShown(const Box& bounds, const PickTest& test, std::vector<OdDbObjectId>* missed = nullptr,
                                    OdDbStub* clicked = nullptr) {
  OdDbDatabase* db = curDb();
  if (!db) return {};
  std::vector<OdDbObjectId> out;
  EntityShapes shapes;
  std::vector<PicturePrimitive> primitives;
  for (const OdDbObjectId& id : pickCrossing(db, db->getActiveLayoutBTRId(), bounds.x0, bounds.y0, bounds.x1, bounds.y1)) {
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
    OdGeExtents3d ext;
    if (e.isNull() || !shapes.shows(e.get()) || !extentsOf(id, ext) || !test.possible(ext)) continue;
    bool taken = test.sure(ext);
    if (!taken) {
      const EntityShapes::Shown shown = shapes.of(e.get(), primitives);
      taken = shown == EntityShapes::kDrawn ? test.byShape(shapeOf(primitives))
              : shown == EntityShapes::kUnknown && test.byExtents(ext);
      if (!taken && test.byExtents(ext)) {
        if (id.stub() == clicked) taken = true;
        else if (missed) missed->push_back(id);
      }
    }
    if (taken) out.push_back(id);
  }
  return out;
}

// A crossing no larger than the pick box is a pick at its middle. It takes what it meets drawn there, and
// the entity a script's click named when the box holds the click's point (the click stands for one on that
// entity's lines). Where it meets nothing drawn (a pick on a bar's axis, between the outlines a bar shows
// from above), it takes what holds the box within its extents, as the picks of the stand-in always did.
bool pickSized(const Box& box) {
  const double side = 2 * pickBoxRadius() * (1 + 1e-9);
  return box.x1 - box.x0 <= side && box.y1 - box.y0 <= side;
}

std::vector<OdDbObjectId> byWindow(const OdGePoint3d& a, const OdGePoint3d& b, bool crossing) {
  const Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  if (!crossing || !pickSized(box)) return pickShown(box, WindowTest(box, crossing));
  const Click& click = lastClick();
  const bool clickedHere = click.entity && box.holds(OdGePoint2d(click.at.x, click.at.y));
  std::vector<OdDbObjectId> missed;
  std::vector<OdDbObjectId> met = pickShown(box, WindowTest(box, true), &missed, clickedHere ? click.entity : nullptr);
  return met.empty() ? missed : met;
}

std::vector<OdDbObjectId> byPolygon(const std::vector<OdGePoint3d>& poly, bool crossing) {
  return pickShown(boxOf(poly), PolygonTest(poly, crossing));
}

// The points a caller or a script gives are in the current UCS, as at every other prompt; the pictures and
// the drawing's index are in the world.
OdGeMatrix3d ucsToWorld() {
  OdGeMatrix3d m;
  if (!ovedGetCurrentUCS(m)) m.setToIdentity();
  return m;
}

std::vector<OdGePoint3d> inWorld(std::vector<OdGePoint3d> points) {
  const OdGeMatrix3d m = ucsToWorld();
  for (OdGePoint3d& p : points) p.transformBy(m);
  return points;
}

// A window given by two corners in the UCS (in the plane of the first). While the UCS keeps its axes along
// the world's X and Y (moved, or turned by quarters) it is a box seen from above, with the pick-box rules
// of one; turned otherwise it is the polygon of its corners, and a pick-sized crossing is a pick at its
// middle. `region` is the world box it spans, for the markers of the primitives it meets.
struct WorldWindow {
  std::vector<OdGePoint3d> corners;
  Box region;  // the world box of the corners
  bool boxed;  // the corners make that box
};

WorldWindow worldWindow(const OdGePoint3d& a, const OdGePoint3d& b) {
  WorldWindow w;
  w.corners = inWorld({a, OdGePoint3d(b.x, a.y, a.z), OdGePoint3d(b.x, b.y, a.z), OdGePoint3d(a.x, b.y, a.z)});
  const Box& region = w.region = boxOf(w.corners);
  const double tolerance = 1e-9 * std::max({1.0, std::fabs(region.x0), std::fabs(region.x1), std::fabs(region.y0),
                                            std::fabs(region.y1)});
  auto near = [&](double v, double p, double q) { return std::fabs(v - p) <= tolerance || std::fabs(v - q) <= tolerance; };
  w.boxed = true;
  for (const OdGePoint3d& c : w.corners)
    w.boxed = w.boxed && near(c.x, region.x0, region.x1) && near(c.y, region.y0, region.y1);
  return w;
}

std::vector<OdDbObjectId> byUcsWindow(const OdGePoint3d& a, const OdGePoint3d& b, bool crossing, Box& region) {
  const WorldWindow window = worldWindow(a, b);
  const std::vector<OdGePoint3d>& corners = window.corners;
  region = window.region;
  if (window.boxed) return byWindow(OdGePoint3d(region.x0, region.y0, 0), OdGePoint3d(region.x1, region.y1, 0), crossing);
  const Box own{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  if (crossing && pickSized(own)) {
    const OdGePoint3d middle = inWorld({OdGePoint3d((own.x0 + own.x1) / 2, (own.y0 + own.y1) / 2, a.z)})[0];
    const double hx = (own.x1 - own.x0) / 2, hy = (own.y1 - own.y0) / 2;
    region = Box{middle.x - hx, middle.y - hy, middle.x + hx, middle.y + hy};
    return byWindow(OdGePoint3d(region.x0, region.y0, 0), OdGePoint3d(region.x1, region.y1, 0), true);
  }
  return byPolygon(corners, crossing);
}

std::vector<OdDbObjectId> byFence(const std::vector<OdGePoint3d>& fence) {
  return pickShown(boxOf(fence), FenceTest(fence));
}

// A circle: 0 crossing, 1 inside, 2 outside (what a crossing does not take).
std::vector<OdDbObjectId> outsideOf(const std::vector<OdDbObjectId>& crossing);
std::vector<OdDbObjectId> byCircle(const OdGePoint3d& c, double r, int mode) {
  const Box bounds{c.x - r, c.y - r, c.x + r, c.y + r};
  if (mode == 2) return outsideOf(pickShown(bounds, CircleTest(c, r, true)));
  return pickShown(bounds, CircleTest(c, r, mode == 0));
}

// The entities of the current space that show and are not in a crossing selection.
std::vector<OdDbObjectId> outsideOf(const std::vector<OdDbObjectId>& crossing) {
  std::vector<OdDbObjectId> all, out;
  collect(curDb()->getActiveLayoutBTRId(), all);
  std::unordered_set<OdDbStub*> taken;
  for (const OdDbObjectId& id : crossing) taken.insert(id.stub());
  EntityShapes shapes;
  for (auto& id : all) {
    if (taken.count(id.stub())) continue;
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
    if (!e.isNull() && shapes.shows(e.get())) out.push_back(id);
  }
  return out;
}

}  // namespace

std::vector<int> insideUcsWindow(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3dArray& points) {
  const WorldWindow window = worldWindow(a, b);
  const Box& r = window.region;
  std::vector<int> inside;
  for (unsigned i = 0; i < points.size(); ++i) {
    const OdGePoint3d& p = points[i];
    if (window.boxed ? p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1
                     : insidePolygon(window.corners, p.x, p.y))
      inside.push_back(int(i));
  }
  return inside;
}

double pickBoxRadius() {
  sds_resbuf rb{};
  double box = 3, viewSize = 100, pixelsHigh = 768;
  if (sds_getvar(u"PICKBOX", &rb) == RTNORM) box = rb.resval.rint;
  if (sds_getvar(u"VIEWSIZE", &rb) == RTNORM) viewSize = rb.resval.rreal;
  if (sds_getvar(u"SCREENSIZE", &rb) == RTNORM) pixelsHigh = rb.resval.rpoint[1];
  return box * viewSize / pixelsHigh;
}

bool pickExtentsOf(const OdDbObjectId& id, OdGeExtents3d& extents) { return extentsOf(id, extents); }

// What a crossing window of the pick box takes: a cursor sample does not walk the layout.
std::vector<OdDbObjectId> entitiesUnderPickBox(const OdGePoint3d& p) {
  const double r = pickBoxRadius();
  return byWindow(OdGePoint3d(p.x - r, p.y - r, 0), OdGePoint3d(p.x + r, p.y + r, 0), true);
}

namespace {

// A selection being gathered, with the objects it holds: adding the whole drawing costs no scan of the
// selection per object.
class Gathering {
public:
  Gathering(std::vector<OdDbObjectId>& set, bool duplicates) : m_set(set), m_duplicates(duplicates) {
    for (const OdDbObjectId& id : set) m_members.insert(id.stub());
  }
  void add(const OdDbObjectId& id) {
    if (m_members.insert(id.stub()).second || m_duplicates) m_set.push_back(id);
  }
  // Every occurrence of the ids goes, in one pass over the selection.
  void remove(const std::vector<OdDbObjectId>& ids) {
    std::unordered_set<OdDbStub*> gone;
    for (const OdDbObjectId& id : ids)
      if (m_members.erase(id.stub())) gone.insert(id.stub());
    if (gone.empty()) return;
    m_set.erase(std::remove_if(m_set.begin(), m_set.end(), [&](const OdDbObjectId& id) { return gone.count(id.stub()) > 0; }),
                m_set.end());
  }

private:
  std::vector<OdDbObjectId>& m_set;
  std::unordered_set<OdDbStub*> m_members;
  bool m_duplicates;
};

// Interactive selection from the script: lines of picks ("#h"), "ALL", "L", "P", "W p1 p2", "C p1 p2",
// "F p1 p2 ...", "R" (remove mode) and "A" (add mode), ended by an empty line. single: the first line ends
// it; any other text (a keyword typed there) fails the selection. A selection of one window, crossing or
// fence line keeps its method and points.
sds_sskeywordroutine& keywordRoutine() {
  static sds_sskeywordroutine routine = nullptr;
  return routine;
}

using PickBoxes = std::vector<std::pair<OdDbObjectId, std::pair<OdGePoint3d, OdGePoint3d>>>;

// keywords: a keyword-mode selection, whose keywords (those of the last sds_initget) go to the keyword
// routine. A pick with a point leaves its pick box in boxes.
int32_t interactive(const std::u16string& selectPrompt, const std::u16string& removePrompt, bool single,
                    bool duplicates, bool keywords, std::vector<OdDbObjectId>& set, int32_t& method,
                    std::vector<OdGePoint3d>& points, PickBoxes& boxes) {
  bool removing = false;
  int lines = 0;
  Gathering gathered(set, duplicates);
  method = 0;
  points.clear();
  for (;;) {
    std::u16string answer;
    if (!readAnswer(removing ? removePrompt : selectPrompt, answer)) return RTCAN;
    answer = trimmed(answer);
    if (answer.empty()) break;
    // The command's keywords come before the selection's own words ("All" may be one of them). The routine
    // runs while the selection waits, so what it sends the view window answers this prompt.
    if (answer[0] != u'#' && keywords && keywordRoutine() && keywordAnswer(answer)) {
      std::u16string global(255, u'\0');
      sds_getinput(global.data(), static_cast<int32_t>(global.size()));
      global.resize(std::char_traits<char16_t>::length(global.c_str()));
      ovhost::PromptScope waiting;
      keywordRoutine()(global.c_str());
      continue;
    }
    std::u16string upper = win::toUpper(answer);
    if (!upper.empty() && upper[0] == u'_') upper = upper.substr(1);
    std::vector<OdDbObjectId> found;
    if (upper == u"ALL") {
      collect(curDb()->getActiveLayoutBTRId(), found);
    } else if (upper == u"L" || upper == u"LAST") {
      if (!host().current->lastEntity.isNull() && !host().current->lastEntity.isErased())
        found.push_back(host().current->lastEntity);
    } else if (upper == u"P" || upper == u"PREVIOUS") {
      found = host().current->previousSet;
    } else if (upper == u"R" || upper == u"REMOVE") {
      removing = true;
      continue;
    } else if (upper == u"A" || upper == u"ADD") {
      removing = false;
      continue;
    } else if ((upper.rfind(u"W ", 0) == 0 || upper.rfind(u"C ", 0) == 0)) {
      std::u16string rest = trimmed(answer.substr(2));
      size_t blank = rest.find(u' ');
      OdGePoint3d a, b;
      if (blank == std::u16string::npos || !parsePoint(rest.substr(0, blank), OdGePoint3d(), a) ||
          !parsePoint(trimmed(rest.substr(blank)), a, b)) {
        ovPrintf(u"*Invalid selection*\n");
        continue;
      }
      found = byWindow(a, b, upper[0] == u'C');
      method = upper[0] == u'C' ? 3 : 2;
      points = {a, OdGePoint3d(b.x, a.y, a.z), OdGePoint3d(b.x, b.y, a.z), OdGePoint3d(a.x, b.y, a.z)};
    } else if (upper.rfind(u"F ", 0) == 0) {
      std::vector<OdGePoint3d> fence;
      std::u16string rest = trimmed(answer.substr(2));
      bool bad = false;
      while (!rest.empty() && !bad) {
        const size_t blank = rest.find(u' ');
        OdGePoint3d p;
        bad = !parsePoint(rest.substr(0, blank), fence.empty() ? OdGePoint3d() : fence.back(), p);
        fence.push_back(p);
        rest = blank == std::u16string::npos ? std::u16string() : trimmed(rest.substr(blank));
      }
      if (bad || fence.size() < 2) {
        ovPrintf(u"*Invalid selection*\n");
        continue;
      }
      found = byFence(fence);
      method = 4;
      points = fence;
    } else if (answer[0] != u'#') {
      // Text that is neither a keyword of the selection nor a pick fails it, as typed keywords do.
      return RTERROR;
    } else {
      // One or more picks on the line.
      size_t pos = 0;
      bool bad = false;
      while (pos < answer.size()) {
        size_t next = answer.find(u'#', pos + 1);
        std::u16string pick = trimmed(answer.substr(pos, next == std::u16string::npos ? std::u16string::npos : next - pos));
        OdGePoint3d at;
        OdDbObjectId id = entityFromPick(pick, &at);
        if (id.isNull()) {
          bad = true;
        } else {
          found.push_back(id);
          if (pick.find(u' ') != std::u16string::npos) {
            const double r = pickBoxRadius();
            boxes.push_back({id, {OdGePoint3d(at.x - r, at.y - r, at.z), OdGePoint3d(at.x + r, at.y + r, at.z)}});
          }
        }
        if (next == std::u16string::npos) break;
        pos = next;
      }
      if (bad && found.empty()) {
        ovPrintf(u"*Invalid selection*\n");
        continue;
      }
    }
    if (removing) gathered.remove(found);
    else
      for (auto& id : found) gathered.add(id);
    ovPrintf(u"%d found\n", int(found.size()));
    ++lines;
    if (single) break;
  }
  if (lines != 1 || (method != 2 && method != 3 && method != 4)) {
    method = 0;
    points.clear();
  }
  return RTNORM;
}

}  // namespace

}  // namespace ovhost

using namespace ovhost;

// ---- pattern matching
namespace {

bool matchClass(const char16_t*& p, char16_t c) {
  // p points after '['; answers whether c is in the class and leaves p after ']'.
  bool negate = *p == u'~';
  if (negate) ++p;
  bool in = false;
  bool first = true;
  while (*p && (*p != u']' || first)) {
    char16_t lo = *p++;
    if (*p == u'-' && p[1] && p[1] != u']') {
      char16_t hi = p[1];
      p += 2;
      if (win::toUpper(c) >= win::toUpper(lo) && win::toUpper(c) <= win::toUpper(hi)) in = true;
    } else if (win::toUpper(c) == win::toUpper(lo)) {
      in = true;
    }
    first = false;
  }
  if (*p == u']') ++p;
  return negate ? !in : in;
}

bool matchFrom(const char16_t* t, const char16_t* p, const char16_t* end) {
  while (p < end) {
    char16_t pc = *p;
    if (pc == u'*') {
      ++p;
      for (const char16_t* s = t;; ++s) {
        if (matchFrom(s, p, end)) return true;
        if (!*s) return false;
      }
    }
    if (!*t) return false;
    char16_t c = *t;
    switch (pc) {
      case u'?': break;
      case u'#': if (!(c >= u'0' && c <= u'9')) return false; break;
      case u'@': if (!std::isalpha(int(c < 128 ? c : 'a'))) return false; break;
      case u'.': if (std::isalnum(int(c < 128 ? c : 'a'))) return false; break;
      case u'[': {
        ++p;
        if (!matchClass(p, c)) return false;
        ++t;
        continue;
      }
      case u'`':
        ++p;
        if (p >= end || win::toUpper(*p) != win::toUpper(c)) return false;
        break;
      default:
        if (win::toUpper(pc) != win::toUpper(c)) return false;
    }
    ++p;
    ++t;
  }
  return *t == 0;
}

}  // namespace

extern "C" {

int32_t sds_wcmatch(const char16_t* text, const char16_t* pattern) {
  if (!text || !pattern) return RTERROR;
  const char16_t* p = pattern;
  for (;;) {
    const char16_t* end = p;
    while (*end && *end != u',') {
      if (*end == u'`' && end[1]) ++end;
      ++end;
    }
    bool negate = *p == u'~' && p + 1 <= end;
    bool m = negate ? !matchFrom(text, p + 1, end) : matchFrom(text, p, end);
    if (m) return RTNORM;
    if (!*end) return RTERROR;
    p = end + 1;
  }
}

// ---- entities
// ERRNO after a pick: 7 nothing picked, 52 empty input.
static void setErrno(int16_t value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  sds_setvar(u"ERRNO", &rb);
}

namespace {
// The last pick: the block references from the outside in, then the entity picked inside them (the
// top-level entity alone when it was not a nested pick); empty when nothing was picked.
struct NestedPick {
  std::vector<OdDbObjectId> path;
  OdGePoint3d at;
};
NestedPick& lastNestedPick() {
  static NestedPick pick;
  return pick;
}

// "#ref/inner[/inner...] [point]": each element but the last a block reference whose block holds the next.
// The outer reference's pick ("#ref [point]") goes into `outer`; false when the answer is not of this form
// or its path does not hold together.
bool splitNestedPick(const std::u16string& answer, std::u16string& outer, std::vector<OdDbObjectId>& path) {
  const size_t begin = answer.find_first_not_of(u' ');
  if (begin == std::u16string::npos || answer[begin] != u'#' || !curDb()) return false;
  const size_t blank = answer.find(u' ', begin);
  const std::u16string what = answer.substr(begin + 1, blank == std::u16string::npos ? std::u16string::npos : blank - begin - 1);
  if (what.find(u'/') == std::u16string::npos) return false;
  path.clear();
  size_t at = 0;
  while (at <= what.size()) {
    const size_t slash = std::min(what.find(u'/', at), what.size());
    const std::u16string handle = what.substr(at, slash - at);
    if (handle.empty() || handle.size() > 16) return false;
    for (char16_t c : handle)
      if (!std::isxdigit(int(c < 128 ? c : 0))) return false;
    const OdDbObjectId id = curDb()->getOdDbObjectId(OdDbHandle(OdString(handle)));
    if (id.isNull() || id.isErased() || OdDbEntity::cast(id.openObject()).isNull()) return false;
    if (!path.empty()) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(path.back().openObject());
      OdDbEntityPtr inner = OdDbEntity::cast(id.openObject());
      if (reference.isNull() || inner->ownerId() != reference->blockTableRecord()) return false;
    }
    path.push_back(id);
    at = slash + 1;
  }
  outer = u"#" + what.substr(0, what.find(u'/')) + (blank == std::u16string::npos ? std::u16string() : answer.substr(blank));
  return path.size() > 1;
}

// An entity pick; the document's input-context reactors learn how it ended. A nested pick answers its
// outer reference, or with `nested` the entity inside.
int32_t pickEntity(const char16_t* prompt, sds_name entity, sds_point pickPoint, bool nested) {
  if (!entity) return RTERROR;
  std::u16string answer;
  int32_t rc = RTNORM;
  OdDbObjectId picked;
  OdGePoint3d at;
  lastNestedPick() = NestedPick();
  if (!readAnswer(prompt ? prompt : u"Select object: ", answer)) {
    rc = RTCAN;
  } else if (answer.empty()) {
    setErrno(52);
    rc = RTERROR;
  } else {
    OdGePoint3d pt;
    std::u16string outer;
    std::vector<OdDbObjectId> path;
    const bool inside = splitNestedPick(answer, outer, path);
    OdDbObjectId id = entityFromPick(inside ? outer : answer, &pt);
    if (id.isNull() && keywordAnswer(answer)) {
      rc = RTKWORD;
    } else if (id.isNull()) {
      setErrno(7);
      rc = RTERROR;
    } else {
      setErrno(0);
      lastNestedPick().path = inside ? path : std::vector<OdDbObjectId>{id};
      lastNestedPick().at = pt;
      if (inside && nested) id = path.back();
      nameFromId(id, entity);
      picked = id;
      at = pt;
      if (pickPoint) {
        pickPoint[0] = pt.x; pickPoint[1] = pt.y; pickPoint[2] = pt.z;
      }
    }
  }
  resetInputState();
  ovhost::notifyEndPick(nested, rc, picked, at);
  return rc;
}

// The matrix from the innermost block's coordinates to the world and the containers (innermost first)
// of a nested pick.
void nestingOf(const std::vector<OdDbObjectId>& path, sds_matrix xform, sds_resbuf** containers) {
  OdGeMatrix3d m;
  sds_resbuf* head = nullptr;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(path[i].openObject());
    if (reference.isNull()) continue;
    m = m * reference->blockTransform();
    if (containers) {
      sds_resbuf* item = sds_newrb(RTENAME);
      nameFromId(path[i], item->resval.rlname);
      item->rbnext = head;
      head = item;
    }
  }
  if (xform)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) xform[i][j] = m(i, j);
  if (containers) *containers = head;
}
}  // namespace

int32_t sds_entsel(const char16_t* prompt, sds_name entity, sds_point pickPoint) {
  return pickEntity(prompt, entity, pickPoint, false);
}

int32_t sds_nentselp(const char16_t* prompt, sds_name entity, sds_point pickPoint, int32_t pickFlag, sds_matrix xform,
                     sds_resbuf** containers) {
  if (containers) *containers = nullptr;
  if (xform)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) xform[i][j] = i == j ? 1.0 : 0.0;
  if (pickFlag && entity && pickPoint) {
    // At the point given: the entity the last pick found there, nested or not, without a new answer.
    const NestedPick& last = lastNestedPick();
    if (!last.path.empty() && last.at.isEqualTo(OdGePoint3d(pickPoint[0], pickPoint[1], pickPoint[2]))) {
      nameFromId(last.path.back(), entity);
      nestingOf(last.path, xform, containers);
      return RTNORM;
    }
    setErrno(7);
    return RTERROR;
  }
  const int32_t rc = pickEntity(prompt, entity, pickPoint, true);
  if (rc == RTNORM) nestingOf(lastNestedPick().path, xform, containers);
  return rc;
}

int32_t sds_entlast(sds_name entity) {
  if (!entity || !host().current || host().current->lastEntity.isNull() || host().current->lastEntity.isErased())
    return RTERROR;
  nameFromId(host().current->lastEntity, entity);
  return RTNORM;
}

int32_t sds_entnext(const sds_name entity, sds_name next) {
  if (!next || !curDb()) return RTERROR;
  std::vector<OdDbObjectId> all;
  collect(curDb()->getModelSpaceId(), all);
  collect(curDb()->getPaperSpaceId(), all);
  size_t at = 0;
  if (entity && entity[0]) {
    OdDbObjectId id = idFromName(entity);
    auto it = std::find(all.begin(), all.end(), id);
    if (it == all.end()) return RTERROR;
    at = size_t(it - all.begin()) + 1;
  }
  if (at >= all.size()) return RTERROR;
  nameFromId(all[at], next);
  return RTNORM;
}

int32_t sds_handent(const char16_t* handle, sds_name entity) {
  if (!handle || !entity) return RTERROR;
  OdDbObjectId id = entityFromPick(u"#" + std::u16string(handle), nullptr);
  if (id.isNull()) return RTERROR;
  nameFromId(id, entity);
  return RTNORM;
}

int32_t sds_enthandle(const sds_name entity, char16_t* handle, int32_t capacity) {
  OdDbObjectId id = idFromName(entity);
  if (id.isNull() || !handle) return RTERROR;
  std::u16string h = id.getHandle().ascii().c_str();
  if (capacity > 0 && h.size() >= size_t(capacity)) return RTERROR;
  std::memcpy(handle, h.c_str(), (h.size() + 1) * sizeof(char16_t));
  return RTNORM;
}

int32_t sds_entdel(const sds_name entity) {
  OdDbObjectId id = idFromName(entity);
  if (id.isNull()) return RTERROR;
  OdDbObjectPtr o = id.openObject(OdDb::kForWrite, true);
  if (o.isNull()) return RTERROR;
  return o->erase(!o->isErased()) == eOk ? RTNORM : RTERROR;
}

int32_t sds_entupd(const sds_name entity) { return idFromName(entity).isNull() ? RTERROR : RTNORM; }

int32_t sds_namedobjdict(sds_name result) {
  if (!result || !curDb()) return RTERROR;
  nameFromId(curDb()->getNamedObjectsDictionaryId(), result);
  return RTNORM;
}

int32_t sds_dictadd(const sds_name dict, const char16_t* key, const sds_name object) {
  OdDbObjectId d = idFromName(dict), o = idFromName(object);
  if (d.isNull() || o.isNull() || !key) return RTERROR;
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(d.openObject(OdDb::kForWrite));
  OdDbObjectPtr obj = o.openObject(OdDb::kForWrite);
  if (dictionary.isNull() || obj.isNull() || dictionary->has(OdString(key))) return RTERROR;
  dictionary->setAt(OdString(key), obj.get());
  return RTNORM;
}

// ---- selection sets
namespace {
int32_t selectObjects(const char16_t* mode, const void* point1, const void* point2, const sds_resbuf* filter,
                      sds_name result) {
  if (!result || !curDb()) return RTERROR;
  std::u16string m = win::toUpper(mode ? mode : u"");
  // Prefixes: "_" (global form), ":$" (prompts given), ":S" (one pick), ":L" (no locked layers), ":D" (repeats).
  bool prompts = false, single = false, noLocked = false, duplicates = false, keywords = false;
  std::u16string rest = m;
  size_t i = 0;
  std::u16string body;
  while (i < rest.size()) {
    if (rest[i] == u'_') { ++i; continue; }
    if (rest[i] == u':' && i + 1 < rest.size()) {
      char16_t c = rest[i + 1];
      if (c == u'$') prompts = true;
      else if (c == u'S') single = true;
      else if (c == u'L') noLocked = true;
      else if (c == u'D') duplicates = true;
      else if (c == u'K') keywords = true;
      else if (c == u'E' || c == u'N' || c == u'U' || c == u'V' || c == u'R') {
      } else return RTERROR;
      i += 2;
      continue;
    }
    body += rest[i++];
  }
  std::vector<OdDbObjectId> found;
  OvApDocument::Impl* doc = host().current;
  // How the set is made, for the host's selection-set object (ovNameToSSet).
  int32_t method = 0;
  std::vector<OdGePoint3d> points;
  bool region = false;
  OdGePoint3d low, high;
  bool asked = false;  // the user ended the selection with Enter
  PickBoxes pickBoxes;
  if (body.empty() && point1 && !prompts) {
    // At a point: entities whose extents come within the pick box of it.
    auto p = static_cast<const double*>(point1);
    const double r = pickBoxRadius();
    const OdGePoint3d world = inWorld({OdGePoint3d(p[0], p[1], p[2])})[0];
    found = entitiesUnderPickBox(world);
    method = 1;
    sds_resbuf dir{};
    OdGePoint3d viewDir(0, 0, 1);
    if (sds_getvar(u"VIEWDIR", &dir) == RTNORM) viewDir.set(dir.resval.rpoint[0], dir.resval.rpoint[1], dir.resval.rpoint[2]);
    points = {OdGePoint3d(p[0], p[1], p[2]), viewDir};
    region = true;
    low.set(world.x - r, world.y - r, 0);
    high.set(world.x + r, world.y + r, 0);
  } else if (body.empty()) {
    std::u16string selectPrompt = u"Select objects: ", removePrompt = u"Remove objects: ";
    if (prompts && point1) {
      auto texts = static_cast<const char16_t* const*>(point1);
      if (texts[0]) selectPrompt = texts[0];
      if (texts[1]) removePrompt = texts[1];
    }
    // The keywords of a keyword-mode selection come as the second argument.
    if (keywords && point2) sds_initget(0, static_cast<const char16_t*>(point2));
    int32_t rc = interactive(selectPrompt, removePrompt, single, duplicates, keywords, found, method, points,
                             pickBoxes);
    resetInputState();
    if (rc != RTNORM) return rc;
    asked = true;
  } else if (body == u"X") {
    collect(curDb()->getModelSpaceId(), found);
    collect(curDb()->getPaperSpaceId(), found);
  } else if (body == u"ALL" || body == u"A") {
    collect(curDb()->getActiveLayoutBTRId(), found);
  } else if (body == u"P") {
    found = doc->previousSet;
  } else if (body == u"L") {
    if (!doc->lastEntity.isNull() && !doc->lastEntity.isErased()) found.push_back(doc->lastEntity);
  } else if (body == u"I") {
    found = host().pickFirst;
  } else if (body == u"CC" || body == u"WC" || body == u"OC") {
    // A circle: its centre (a 3D point node) and radius (a real node) in a list.
    OdGePoint3d centre;
    double radius = -1;
    for (auto rb = static_cast<const sds_resbuf*>(point1); rb; rb = rb->rbnext) {
      if (rb->restype == RT3DPOINT || rb->restype == RTPOINT)
        centre.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0);
      else if (rb->restype == RTREAL)
        radius = rb->resval.rreal;
    }
    if (!(radius >= 0)) return RTERROR;
    found = byCircle(inWorld({centre})[0], radius, body == u"CC" ? 0 : body == u"WC" ? 1 : 2);
    method = body == u"CC" ? 3 : 2;
    points = {centre, OdGePoint3d(centre.x + radius, centre.y, centre.z)};
  } else if (body == u"O") {
    if (!point1 || !point2) return RTERROR;
    auto a = static_cast<const double*>(point1), b = static_cast<const double*>(point2);
    Box region;
    found = outsideOf(byUcsWindow(OdGePoint3d(a[0], a[1], a[2]), OdGePoint3d(b[0], b[1], b[2]), true, region));
    method = 2;
  } else if (body == u"W" || body == u"C") {
    if (!point1 || !point2) return RTERROR;
    auto a = static_cast<const double*>(point1), b = static_cast<const double*>(point2);
    Box met;
    found = byUcsWindow(OdGePoint3d(a[0], a[1], a[2]), OdGePoint3d(b[0], b[1], b[2]), body == u"C", met);
    method = body == u"C" ? 3 : 2;
    points = {OdGePoint3d(a[0], a[1], a[2]), OdGePoint3d(b[0], a[1], a[2]), OdGePoint3d(b[0], b[1], a[2]),
              OdGePoint3d(a[0], b[1], a[2])};
    region = true;
    low.set(met.x0, met.y0, 0);
    high.set(met.x1, met.y1, 0);
  } else if (body == u"F") {
    std::vector<OdGePoint3d> fence;
    for (auto rb = static_cast<const sds_resbuf*>(point1); rb; rb = rb->rbnext)
      if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
        fence.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
    if (fence.size() < 2) return RTERROR;
    found = byFence(inWorld(fence));
    method = 4;
    points = fence;
  } else if (body == u"WP" || body == u"CP" || body == u"OP") {
    std::vector<OdGePoint3d> poly;
    for (auto rb = static_cast<const sds_resbuf*>(point1); rb; rb = rb->rbnext)
      if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
        poly.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
    if (poly.size() < 3) return RTERROR;
    const std::vector<OdGePoint3d> world = inWorld(poly);
    found = body == u"OP" ? outsideOf(byPolygon(world, true)) : byPolygon(world, body == u"CP");
    method = body == u"CP" ? 3 : 2;
    points = poly;
  } else {
    return RTERROR;
  }
  std::vector<OdDbObjectId> set;
  Gathering gathered(set, duplicates);
  for (auto& id : found) {
    if (id.isNull() || id.isErased() || !passes(id, filter)) continue;
    if (noLocked && onLockedLayer(id)) continue;
    gathered.add(id);
  }
  // Enter with nothing selected is an empty answer, as at any other prompt; an empty result of a mode
  // that does not ask is an error.
  if (set.empty()) return asked ? RTNONE : RTERROR;
  doc->previousSet = set;
  selectionChanged();
  for (auto& id : set) issued()[id.stub()] = id.database();
  result[0] = newSet(std::move(set));
  result[1] = kSetTag;
  noteSelection(result[0], method, std::move(points), region, low, high);
  if (!pickBoxes.empty()) notePickBoxes(result[0], std::move(pickBoxes));
  return RTNORM;
}
}  // namespace

sds_sskeywordroutine sds_setsskeywordroutine(sds_sskeywordroutine routine) {
  sds_sskeywordroutine previous = keywordRoutine();
  keywordRoutine() = routine;
  return previous;
}

// The document's input-context reactors learn how every selection query ended, and what it selected.
int32_t sds_ssget(const char16_t* mode, const void* point1, const void* point2, const sds_resbuf* filter,
                  sds_name result) {
  // An entity-type group may come as RTDXF0 (a list cannot hold 0): read as group 0.
  std::vector<sds_resbuf> copy;
  for (const sds_resbuf* rb = filter; rb; rb = rb->rbnext) copy.push_back(*rb);
  for (size_t i = 0; i < copy.size(); ++i) {
    if (copy[i].restype == RTDXF0) copy[i].restype = 0;
    copy[i].rbnext = i + 1 < copy.size() ? &copy[i + 1] : nullptr;
  }
  const int32_t rc = selectObjects(mode, point1, point2, copy.empty() ? nullptr : copy.data(), result);
  const std::vector<OdDbObjectId>* ids = rc == RTNORM && result ? selectionSetIds(result) : nullptr;
  notifyEndSelection(rc, ids ? *ids : std::vector<OdDbObjectId>());
  return rc;
}

int32_t sds_ssadd(const sds_name entity, const sds_name set, sds_name result) {
  if (!result) return RTERROR;
  OdDbObjectId id = entity ? idFromName(entity) : OdDbObjectId();
  if (entity && entity[0] && id.isNull()) return RTERROR;
  if (!set || (!set[0] && !set[1])) {
    std::vector<OdDbObjectId> ids;
    if (!id.isNull()) ids.push_back(id);
    result[0] = newSet(std::move(ids));
    result[1] = kSetTag;
    return RTNORM;
  }
  auto* s = findSet(set);
  if (!s) return RTERROR;
  if (!id.isNull() && !s->contains(id)) s->append(id);
  result[0] = set[0];
  result[1] = set[1];
  return RTNORM;
}

int32_t sds_ssdel(const sds_name entity, const sds_name set) {
  auto* s = findSet(set);
  OdDbObjectId id = idFromName(entity);
  if (!s || id.isNull()) return RTERROR;
  return s->remove(id) ? RTNORM : RTERROR;
}

int32_t sds_ssname(const sds_name set, int64_t index, sds_name entity) {
  auto* s = findSet(set);
  if (!s || !entity || index < 0 || size_t(index) >= s->size()) return RTERROR;
  nameFromId(s->at(size_t(index)), entity);
  return RTNORM;
}

int32_t sds_sslength(const sds_name set, int64_t* length) {
  auto* s = findSet(set);
  if (!s || !length) return RTERROR;
  *length = int64_t(s->size());
  return RTNORM;
}

int32_t sds_ssfree(sds_name set) {
  if (!set || set[1] != kSetTag || !sets().sets.erase(set[0])) return RTERROR;
  forgetSelection(set[0]);
  return RTNORM;
}

int32_t sds_ssmemb(const sds_name entity, const sds_name set) {
  auto* s = findSet(set);
  OdDbObjectId id = idFromName(entity);
  if (!s || id.isNull()) return RTERROR;
  return s->contains(id) ? RTNORM : RTERROR;
}

int32_t sds_sssetfirst(const sds_name, const sds_name pickSet) {
  host().pickFirst.clear();
  selectionChanged();
  if (!pickSet || (!pickSet[0] && !pickSet[1])) return RTNORM;
  auto* s = findSet(pickSet);
  if (!s) return RTERROR;
  host().pickFirst = s->ids();
  return RTNORM;
}

int32_t sds_ssgetfirst(sds_resbuf** gripSet, sds_resbuf** pickSet) {
  if (gripSet) *gripSet = nullptr;
  if (!pickSet) return RTNORM;
  *pickSet = nullptr;
  if (host().pickFirst.empty()) return RTNORM;
  sds_resbuf* rb = sds_newrb(RTPICKS);
  rb->resval.rlname[0] = newSet(host().pickFirst);
  rb->resval.rlname[1] = kSetTag;
  *pickSet = rb;
  return RTNORM;
}

}  // extern "C"

uint64_t ovedSelectionSerial() { return host().selectionSerial; }

// ---- the editor functions of the automation server: the sds calls under the host's own names.
int32_t ovedSSGet(const char16_t* mode, const void* point1, const void* point2, const sds_resbuf* filter,
                  sds_name result) {
  return sds_ssget(mode, point1, point2, filter, result);
}
int32_t ovSSetGetName(const sds_name set, int64_t index, sds_name entity) { return sds_ssname(set, index, entity); }
int32_t ovSSetLength(const sds_name set, int64_t* length) { return sds_sslength(set, length); }
int32_t ovedSSAdd(const sds_name entity, const sds_name set, sds_name result) { return sds_ssadd(entity, set, result); }
int32_t ovedSSFree(sds_name set) { return sds_ssfree(set); }
int32_t ovedEntSel(const char16_t* prompt, sds_name entity, sds_point pickPoint) {
  return sds_entsel(prompt, entity, pickPoint);
}
