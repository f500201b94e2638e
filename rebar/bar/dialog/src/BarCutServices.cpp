/*
 * Answers dialog questions about the cuts of the current formwork element and changes which cut is
 * active for a given kind of view. Nearly every function opens the element that
 * CallGetActualFormwork names, walks its cut list and picks cuts by type, name or axis direction.
 * Nothing is cached between calls, so each one sees the drawing as it stands. The functions that
 * change the element first find the cut under read access and then write through a separate open.
 * Failures come back as false or 0, often with a debug trace.
 */
#include <memory>
#include <string>

#include "BarCutServices.h"
#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "DbSymbolTable.h"
#include "LayerLocks.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "win/module.h"

namespace {

using FormworkPointer = PvReoDbObjectPointer<YlRcFormwork>;
using CutPointer = PvReoDbObjectPointer<YlRcFormworkCut>;

// The current element opened in the mode; null after the trace (when given) when it cannot be.
std::unique_ptr<FormworkPointer> OpenCurrentFormwork(const char16_t* failure,
                                                     OdDb::OpenMode mode = OdDb::kForRead) {
  // The element stays open for as long as the returned pointer lives, so callers end its scope
  // before opening the element in another mode. A null failure text makes the attempt silent.
  auto formwork = std::make_unique<FormworkPointer>(CallGetActualFormwork(), mode);
  if (formwork->openStatus() == eOk) return formwork;
  if (failure) DebugTrace(failure);
  return nullptr;
}

// The active cut of the kind set, false for a kind that has none.
bool SetActiveCut(YlRcFormwork* formwork, int32_t kind, OdDbObjectId cut, bool flag) {
  const Formwork::ViewOps op = static_cast<Formwork::ViewOps>(flag ? 1 : 0);
  switch (kind) {
    case -1: formwork->setActualCut(cut, op); return true;
    case 0: formwork->setActualCutBend(cut, op); return true;
    case 1: formwork->setActualCutLoop(cut, op); return true;
    case 2: formwork->setActualCut3D(cut, op); return true;
    default: DebugTrace(u"Invalid parameter"); return false;
  }
}

// Visits the openable cuts in order; a visitor returning true ends the walk.
template <class Visit>
void ForEachCut(const YlRcFormwork* formwork, Visit visit, bool traceFailures = true) {
  // Null ids and cuts that do not open are passed over. Each cut pointer lives for one pass only,
  // so a visitor has to keep the id, not the pointer.
  for (OdUInt32 i = 0; i < formwork->lengthCut(); ++i) {
    const OdDbObjectId id = (*formwork)[i];
    if (id.isNull()) continue;
    CutPointer cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) {
      if (traceFailures) DebugTrace(u"Cannot open an object");
      continue;
    }
    if (visit(id, cut)) return;
  }
}

// View bits 1, 2 and 4 stand for cut types 0, 1 and 2. A combined mask such as 3 gives -1.
int32_t CutTypeOfViewBit(int32_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : -1; }

}  // namespace

// A layer that cannot be opened counts as locked.
bool IsLayerLocked(OdDbObjectId layerId) {
  PvReoDbObjectPointer<OdDbLayerTableRecord> layer(layerId, OdDb::kForRead);
  return layer.openStatus() != eOk || layer.object()->isLocked();
}

// A type gets its bit only when exactly one openable cut has it. With one cut of type 0, two of
// type 1 and one of type 2, and no direction, the mask is 1 + 4 = 5. The mask is cleared first, so
// it is 0 when the element does not open.
int32_t IsEnableView(int32_t* mask, const OdGeVector3d* direction) {
  if (mask) *mask = 0;
  const auto formwork = OpenCurrentFormwork(u"Cannot open an object");
  if (!formwork) return 0;
  int32_t counts[3] = {0, 0, 0};
  ForEachCut(formwork->object(), [&](OdDbObjectId, CutPointer& cut) {
    const int32_t type = cut.object()->getType();
    if (type >= 0 && type < 3) ++counts[type];
    return false;
  });
  // One axis per cut type, in type order. A direction along Z is not perpendicular to the first
  // axis, so it rules out type 0 and leaves at most bits 2 and 4.
  const OdGeVector3d axes[3] = {OdGeVector3d::kZAxis, OdGeVector3d(0, -1, 0), OdGeVector3d::kXAxis};
  int32_t bits = 0;
  for (int type = 0; type < 3; ++type)
    if (counts[type] == 1 && (!direction || direction->isPerpendicularTo(axes[type]))) bits |= 1 << type;
  if (mask) *mask = bits;
  return 1;
}

// The first cut of the type wins. The inner block closes the element after the search, before it
// is opened again for writing; without a match it is never opened for writing.
bool ActivateCutOfType(int32_t kind, int32_t type, bool flag) {
  OdDbObjectId found;
  {
    const auto formwork = OpenCurrentFormwork(u"Cannot open an object");
    if (!formwork) return false;
  ForEachCut(formwork->object(), [&](OdDbObjectId id, CutPointer& cut) {
    if (cut.object()->getType() != type) return false;
    found = id;
    return true;
  });
  }
  if (found.isNull()) return false;
  const auto writable = OpenCurrentFormwork(u"Cannot open an object", OdDb::kForWrite);
  return writable && SetActiveCut(writable->object(), kind, found, flag);
}

bool Pudorys(int32_t kind, bool flag) { return ActivateCutOfType(kind, 0, flag); }
bool Narys(int32_t kind, bool flag) { return ActivateCutOfType(kind, 1, flag); }
bool Bokorys(int32_t kind, bool flag) { return ActivateCutOfType(kind, 2, flag); }

// A non-null id is enough here; the cut itself is not opened.
bool CurrentViewExists(int32_t kind) {
  const auto formwork = OpenCurrentFormwork(u"Cannot open an object");
  if (!formwork) return false;
  const YlRcFormwork* f = formwork->object();
  switch (kind) {
    case -1: return !f->getActualCut().isNull();
    case 0: return !f->getActualCutBend().isNull();
    case 1: return !f->getActualCutLoop().isNull();
    case 2: return !f->getActualCut3D().isNull();
    default: DebugTrace(u"Invalid parameter"); return false;
  }
}

// Takes a single bit of the mask that IsEnableView builds. Cuts without a name are passed over, a
// null buffer only asks whether a named cut exists, and the buffer stays untouched when the result
// is 0.
int32_t GetCutName(int32_t viewBit, char16_t* buffer) {
  const auto formwork = OpenCurrentFormwork(u"Cannot open object");
  if (!formwork) return 0;
  const int32_t type = CutTypeOfViewBit(viewBit);
  int32_t result = 0;
  ForEachCut(formwork->object(), [&](OdDbObjectId, CutPointer& cut) {
    const OdChar* name = cut.object()->getName();
    if (!name || !name[0] || cut.object()->getType() != type) return false;
    if (buffer) CopyCutName(name, buffer);
    result = 1;
    return true;
  });
  return result;
}

// The index counts listed names, not cuts. For cuts A, TMP1, B the active cut B gives 1 and TMP1
// gives 1 - 1 = 0; a TMP cut ahead of all listed ones gives -1, as does no active cut.
bool CutNames(void (*onName)(const char16_t*), int32_t* index) {
  const auto formwork = OpenCurrentFormwork(u"Cannot open an object");
  if (!formwork) return false;
  const OdDbObjectId active = formwork->object()->getActualCut();
  int32_t found = -1, passed = 0;
  ForEachCut(formwork->object(), [&](OdDbObjectId id, CutPointer& cut) {
    const OdChar* name = cut.object()->getName();
    const bool listed = name && name[0] && std::char_traits<char16_t>::compare(name, u"TMP", 3) != 0;
    // An active cut that is not listed selects the last listed one before it.
    if (id == active) found = listed ? passed : passed - 1;
    if (listed) {
      if (onName) onName(name);
      ++passed;
    }
    return false;
  });
  if (index) *index = found;
  return true;
}

bool SetCurrentView(int32_t kind, const char16_t* name, bool flag) {
  OdDbObjectId layer;
  {
    const auto formwork = OpenCurrentFormwork(nullptr);
    if (!formwork) return false;
    layer = formwork->object()->layerId();
  }
  // The layers unlocked for the call are locked again however it ends.
  struct Relock {
    OdDbObjectIdArray ids;
    ~Relock() { LockLayers(ids); }
  } relock;
  // Only layers this call itself unlocked are remembered, so layers that were already unlocked
  // stay so. The list is declared before the write pointer below and is therefore destroyed after
  // it: the element is closed before its layer is locked again.
  const auto unlockFor = [&](const OdDbObjectId& id) {
    if (IsLayerLocked(id) && UnlockLayer(id)) relock.ids.append(id);
  };
  unlockFor(layer);
  const auto formwork = OpenCurrentFormwork(nullptr, OdDb::kForWrite);
  if (!formwork) return false;
  YlRcFormwork* f = formwork->object();
  // A hidden element is shown only after the warning has been answered; answers -1 and 2 end the
  // call before visibility or active cut change.
  if (f->visibility() == OdDb::kInvisible) {
    HMODULE library = LoadLibraryW(u"PvReoSetView.dll");
    if (!library) {
      ShowMessageById(5068, 16);
      return false;
    }
    typedef int32_t (*ElementWarningFn)(HWND, int32_t);
    const auto warning = reinterpret_cast<ElementWarningFn>(GetProcAddress(library, "ElementWarning"));
    if (!warning) {
      DebugTrace(u"Cannot find function 'ElementWarning'");
      FreeLibrary(library);
      return false;
    }
    const int32_t answer = warning(nullptr, 0);
    FreeLibrary(library);
    if (answer == -1) DebugTrace(u"Error in ElementWarning");
    if (answer == -1 || answer == 2) return false;
    f->setVisibility(OdDb::kVisible, true);
  }
  OdDbObjectId cutId;
  // Each visited cut has its layer unlocked before the names are compared, so the match can then
  // be opened for writing. Layers of the cuts passed on the way are locked again at the end too.
  ForEachCut(f, [&](OdDbObjectId id, CutPointer& cut) {
    unlockFor(cut.object()->layerId());
    const OdChar* cutName = cut.object()->getName();
    if (!name || !cutName || std::u16string(cutName) != name) return false;
    cutId = id;
    return true;
  }, false);
  if (cutId.isNull()) return false;
  {
    CutPointer cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() == eOk) cut.object()->setVisibility(OdDb::kVisible, true);
  }
  return SetActiveCut(f, kind, cutId, flag);
}

// Unlike the shared walk, a cut that does not open ends this one with false, after earlier cuts
// have already been reported. Nameless cuts are reported with an empty text, whereas CutNames
// leaves them out, so positions in the two lists can differ. The vector is a local and valid only
// during the callback.
bool CutsWithVectors(void (*onCut)(const char16_t*, const OdGeVector3d*)) {
  const auto formwork = OpenCurrentFormwork(u"Cannot open an object");
  if (!formwork) return false;
  const YlRcFormwork* f = formwork->object();
  for (OdUInt32 i = 0; i < f->lengthCut(); ++i) {
    const OdDbObjectId id = (*f)[i];
    if (id.isNull()) continue;
    CutPointer cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) return false;
    const OdChar* name = cut.object()->getName();
    if (name && std::char_traits<char16_t>::compare(name, u"TMP", 3) == 0) continue;
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    cut.object()->getCoordSystem(origin, x, y, z);
    if (onCut) onCut(name ? name : u"", &z);
  }
  return true;
}

// At least two cuts must stand at right angles to the active cut of the kind; any kind outside 0
// to 2 uses the actual cut. With an active normal along Z, cuts with normals along X and Y give 2
// and true, while a parallel cut adds nothing.
bool VisButtonEnabled(int32_t kind) {
  const auto formwork = OpenCurrentFormwork(u"Cannot open an object");
  if (!formwork) return false;
  const YlRcFormwork* f = formwork->object();
  const OdDbObjectId reference = kind == 0   ? f->getActualCutBend()
                                 : kind == 1 ? f->getActualCutLoop()
                                 : kind == 2 ? f->getActualCut3D()
                                             : f->getActualCut();
  OdGeVector3d normal;
  {
    CutPointer cut(reference, OdDb::kForRead);
    if (cut.openStatus() != eOk) return false;
    OdGePoint3d origin;
    OdGeVector3d x, y;
    cut.object()->getCoordSystem(origin, x, y, normal);
  }
  int count = 0;
  ForEachCut(f, [&](OdDbObjectId, CutPointer& cut) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    cut.object()->getCoordSystem(origin, x, y, z);
    if (z.isPerpendicularTo(normal)) ++count;
    return false;
  }, false);
  return count >= 2;
}

bool ReverseCamera(OdDbObjectId cutViewId) {
  try {
    if (cutViewId.isNull()) return false;
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    if (view.openStatus() != eOk) {
      DebugTrace(u"Cannot open YlRcCutView");
      return false;
    }
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    view.object()->getCoordSystem(origin, x, y, z);
    // True for every view whose z axis does not point along +Z, side views as well as views from
    // below.
    return !z.isCodirectionalTo(OdGeVector3d::kZAxis);
  } catch (...) {
    return false;
  }
}
