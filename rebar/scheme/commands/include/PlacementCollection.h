// Which marks get a scheme and where each belongs, before any is drawn: placements of the picked cut views'
// bar cuts in plan, elevation and other lists by the orientation of the cut plane, and of the elements' bars
// that no cut brought in; each list sorted by mark. A mark stands in one cut list at most (plan first, then
// elevation, then other), and a definition placed from a cut is not placed again from the elements.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "SchemeRecords.h"

class YlRcBarCut;

// Placements owned by the list, in the order they came, with hashed lookups by mark and by definition
// beside it, so that a list of thousands answers each lookup without a walk. A placement taken out leaves
// its slot empty until the list is sorted.
class PVREOBARSUMMARY_API PlacementList {
public:
  PlacementList() = default;
  PlacementList(const PlacementList&) = delete;
  PlacementList& operator=(const PlacementList&) = delete;
  ~PlacementList();

  // Slots, empty ones among them until sortByMark.
  unsigned slots() const { return m_items.size(); }
  SchemePlacement* at(unsigned slot) const { return slot < m_items.size() ? m_items[slot] : nullptr; }
  // The placements in order (no empty slot).
  std::vector<SchemePlacement*> placements() const;
  unsigned size() const { return m_live; }
  // Takes the placement (null is refused); its slot.
  int append(SchemePlacement* placement);
  // The placement of the slot handed to the caller; null for an empty or missing slot.
  SchemePlacement* take(unsigned slot);
  // The slots of the mark's placements in order (empty slots left out).
  std::vector<unsigned> slotsOfMark(int32_t mark) const;
  // The first slot of the mark, or of the definition; -1 when none.
  int firstOfMark(int32_t mark) const;
  int firstOfDefinition(const OdDbObjectId& definition) const;
  // Ascending by mark number, equal marks in their order; the empty slots go.
  void sortByMark();
  void clear();

private:
  void reindex();
  OdArray<SchemePlacement*> m_items;
  unsigned m_live = 0;
  std::unordered_map<int32_t, std::vector<unsigned>> m_byMark;
  std::unordered_map<const OdDbStub*, std::vector<unsigned>> m_byDefinition;
};

// The list operations of the placement collection (the slot is the list's).
// 2 when a placement of the mark has the matrix (its Z translation cleared; the kit's global tolerance),
// its slot in index; else 1 with the slot of the first placement of the mark, 0 when there is none.
PVREOBARSUMMARY_API int FindPlacementOfMark(const PlacementList& list, int32_t mark, const OdGeMatrix3d& matrix,
                                            int& index);
PVREOBARSUMMARY_API bool FindPlacementIndex(const PlacementList& list, int32_t mark, int& index);
PVREOBARSUMMARY_API bool FindPlacementOfDefinition(const PlacementList& list, const OdDbObjectId& definition,
                                                   int& index);
// The first placement of the mark taken out of the list (the caller owns it); null when none.
PVREOBARSUMMARY_API SchemePlacement* TakePlacementOfMark(PlacementList& list, int32_t mark);
// A new placement with A the list and B empty; 0 when it cannot be made, else 1.
PVREOBARSUMMARY_API int AppendNewPlacement(PlacementList& list, int32_t mark, const OdDbObjectId& definition,
                                           const OdDbObjectId& source, const OdArray<OdDbObjectId>& ids,
                                           const OdGeMatrix3d& matrix);
// 1 when the slot holds a placement of the mark, which takes the lists; else 0.
PVREOBARSUMMARY_API int AddReferencesToPlacement(PlacementList& list, int32_t mark, int index,
                                                 const OdArray<OdDbObjectId>& first,
                                                 const OdArray<OdDbObjectId>* second = nullptr);
PVREOBARSUMMARY_API int CompareMarkNumbers(const SchemePlacement* a, const SchemePlacement* b);

// The bar cuts of the cut views, each once; with BarsFrom 2 only those shown (visible and drawn) or
// described by a row dimension that opens.
PVREOBARSUMMARY_API void CollectCutViewBarCuts(int32_t barsFrom, const OdArray<OdDbObjectId>& cutViews,
                                               OdArray<OdDbObjectId>& barCuts);
// A row cut's cut matrix times its first bar's matrix (false without one); another cut's matrix.
PVREOBARSUMMARY_API bool GetCutPlacementMatrix(const YlRcBarCut* cut, OdGeMatrix3d& matrix);
// 0 plan (Z stays upright), 1 elevation (Z lies flat), 2 any other.
PVREOBARSUMMARY_API int ClassifyPlaneOrientation(const OdGeMatrix3d& matrix);
PVREOBARSUMMARY_API void SortCutsIntoPlacements(const OdArray<OdDbObjectId>& barCuts, const SchemeData& data,
                                                const SchemeSettings& settings, PlacementList& plan,
                                                PlacementList& elevation, PlacementList& other);
// 9 when a placement cannot be made (what was collected stays), else 0.
PVREOBARSUMMARY_API int32_t CollectElementPlacements(const PlacementList& plan, const PlacementList& elevation,
                                                     const PlacementList& other, const SchemeData& data,
                                                     const SchemeSettings& settings, PlacementList& elements);
