// The scheme edit: a scheme shows a working copy of its definition while the scheme editor of
// PvReoEdit.dll runs; the edit engine changes the bar segment by segment through a temporary, invisible
// reference of the definition. The state, the operations that set an edit up, commit it or put the scheme
// back, and the callbacks the editor calls by name.
#include <cmath>

#include "CommandSupport.h"
#include "DbBlockTableRecord.h"
#include "DrawingHelpers.h"
#include "EditCommands.h"
#include "ItemManagerRecords.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvView.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using SumBarEditFn = int32_t (*)(BarEditParams*);
using GetSegmentDataFn = bool (*)(int32_t, int32_t, int32_t (*)(const SegmentRowData*), const OdGeMatrix3d*,
                                  const OdGePoint3d*, bool);

// The statuses after which withScheme tries again with kForNotify. Any other failure makes it give
// up.
bool alreadyOpen(int status) { return status == 91 || status == 92 || status == 94; }

// The units are converted before the matrix is applied. The other way round, the matrix's own
// shift would be scaled too.
OdGePoint3d placed(const YlRcBarVertex* vertex, const OdGeMatrix3d& matrix) {
  const OdGePoint3d& p = vertex->point;
  return OdGePoint3d(ToDrawingUnits(p.x), ToDrawingUnits(p.y), ToDrawingUnits(p.z)).transformBy(matrix);
}

// The callback CollectSegmentInfo passes to GetSegmentData, called for a segment's data. It copies
// the four values, so the caller's record need not outlive the call, and returns the index of the
// new entry: 2 for the third one, -1 for null.
int32_t appendSegmentInfo(const SegmentRowData* data) {
  if (!data) return -1;
  SegmentInfo entry{data->length, data->angle, data->projectionX, data->projectionY};
  SchemeState().segments.append(entry);
  return static_cast<int32_t>(SchemeState().segments.size()) - 1;
}

// The scheme of the edit open for writing, its own open used when it is already open.
template <class Use>
bool withScheme(const OdDbObjectId& id, OdDb::OpenMode mode, Use use) {
  // The mode applies to the first open only. The object handed to the callable is good only inside
  // it, and false means the callable never ran.
  if (id.isNull()) return false;
  PvReoDbObjectPointer<YlRcBarSummary> scheme(id, mode);
  if (scheme.openStatus() == eOk) {
    use(scheme.object());
    return true;
  }
  if (!alreadyOpen(scheme.openStatus())) return false;
  PvReoDbObjectPointer<YlRcBarSummary> notified(id, OdDb::kForNotify);
  if (notified.openStatus() != eOk) return false;
  use(notified.object());
  return true;
}

// Before a live change through the temporary reference: while the reference still shows the scheme's own
// definition (the mark's), a copy of it and the last mark number are kept for a cancel.
void keepStoredDefinition(const OdDbObjectId& referenceId) {
  SchemeEditState& state = SchemeState();
  // One copy is kept for each edit. A later call must not replace it, since the definition may
  // have been changed by then and a cancel would restore the changed state.
  if (!state.storedDefinition.isNull()) return;
  OdDbObjectId shown, edited;
  {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(state.schemeId, OdDb::kForRead);
    if (scheme.openStatus() != eOk) return;
    shown = scheme.object()->getBarDefId();
    // The highest mark before the changes; a cancel treats every mark above it as made by this
    // edit.
    int32_t last = 0;
    if (YlRcBarItems(scheme.object()->database()).getLastItem(last) == 0) state.lastMarkBefore = last;
  }
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return;
    edited = reference.object()->getBarDefinitionId();
  }
  // Only while the reference and the scheme share one definition would a change through the
  // reference reach the mark's own. If the reference already has another, nothing is kept.
  if (shown.isNull() || edited != shown) return;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(shown, OdDb::kForRead);
  if (definition.openStatus() != eOk) return;
  try {
    state.storedDefinition = definition.object()->clone();
    state.storedDefinitionId = shown;
  } catch (...) {
    // A clone that fails leaves the pointer null, which putStoredDefinitionBack reads as nothing
    // to restore.
    state.storedDefinition.release();
  }
}

// A cancel: the temporary reference back on the mark's definition, the marks the changes made for it gone
// (no bar has them: the editor is modal), and the mark's definition as it was kept.
void putStoredDefinitionBack() {
  // The order matters: the reference leaves the definition made for it, then the made marks are
  // removed, and last the kept contents are copied into the mark's definition.
  SchemeEditState& state = SchemeState();
  if (state.storedDefinition.isNull()) return;
  OdDbDatabase* db = state.storedDefinitionId.database();
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(state.referenceId, OdDb::kForWrite);
    if (reference.openStatus() == eOk && reference.object()->getBarDefinitionId() != state.storedDefinitionId)
      reference.object()->setBarDefinitionId(state.storedDefinitionId, false);
  }
  int32_t last = 0;
  // With 12 as the last mark before the edit and 15 now, marks 15, 14 and 13 are removed, highest
  // first. A lastMarkBefore of -1 means the number was never read, and then no mark is touched.
  if (db && state.lastMarkBefore >= 0 && YlRcBarItems(db).getLastItem(last) == 0)
    for (int32_t mark = last; mark > state.lastMarkBefore; --mark) {
      OdDbObjectId made;
      // A number without a definition is passed over, and the mark's own definition is never
      // removed, whatever its number.
      if (GetBarDefinitionIdByName(win::format(u"%d", mark).c_str(), made) != 0 || made.isNull() ||
          made == state.storedDefinitionId)
        continue;
      PvReoDbObjectPointer<YlRcBarDefinition> definition(made, OdDb::kForWrite);
      if (definition.openStatus() == eOk) definition.object()->removeBar(true);
    }
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(state.storedDefinitionId, OdDb::kForWrite);
    if (definition.openStatus() == eOk) {
      try {
        definition.object()->copyFrom(state.storedDefinition.get());
      } catch (...) {
      }
    }
  }
  // Cleared even if the copy back failed, so a second cancel does nothing and the next edit can
  // keep a copy of its own.
  state.storedDefinition.release();
  state.storedDefinitionId = OdDbObjectId();
  state.lastMarkBefore = -1;
}

}  // namespace

// The exported callbacks get no context argument, so they find the running edit through this one
// static object. There is one for the whole module, hence one scheme edit at a time.
SchemeEditState& SchemeState() {
  static SchemeEditState state;
  return state;
}

// The state owns the working definition, so the scheme must have let go of it first, through
// ClearSchemeTempDef, or it would be left with a deleted object. The reset also drops the segment
// list that a record's segmentInfo may still point to.
void ResetSchemeState() {
  SchemeEditState& state = SchemeState();
  delete state.workingDefinition;
  state = SchemeEditState();
}

// ---- operations

bool RunSumBarEdit(BarEditParams* record) {
  int32_t code = 0;
  // The library stays loaded for the whole run of the editor, which calls the exported functions
  // below while it is open.
  if (HMODULE dialogs = LoadLibraryW(u"PvReoEdit.dll")) {
    if (const auto edit = reinterpret_cast<SumBarEditFn>(GetProcAddress(dialogs, "SumBarEdit"))) {
      try {
        code = edit(record);
      } catch (...) {
        code = 0;
      }
    }
    FreeLibrary(dialogs);
  }
  // -1 is a failure, never an acceptance; what Apply committed before it stays.
  return code != 2 && code != -1;
}

bool SelectSchemeObjects(OdArray<OdDbObjectId>& ids, uint8_t implied) {
  // Emptied first, so a failed selection does not leave ids from an earlier one.
  ids.clear();
  return SelectEntities(implied ? u"_I" : nullptr, ids);
}

bool IsBarScheme(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return false;
  return object->isKindOf(YlRcBarSummary::desc());
}

// Refused are spring, spatial and free-length definitions, and a scheme or definition that cannot
// be opened. The scheme is closed again before its definition is opened.
bool IsSchemeEditable(const OdDbObjectId& schemeId) {
  OdDbObjectId definitionId;
  {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForRead);
    if (scheme.openStatus() != eOk) return false;
    definitionId = scheme.object()->getBarDefId();
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  const YlRcBarDefinition* d = definition.object();
  if (d->isKindOf(YlRcBarDefinitionSpring::desc()) || d->isKindOf(YlRcBarDefinitionSpatial::desc())) return false;
  return !d->isFreeLengthItem();
}

// A ring keeps its class, since a binder made from it would not be a ring; every other definition
// is copied as a binder. The caller owns the copy, and null means that making it threw.
YlRcBarDefinition* MakeWorkingDefinition(const YlRcBarDefinition& definition) {
  try {
    if (const YlRcBarDefinitionRing* ring = YlRcBarDefinitionRing::cast(&definition).get())
      return new YlRcBarDefinitionRing(*ring, u"0");
    return new YlRcBarDefinitionBinder(definition, u"0");
  } catch (...) {
    return nullptr;
  }
}

// On success the caller owns the copy in out. A former pointer there is overwritten, not deleted,
// and it stays as it was if the definition cannot be opened.
bool LoadWorkingDefinition(const OdDbObjectId& definitionId, YlRcBarDefinition*& out) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  out = MakeWorkingDefinition(*definition.object());
  return out != nullptr;
}

// The caller keeps ownership: ChangeSeg deletes the old copy itself once the scheme has the new
// one. Null takes the working copy off the scheme.
bool SetSchemeTempDef(YlRcBarDefinition* definition, const OdDbObjectId& schemeId) {
  PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
  if (scheme.openStatus() != eOk) return false;
  scheme.object()->setTempDef(definition);
  return true;
}

bool ClearSchemeTempDef(const OdDbObjectId& schemeId) { return SetSchemeTempDef(nullptr, schemeId); }

// On false neither output has been written.
bool GetSchemeDefinition(const OdDbObjectId& schemeId, OdGeMatrix3d& matrix, OdDbObjectId& definitionId) {
  PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForRead);
  if (scheme.openStatus() != eOk) return false;
  definitionId = scheme.object()->getBarDefId();
  scheme.object()->getDef2Scheme(matrix);
  return true;
}

// The segments are gathered by mark number: the scheme, or the temporary reference during an edit,
// gives the definition, the definition gives its number, and GetSegmentData reports the segments
// of that number through appendSegmentInfo. The record then points into the shared list.
bool CollectSegmentInfo(const OdDbObjectId& schemeId, BarEditParams* record, const OdGePoint3d* point) {
  if (!record) return false;
  SchemeEditState& state = SchemeState();
  OdDbObjectId definitionId;
  OdGeMatrix3d matrix;
  if (!GetSchemeDefinition(schemeId, matrix, definitionId)) return false;
  // While the scheme is edited it shows the working copy of the temporary reference's definition, which the
  // segment changes gave a mark of its own: the list is that one's, not the mark's stored definition (whose
  // old lengths the editor would take as its baseline and send back at the next Apply).
  if (schemeId == state.schemeId && !state.referenceId.isNull()) {
    PvReoDbObjectPointer<YlRcBarReference> reference(state.referenceId, OdDb::kForRead);
    if (reference.openStatus() == eOk && !reference.object()->getBarDefinitionId().isNull())
      definitionId = reference.object()->getBarDefinitionId();
  }
  int32_t mark = 0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return false;
    mark = definition.object()->getNrItemInt();
  }
  state.schemeMatrix = matrix;
  HMODULE items = LoadLibraryW(u"PvReoItemManager.orx");
  if (!items) return false;
  // Clearing may invalidate the pointer a record got from an earlier call, which is why the
  // pointer and count are written again below even if nothing was found.
  state.segments.clear();
  bool found = false;
  if (const auto get = reinterpret_cast<GetSegmentDataFn>(GetProcAddress(items, "GetSegmentData"))) {
    try {
      found = get(mark, 0, appendSegmentInfo, &state.schemeMatrix, point, false);
    } catch (...) {
      found = false;
    }
  }
  FreeLibrary(items);
  // The record does not own this memory. It holds until the next collection or ResetSchemeState;
  // an empty list gives null and 0.
  record->segmentInfo = state.segments.isEmpty() ? nullptr : state.segments.asArrayPtr();
  record->segmentInfoCount = static_cast<int32_t>(state.segments.size());
  return found;
}

// A point takes the shift of the matrix, a vector does not. With a pure shift by (5, 3, 0) the
// insert point is (5, 3, 0) and the x axis stays (1, 0, 0). The axes are not normalized, so a
// scale in the matrix shows in their length.
bool StoreSchemeAxes(BarEditWork* work, const OdDbObjectId& schemeId) {
  if (!work) return false;
  OdGeMatrix3d matrix;
  OdDbObjectId definitionId;
  if (!GetSchemeDefinition(schemeId, matrix, definitionId)) return false;
  work->insertPoint = OdGePoint3d::kOrigin;
  work->insertPoint.transformBy(matrix);
  work->xAxis = OdGeVector3d::kXAxis;
  work->xAxis.transformBy(matrix);
  work->yAxis = OdGeVector3d::kYAxis;
  work->yAxis.transformBy(matrix);
  work->zAxis = OdGeVector3d::kZAxis;
  work->zAxis.transformBy(matrix);
  work->definitionId = definitionId;
  return true;
}

bool PrepareSchemeEdit(const OdDbObjectId& schemeId, BarEditParams* record, BarEditWork* work,
                       const OdArray<OdDbObjectId>& selection) {
  if (!record || !work) return false;
  FillEditParams(selection, 0, *record, *work, false);
  // The copy is taken once the record is filled and before the segments are collected, so it holds
  // the values the edit starts from. UpdateParams compares against it.
  work->untouched = *record;
  // The state holds only the address, so work must stay alive while callbacks can still come.
  SchemeState().untouched = &work->untouched;
  // Both steps run even if the first fails, so the axes are stored without a segment list too.
  const bool collected = CollectSegmentInfo(schemeId, record, nullptr);
  const bool stored = StoreSchemeAxes(work, schemeId);
  return collected && stored;
}

// Goes through withScheme, so it can also read a scheme that is already open elsewhere. On false
// the matrix is unchanged.
bool GetSchemeMatrix(const OdDbObjectId& schemeId, OdGeMatrix3d& matrix) {
  return withScheme(schemeId, OdDb::kForRead, [&](YlRcBarSummary* scheme) { scheme->getDef2Scheme(matrix); });
}

bool MoveSchemeBack(const OdDbObjectId& schemeId, const OdGeMatrix3d& a, const OdGeMatrix3d& b) {
  PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
  // Takes a scheme now placed by b to the place given by a: b is undone, then a applied. With a at
  // x = 10 and b at x = 12 the scheme moves by -2.
  if (scheme.openStatus() == eOk) scheme.object()->transformByYlRcEdit(a * InverseOrSelf(b));
  return false;
}

bool RefreshScheme(const OdDbObjectId& schemeId) {
  PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
  if (scheme.openStatus() != eOk) return false;
  // The flag goes first, so that the upgrade on the next line finds parts marked for rebuilding.
  scheme.object()->setInvalidFlag(2);
  scheme.object()->upgradeInvalidParts();
  return true;
}

// The definition is put back first, so the refresh draws the restored bar. The position is
// measured only after the refresh, so a shift caused by the rebuild is taken out as well.
// savedSchemeMatrix must have been set when the edit began.
int32_t RestoreScheme(const OdDbObjectId& schemeId) {
  // The kept definition belongs to the scheme under edit; for another scheme only the redraw and
  // the move are done.
  if (schemeId == SchemeState().schemeId) putStoredDefinitionBack();
  RefreshScheme(schemeId);
  OdGeMatrix3d current;
  if (GetSchemeMatrix(schemeId, current)) MoveSchemeBack(schemeId, SchemeState().savedSchemeMatrix, current);
  return 0;
}

int32_t CommitSchemeEdit(void* /*unused1*/, void* /*unused2*/, const OdDbObjectId& schemeId, BarEditParams* record,
                         BarEditWork* work, const OdArray<OdDbObjectId>& selection) {
  // Read before anything changes, as the place the scheme is returned to at the end.
  OdGeMatrix3d before;
  GetSchemeMatrix(schemeId, before);
  // From here the scheme shows its stored definition again. The working copy is not deleted here;
  // it stays with the state until ResetSchemeState.
  ClearSchemeTempDef(schemeId);
  if (record && work) {
    try {
      // An exception from the engine does not end the commit: the scheme is still given its
      // definition, redrawn and moved back.
      MarkChanges(*record, *work);
      ChangeRefItems(*record, *work, selection);
    } catch (...) {
    }
  }
  // The definition the temporary reference has now becomes the mark's: a reshape gave the reference a
  // definition of its own, and the mark's other bars follow it there (the old definition goes). Without
  // the reference, the mark's definition by its number.
  OdDbObjectId definitionId;
  if (record && work && record->itemNumber > 0)
    MoveReferencesToDefinition(SchemeState().referenceId, *work, record->itemNumber, nullptr, &definitionId);
  // Used when the move reported no definition: the one the temporary reference shows now.
  if (definitionId.isNull()) {
    PvReoDbObjectPointer<YlRcBarReference> reference(SchemeState().referenceId, OdDb::kForRead);
    if (reference.openStatus() == eOk) definitionId = reference.object()->getBarDefinitionId();
  }
  if (definitionId.isNull() && record && record->itemNumber > 0)
    GetBarDefinitionIdByName(win::format(u"%d", record->itemNumber).c_str(), definitionId);
  // If none of the three ways gave a definition, the scheme keeps the one it has.
  if (!definitionId.isNull()) {
    OdDbObjectPtr object;
    if (schemeId.openObject(object, OdDb::kForWrite) == eOk)
      if (YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) scheme->setBarDefId(definitionId);
  }
  RefreshScheme(schemeId);
  // Measured after the refresh, since a new definition may shift the scheme. One that went from x
  // = 100 to x = 103 is moved by -3.
  OdGeMatrix3d after;
  if (GetSchemeMatrix(schemeId, after)) MoveSchemeBack(schemeId, before, after);
  // Committed: what a cancel would have put back is no longer wanted.
  SchemeState().storedDefinition.release();
  SchemeState().storedDefinitionId = OdDbObjectId();
  SchemeState().lastMarkBefore = -1;
  return 1;
}

// Builds a bar reference whose axes follow the scheme's matrix, so that the engine's changes to it
// work in the scheme's own directions.
void CreateTemporaryReference(const OdGeMatrix3d& matrix, const OdDbObjectId& definitionId) {
  OdGePoint3d origin = OdGePoint3d::kOrigin;
  origin.transformBy(matrix);
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
  x.transformBy(matrix);
  y.transformBy(matrix);
  z.transformBy(matrix);
  YlRcCoverArray distances;
  distances.append(0.01);
  YlRcBarReferencePtr reference(new YlRcBarReference(origin, x, y, z, OdDbObjectId(), definitionId, distances, 1.0),
                                kOdRxObjAttach);
  // Set before the reference joins the drawing, so it is never displayed.
  reference->setVisibility(OdDb::kInvisible, true);
  OdDbObjectId id;
  // The id is stored only if the append succeeded. ChangeSeg and UpdateParams test for a null id
  // and then do nothing.
  if (AppendEntityToSpace(reference.get(), id, u"*Model_Space", 1) == 0) SchemeState().referenceId = id;
}

bool EraseObjectById(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForWrite) != eOk) return false;
  return object->erase() == eOk;
}

// Projects the point onto the segment and gives its place as a fraction, 0 at the start and 1 at
// the end. For a segment from (0, 0) to (10, 0) and the point (4, 3) it is 40 / 100 = 0.4. On
// false the parameter is untouched, which ChangeSeg relies on.
bool FixedPointParameter(const OdDbObjectId& referenceId, int32_t segment, const OdGePoint3d& point,
                         double& parameter) {
  OdGeMatrix3d matrix;
  OdDbObjectId definitionId;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return false;
    reference.object()->getMatrix(0, matrix);
    definitionId = reference.object()->getBarDefinitionId();
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  // A segment needs its start and end vertex, so n vertices allow segments 0 to n - 2.
  if (segment < 0 || segment + 1 >= vertices.length()) return false;
  const OdGePoint3d p1 = placed(vertices[segment], matrix), p2 = placed(vertices[segment + 1], matrix);
  const OdGeVector3d along = p2 - p1;
  const double squared = along.lengthSqrd();
  // A segment of no length gives 0 instead of a division by zero.
  double t = squared > 0.0 ? (point - p1).dotProduct(along) / squared : 0.0;
  // These two lines also limit the result: a point beyond the end gives 1, one before the start 0.
  // Values within about 0.00001 of an end snap to it.
  if (t > 0.99999) t = 1.0;
  if (t < 1e-5) t = 0.0;
  parameter = t;
  return true;
}

// Text that cannot be formatted is returned as it is, so the user still gets a prompt; null text
// gives an empty one.
std::u16string FormatOneTextPrompt(const char16_t* text, const char16_t* argument) {
  std::u16string formatted;
  if (FormatOneTextArgument(text, argument ? argument : u"", formatted)) return formatted;
  return text ? text : u"";
}

// ---- the callbacks

extern "C" {

// x and y are both input and output. A length other than 0 rescales the vector and ignores the
// angle: (3, 4) with length 10 becomes (6, 8). Length 0 keeps the vector's length and turns it to
// the angle from the x axis: (3, 4) at 90 degrees becomes (0, 5).
PVREOEDIT_API void RecalcRow(double length, double angleDegrees, double* x, double* y) {
  if (!x || !y) return;
  OdGeVector3d v(*x, *y, 0.0);
  if (length != 0.0) {
    // A zero vector has no direction to scale along, so it stays as it is.
    if (v.isZeroLength()) return;
    v = v.normal() * length;
  } else {
    v = OdGeVector3d(v.length(), 0.0, 0.0).rotateBy(angleDegrees * kPi / 180.0, OdGeVector3d::kZAxis);
  }
  *x = v.x;
  *y = v.y;
}

PVREOEDIT_API uint8_t RedrawSummary() {
  const SchemeEditState& state = SchemeState();
  if (state.schemeId.isNull()) return 0;
  {
    // The inner block closes the scheme before the redraw below.
    PvReoDbObjectPointer<YlRcBarSummary> scheme(state.schemeId, OdDb::kForWrite);
    if (scheme.openStatus() != eOk) return 0;
    scheme.object()->applyTempDef();
  }
  ovRedrawAll();
  return 1;
}

PVREOEDIT_API uint8_t FillSegmentInfo(BarEditParams* record) {
  SchemeEditState& state = SchemeState();
  if (state.schemeId.isNull()) return 0;
  // Passes the stored reference point, so the list is taken relative to the point last picked or
  // last moved on by ChangeSeg.
  return CollectSegmentInfo(state.schemeId, record, &state.referencePoint) ? 1 : 0;
}

// Changes one segment's length or angle through the temporary reference, then copies the resulting
// definition and gives the scheme that copy to show. The old copy stays in place until the new one
// is accepted, so a return of 0 leaves the scheme with a valid definition.
PVREOEDIT_API uint8_t ChangeSeg(int32_t segment, double length, double angleDegrees, double oldLength,
                                uint8_t angleFlag, uint8_t notFirst, int32_t previous) {
  SchemeEditState& state = SchemeState();
  // Nothing to change without an edit set up, or for a segment the working definition does not have.
  if (state.schemeId.isNull() || state.referenceId.isNull() || !state.workingDefinition) return 0;
  YlRcBarVertexArray vertices;
  state.workingDefinition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int32_t count = vertices.length();
  if (segment < 0 || segment + 1 >= count) return 0;
  OdGeMatrix3d m;
  {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(state.schemeId, OdDb::kForWrite);
    if (scheme.openStatus() != eOk) return 0;
    scheme.object()->getDef2Scheme(m);
  }
  // Negative means not known yet; otherwise it is the fixed place on the segment, 0 for its start
  // and 1 for its end.
  double fixed = -1.0;
  if (notFirst) {
    OdGePoint3d q = placed(vertices[segment], m);
    fixed = 0.0;
    // When this segment directly follows the previous one, the end nearer to the old reference
    // point is held. If the start lies 8 away and the end 2, the end is held and fixed becomes 1.
    if (previous >= 0 && segment == previous + 1 && segment + 1 < count) {
      const OdGePoint3d s = placed(vertices[segment + 1], m);
      if (q.distanceTo(state.referencePoint) > s.distanceTo(state.referencePoint)) {
        q = s;
        fixed = 1.0;
      }
    }
    // The held end becomes the reference point, and later calls measure from it. A run of segments
    // is therefore changed one from the next, and the calls depend on their order.
    state.referencePoint = q;
  }

  SegmentEditContext context;
  context.refId = state.referenceId;
  context.segmentNumber = segment;
  context.segmentStartVertex = segment;
  context.schemeMatrix = m;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(state.referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return 0;
    reference.object()->getMatrix(0, context.refMatrix);
  }
  context.lengthValue = length;
  // The engine takes radians: 90 degrees become about 1.5708.
  context.angleValue = angleDegrees * kPi / 180.0;
  context.startVertexVector = vertices[segment]->coverVector;
  context.startVertexVectorWorld = vertices[segment]->coverVector;
  context.startVertexVectorWorld.transformBy(m);
  const OdGePoint3d p1 = placed(vertices[segment], m), p2 = placed(vertices[segment + 1], m);
  // The end nearer to the reference point is the fixed one. With the point on the start, the end
  // is farther and the result is 0; at equal distances the end is fixed.
  context.fixedEndIsEnd = p2.distanceTo(state.referencePoint) > p1.distanceTo(state.referencePoint) ? 0 : 1;
  // Points from the fixed end towards the one that moves. A segment of no length gets a zero
  // vector, since it cannot be normalized.
  const OdGeVector3d along = context.fixedEndIsEnd ? p1 - p2 : p2 - p1;
  context.direction = along.isZeroLength() ? OdGeVector3d() : along.normal();
  context.planeNormal = OdGeVector3d::kZAxis;
  context.planeNormal.transformBy(context.refMatrix);
  if (!context.planeNormal.isZeroLength()) context.planeNormal.normalize();
  context.refresh = NoRefresh;

  // Has to come before the engine call, which may change the definition the reference still shares
  // with the mark.
  keepStoredDefinition(state.referenceId);
  SegmentDialogParams dialog{};
  try {
    // With the flag set only the angle is applied, and the length passed in has no effect here.
    if (angleFlag) {
      ApplySegmentAngle(dialog, context, true);
    } else {
      // Not fixed above, so the place is found from the reference point. If that fails the value
      // stays negative and the start, 0, is used.
      if (fixed < 0.0) FixedPointParameter(state.referenceId, segment, state.referencePoint, fixed);
      context.pickParameter = fixed < 0.0 ? 0.0 : fixed;
      ApplySegmentLength(context, OdGePoint3d::kOrigin, dialog, true, oldLength);
    }
  } catch (...) {
    // The engine's refusal leaves the bar as it was; the working copy is made again all the same.
  }

  // Read again because the change may have given the reference a definition of its own; an id
  // taken earlier could name the old one.
  OdDbObjectId definitionId;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(state.referenceId, OdDb::kForWrite);
    if (reference.openStatus() != eOk) return 0;
    definitionId = reference.object()->getBarDefinitionId();
  }
  YlRcBarDefinition* copy = nullptr;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead, true);
    if (definition.openStatus() != eOk) return 0;
    copy = MakeWorkingDefinition(*definition.object());
  }
  if (!copy) return 0;
  // The scheme takes the new copy before the old one goes: it never holds a deleted definition.
  PvReoDbObjectPointer<YlRcBarSummary> scheme(state.schemeId, OdDb::kForWrite);
  if (scheme.openStatus() != eOk) {
    // Neither the scheme nor the state has taken the new copy yet, so it is freed here.
    delete copy;
    return 0;
  }
  scheme.object()->setTempDef(copy);
  delete state.workingDefinition;
  state.workingDefinition = copy;
  scheme.object()->applyTempDef();
  scheme.object()->setInvalidFlag(2);
  scheme.object()->upgradeInvalidParts();
  return 1;
}

// Asks for a point and then for an angle from it. The state changes only after both answers, so a
// cancel at either prompt keeps the former reference point and angle.
PVREOEDIT_API uint8_t GetRefPointAndAngle(double* angle, BarEditParams* record) {
  SchemeEditState& state = SchemeState();
  if (state.schemeId.isNull()) return 0;
  OdString text;
  GetTextById(text, 6026);
  sds_point picked = {0, 0, 0};
  if (sds_getpoint(nullptr, (OdString(u"\n") + text).c_str(), picked) != RTNORM) return 0;
  char16_t shown[400] = {0};
  UnitsAndInputs().formatujDouble(shown, state.lastReferenceAngle, 3);
  GetTextById(text, 6043);
  const std::u16string prompt = u"\n" + FormatOneTextPrompt(text.c_str(), shown);
  double value = 0.0;
  const int32_t status = sds_getangle(picked, prompt.c_str(), &value);
  // Enter alone takes the last angle, the one shown in the prompt.
  if (status == RTNONE)
    value = state.lastReferenceAngle;
  else if (status != RTNORM)
    return 0;
  sds_point world = {0, 0, 0};
  // The pick is in user coordinates, while ChangeSeg compares the reference point with vertices
  // placed in the drawing by the scheme's matrix, so it is stored in world coordinates.
  ovdbUcs2Wcs(picked, world, false);
  state.referencePoint = OdGePoint3d(world[0], world[1], world[2]);
  // The list depends on the reference point, so it is gathered again for the new one. The outcome
  // is not checked: the angle is returned even if no segment was found.
  CollectSegmentInfo(state.schemeId, record, &state.referencePoint);
  state.lastReferenceAngle = value;
  if (angle) *angle = value;
  return 1;
}

// Writes the editor's bar settings straight into the definition the temporary reference shows. It
// needs PrepareSchemeEdit to have run, for the starting values to compare with.
PVREOEDIT_API uint8_t UpdateParams(BarEditParams* record) {
  const SchemeEditState& state = SchemeState();
  if (!record || !state.untouched || state.referenceId.isNull()) return 0;
  // Taken before the definition is written, or the copy kept for a cancel would already hold the
  // new settings.
  keepStoredDefinition(state.referenceId);
  OdDbObjectId definitionId;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(state.referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return 0;
    definitionId = reference.object()->getBarDefinitionId();
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return 0;
  YlRcBarDefinition* d = definition.object();
  const BarEditParams& untouched = *state.untouched;
  // A diameter of 0 is the record's "not known": the definition keeps its own.
  if (record->barDiameter > 0.0) d->setBarDiameter(record->barDiameter / 1000.0, true, nullptr, nullptr, nullptr);
  // A negative value leaves the setting alone; 0 passes true and anything above 0 passes false.
  if (record->faceDimensions >= 0) d->setBarToAxe(record->faceDimensions == 0, false, nullptr, nullptr, nullptr);
  // The three radii are set together or not at all: one that is 0 or less leaves all of them as
  // they are.
  if (record->rounding1 > 0 && record->rounding2 > 0 && record->rounding3 > 0) {
    const double r1 = ToStorageUnits(record->rounding1), r2 = ToStorageUnits(record->rounding2),
                 r3 = ToStorageUnits(record->rounding3);
    d->setBarRounding(&r1, &r2, &r3, true, nullptr, nullptr, nullptr);
  }
  // Off wins over up: with both set the type is 0. Up alone gives 3, neither gives 1.
  const int32_t anchorRounding = record->anchorRoundOff ? 0 : record->anchorRoundUp ? 3 : 1;
  d->setBarRoundingType(record->roundingType, anchorRounding, nullptr, nullptr, nullptr);
  if (AnchorDataChanged(*record, untouched)) ChangeDefinitionAnchors(d, *record, untouched);
  // Runs only for a diameter that differs from the one at the start of the edit, which is passed
  // along as the old value.
  if (record->barDiameter != 0.0 && record->barDiameter != untouched.barDiameter)
    ChangeDefinitionDiameter(d, *record, untouched.barDiameter, 0);
  SetMandrelFillets(d, *record);
  return 1;
}

// No command edits a scheme through this export.
PVREOEDIT_API void BarSummaryEdit() {}

}  // extern "C"
