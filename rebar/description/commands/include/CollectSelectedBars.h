// The described bars of a host selection: pairs of a bar cut and a bar index (-1 a whole single cut, from
// 0 one bar of a row cut), which bars of a row cut taken by how the user selected it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"
#include "StubTable.h"
#include "sds.h"

struct OvEdSelectionEntry;

// Results of GetBarsFromRow besides the open statuses.
namespace SelectedBarsResult {
enum : int32_t { kDone = 0, kNotACut = 3, kNothing = 353 };
}  // namespace SelectedBarsResult

// A set of cut stubs in one flat table: the cuts of a long selection are inserted without a heap node each.
class PVREODESCRIPTION_API CutStubSet {
public:
  // True when the stub was not in the set yet.
  bool insert(OdDbStub* stub) { return m_table.insert(Slot{stub}).second; }
  bool contains(OdDbStub* stub) const { return m_table.find(stub) != nullptr; }
  // Room for `count` more stubs without growing.
  void reserve(size_t count) { m_table.reserve(m_table.size() + count); }

private:
  struct Slot {
    OdDbStub* stub = nullptr;
  };
  StubTable<Slot, StubKeys<Slot>> m_table;
};

// The two parallel lists of described bars, merged without comparing every pair with every other: a cut
// met for the first time only has its new indexes told apart (a selection names each object once); the
// pairs of a cut met again are looked up in sets of them by cut, made from the lists when first needed.
class PVREODESCRIPTION_API DescribedBars {
public:
  DescribedBars(OdDbObjectIdArray& cutIds, OdArray<int32_t>& barIndexes);
  bool contains(const OdDbObjectId& cutId, int32_t bar);
  // Appends (cutId, i) for every i not in the lists yet.
  void merge(const OdDbObjectId& cutId, const OdArray<int32_t>& bars);
  void merge(const OdDbObjectId& cutId, const int32_t* bars, size_t count);
  // Room for `count` more pairs of up to `cuts` cuts, so that a selection whose bars are known sizes the
  // lists once.
  void reserve(size_t count, size_t cuts);

private:
  void append(OdDbStub* cut, const int32_t* bars, size_t count);
  // The pair sets of every cut in the lists, made once.
  void makeSets();
  OdDbObjectIdArray& m_ids;
  OdArray<int32_t>& m_bars;
  CutStubSet m_known;
  bool m_setsMade = false;
  std::unordered_map<OdDbStub*, std::unordered_set<int32_t>> m_sets;
  std::vector<uint8_t> m_scratch;
  std::vector<int32_t> m_new;
};

// Adds the described bars of the selection set to the lists, only bars of the item's mark when `item` is
// given. False (nothing added) when the set cannot be read.
PVREODESCRIPTION_API bool CollectSelectedBars(const sds_name set, OdDbObjectIdArray& cutIds,
                                              OdArray<int32_t>& barIndexes, const int32_t* item);
// The bars of one selected object by its selection details: 0 with the indexes appended, 3 no bar cut,
// 353 another mark or nothing suitable, else the status of opening it or its definition.
PVREODESCRIPTION_API int32_t GetBarsFromRow(const OvEdSelectionEntry& details, const OdDbObjectId& id,
                                            OdArray<int32_t>& bars, const int32_t* item);
// Whether the pair is in the lists (a walk over the lists, for a caller without a DescribedBars).
PVREODESCRIPTION_API bool ContainsBarPair(const OdDbObjectIdArray& cutIds, const OdArray<int32_t>& barIndexes,
                                          const OdDbObjectId& cutId, int32_t bar);
// Appends (cutId, i) for every new index not in the lists yet.
PVREODESCRIPTION_API void MergeBarPairs(OdDbObjectIdArray& cutIds, OdArray<int32_t>& barIndexes,
                                        const OdDbObjectId& cutId, const OdArray<int32_t>& bars);
