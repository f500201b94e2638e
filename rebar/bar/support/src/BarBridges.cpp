/*
 * Gathers formwork cuts and drawing objects for a viewer plug-in and hands them over with a view
 * frame. The three preview functions open their objects, take the axes from a bar reference or a
 * cut, and end in callReadObjects, which loads the plug-in for that one call. Where a bar
 * reference is given, its plane decides which cuts of the current formwork element are reported
 * through the name callback or put in the list. Callbacks run before the plug-in is loaded, so a
 * false result doesn't mean that no name was reported. EnsureElementVisible stands apart: it asks
 * the user about a hidden element and may make it visible.
 */
#include "BarBridges.h"

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "sds.h"

namespace {

// Resolved anew at every use.
ElementWarningFunction s_elementWarning = nullptr;
// The address holds only while the plug-in stays loaded, so callReadObjects looks it up again
// after each load.
ReadObjectsFunction s_readObjects = nullptr;

void traceOpenFailure(int status) {
  OdString text;
  text.format(u"-> Failed: acdbOpenAcDbEntity(%s).\n", orvaErrorStatusText(status));
  DebugTrace(text.c_str());
}

// The objects handed to the preview, one entry per object.
struct PreviewList {
  // The three arrays run in parallel: entry i of each describes the same object. Append through
  // add only, or ids, names and kinds drift apart.
  OdDbObjectIdArray ids;
  OdArray<const char16_t*> names;
  OdArray<int32_t> kinds;
  void add(const OdDbObjectId& id, const char16_t* name, int32_t kind) {
    ids.append(id);
    names.append(name);
    kinds.append(kind);
  }
};

// Loads the viewer bridge for one call of ReadObjects: true when the export was found and called.
bool callReadObjects(const PreviewList& list, OdGeVector3d x, OdGeVector3d y, OdGeVector3d z, int32_t viewerType,
                     bool viewFrame) {
  HMODULE bridge = LoadLibraryW(u"PvReoViewEx.orx");
  if (!bridge) return false;
  s_readObjects = GetProcAs<ReadObjectsFunction>(bridge, "ReadObjects");
  const bool found = s_readObjects != nullptr;
  if (found) {
    // The axes are by-value copies, so rebuilding the frame here doesn't reach the caller's
    // vectors. With viewFrame false they go to the viewer as given.
    if (viewFrame) AxesFromNormal(x, y, z);
    s_readObjects(&list.ids, &list.names, &list.kinds, nullptr, &x, &y, &z, viewerType);
  }
  // Frees the plug-in when the export is absent too, so each successful load is matched by one
  // release.
  FreeLibrary(bridge);
  return found;
}

// The element's cut lies across the plane: the line along the cut's normal lies in it.
bool cutAcrossPlane(const OdGePlane& plane, const YlRcFormworkCut* cut, OdGeVector3d* normal = nullptr) {
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(origin, x, y, z);
  if (normal) *normal = z;
  // The test is for parallelism, so the cut's distance from the plane doesn't matter. With a bar
  // plane in XY, a cut with normal (1,0,0) passes at any height and one with normal (0,0,1) fails.
  return plane.isParallelTo(OdGeLine3d(origin, z));
}

const char16_t* nameOf(const YlRcFormworkCut* cut) { return cut->getName() ? cut->getName() : u""; }

}  // namespace

// Answers 0 when the element is already visible, when the user has it shown, and also when no
// warning function is available; then it stays hidden. 5 covers a failed open. The library remains
// the caller's to free.
int EnsureElementVisible(HMODULE setViewLibrary, OdDbObjectId elementId, uint8_t flag) {
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) return 5;
  if (element.object()->visibility() != OdDb::kInvisible) return 0;
  s_elementWarning = setViewLibrary ? GetProcAs<ElementWarningFunction>(setViewLibrary, "ElementWarning") : nullptr;
  if (!s_elementWarning) return 0;
  void* owner = nullptr;
  sds_getmainhwnd(&owner);
  const int32_t answer = s_elementWarning(static_cast<HWND>(owner), flag);
  // Answer 1 shows the element, which needs write access, so the read open is upgraded first.
  // Answer 28 is passed on as 353; any other becomes 5.
  if (answer == 1) {
    element.object()->upgradeOpen();
    element.object()->setVisibility(OdDb::kVisible, true);
    return 0;
  }
  return answer == 28 ? 353 : 5;
}

// The frame comes from the reference's formwork cut, its cut system or its own system, with
// formworkCutSystem taking precedence over cutSystem. perpendicularCuts is appended to, not
// cleared.
bool LoadGlFormworkObjects(OdDbObjectId barRefId, const OdDbObjectIdArray& objects, bool collect,
                           CutNameCallback nameCallback, OdDbObjectIdArray& perpendicularCuts,
                           bool collectPerpendicular, int32_t viewerType, bool cutSystem, bool formworkCutSystem) {
  const OdDbObjectId elementId = CallGetActualFormwork();
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) {
    traceOpenFailure(element.openStatus());
    return false;
  }
  const OdDbObjectId currentCut = element.object()->getActualCut();
  if (!barRefId.isValid()) {
    traceOpenFailure(eNullObjectId);
    return false;
  }
  PvReoDbObjectPointer<YlRcBarReference> reference(barRefId, OdDb::kForRead, true);
  if (reference.openStatus() != eOk) {
    traceOpenFailure(reference.openStatus());
    return false;
  }
  OdGeVector3d x, y, z;
  if (formworkCutSystem) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(reference.object()->getFormworkCutId(), OdDb::kForRead);
    OdGePoint3d cutOrigin;
    if (cut.openStatus() == eOk) cut.object()->getCoordSystem(cutOrigin, x, y, z);
  } else if (cutSystem) {
    bool fromCut = false;
    reference.object()->getCoordSystemCut(x, y, z, fromCut, -1);
  } else {
    reference.object()->getCoordSystem(x, y, z, -1);
  }
  const OdGePoint3d origin = reference.object()->getInsPoint(0);
  const OdGePlane barPlane(origin, x, y);

  PreviewList list;
  if (collect) list.add(elementId, nullptr, PreviewKind::kElement);
  const YlRcFormwork* formwork = element.object();
  for (unsigned long i = 0; i < formwork->lengthCut(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut((*formwork)[i], OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    OdGeVector3d normal;
    if (cutAcrossPlane(barPlane, cut.object(), &normal)) {
      const OdDbObjectId cutId = (*formwork)[i];
      // Example with collect false, collectPerpendicular true, a callback and three cuts across
      // the plane, one of them current: the two others are named with false, the current one goes
      // into the list and perpendicularCuts. With collect true, all three are listed.
      if (!collect && cutId != currentCut && nameCallback) {
        nameCallback(nameOf(cut.object()), false);
      } else if (collectPerpendicular) {
        list.add(cutId, nameOf(cut.object()), PreviewKind::kAcrossPlane);
        perpendicularCuts.append(cutId);
      } else if (nameCallback) {
        nameCallback(nameOf(cut.object()), true);
      }
    } else if (normal.isParallelTo(z) && collect && collectPerpendicular) {
      list.add((*formwork)[i], nameOf(cut.object()), PreviewKind::kAlongPlane);
    }
  }
  if (collect)
    for (const OdDbObjectId& id : objects) list.add(id, nullptr, PreviewKind::kObject);
  return callReadObjects(list, x, y, z, viewerType, true);
}

bool ListGlElementCuts(OdDbObjectId barRefId, OdDbObjectId cutId, CutNameCallback nameCallback) {
  if (!nameCallback) return false;
  {
    // Opened only to check that cutId is a usable cut; the block closes it before the element's
    // cuts are walked.
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) {
      traceOpenFailure(cut.openStatus());
      return false;
    }
  }
  if (!barRefId.isValid()) {
    traceOpenFailure(eNullObjectId);
    return false;
  }
  OdGeVector3d x, y, z;
  OdGePoint3d origin;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(barRefId, OdDb::kForRead, true);
    if (reference.openStatus() != eOk) {
      traceOpenFailure(reference.openStatus());
      return false;
    }
    bool fromCut = false;
    reference.object()->getCoordSystemCut(x, y, z, fromCut, -1);
    origin = reference.object()->getInsPoint(0);
  }
  const OdGePlane barPlane(origin, x, y);
  PvReoDbObjectPointer<YlRcFormwork> element(CallGetActualFormwork(), OdDb::kForRead);
  if (element.openStatus() != eOk) {
    traceOpenFailure(element.openStatus());
    return false;
  }
  const YlRcFormwork* formwork = element.object();
  for (unsigned long i = 0; i < formwork->lengthCut(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut((*formwork)[i], OdDb::kForRead);
    // The flag tells the callback which name belongs to cutId. If that cut doesn't lie across the
    // bar plane, no name gets true.
    if (cut.openStatus() == eOk && cutAcrossPlane(barPlane, cut.object()))
      nameCallback(nameOf(cut.object()), (*formwork)[i] == cutId);
  }
  // The list is empty on purpose of the call: the viewer receives only the frame, since the cuts
  // went out as names.
  return callReadObjects(PreviewList(), x, y, z, 1, true);
}

bool LoadGlCutAndObject(OdDbObjectId objectId, OdDbObjectId cutId) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut.object()->getCoordSystem(origin, x, y, z);
  PreviewList list;
  list.add(cutId, nameOf(cut.object()), PreviewKind::kAcrossPlane);
  list.add(objectId, u"", PreviewKind::kObject);
  // viewFrame is false, so the viewer looks along the cut's own axes instead of a frame rebuilt
  // from its normal.
  return callReadObjects(list, x, y, z, 2, false);
}
