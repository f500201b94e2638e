/*
 * Feeds the dialog's 3D viewer with formwork cuts and the dialog's callback with the points of the
 * bar being defined. BuildPreview first chooses the cuts and their frame, passes them to the
 * viewer bridge, then solves the shape and reports its points one by one. The other entry points
 * show the element's cuts, temporarily unhiding them, or change the visibility of one cut. Bridge,
 * name copies, document lock and unhidden cuts are held by objects whose destructors undo them, so
 * the order in which they are declared matters.
 */
#include <cstdlib>
#include <memory>

#include "BarAxis.h"
#include "BarCutServices.h"
#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarPreview.h"
#include "BarPreviewLines.h"
#include "BarDialogUtils.h"
#include "CallFunctions.h"
#include "GlobalStruct.h"
#include "LayerLocks.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeHub.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcCutView.h"
#include "win/module.h"

namespace {

const char16_t kUnnamed[] = u"***";

// The cut entities handed to the viewer bridge; names other than the literal are heap copies.
struct CutList {
  // The five arrays run in parallel: index i describes the same entity in each, so entries must be
  // added and removed through add and removeAt.
  OdDbObjectIdArray ids;
  OdArray<const char16_t*> names;
  OdArray<int32_t> values, types;
  OdArray<OdGeVector3d> normals;  // for the direction filter only
  // The list takes over the name. Anything but the "***" literal must come from malloc, as
  // DupString provides, because it is released with free.
  void add(OdDbObjectId id, const char16_t* name, int32_t type, int32_t value = 6,
           const OdGeVector3d& normal = OdGeVector3d::kIdentity) {
    ids.append(id);
    names.append(name);
    values.append(value);
    types.append(type);
    normals.append(normal);
  }
  void removeAt(unsigned i) {
    // The name is freed while the array still holds its pointer; after removeAt it could no longer
    // be reached.
    FreeName(names[i]);
    ids.removeAt(i);
    names.removeAt(i);
    values.removeAt(i);
    types.removeAt(i);
    normals.removeAt(i);
  }
  static void FreeName(const char16_t* name) {
    // Four characters include the terminator, so a copy such as "***A" is still recognised as heap
    // memory.
    if (name && std::char_traits<char16_t>::compare(name, kUnnamed, 4) != 0) free(const_cast<char16_t*>(name));
  }
  ~CutList() {
    for (const char16_t* name : names) FreeName(name);
  }
};

// Unloads the bridge at the end of the scope, so a function pointer taken from it must not be used
// after that. A module that never loaded is skipped.
struct Library {
  HMODULE module = nullptr;
  ~Library() {
    if (module) FreeLibrary(module);
  }
};

// The viewer bridge loaded into the holder and its ReadObjects; null when either is missing (a message
// naming the bridge when it does not load).
ReadObjectsFn LoadViewerBridge(Library& bridge) {
  bridge.module = LoadLibraryW(u"PvReoViewEx.orx");
  if (!bridge.module) {
    ShowModuleMissing(u"PvReoViewEx.orx");
    return nullptr;
  }
  return reinterpret_cast<ReadObjectsFn>(GetProcAddress(bridge.module, "ReadObjects"));
}

void SetAxes(double* out, const OdGeVector3d& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// The origin and axes of the formwork cut; false when it does not open.
bool FormworkCutFrame(OdDbObjectId cutId, PreviewFrame& frame, int32_t* type) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  cut.object()->getCoordSystem(frame.origin, frame.x, frame.y, frame.z);
  if (type) *type = cut.object()->getType();
  return true;
}

// Returns false when no bridge, cut or view axes can be had. A shape that cannot be solved still
// counts as success, with the cuts shown and no points reported.
bool BuildPreview(int32_t kind, void (*onPoint)(double*), double* xAxis, double* yAxis, double* zAxis,
                  BarDialogParams& r, double* startAngle, double* endAngle) {
  GlobalStruct& g = TheGlobalStruct();
  const OdDbObjectId formworkId = CallGetActualFormwork();
  Library bridge;
  const ReadObjectsFn readObjects = LoadViewerBridge(bridge);
  if (!readObjects) return false;

  CutList cuts;
  PreviewFrame frame;
  const bool cut2dSet = !r.formworkCut2dId.isNull();
  // The sources are tried in order: the cuts of the view for kind -1 with a 2D cut, then the
  // record's own cut, then the view's 2D cuts, and last the element's current cut for the kind.
  if (kind == -1 && cut2dSet) {
    OdDbObjectIdArray list;
    GetCutViewFormworkCuts(r.cutViewId, list);
    ToFormworkCuts3d(list);
    for (const OdDbObjectId& id : list) cuts.add(id, kUnnamed, -1);
    GetCut2dCoordSystem(r.formworkCut2dId, frame.origin, frame.x, frame.y, frame.z);
  } else if (!r.formworkCutId.isNull()) {
    int32_t type = -1;
    if (!FormworkCutFrame(r.formworkCutId, frame, &type)) return false;
    cuts.add(r.formworkCutId, kUnnamed, type);
  } else if (cut2dSet) {
    OdDbObjectIdArray list;
    GetCutViewFormworkCuts(r.cutViewId, list);
    for (const OdDbObjectId& id : list) cuts.add(id, kUnnamed, -1);
    frame.origin = UcsToWcs(OdGePoint3d::kOrigin);
    if (!SavedViewAxes(frame.x, frame.y, frame.z, false)) return false;
  } else {
    OdDbObjectId cutId;
    {
      PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
      if (formwork.openStatus() != eOk) return false;
      const YlRcFormwork* f = formwork.object();
      // Kinds outside -1 to 2 give a null id and end the preview with false.
      cutId = kind == -1 ? f->getActualCut()
              : kind == 0 ? f->getActualCutBend()
              : kind == 1 ? f->getActualCutLoop()
              : kind == 2 ? f->getActualCut3D()
                          : OdDbObjectId();
    }
    if (cutId.isNull()) return false;
    int32_t type = -1;
    // The name copy enters the list before the cut is opened, so the early return below still
    // frees it. The type is filled in afterwards at index 0, the sole entry in this branch.
    cuts.add(cutId, DupString(u"Cut"), -1);
    if (!FormworkCutFrame(cutId, frame, &type)) return false;
    cuts.types[0] = type;
  }
  // The axes go out before the shape is looked at, so the caller has them even when there is
  // nothing to draw.
  SetAxes(xAxis, frame.x);
  SetAxes(yAxis, frame.y);
  SetAxes(zAxis, frame.z);
  readObjects(&cuts.ids, &cuts.names, &cuts.values, &cuts.types, &frame.x, &frame.y, &frame.z, 2);

  if (!r.shapeDefined) return true;
  OdGePoint3dArray points;
  // The angles are worked on as copies and written back after the points are built; an early
  // return leaves the caller's values alone.
  double start = *startAngle, end = *endAngle;
  if (r.inputMethod == 0) {
    // Shape 56 is solved once as 1001 just to obtain its first vertex as the insert point. The
    // type is put back before the regular solve, which needs 56 again.
    if (r.shapeType == 56 && cut2dSet) {
      r.shapeType = 1001;
      const bool solved = SolveTypeShape(&r);
      r.shapeType = 56;
      // Only a run that succeeded has a first point to give.
      if (solved && g.vertices.length() > 0) g.insertPointUcs = g.vertices[0];
    }
    if (!SolveTypeShape(&r)) return true;
    // Without a 2D cut the matrix is reset to identity, since the shared state may still hold that
    // of an earlier bar.
    if (cut2dSet) ComputeBarInsertMatrix(&r, true);
    else g.insertMatrix = OdGeMatrix3d::kIdentity;
    bool cutSet = false;
    if (cut2dSet) {
      PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(r.formworkCut2dId, OdDb::kForRead);
      cutSet = cut2d.openStatus() == eOk;
    }
    // Alignment needs both a 2D cut that opens and kind -1; for the other kinds the points are
    // flattened into the UCS further down.
    const bool align = cutSet && kind == -1;
    switch (r.shapeType) {
      case 66:
      case 67: PreviewRing(frame, &r, start, end, points); break;
      case 103: PreviewSpringPlan(frame, &r, start, end, points); break;
      case 104: PreviewSpringSide(frame, &r, start, end, points); break;
      case 56: PreviewStirrupPair(frame, &r, start, end, points, cutSet, align); break;
      case 57:
      case 58: PreviewDoubleStirrup(frame, &r, start, end, points, cutSet, align); break;
      default: PreviewCatalogueShape(frame, &r, start, end, points, cutSet, align); break;
    }
  } else {
    // Recalculation applies to entered bars other than methods 2 and 3, and not when bendKind is
    // 2.
    const bool recalculate = !(r.inputMethod == 2 || r.inputMethod == 3 || r.bendKind == 2);
    PreviewEnteredBar(frame, &r, start, end, points, recalculate, r.formworkCut2dId, r.inputMethod == 3);
  }
  *startAngle = start;
  *endAngle = end;
  const bool toUcs = cut2dSet && r.inputMethod == 0 && kind != -1;
  for (OdGePoint3d p : points) {
    if (toUcs) {
      p = WcsToUcs(p);
      p.z = 0.0;
    }
    // The callback gets a local array that is gone after each round, so it must copy the three
    // numbers.
    double xyz[3] = {p.x, p.y, p.z};
    if (onPoint) onPoint(xyz);
  }
  return true;
}

}  // namespace

bool GetCutViewFormworkCuts(OdDbObjectId cutView, OdDbObjectIdArray& list) {
  PvReoDbObjectPointer<YlRcCutView> view(cutView, OdDb::kForRead);
  if (view.openStatus() != eOk) return false;
  OdArray<OdDbObjectId> ids;
  view.object()->getFormworkCuts2d(ids);
  // The ids are appended, so entries already in the caller's list stay.
  for (const OdDbObjectId& id : ids) list.append(id);
  return true;
}

void ToFormworkCuts3d(OdDbObjectIdArray& list) {
  OdDbObjectIdArray cuts3d;
  for (const OdDbObjectId& id : list) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut(id, OdDb::kForRead);
    // A cut that does not open is dropped: three ids with one failure become two, and positions no
    // longer match the input.
    if (cut.openStatus() == eOk) cuts3d.append(cut.object()->get3dCut());
  }
  list = cuts3d;
}

void GetCut2dCoordSystem(OdDbObjectId cut2dId, OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y,
                         OdGeVector3d& z) {
  // World axes are set first, so each return leaves a usable frame although no failure is
  // reported.
  origin = OdGePoint3d::kOrigin;
  x = OdGeVector3d::kXAxis;
  y = OdGeVector3d::kYAxis;
  z = OdGeVector3d::kZAxis;
  OdDbObjectId cut3d;
  {
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut(cut2dId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return;
    // The id is copied out so that the 2D cut is closed before the 3D cut is opened.
    cut3d = cut.object()->get3dCut();
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cut3d, OdDb::kForRead);
  if (cut.openStatus() == eOk) cut.object()->getCoordSystem(origin, x, y, z);
}

uint8_t BarPreview(int32_t kind, void (*onPoint)(double*), double* xAxis, double* yAxis, double* zAxis,
                   BarDialogParams* params, double* startAngle, double* endAngle) {
  // The callback is not tested here because it may be null; the cuts are then shown without points
  // being reported.
  if (!params || !xAxis || !yAxis || !zAxis || !startAngle || !endAngle) return false;
  // Kit errors and the bridge's scene-graph errors end here: the dialog only learns of a failed preview.
  try {
    return BuildPreview(kind, onPoint, xAxis, yAxis, zAxis, *params, startAngle, endAngle);
  } catch (...) {
    DebugTrace(u"Error in BarPreview");
    return false;
  }
}

namespace {

// The current element's cut list (closed again at once); false when the element does not open.
bool CurrentElementCuts(OdDbObjectIdArray& ids) {
  PvReoDbObjectPointer<YlRcFormwork> formwork(CallGetActualFormwork(), OdDb::kForRead);
  if (formwork.openStatus() != eOk) return false;
  const YlRcFormwork* f = formwork.object();
  // Copying the ids lets callers open the cuts for writing after the formwork is closed.
  for (OdUInt32 i = 0; i < f->lengthCut(); ++i) ids.append((*f)[i]);
  return true;
}

// "TMPCUT" over six characters, any case; a cut without a name is not temporary.
bool IsTemporaryCut(const char16_t* name) {
  static const char16_t kPrefix[] = u"TMPCUT";
  if (!name) return false;
  for (int i = 0; i < 6; ++i) {
    char16_t c = name[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    // A shorter name fails at its terminator, so the loop never reads past the end: "TMP" stops at
    // index 3, while "tmpcut12" passes.
    if (c != kPrefix[i]) return false;
  }
  return true;
}

// Hidden cuts shown (and their locked layers unlocked) for the length of a call: hidden and locked again
// however the call ends. A cut that no longer opens stays visible.
struct UnhiddenCuts {
  OdDbObjectIdArray cuts, layers;
  ~UnhiddenCuts() {
    // The cuts are hidden before their layers are locked again, as a cut on a locked layer does
    // not open for writing.
    for (const OdDbObjectId& id : cuts) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForWrite, true);
      if (cut.openStatus() == eOk) cut.object()->setVisibility(OdDb::kInvisible, true);
    }
    LockLayers(layers);
  }
  // False when the current element does not open.
  bool unhide() {
    OdDbObjectIdArray ids;
    if (!CurrentElementCuts(ids)) return false;
    for (const OdDbObjectId& id : ids) {
      OdDbObjectId layer;
      {
        // This read access ends with the block, so it does not stand in the way of the write
        // access below.
        PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
        if (cut.openStatus() != eOk) continue;
        layer = cut.object()->layerId();
      }
      // A layer is noted only if this call unlocked it, so layers the user left unlocked stay that
      // way. For two cuts on one layer the second finds it open, and it is noted once.
      if (IsLayerLocked(layer) && UnlockLayer(layer)) layers.append(layer);
      PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForWrite);
      // Cuts that were visible already are not noted, otherwise the destructor would hide them.
      if (cut.openStatus() != eOk || cut.object()->visibility() != OdDb::kInvisible) continue;
      cut.object()->setVisibility(OdDb::kVisible, true);
      cuts.append(id);
    }
    return true;
  }
};

// The document lock held for the length of a call.
struct DocumentLock {
  // The order of these members matters: document is initialised from manager, and the constructor
  // uses both.
  OvApDocManager* manager = ovDocManagerPtr();
  OvApDocument* document = manager ? manager->curDocument() : nullptr;
  // The last argument tells taking the lock (0) from releasing it (1).
  DocumentLock() { LockDocument(manager, document, 0); }
  ~DocumentLock() { LockDocument(manager, document, 1); }
};

// The element and its cuts handed to the viewer bridge for the view settings dialog.
bool ShowCutsInViewer(const OdGeVector3d* direction, int32_t visibleValue, int32_t hiddenValue,
                      bool includeFormwork, bool includeTemporary, const OdDbObjectIdArray& countAsHidden) {
  const OdDbObjectId formworkId = CallGetActualFormwork();
  PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
  if (formwork.openStatus() != eOk) return false;
  Library bridge;
  const ReadObjectsFn readObjects = LoadViewerBridge(bridge);
  if (!readObjects) return false;

  CutList list;
  // The element goes in first with value 3, and the direction filter below depends on it being at
  // index 0.
  if (includeFormwork) list.add(formworkId, kUnnamed, -1, 3);
  const YlRcFormwork* f = formwork.object();
  for (OdUInt32 i = 0; i < f->lengthCut(); ++i) {
    const OdDbObjectId id = (*f)[i];
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    const OdChar* name = cut.object()->getName();
    if (!includeTemporary && IsTemporaryCut(name)) continue;
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    cut.object()->getCoordSystem(origin, x, y, z);
    // UnhiddenCuts may already have made a cut visible, so its current state is not enough;
    // countAsHidden names those that were hidden before.
    const bool hidden = cut.object()->visibility() == OdDb::kInvisible || countAsHidden.contains(id);
    list.add(id, name && name[0] ? DupString(name) : kUnnamed, cut.object()->getType(),
             hidden ? hiddenValue : visibleValue, z);
  }
  // Keeps the cuts whose normal is perpendicular to the direction: for (0,0,1) a normal (1,0,0)
  // stays and (0,0,1) goes. Running backwards means a removal does not shift entries still to be
  // tested. With the element and three cuts, the indices are 3, 2 and 1, so the element is never
  // removed.
  if (direction)
    for (unsigned i = list.ids.length(); i-- > (includeFormwork ? 1u : 0u);)
      if (!list.normals[i].isPerpendicularTo(*direction)) list.removeAt(i);

  OdGeVector3d x, y, z;
  if (!SavedViewAxes(x, y, z, true)) return false;
  readObjects(&list.ids, &list.names, &list.values, &list.types, &x, &y, &z, 4);
  return true;
}

}  // namespace

// Temporary cuts are left out, and a null direction switches the filter off. Hidden and visible
// cuts both get value 6, so there is no need to pass the list of unhidden ones.
bool GetGLCutsNew(bool includeFormwork, const OdGeVector3d* direction) {
  try {
    UnhiddenCuts unhidden;
    if (!unhidden.unhide()) return false;
    return ShowCutsInViewer(direction, 6, 6, includeFormwork, false, OdDbObjectIdArray());
  } catch (...) {
    return false;
  }
}

bool VisibilityForGLNew(bool includeFormwork, int32_t visibleValue, int32_t hiddenValue) {
  try {
    // Declared before unhidden and therefore destroyed after it: the cuts are hidden and the
    // layers locked again while the document lock is still held.
    DocumentLock lock;
    UnhiddenCuts unhidden;
    if (!unhidden.unhide()) return false;
    return ShowCutsInViewer(nullptr, visibleValue, hiddenValue, includeFormwork, true, unhidden.cuts);
  } catch (...) {
    return false;
  }
}

// Changes the first cut whose name matches exactly, case included, and returns true. Without a
// match, with a null name or when the element does not open, the result is false.
bool SetVisibleCut(const char16_t* cutName, bool visible) {
  DocumentLock lock;
  OdDbObjectIdArray ids;
  if (!CurrentElementCuts(ids)) return false;
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForWrite);
    if (cut.openStatus() != eOk) continue;
    const OdChar* name = cut.object()->getName();
    if (!cutName || !name || std::u16string(name) != cutName) continue;
    cut.object()->setVisibility(visible ? OdDb::kVisible : OdDb::kInvisible, true);
    return true;
  }
  return false;
}

bool ShowCurrentCut() {
  // Loading the bridge comes first, so a missing bridge ends the call before any cut is changed.
  Library bridge;
  const ReadObjectsFn readObjects = LoadViewerBridge(bridge);
  if (!readObjects) return false;
  OdDbObjectId cutId;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(CallGetActualFormwork(), OdDb::kForRead);
    if (formwork.openStatus() != eOk) return false;
    cutId = formwork.object()->getActualCut();
  }
  PreviewFrame frame;
  bool hidden = false;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return false;
    // The state is remembered here and acted on after this block, once the read access is closed
    // and the cut can be opened for writing.
    hidden = cut.object()->visibility() == OdDb::kInvisible;
    cut.object()->getCoordSystem(frame.origin, frame.x, frame.y, frame.z);
  }
  if (hidden) {
    // On a locked layer the cut does not open for write: it is shown as it is.
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
    // Unlike the cuts held by UnhiddenCuts, this one stays visible after the call.
    if (cut.openStatus() == eOk) cut.object()->setVisibility(OdDb::kVisible, true);
  }
  CutList list;
  list.add(cutId, kUnnamed, -1);
  readObjects(&list.ids, &list.names, &list.values, &list.types, &frame.x, &frame.y, &frame.z, 3);
  return true;
}
