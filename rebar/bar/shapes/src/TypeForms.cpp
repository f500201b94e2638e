// The export through which the bar dialog makes the definition of a catalogue shape.
#include "ShapeDefinitions.h"

#include "BarGeometry.h"
#include "BarViewServices.h"
#include "DefinitionFactory.h"
#include "GlobalStruct.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeHub.h"
#include "YlRcBarItems.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

bool UsesFixedInsertPoint(int32_t type) { return type == 66 || type == 67 || type == 103 || type == 104; }

// With a cut view set, the world point already in the global state is copied as it stands;
// otherwise it is first derived from insertPointUcs, which the caller must have set before.
void InsertPointToRecord(BarDialogParams& r) {
  GlobalStruct& g = TheGlobalStruct();
  if (r.formworkCut2dId.isNull()) {
    double from[3] = {g.insertPointUcs.x, g.insertPointUcs.y, g.insertPointUcs.z};
    double to[3] = {from[0], from[1], from[2]};
    // The false marks a point, not a displacement, so the origin of the UCS is added as well.
    ovdbUcs2Wcs(from, to, false);
    g.insertPointWcs = OdGePoint3d(to[0], to[1], to[2]);
  }
  r.insertPoint[0] = g.insertPointWcs.x;
  r.insertPoint[1] = g.insertPointWcs.y;
  r.insertPoint[2] = g.insertPointWcs.z;
}

int32_t SingleBar(BarDialogParams& r) {
  GlobalStruct& g = TheGlobalStruct();
  const bool ok = SolveTypeShape(&r);
  // The result is held back because a solver can fail after appending: type 4 returns false for
  // overlapping flanges with six vertices in the list, and the insert point is still recorded
  // then.
  if (g.vertices.length() != 0 || UsesFixedInsertPoint(r.shapeType)) {
    if (r.formworkCut2dId.isNull())
      g.insertPointUcs = UsesFixedInsertPoint(r.shapeType) ? g.fixedInsertPoint : g.vertices[0];
    InsertPointToRecord(r);
  }
  if (!ok) return -1;
  if (r.shapeType == 66 || r.shapeType == 67) return BuildRingDefinition(&r);
  if (r.shapeType == 103 || r.shapeType == 104) return BuildSpringDefinition(&r);
  return BuildDefinitionFromWorkArea(&r);
}

// Shape type 56: two bars, two marks, each definition naming both.
int32_t Pair(BarDialogParams& r) {
  GlobalStruct& g = TheGlobalStruct();
  // This overwrites the caller's record: 56 becomes 1001 for the first bar and 1002 for the
  // second.
  r.shapeType = 1001;
  if (!SolveTypeShape(&r)) return 0;
  if (r.formworkCut2dId.isNull()) g.insertPointUcs = g.vertices[0];
  const int32_t r1 = BuildDefinitionFromWorkArea(&r);
  // Result 2 means the mark exists already. Yes (6) goes on with the existing definition, No (7)
  // ends with 0, and anything else, such as the 2 of a failed dialog, ends with -1.
  if (r1 == 2) {
    const int32_t answer = AskBarExists(r.marks[0]);
    if (answer == 7) return 0;
    if (answer != 6) return -1;
  } else if (r1 != 1) {
    return r1;
  }
  // Only a definition made by this call is removed; one that existed before (r1 == 2) stays.
  auto dropFirst = [&] {
    if (r1 == 1) RemoveDefinitionOfMark(r.marks[0]);
  };
  int32_t second = 0;
  if (!FirstFreeItem(&second)) {
    dropFirst();
    return -1;
  }
  r.marks[1] = second;
  // Slots count from 1 but marks from 0, so slot 2 goes with marks[1].
  r.markSlot = 2;
  r.shapeType = 1002;
  if (!SolveTypeShape(&r)) {
    dropFirst();
    return -1;
  }
  const int32_t r2 = BuildDefinitionFromWorkArea(&r);
  if (r2 == 2) {
    // The second bar exists already: ask before anything is removed, so that No leaves the drawing as
    // it was apart from the new first definition.
    const int32_t answer = AskBarExists(r.marks[1]);
    if (answer != 6) {
      dropFirst();
      return answer == 7 ? 0 : -1;
    }
  } else if (r2 != 1) {
    dropFirst();
    return -1;
  }
  // Naming waits until both definitions exist, since each name holds both marks.
  if (!NamePairedDefinition(r.marks[0], r.marks[0], r.marks[1]) ||
      !NamePairedDefinition(r.marks[1], r.marks[0], r.marks[1]))
    return -1;
  InsertPointToRecord(r);
  return 1;
}

}  // namespace

bool NamePairedDefinition(int32_t mark, int32_t first, int32_t second) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return false;
  // Marks 12 and 13 give "TT2;12,13" on both definitions.
  definition.object()->setName(win::format(u"TT2%c%d,%d", u';', first, second).c_str());
  return true;
}

int32_t AskBarExists(int32_t mark) {
  HMODULE library = LoadLibraryW(u"PvReoBar.dll");
  if (!library) {
    ShowMessageById(5316, MB_OK | MB_ICONERROR);
    return 2;
  }
  typedef int32_t (*ErrBarExistsFn)(HWND, int32_t);
  // Starts as cancel (2), so a missing export never counts as a Yes.
  int32_t answer = 2;
  if (ErrBarExistsFn fn = GetProcAs<ErrBarExistsFn>(library, "ErrBarExists")) {
    void* window = nullptr;
    sds_getmainhwnd(&window);
    answer = fn(static_cast<HWND>(window), mark);
  } else {
    DebugTrace(u"Error getting proc address");
  }
  // The library must stay loaded until fn has returned.
  FreeLibrary(library);
  return answer;
}

int32_t TypeForms(BarDialogParams* params) {
  if (params == nullptr) return -1;
  try {
    BarDialogParams& r = *params;
    if (!r.formworkCut2dId.isNull()) RecordActualCut(r.formworkCut2dId, r.bendKind);
    r.markSlot = 1;
    return r.shapeType == 56 ? Pair(r) : SingleBar(r);
  } catch (...) {
    // Nothing may leave the export into the dialog library.
    return -1;
  }
}
