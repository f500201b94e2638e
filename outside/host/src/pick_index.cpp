// Where the entities of a drawing's current layout lie, for the pick box of every cursor sample: a grid of
// their extents, built by one walk and kept up to date by the database's change notices, so a sample costs
// what lies near it and not a walk of the layout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "HostImpl.h"
#include "RxObjectImpl.h"

namespace ovhost {
namespace {

// An entity over more cells than this is kept aside and tested at every query.
constexpr double kMostCellsPerEntity = 256;
// A query over more cells than this tests every entity.
constexpr double kMostCellsPerQuery = 4096;
// Cell indexes stay well inside 32 bits each.
constexpr double kFarthestCell = 1e9;

class PickIndex : public OdDbDatabaseReactor {
public:
  void bind(OdDbDatabase* database) { m_database = database; }

  std::vector<OdDbObjectId> crossing(const OdDbObjectId& layout, double x0, double y0, double x1, double y1) {
    if (layout != m_layout || m_invalid || m_entries.size() > 4 * std::max<size_t>(m_built, 1000)) build(layout);
    refresh();
    std::vector<const Entry*> found;
    const auto touches = [&](const Entry& e) {
      return e.placed && e.ext.maxPoint().x >= x0 && e.ext.minPoint().x <= x1 && e.ext.maxPoint().y >= y0 &&
             e.ext.minPoint().y <= y1;
    };
    const double cx0 = std::floor(x0 / m_cell), cx1 = std::floor(x1 / m_cell);
    const double cy0 = std::floor(y0 / m_cell), cy1 = std::floor(y1 / m_cell);
    const bool gridded = std::isfinite(cx0) && std::isfinite(cy1) && std::fabs(cx0) < kFarthestCell &&
                         std::fabs(cx1) < kFarthestCell && std::fabs(cy0) < kFarthestCell &&
                         std::fabs(cy1) < kFarthestCell && (cx1 - cx0 + 1) * (cy1 - cy0 + 1) <= kMostCellsPerQuery;
    if (!gridded) {
      for (const auto& [stub, e] : m_entries)
        if (touches(e)) found.push_back(&e);
    } else {
      std::unordered_set<const Entry*> seen;
      for (int64_t x = int64_t(cx0); x <= int64_t(cx1); ++x)
        for (int64_t y = int64_t(cy0); y <= int64_t(cy1); ++y) {
          auto cell = m_grid.find(key(x, y));
          if (cell == m_grid.end()) continue;
          for (OdDbStub* stub : cell->second) {
            const Entry& e = m_entries[stub];
            if (touches(e) && seen.insert(&e).second) found.push_back(&e);
          }
        }
      for (OdDbStub* stub : m_aside) {
        const Entry& e = m_entries[stub];
        if (touches(e) && seen.insert(&e).second) found.push_back(&e);
      }
    }
    // In the layout's order, as a walk gives them.
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    std::vector<OdDbObjectId> out;
    out.reserve(found.size());
    for (const Entry* e : found) out.push_back(e->id);
    return out;
  }

  // ---- the database's notices: what changed is looked at again at the next query
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override { touched(object); }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override { touched(object); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { touched(object); }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override { touched(object); }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { touched(object); }
  void goodbye(const OdDbDatabase* database) override;

private:
  struct Entry {
    OdDbObjectId id;
    OdGeExtents3d ext;
    uint64_t order = 0;
    bool placed = false;  // in the grid (or aside) with `ext`
    bool aside = false;
  };

  static int64_t key(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xffffffff); }

  void touched(const OdDbObject* object) {
    // The layout's own change is its list of entities, which their own notices tell.
    if (!object || m_invalid || object->objectId() == m_layout) return;
    // What the layout's entities draw may hang on any other object (a block, a definition they draw):
    // a change outside the layout's own entities has the index built again at the next query.
    if (object->ownerId() != m_layout || !OdDbEntity::cast(object)) {
      m_invalid = true;
      return;
    }
    m_dirty.insert(object->objectId().stub());
  }

  void unplace(Entry& e, OdDbStub* stub) {
    if (!e.placed) return;
    e.placed = false;
    if (e.aside) {
      m_aside.erase(std::remove(m_aside.begin(), m_aside.end(), stub), m_aside.end());
      return;
    }
    forCells(e.ext, [&](int64_t k) {
      auto cell = m_grid.find(k);
      if (cell == m_grid.end()) return;
      auto& ids = cell->second;
      ids.erase(std::remove(ids.begin(), ids.end(), stub), ids.end());
      if (ids.empty()) m_grid.erase(cell);
    });
  }

  void place(Entry& e, OdDbStub* stub) {
    if (!pickExtentsOf(e.id, e.ext)) return;
    e.placed = true;
    e.aside = !forCells(e.ext, nullptr);
    if (e.aside) {
      m_aside.push_back(stub);
      return;
    }
    forCells(e.ext, [&](int64_t k) { m_grid[k].push_back(stub); });
  }

  // Calls `each` with every cell the extents cover; false (and no call) when they cover too many or lie
  // too far for the grid.
  template <typename F>
  bool forCells(const OdGeExtents3d& ext, F&& each) const {
    const double x0 = std::floor(ext.minPoint().x / m_cell), x1 = std::floor(ext.maxPoint().x / m_cell);
    const double y0 = std::floor(ext.minPoint().y / m_cell), y1 = std::floor(ext.maxPoint().y / m_cell);
    if (!(std::fabs(x0) < kFarthestCell && std::fabs(x1) < kFarthestCell && std::fabs(y0) < kFarthestCell &&
          std::fabs(y1) < kFarthestCell) ||
        (x1 - x0 + 1) * (y1 - y0 + 1) > kMostCellsPerEntity)
      return false;
    if constexpr (!std::is_same_v<std::decay_t<F>, std::nullptr_t>)
      for (int64_t x = int64_t(x0); x <= int64_t(x1); ++x)
        for (int64_t y = int64_t(y0); y <= int64_t(y1); ++y) each(key(x, y));
    return true;
  }

  void build(const OdDbObjectId& layout) {
    m_layout = layout;
    m_invalid = false;
    m_entries.clear();
    m_grid.clear();
    m_aside.clear();
    m_dirty = std::unordered_set<OdDbStub*>();
    m_next = 0;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(layout.openObject());
    std::vector<OdDbObjectId> ids;
    if (!space.isNull())
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
    // The cell: about one entity to a cell over the extents of them all.
    OdGeExtents3d all;
    std::vector<std::pair<OdGeExtents3d, bool>> extents(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      extents[i].second = pickExtentsOf(ids[i], extents[i].first);
      if (extents[i].second) all.addExt(extents[i].first);
    }
    m_cell = 1;
    if (all.isValidExtents()) {
      // The area over the count (a drawing along a line: its length over the count).
      const double dx = all.maxPoint().x - all.minPoint().x, dy = all.maxPoint().y - all.minPoint().y;
      const double n = std::max<double>(1.0, double(ids.size()));
      const double cell = dx > 0 && dy > 0 ? std::sqrt(dx * dy / n) : std::max(dx, dy) / n;
      if (std::isfinite(cell) && cell > 0) m_cell = cell;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      OdDbStub* stub = ids[i].stub();
      Entry& e = m_entries[stub];
      e.id = ids[i];
      e.order = m_next++;
      if (!extents[i].second) continue;
      e.ext = extents[i].first;
      e.placed = true;
      e.aside = !forCells(e.ext, nullptr);
      if (e.aside) m_aside.push_back(stub);
      else forCells(e.ext, [&](int64_t k) { m_grid[k].push_back(stub); });
    }
    m_built = m_entries.size();
  }

  // The entities changed since the last query, looked at again.
  void refresh() {
    // Clearing a set keeps its buckets and wipes them all: after a large change every later sample would pay
    // for it. Nothing changed, nothing to do; once done, a fresh set.
    if (m_dirty.empty()) return;
    for (OdDbStub* stub : m_dirty) {
      auto known = m_entries.find(stub);
      if (known == m_entries.end()) {
        Entry fresh;
        fresh.id = OdDbObjectId(stub);
        // Appended ones come last in the layout's order.
        fresh.order = m_next++;
        known = m_entries.emplace(stub, fresh).first;
      }
      Entry& e = known->second;
      unplace(e, stub);
      OdDbObjectPtr object = e.id.openObject();
      if (object.isNull() || object->isErased() || object->ownerId() != m_layout) continue;
      place(e, stub);
    }
    m_dirty = std::unordered_set<OdDbStub*>();
  }

  OdDbDatabase* m_database = nullptr;
  OdDbObjectId m_layout;
  bool m_invalid = true;
  double m_cell = 1;
  uint64_t m_next = 0;
  size_t m_built = 0;
  std::unordered_map<OdDbStub*, Entry> m_entries;
  std::unordered_map<int64_t, std::vector<OdDbStub*>> m_grid;
  std::vector<OdDbStub*> m_aside;
  std::unordered_set<OdDbStub*> m_dirty;
};

// One index a drawing, for as long as the drawing lives. Never destroyed: a drawing may say goodbye while the
// process ends, after the statics made later than the host's own have gone.
std::map<const OdDbDatabase*, PickIndex*>& indexes() {
  static auto* all = new std::map<const OdDbDatabase*, PickIndex*>;
  return *all;
}

void PickIndex::goodbye(const OdDbDatabase* database) { indexes().erase(database); }

}  // namespace

std::vector<OdDbObjectId> pickCrossing(OdDbDatabase* database, const OdDbObjectId& layout, double x0, double y0,
                                       double x1, double y1) {
  if (!database) return {};
  PickIndex*& index = indexes()[database];
  if (!index) {
    OdSmartPtr<PickIndex> made = OdRxObjectImpl<PickIndex>::createObject();
    made->bind(database);
    database->addReactor(made.get());
    index = made.get();  // the drawing keeps it until its goodbye
  }
  return index->crossing(layout, x0, y0, x1, y1);
}

}  // namespace ovhost
