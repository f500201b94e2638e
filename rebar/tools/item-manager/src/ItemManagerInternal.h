// The drawing side of the item manager: the process-wide state, the window's exports bound by name, and
// the operations the exports share.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "DbObjectId.h"
#include "ItemManagerExports.h"
#include "ItemManagerRecords.h"
#include "Ge/GePoint3d.h"
#include "ItemUndo.h"
#include "OdArray.h"
#include "SmartPtr.h"

class OdDbObject;
class OdDbDatabase;
class YlRcBarDefinition;
class YlRcIMFilterData;
class YlRcItemManagerDbReactor;
class YlRcItemManagerDocReactor;
class YlRcItemManagerEditorReactor;

// The filter of the window, one per process.
struct ItemFilterState {
  bool elementFilterActive = false;
  std::vector<std::u16string> elements;
  bool placementFilterActive = false;
  bool keepPlaced = false;
  bool keepNotPlaced = false;
  bool allDiameters = true;
  bool aboveThreshold = false;
  double threshold = 0.0;  // in the unit of getBarDiameter
  bool materialFilterActive = false;
  std::vector<std::u16string> materials;
  bool nameFilterActive = false;
  std::vector<std::u16string> shapeNames;

  // The four active flags off, all diameters on; the lists and the rest stay.
  void reset();
};

struct ItemManagerState {
  void* windowLibrary = nullptr;  // set while the window is open
  OdSmartPtr<YlRcItemManagerDbReactor> dbReactor;
  OdDbDatabase* dbReactorDatabase = nullptr;  // where the database reactor is attached (null: nowhere)
  OdSmartPtr<YlRcItemManagerDocReactor> docReactor;
  OdSmartPtr<YlRcItemManagerEditorReactor> editorReactor;
  // The definitions the window lists, with their marks; looked up per definition a reactor hears of and
  // per mark of a fill, so hashed rather than along a list. By the stub alone: an entry may outlive its
  // drawing, whose ids may not be opened or ordered then.
  struct IdHash {
    size_t operator()(const OdDbObjectId& id) const { return std::hash<const void*>()(id.stub()); }
  };
  std::unordered_map<OdDbObjectId, int32_t, IdHash> knownMarks;
  ItemFilterState filter;
  CUndoArray undo;
  // Commands running as the editor reactor heard them; while one runs the reactors collect the rows to
  // refresh instead of sending them (ItemReactors.cpp).
  int commandDepth = 0;
  // The outermost command ended with the watched drawing write-locked: collecting goes on until the lock
  // goes (or the next command starts).
  bool awaitingLockRelease = false;
  // A row's change collected during a command: the definition whose row is refreshed and the mark it had
  // then, or a null definition when the row of the mark goes.
  struct RowChange {
    OdDbObjectId definition;
    int32_t mark = 0;
  };
  std::vector<RowChange> rowChanges;
  std::map<int32_t, size_t> lastRowChange;  // mark -> its last entry in rowChanges
};
ItemManagerState& ItemState();

// ---- the window library
// The export of the open window library (null when closed or missing).
void* WindowExport(const char* name);
template <class Fn>
Fn WindowFn(const char* name) {
  return reinterpret_cast<Fn>(WindowExport(name));
}
using UpdateManagerFn = void (*)(ItemRowData*);
using RemoveBarFromDlgFn = void (*)(int32_t);
using RenameBarNumberFn = void (*)(int32_t, int32_t);
using ChangeDwgFn = void (*)(uint8_t);
using ChangeDwgNameFn = void (*)(const char16_t*);
using IsFilterActiveFn = bool (*)();

// While a command runs the reactors collect the rows to refresh and send them once when it ends: a row's
// refresh walks the drawing, and one command may change thousands of bars of one mark. A caller that tells
// the window of a row itself sends what was collected first.
bool WindowRowsCollected();
void FlushWindowRows();
void DropWindowRows();

void InstallReactors();
void RemoveReactors();
// Attaches a new database reactor to the database of the current document (none without one).
void AttachDatabaseReactor();
// Takes the database reactor off the database it watches; with release the pointer goes too.
void DetachDatabaseReactor(bool release);
void ShutdownManager();
void RefreshDrawingView();
bool CallIsPlanarBar(const char16_t* mark);
void KnownDefinitionsSet(const OdDbObjectId& id, int32_t mark);
void KnownDefinitionsRemove(const OdDbObjectId& id);

// ---- filter
// 0 found (or created), 12 no drawing or dictionary, 37 dictionary not writable, 16 none (or of another class).
int32_t OpenFilterObject(OdSmartPtr<YlRcIMFilterData>& object, bool create);
bool StoreFilterInDrawing();
class PlacedCounts;
// The placed counts a run of filter tests shares: the caller's walk, else one walk at the first test that
// needs it, so that the placement filter over many marks walks model space once, not once per mark.
class FilterCounts {
public:
  FilterCounts() = default;
  explicit FilterCounts(const PlacedCounts* known) : m_known(known) {}
  ~FilterCounts();
  FilterCounts(const FilterCounts&) = delete;
  FilterCounts& operator=(const FilterCounts&) = delete;
  const PlacedCounts& get();

private:
  const PlacedCounts* m_known = nullptr;
  std::unique_ptr<PlacedCounts> m_own;
};
// Without counts, a placement filter walks model space for the one definition.
bool PassesItemFilter(const OdDbObjectId& definition, const ItemFilterState& state, FilterCounts* counts = nullptr);
bool LiesInFilterElements(YlRcBarDefinition* definition, const std::vector<std::u16string>& elements);
// The window's filter is on (asked of the window at each call).
bool FilterOn();
// Marks a caller lists: the filter is off or the definition passes it.
bool ShownByFilter(const OdDbObjectId& definition, FilterCounts* counts = nullptr);

// ---- queries
// The text before the first occurrence of the delimiter (the whole text when it has none).
std::u16string CutAt(const char16_t* text, char16_t delimiter);
OdDbObjectId DefinitionOfMark(int32_t mark);
// Placed bars per definition id, from one walk of model space.
class PlacedCounts {
public:
  PlacedCounts();
  // The reference of a notification: one being appended (or un-erased) counts although the walk may not
  // meet it yet, one being erased does not count although the walk may still meet it.
  static void setPending(const OdDbObject* reference, bool counts);
  // The placed count of the definition (for a base definition, of its yard definitions).
  int32_t of(const YlRcBarDefinition* definition) const;

private:
  std::map<OdDbStub*, int32_t> m_counts;
};
int32_t VisibilityStateOfMark(int32_t mark);
void FillItemRow(ItemRowData& row, const YlRcBarDefinition* definition, int32_t insertCount);

// The mark a rebar entity belongs to (a yard definition's is its base's): bars, rows, bar cuts, and the
// descriptions and row dimensions of bar cuts of one definition. The definition comes back when asked.
bool MarkOfEntity(const OdDbObjectId& entity, int32_t& mark, OdDbObjectId* definition = nullptr);

// The outline of a spring of the diameter over its three sections, from its first crest on.
void SpringOutline(double diameter, const double distances[3], const double pitches[3], OdArray<OdGePoint3d>& points);

// ---- overwrites
// The ids of the formworks of model space in walking order.
bool CollectFormworks(std::vector<OdDbObjectId>& formworks);
bool OverwritePossibleIn(int32_t mark, const std::vector<OdDbObjectId>& formworks);
bool OverwriteStateIn(int32_t mark, const std::vector<OdDbObjectId>& formworks);

// ---- renumbering
// The one place a mark changes; the descriptions are regenerated at once, or at the end of the running
// operation (RenumberBatch).
bool SetDefinitionMark(const OdDbObjectId& definition, int32_t newMark);
bool RedrawMarkDescriptions(const std::vector<OdDbObjectId>& definitions);
// Collects the definitions whose descriptions are to be regenerated while it lives; regenerates them all
// with one pair of walks when the outermost one ends.
class RenumberBatch {
public:
  RenumberBatch();
  ~RenumberBatch();
  RenumberBatch(const RenumberBatch&) = delete;
  RenumberBatch& operator=(const RenumberBatch&) = delete;
  static bool running();
  static void add(const OdDbObjectId& definition);
};
// Gives the definition of each set the shape name, keeping the part of its name from the first ';' on.
bool ApplyShapeName(YlRcBarDefinition* definition, const char16_t* shapeName);

// ---- undo
// The 2D visibility of the definition, down to the yard members of a base definition.
void SetDefinitionVisibility(const OdDbObjectId& definition, bool visible);
// The visibility of the descriptions and row dimensions of the definitions' bar cuts (a yard
// definition's counting as its base's), from one walk of model space.
void SetAnnotationVisibility(const std::vector<OdDbObjectId>& definitions, bool visible);
