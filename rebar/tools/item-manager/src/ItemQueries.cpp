// The queries behind the window's tree, summary and mark list. The placed counts of all marks come from
// one walk of model space per query, the formworks from one more.
#include <algorithm>
#include <cstring>

#include "DbHostAppServices.h"
#include "DbDatabase.h"
#include "DefinitionFactory.h"
#include "YlRcBarItems.h"
#include "ItemManagerInternal.h"
#include "ModelSpaceIterator.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "win/text.h"

namespace {

// The definition open for read, or the object already open for write or undo elsewhere.
YlRcBarDefinitionPtr openDefinition(const OdDbObjectId& id, bool takeOpen) {
  // Read access is tried first. With takeOpen, an object held open for write or undo is reached
  // through a notify open instead. Any other status gives a null pointer, so callers test
  // isNull().
  PvReoDbObjectPointer<YlRcBarDefinition> opened(id, OdDb::kForRead);
  if (opened.openStatus() == eOk) return YlRcBarDefinitionPtr(opened.object());
  if (takeOpen && (opened.openStatus() == eWasOpenForWrite || opened.openStatus() == eWasOpenForUndo))
    return YlRcBarDefinition::cast(id.openObject(OdDb::kForNotify));
  return YlRcBarDefinitionPtr();
}

double displayLength(const YlRcBarDefinition* definition) {
  double length = definition->getLength(true, true, false, 0);
  UnitsAndInputs units;
  units.rozmerProNacteni(&length, nullptr, -1, 0);
  return length;
}

}  // namespace

namespace {
// Compared by address and not owned. The pair stays in force for every PlacedCounts built until
// setPending is called again.
const OdDbObject* g_pending = nullptr;
bool g_pendingCounts = false;
// A row reference stands for as many bars as it reports, with a negative number taken as 0. Any
// other reference is one bar.
int32_t barsOf(const YlRcBarReference* reference) {
  if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(reference).get()) return std::max(row->getNrBar(false), 0);
  return 1;
}
}  // namespace

void PlacedCounts::setPending(const OdDbObject* reference, bool counts) {
  g_pending = reference;
  g_pendingCounts = counts;
}

// Adds up bars per definition id in a single pass. If an entity id can't be fetched the walk ends
// there, and the counts gathered so far stand.
PlacedCounts::PlacedCounts() {
  bool pendingMet = false;
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    if (it.getObjectId(id, false) != 0) break;
    PvReoDbObjectPointer<YlRcBarReference> opened(id, OdDb::kForRead);
    YlRcBarReferencePtr reference = opened.object();
    // A reference held open for write or undo still has to count, so it is read through a notify
    // open. Entities that fail to open for another reason are passed over.
    if (opened.openStatus() == eWasOpenForWrite || opened.openStatus() == eWasOpenForUndo)
      reference = YlRcBarReference::cast(id.openObject(OdDb::kForNotify));
    else if (opened.openStatus() != eOk)
      continue;
    if (reference.isNull() || reference->isErased()) continue;
    if (reference.get() == g_pending) {
      // Noted before the skip below, so that the step after the loop knows the walk has already
      // dealt with this reference.
      pendingMet = true;
      if (!g_pendingCounts) continue;
    }
    // Keyed by the definition the reference names: a row of 5 and a single bar of one definition
    // give 6.
    m_counts[static_cast<OdDbStub*>(reference->getBarDefinitionId())] += barsOf(reference.get());
  }
  // Adds the pending reference only if the walk did not reach it, which keeps it from counting
  // twice. The cast leaves out a pending object that is no bar reference.
  const YlRcBarReference* pending = YlRcBarReference::cast(g_pending).get();
  if (pending && g_pendingCounts && !pendingMet)
    m_counts[static_cast<OdDbStub*>(pending->getBarDefinitionId())] += barsOf(pending);
}

int32_t PlacedCounts::of(const YlRcBarDefinition* definition) const {
  auto count = [&](const OdDbObjectId& id) {
    const auto found = m_counts.find(static_cast<OdDbStub*>(id));
    return found == m_counts.end() ? 0 : found->second;
  };
  // References are looked up under the ids of the yard definitions, not under the base's own:
  // yards with 3 and 4 placed bars give 7.
  if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition).get()) {
    int32_t total = 0;
    for (const YlRcDefToYard& yard : base->getMembers()) total += count(yard.yardId);
    return total;
  }
  return count(definition->objectId());
}

// The count is zeroed first, so an object that is no bar definition reports 0 and still succeeds.
// Each call walks model space anew; loops over many marks should share one PlacedCounts instead.
static bool getBarInsertCountBody(OdDbObject* object, int32_t* count) {
  if (count) *count = 0;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (definition && count) *count = PlacedCounts().of(definition);
  return true;
}

// Gives 1 for visible, 0 for hidden and 2 when no definition can be read for the mark.
int32_t VisibilityStateOfMark(int32_t mark) {
  auto stateOf = [](const OdDbObjectId& id) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
    if (definition.openStatus() != eOk) return 2;
    return definition.object()->get2DVisibility() == OdDb::kVisible ? 1 : 0;
  };
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return 2;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
  if (definition.openStatus() != eOk) return 2;
  if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition.object()).get()) {
    // The first yard member that can be read decides for the whole base: member states 2, 0, 1
    // give 0.
    for (const YlRcDefToYard& yard : base->getMembers()) {
      const int32_t state = stateOf(yard.yardId);
      if (state != 2) return state;
    }
    return 2;
  }
  return definition.object()->get2DVisibility() == OdDb::kVisible ? 1 : 0;
}

// Writes everything but the overwrite field, which is left to the caller. The insert count is
// passed in, so filling a row starts no count of its own.
void FillItemRow(ItemRowData& row, const YlRcBarDefinition* definition, int32_t insertCount) {
  const bool base = YlRcBarBaseDefinition::cast(definition).get() != nullptr;
  row.mark = definition->getNrItemInt();
  row.insertCount = insertCount;
  row.counted = definition->isFreeLengthItem() ? 0 : 1;
  row.baseDefinition = base ? 1 : 0;
  row.visibility = VisibilityStateOfMark(row.mark);
  // A base definition shows a fixed X. Otherwise the part before the first ';' is shown, so "A;B"
  // becomes "A", cut to fit the 100 characters including the terminator.
  CopyRowText(row.name, 100, base ? u"X" : CutAt(definition->getName(), u';').c_str());
  CopyRowText(row.material, 52, CutAt(definition->getBarMaterial(), u',').c_str());
  // Scaled by 1000 for the window: 0.012 becomes 12.
  row.diameter = definition->getBarDiameter() * 1000.0;
  row.length = displayLength(definition);
}

static bool getDwgNameBody(DwgNameCallback callback) {
  std::u16string name;
  if (OdDbDatabase* db = oddbHostAppServices()->workingDatabase()) {
    name = db->getFilename().c_str();
    // Keeps what follows the last separator; a name without one stays whole.
    const size_t slash = name.find_last_of(u"\\/:");
    if (slash != std::u16string::npos) name = name.substr(slash + 1);
  }
  // Called even without a working database, then with an empty string. The text belongs to this
  // function, so a receiver that needs it later must copy it.
  if (callback) callback(name.c_str());
  return true;
}

static bool getDwgDataBody(const void* drawing, int32_t* first, int32_t* last, int32_t* placed, int32_t* notPlaced) {
  OdArray<int32_t> marks;
  if (!CollectUsedMarks(marks)) return false;
  int32_t f = 0, l = 0, p = 0, n = 0;
  const PlacedCounts counts;
  for (int32_t mark : marks) {
    YlRcBarDefinitionPtr definition = openDefinition(DefinitionOfMark(mark), false);
    if (definition.isNull()) continue;
    (counts.of(definition.get()) != 0 ? p : n) += 1;
    // Zero means no mark has been taken yet. First and last follow the order of the collected
    // marks and pass over unreadable definitions: 4, 7, 9 with 4 unreadable gives 7 and 9.
    if (f == 0) f = mark;
    l = mark;
  }
  if (first) *first = f;
  if (last) *last = l;
  if (placed) *placed = p;
  if (notPlaced) *notPlaced = n;
  return true;
}

static bool getTreeItemsBody(TreeItemCallback callback, bool planarOnly, bool useFilter) {
  OdArray<int32_t> marks;
  if (!CollectUsedMarks(marks)) return false;
  ItemManagerState& state = ItemState();
  // The known marks are rebuilt with the tree. They are entered ahead of the planar and filter
  // tests, so they also hold definitions the tree leaves out.
  state.knownMarks.clear();
  const PlacedCounts counts;
  // The filter reuses the walk just made instead of starting a second one.
  FilterCounts filterCounts(&counts);
  for (int32_t mark : marks) {
    const std::u16string text = win::format(u"%d", mark);
    const OdDbObjectId id = DefinitionOfMark(mark);
    if (id.isNull()) continue;
    if (!state.knownMarks.count(id)) {
      // A definition open for write elsewhere is still recorded here, while the stricter open
      // further down keeps it out of the tree.
      YlRcBarDefinitionPtr known = openDefinition(id, true);
      if (!known.isNull()) KnownDefinitionsSet(id, known->getNrItemInt());
    }
    if (planarOnly && !CallIsPlanarBar(text.c_str())) continue;
    if (useFilter && !PassesItemFilter(id, state.filter, &filterCounts)) continue;
    YlRcBarDefinitionPtr definition = openDefinition(id, false);
    if (definition.isNull()) continue;
    const bool notPlaced = counts.of(definition.get()) == 0;
    if (callback) callback(text.c_str(), notPlaced, false);
    if (!definition->isFreeLengthItem()) continue;
    int32_t delimiter = 0, naming = 0;
    const int32_t n = definition->getNrFreeItems(delimiter, naming);
    const char16_t delim = definition->getSubItemDelim(delimiter);
    for (int32_t j = 0; j < n; ++j) {
      // Cleared for each sub-item, so no text of the previous name can remain.
      OdChar sub[64] = {0};
      definition->getSubItemName(j, sub);
      // Mark 12 with delimiter '/' and sub-item "a" gives the line "12/a".
      const std::u16string line = text + delim + sub;
      if (callback) callback(line.c_str(), notPlaced, true);
    }
  }
  return true;
}

static bool getBarDataBody(const void* drawing, BarDataCallback callback, bool useFilter) {
  OdArray<int32_t> marks;
  if (!CollectUsedMarks(marks)) return false;
  // One row serves all marks and is overwritten on each pass, so the callback must copy what it
  // wants to keep.
  ItemRowData row;
  ClearItemRow(row);
  std::vector<OdDbObjectId> formworks;
  CollectFormworks(formworks);
  FilterCounts filterCounts;
  for (int32_t mark : marks) {
    const OdDbObjectId id = DefinitionOfMark(mark);
    if (id.isNull()) continue;
    if (useFilter && !PassesItemFilter(id, ItemState().filter, &filterCounts)) continue;
    YlRcBarDefinitionPtr definition = openDefinition(id, false);
    if (definition.isNull()) continue;
    // The insert count is sent as 0 here; GetItemParameters supplies the real one for a single
    // mark.
    FillItemRow(row, definition.get(), 0);
    // The row carries the mark it was looked up by, replacing the number FillItemRow took from the
    // definition.
    row.mark = mark;
    row.overwrite = OverwriteStateIn(mark, formworks) ? 1 : 0;
    if (callback) callback(&row);
  }
  return true;
}

// The mark in the row is the input. Name, visibility and overwrite state are left as the caller
// had them.
static bool getItemParametersBody(ItemRowData* row) {
  if (!row) return false;
  const OdDbObjectId id = DefinitionOfMark(row->mark);
  if (id.isNull()) return false;
  YlRcBarDefinitionPtr definition = openDefinition(id, true);
  if (definition.isNull()) return false;
  row->counted = definition->isFreeLengthItem() ? 0 : 1;
  row->diameter = definition->getBarDiameter() * 1000.0;
  const double length = displayLength(definition.get());
  row->length = length < 0 ? 0.0 : length;
  CopyRowText(row->material, 52, CutAt(definition->getBarMaterial(), u',').c_str());
  row->baseDefinition = YlRcBarBaseDefinition::cast(definition.get()).get() ? 1 : 0;
  // This call returns true in every case, so success is settled by the lookups above.
  return GetBarInsertCount(definition.get(), &row->insertCount);
}

static bool eraseUninsertedItemsBody() {
  YlRcBarItems items(oddbHostAppServices()->workingDatabase());
  int32_t last = 0;
  if (items.getLastItem(last) != 0) return true;
  // Counted once before the loop. This stays valid while erasing, since only definitions without
  // placed bars go.
  const PlacedCounts counts;
  FilterCounts filterCounts(&counts);
  const bool filterOn = FilterOn();
  for (int32_t i = 0; i <= last; ++i) {
    if (!items.isItem(i)) continue;
    const OdDbObjectId id = DefinitionOfMark(i);
    if (id.isNull()) continue;
    if (filterOn && !PassesItemFilter(id, ItemState().filter, &filterCounts)) continue;
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
    if (definition.openStatus() != eOk) continue;
    // For a base definition this is the sum over its yards, so one placed yard bar keeps it.
    if (counts.of(definition.object()) != 0) continue;
    // Opened for read until here, so that only definitions about to be erased are taken for write.
    definition.object()->upgradeOpen();
    definition.object()->erase();
  }
  return true;
}

// ---- the exports: nothing thrown leaves the module

bool GetBarInsertCount(OdDbObject* object, int32_t* count) {
  try {
    return getBarInsertCountBody(object, count);
  } catch (...) {
    // The count was zeroed before anything could throw, so a failed count reads as 0.
    return true;
  }
}

bool GetDwgName(DwgNameCallback callback) {
  try {
    return getDwgNameBody(callback);
  } catch (...) {
    return true;
  }
}

bool GetDwgData(const void* drawing, int32_t* first, int32_t* last, int32_t* placed, int32_t* notPlaced) {
  try {
    return getDwgDataBody(drawing, first, last, placed, notPlaced);
  } catch (...) {
    // The results are written only at the very end, so on failure the caller's variables are
    // unchanged.
    return false;
  }
}

bool GetTreeItems(TreeItemCallback callback, bool planarOnly, bool useFilter) {
  try {
    return getTreeItemsBody(callback, planarOnly, useFilter);
  } catch (...) {
    // Items already handed to the callback are not withdrawn.
    return false;
  }
}

bool GetBarData(const void* drawing, BarDataCallback callback, bool useFilter) {
  try {
    return getBarDataBody(drawing, callback, useFilter);
  } catch (...) {
    return false;
  }
}

bool GetItemParameters(ItemRowData* row) {
  try {
    return getItemParametersBody(row);
  } catch (...) {
    return false;
  }
}

bool EraseUninsertedItems() {
  try {
    return eraseUninsertedItemsBody();
  } catch (...) {
    // Erasures made before the exception are not taken back here.
    return true;
  }
}
