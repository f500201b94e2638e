/*
 * Keeps owning lists of scheme placements, indexed by mark and by definition, and fills them from
 * bar cuts and formwork elements. Cuts are gathered from the cut views, then sorted by the
 * direction of their plane into plan, elevation and other. A mark found in a better list draws its
 * references there, with plan ahead of elevation and elevation ahead of other. Bars of elements
 * whose definition is in none of the three lists then get placements of their own, so that step
 * has to run after the sorting.
 */
#include "PlacementCollection.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "BarsInNoCut.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlShBarRowDimension.h"

// ---- the list

PlacementList::~PlacementList() { clear(); }

// The list owns its placements and deletes them here. Slots emptied by take() hold null, for which
// delete does nothing.
void PlacementList::clear() {
  for (SchemePlacement* p : m_items) delete p;
  m_items.clear();
  m_byMark.clear();
  m_byDefinition.clear();
  m_live = 0;
}

// The pointers come back in slot order without the empty slots and stay owned by the list; they
// are valid until it is cleared or the placement is deleted.
std::vector<SchemePlacement*> PlacementList::placements() const {
  std::vector<SchemePlacement*> r;
  r.reserve(m_live);
  for (SchemePlacement* p : m_items)
    if (p) r.push_back(p);
  return r;
}

// Takes over ownership and returns the slot, or -1 for null. New slots go at the end, so the slot
// vectors in both maps stay in ascending order.
int PlacementList::append(SchemePlacement* placement) {
  if (!placement) return -1;
  const unsigned slot = m_items.size();
  m_items.append(placement);
  // Mark and definition serve as keys from here on. They must not change while the placement is
  // listed, because take() uses their current values to find the entries to drop.
  m_byMark[placement->markNumber].push_back(slot);
  m_byDefinition[placement->definition.stub()].push_back(slot);
  ++m_live;
  return static_cast<int>(slot);
}

// Hands ownership to the caller. The slot is set to null rather than removed, so other slot
// numbers stay valid: after taking slot 1 of three, the last placement is still at slot 2 and two
// are live.
SchemePlacement* PlacementList::take(unsigned slot) {
  SchemePlacement* p = at(slot);
  if (!p) return nullptr;
  m_items[slot] = nullptr;
  --m_live;
  // The slot must be present in the vector, as erasing the end iterator is undefined; append() and
  // reindex() keep this true by filling both maps together.
  auto drop = [slot](std::vector<unsigned>& slots) { slots.erase(std::find(slots.begin(), slots.end(), slot)); };
  drop(m_byMark[p->markNumber]);
  drop(m_byDefinition[p->definition.stub()]);
  return p;
}

std::vector<unsigned> PlacementList::slotsOfMark(int32_t mark) const {
  const auto it = m_byMark.find(mark);
  return it == m_byMark.end() ? std::vector<unsigned>() : it->second;
}

int PlacementList::firstOfMark(int32_t mark) const {
  const auto it = m_byMark.find(mark);
  // take() can leave an empty vector behind under a key, so a found key alone does not mean that a
  // placement exists. The front entry is the lowest slot.
  return it == m_byMark.end() || it->second.empty() ? -1 : static_cast<int>(it->second.front());
}

int PlacementList::firstOfDefinition(const OdDbObjectId& definition) const {
  const auto it = m_byDefinition.find(definition.stub());
  return it == m_byDefinition.end() || it->second.empty() ? -1 : static_cast<int>(it->second.front());
}

// Also closes the gaps and renumbers, so slot numbers obtained earlier are no longer valid. Marks
// 7, empty, 3, 7 become 3, 7, 7, and the stable sort keeps the two sevens in their former order.
void PlacementList::sortByMark() {
  std::vector<SchemePlacement*> live = placements();
  std::stable_sort(live.begin(), live.end(),
                   [](const SchemePlacement* a, const SchemePlacement* b) { return CompareMarkNumbers(a, b) < 0; });
  // Only the pointers are dropped here; live still holds the placements. Calling this class's
  // clear() instead would delete them.
  m_items.clear();
  m_items.reserve(static_cast<unsigned>(live.size()));
  for (SchemePlacement* p : live) m_items.append(p);
  reindex();
}

void PlacementList::reindex() {
  m_byMark.clear();
  m_byDefinition.clear();
  m_live = 0;
  for (unsigned i = 0; i < m_items.size(); ++i) {
    if (!m_items[i]) continue;
    m_byMark[m_items[i]->markNumber].push_back(i);
    m_byDefinition[m_items[i]->definition.stub()].push_back(i);
    ++m_live;
  }
}

// ---- the list operations

int FindPlacementOfMark(const PlacementList& list, int32_t mark, const OdGeMatrix3d& matrix, int& index) {
  // Returns 2 for a placement of the mark with an equal matrix, 1 when the mark has only other
  // matrices, 0 when it is absent. The height of the given matrix is dropped before comparing. For
  // slots 2 and 5, a match at 5 sets index to 5; no match leaves it at 2. On 0, index is not
  // touched.
  OdGeMatrix3d flat = matrix;
  flat.entry[2][3] = 0.0;
  const auto it = list.slotsOfMark(mark);
  bool found = false;
  for (unsigned slot : it) {
    if (!found) index = static_cast<int>(slot);
    found = true;
    if (list.at(slot)->placement.isEqualTo(flat)) {
      index = static_cast<int>(slot);
      return 2;
    }
  }
  return found ? 1 : 0;
}

bool FindPlacementIndex(const PlacementList& list, int32_t mark, int& index) {
  const int slot = list.firstOfMark(mark);
  if (slot < 0) return false;
  index = slot;
  return true;
}

bool FindPlacementOfDefinition(const PlacementList& list, const OdDbObjectId& definition, int& index) {
  const int slot = list.firstOfDefinition(definition);
  if (slot < 0) return false;
  index = slot;
  return true;
}

// The caller owns the returned placement and has to delete it or list it again; null means the
// mark is not listed.
SchemePlacement* TakePlacementOfMark(PlacementList& list, int32_t mark) {
  const int slot = list.firstOfMark(mark);
  return slot < 0 ? nullptr : list.take(static_cast<unsigned>(slot));
}

// Passes an empty second reference list, unlike NewPlacement, which enters the references in both.
// Returns 0 when the placement cannot be allocated.
int AppendNewPlacement(PlacementList& list, int32_t mark, const OdDbObjectId& definition, const OdDbObjectId& source,
                       const OdArray<OdDbObjectId>& ids, const OdGeMatrix3d& matrix) {
  auto* p = new (std::nothrow) SchemePlacement(mark, definition, source, ids, OdArray<OdDbObjectId>(), &matrix);
  if (!p) return 0;
  list.append(p);
  return 1;
}

int AddReferencesToPlacement(PlacementList& list, int32_t mark, int index, const OdArray<OdDbObjectId>& first,
                             const OdArray<OdDbObjectId>* second) {
  SchemePlacement* p = index >= 0 ? list.at(static_cast<unsigned>(index)) : nullptr;
  // Checking the mark as well as the slot keeps references from landing in a placement of another
  // mark if the index is out of date.
  if (!p || p->markNumber != mark) return 0;
  p->addReferenceLists(first, second);
  return 1;
}

int CompareMarkNumbers(const SchemePlacement* a, const SchemePlacement* b) {
  // Compares instead of subtracting, since the difference of two distant 32-bit marks could
  // overflow and reverse the order.
  return a->markNumber < b->markNumber ? -1 : a->markNumber > b->markNumber ? 1 : 0;
}

// ---- collection

void CollectCutViewBarCuts(int32_t barsFrom, const OdArray<OdDbObjectId>& cutViews, OdArray<OdDbObjectId>& barCuts) {
  std::unordered_set<const OdDbStub*> listed;
  // Cuts the caller already listed are entered first, so a view that shows them does not add them
  // again.
  for (const OdDbObjectId& id : barCuts) listed.insert(id.stub());
  for (const OdDbObjectId& viewId : cutViews) {
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
    if (view.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> cuts;
    view.object()->getBarCutsId(cuts);
    for (const OdDbObjectId& cut : cuts)
      if (cut.isValid() && listed.insert(cut.stub()).second) barCuts.append(cut);
  }
  // Only mode 2 looks at visibility. The filter below then covers the whole array, including cuts
  // the caller passed in.
  if (barsFrom != 2) return;
  OdArray<OdDbObjectId> kept;
  kept.reserve(barCuts.size());
  for (const OdDbObjectId& id : barCuts) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
    bool keep = cut.openStatus() != eOk;  // a cut that does not open stays
    if (!keep) {
      keep = cut.object()->visibility() != OdDb::kInvisible && cut.object()->getDrawingVisibility();
      // A hidden cut still stays when at least one of its bar row dimensions can be opened; one is
      // enough, so the search stops there.
      if (!keep)
        if (const OdArray<OdDbObjectId>* dimensions = cut.object()->getDimIdArr())
          for (const OdDbObjectId& d : *dimensions) {
            PvReoDbObjectPointer<YlShBarRowDimension> dimension(d, OdDb::kForRead);
            if (dimension.openStatus() == eOk) {
              keep = true;
              break;
            }
          }
    }
    if (keep) kept.append(id);
  }
  barCuts = kept;
}

// For a row cut the first matrix that is not null is applied before the cut matrix. A row without
// one sets matrix to the cut matrix but returns false, and SortCutsIntoPlacements then skips the
// cut.
bool GetCutPlacementMatrix(const YlRcBarCut* cut, OdGeMatrix3d& matrix) {
  if (!cut) return false;
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get()) {
    OdArray<const OdGeMatrix3d*> matrices;
    row->getTransMatrixArray(matrices);
    for (const OdGeMatrix3d* m : matrices)
      if (m) {
        matrix = row->getCutMatrix() * *m;
        return true;
      }
    matrix = row->getCutMatrix();
    return false;
  }
  matrix = cut->getTransMatrix();
  return true;
}

// Looks at where the Z axis ends up; offsets have no effect on a vector. 0 means parallel, also
// when flipped, 1 perpendicular, 2 oblique. Turning about X by 180 degrees gives 0, by 90 gives 1,
// by 30 gives 2.
int ClassifyPlaneOrientation(const OdGeMatrix3d& matrix) {
  OdGeVector3d z = OdGeVector3d::kZAxis;
  z.transformBy(matrix);
  if (z.isParallelTo(OdGeVector3d::kZAxis)) return 0;
  if (z.isPerpendicularTo(OdGeVector3d::kZAxis)) return 1;
  return 2;
}

namespace {

// The definition, a yard definition's base in its place; its mark number. False when it does not open.
bool DefinitionOf(OdDbObjectId id, OdDbObjectId& definition, int32_t& mark) {
  {
    // Replacing the id first means that bars laid through a yard definition share the mark and the
    // placement of its base.
    PvReoDbObjectPointer<YlRcBarYardDefinition> yard(id, OdDb::kForRead);
    if (yard.openStatus() == eOk) id = yard.object()->resolvedBaseId();
  }
  PvReoDbObjectPointer<YlRcBarDefinition> d(id, OdDb::kForRead);
  if (d.openStatus() != eOk) return false;
  d.object()->getNrItem(&mark);
  definition = id;
  return true;
}

void NewPlacement(PlacementList& list, int32_t mark, const OdDbObjectId& definition, const OdDbObjectId& source,
                  const OdArray<OdDbObjectId>& r, const OdGeMatrix3d& m, const OdArray<OdDbObjectId>* moved) {
  auto* p = new (std::nothrow) SchemePlacement(mark, definition, source, r, r, &m);
  if (!p) return;
  if (moved) p->addReferenceLists(*moved);
  list.append(p);
}

// A placement taken out of a list: its references A join the moved list; it is freed.
void MoveOut(PlacementList& list, int32_t mark, OdArray<OdDbObjectId>& moved) {
  // One take is enough: the sorting below enters a mark at most once in elevation and in other.
  // The placement's own matrix and source are given up, and only its references live on.
  SchemePlacement* taken = TakePlacementOfMark(list, mark);
  if (!taken) return;
  moved.append(taken->referencesA);
  delete taken;
}

}  // namespace

// The outcome for a mark follows the best plane seen so far. If mark 5 comes first in an oblique
// cut, it goes to other; a perpendicular cut moves it to elevation, and a parallel one to plan,
// each time taking the earlier references along. Later cuts of lesser planes only add references.
void SortCutsIntoPlacements(const OdArray<OdDbObjectId>& barCuts, const SchemeData& data,
                            const SchemeSettings& settings, PlacementList& plan, PlacementList& elevation,
                            PlacementList& other) {
  // The filters as hashed sets: a long list of bar cuts asks them once each.
  std::unordered_set<const OdDbStub*> layers, elements;
  for (const OdDbObjectId& id : settings.LayerFilter) layers.insert(id.stub());
  for (const OdDbObjectId& id : settings.ElemFilter) elements.insert(id.stub());
  for (const OdDbObjectId& cutId : barCuts) {
    PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    const OdDbObjectId referenceId = cut.object()->getRefId();
    if (!layers.empty() || !elements.empty()) {
      PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
      // A reference that does not open cannot be tested, so its cut passes both filters.
      if (reference.openStatus() == eOk) {
        if (!layers.empty() && !layers.count(reference.object()->layerId().stub())) continue;
        OdDbObjectId formwork;
        reference.object()->getFormworkId(formwork);
        if (!elements.empty() && !elements.count(formwork.stub())) continue;
      }
    }
    OdDbObjectId definition;
    int32_t mark = 0;
    if (!DefinitionOf(cut.object()->getDefId(), definition, mark)) continue;
    OdGeMatrix3d m;
    if (!GetCutPlacementMatrix(cut.object(), m)) continue;
    const int o = ClassifyPlaneOrientation(m);
    OdArray<OdDbObjectId> r;
    r.append(referenceId);
    OdArray<OdDbObjectId> moved;
    int index = -1;
    if (o == 0) {
      MoveOut(elevation, mark, moved);
      MoveOut(other, mark, moved);
      switch (FindPlacementOfMark(plan, mark, m, index)) {
        case 0: NewPlacement(plan, mark, definition, cutId, r, m, &moved); break;
        case 1:
          // The mark is in plan with a different matrix. With DrawOnce the bar joins the existing
          // placement; otherwise it gets a second one, so plan may hold several placements of a
          // mark.
          if (data.DrawOnce) {
            AddReferencesToPlacement(plan, mark, index, r);
            AddReferencesToPlacement(plan, mark, index, moved);
          } else {
            AddReferencesToPlacement(plan, mark, index, moved);
            NewPlacement(plan, mark, definition, cutId, r, m, nullptr);
          }
          break;
        default:
          // The matrix coincides with a listed placement, so the reference goes into both lists; a
          // bar lying differently is entered only in the first.
          AddReferencesToPlacement(plan, mark, index, r, &r);
          AddReferencesToPlacement(plan, mark, index, moved);
      }
    } else if (o == 1) {
      if (FindPlacementIndex(plan, mark, index)) {
        AddReferencesToPlacement(plan, mark, index, r);
        continue;
      }
      MoveOut(other, mark, moved);
      switch (FindPlacementOfMark(elevation, mark, m, index)) {
        case 0: NewPlacement(elevation, mark, definition, cutId, r, m, &moved); break;
        // DrawOnce plays no part in elevation: a mark with another matrix joins the placement
        // already there.
        case 1:
          AddReferencesToPlacement(elevation, mark, index, r);
          AddReferencesToPlacement(elevation, mark, index, moved);
          break;
        default:
          AddReferencesToPlacement(elevation, mark, index, r, &r);
          AddReferencesToPlacement(elevation, mark, index, moved);
      }
    } else {
      if (FindPlacementIndex(plan, mark, index)) AddReferencesToPlacement(plan, mark, index, r);
      else if (FindPlacementIndex(elevation, mark, index)) AddReferencesToPlacement(elevation, mark, index, r);
      else if (FindPlacementIndex(other, mark, index)) AddReferencesToPlacement(other, mark, index, r);
      else AppendNewPlacement(other, mark, definition, cutId, r, m);
    }
  }
  // Sorting has to wait until the loop is done, because it renumbers the slots.
  plan.sortByMark();
  elevation.sortByMark();
  other.sortByMark();
}

// Returns 0, or 9 when a placement cannot be allocated; those appended before that stay in
// elements and are still sorted.
int32_t CollectElementPlacements(const PlacementList& plan, const PlacementList& elevation, const PlacementList& other,
                                 const SchemeData& data, const SchemeSettings& settings, PlacementList& elements) {
  OdGeMatrix3d ucs;
  OdGeVector3d x = OdGeVector3d::kXAxis;
  if (ovedGetCurrentUCS(ucs)) x = ucs.getCsXAxis();
  // Z cross X gives the Y of a right-handed system. Without a UCS and with a quarter turn as
  // Rotation, x becomes (0, 1, 0) and y becomes (-1, 0, 0).
  OdGeVector3d y = OdGeVector3d::kZAxis.crossProduct(x);
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(data.Rotation, OdGeVector3d::kZAxis);
  x.transformBy(turn);
  y.transformBy(turn);
  OdGeMatrix3d align;
  align.setCoordSystem(OdGePoint3d::kOrigin, x, y, OdGeVector3d::kZAxis);

  // A non-empty element filter replaces the scheme's own element list instead of narrowing it.
  const OdArray<OdDbObjectId>& sources = settings.ElemFilter.isEmpty() ? data.ElemIds : settings.ElemFilter;
  OdArray<OdDbObjectId> references;
  std::unordered_set<const OdDbStub*> gathered;
  for (const OdDbObjectId& elementId : sources) {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
    if (element.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> ids;
    ElementBars(element.object(), ids);
    for (const OdDbObjectId& id : ids)
      if (id.isValid() && gathered.insert(id.stub()).second) references.append(id);
  }
  std::unordered_set<const OdDbStub*> layers;
  for (const OdDbObjectId& id : settings.LayerFilter) layers.insert(id.stub());
  int32_t result = 0;
  for (const OdDbObjectId& referenceId : references) {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) continue;
    const OdDbObjectId layer = reference.object()->layerId();
    OdDbObjectId definition = reference.object()->getBarDefinitionId();
    {
      PvReoDbObjectPointer<YlRcBarYardDefinition> yard(definition, OdDb::kForRead);
      // The lists store base definitions, so the yard's id has to be replaced before the searches
      // below can match.
      if (yard.openStatus() == eOk) definition = yard.object()->resolvedBaseId();
    }
    if (!layers.empty() && !layers.count(layer.stub())) continue;
    int index = -1;
    // Searching elements too gives each definition a single placement, made from the first of its
    // bars that is reached.
    if (FindPlacementOfDefinition(plan, definition, index) || FindPlacementOfDefinition(elevation, definition, index) ||
        FindPlacementOfDefinition(other, definition, index) || FindPlacementOfDefinition(elements, definition, index))
      continue;
    PvReoDbObjectPointer<YlRcBarDefinition> d(definition, OdDb::kForRead);
    if (d.openStatus() != eOk || d.object()->isKindOf(YlRcBarYardDefinition::desc())) continue;
    auto* p = new (std::nothrow) SchemePlacement(d.object()->getNrItemInt(), definition);
    if (!p) {
      result = 9;
      break;
    }
    p->addReferenceIds(referenceId, referenceId);
    // The definition's base matrix acts first, then the turn into the UCS and the scheme's
    // rotation.
    p->placement = align * d.object()->getBaseMatrix();
    elements.append(p);
  }
  elements.sortByMark();
  return result;
}
