// The modeless segment editor: the dialog of PvReoEdit.dll shows the picked segment, the user switches
// between length, angle, anchorage and shift, and every change lies in one undo group that Cancel takes back.
// Also the anchorage step and its straight extension of a bar end.
#include "EditEngine.h"
#include "OvView.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "SegmentShared.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "sds.h"
#include "win/module.h"

using namespace segsteps;

namespace {

using SegmentsDlgFn = int32_t (*)(SegmentDialogParams*);
using UpdateSegmentsFn = void (*)();

void undo(const char16_t* option) { sds_command(RTSTR, u"._undo", RTSTR, option, RTNONE); }

// The dialog library for the length of one editor run; freed on every way out.
struct SegmentDialogLibrary {
  SegmentDialogLibrary() : module(LoadLibraryW(u"PvReoEdit.dll")) {}
  ~SegmentDialogLibrary() {
    if (module) FreeLibrary(module);
  }
  SegmentDialogLibrary(const SegmentDialogLibrary&) = delete;
  SegmentDialogLibrary& operator=(const SegmentDialogLibrary&) = delete;
  void release() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }
  HMODULE module;
};

int32_t runStep(SegmentDialogParams& params, SegmentEditContext& data) {
  switch (params.editKind) {
    case SegmentDialogParams::kLength: return RunSegmentLengthStep(params, data, false);
    case SegmentDialogParams::kAngle: return RunSegmentAngleStep(params, data, false);
    case SegmentDialogParams::kAnchorage: return RunAnchorageStep(params, data);
    case SegmentDialogParams::kShift: return RunSegmentShiftStep(params, data);
    // The dialog knows no other kind: the editing ends with what was done.
    default: return 1;
  }
}

// The ends of the bar as it is now drawn where it was picked, each with its outward direction.
bool barEnds(const SegmentEditContext& data, OdGePoint3d& start, OdGeVector3d& startDirection, OdGePoint3d& end,
             OdGeVector3d& endDirection) {
  OdDbObjectId definitionId;
  if (!DefinitionOfEditTarget(definitionId, data)) return false;
  YlRcBarVertexArray vertices;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return false;
    definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  const int32_t n = vertices.length();
  if (n < 2) return false;
  const OdGeMatrix3d& m = data.pickedInCut ? data.cutMatrix : data.refMatrix;
  const auto at = [&](int32_t i) { return ToDrawing(vertices[i]->point).transformBy(m); };
  start = at(0);
  end = at(n - 1);
  startDirection = start - at(1);
  endDirection = end - at(n - 2);
  if (!startDirection.isZeroLength()) startDirection.normalize();
  if (!endDirection.isZeroLength()) endDirection.normalize();
  return true;
}

}  // namespace

bool RunSegmentEditor(const OdDbObjectId& id) {
  SegmentDialogLibrary library;
  if (!library.module) {
    ShowMessageById(5068, 16);
    return false;
  }
  const auto open = reinterpret_cast<SegmentsDlgFn>(GetProcAddress(library.module, "EditBarSegmentsDlg"));
  SegmentEditContext data;
  const auto update = reinterpret_cast<UpdateSegmentsFn>(GetProcAddress(library.module, "UpdateSegmentsDlg"));
  if (!open || !update) {
    ShowMessageById(5068, 16);
    return false;
  }
  data.refId = id;
  if (!SaveDefinitionCopy(id)) return false;
  SegmentDialogParams params;
  if (CollectSegmentEdit(params, data, false) != 1) return false;
  data.refresh = update;
  params.shiftDistance = 0.0;
  params.flags &= ~SegmentDialogParams::kShiftEditable;

  undo(u"_begin");
  sds_getmainhwnd(&params.mainWindow);
  params.viewWindow = sds_getviewhwnd();
  params.editKind = SegmentDialogParams::kLength;
  EditModuleState& state = EditState();
  const int32_t savedStart = state.addedAtStart, savedEnd = state.addedAtEnd;
  // A refused dialog (one open already, no window) would leave the steps waiting for a dialog that does not
  // exist: the editor ends at once.
  if (open(&params) != 1) {
    library.release();
    undo(u"_end");
    return false;
  }
  int32_t result = 0;
  do {
    if (params.editKind == SegmentDialogParams::kAnchorage && !data.changed)
      params.flags &= ~SegmentDialogParams::kOkAllowed;
    else
      params.flags |= SegmentDialogParams::kOkAllowed;
    update();
    // A change may have given the bar a definition of its own: the next step reads that one.
    OdDbObjectId current;
    if (DefinitionOfEditTarget(current, data)) data.defId = current;
    result = runStep(params, data);
  } while (result == 2);
  params.dialogState = SegmentDialogParams::kClosed;
  update();
  library.release();
  undo(u"_end");
  if (result != 0) return true;

  undo(u"1");
  PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
  if (reference.openStatus() != eOk) return false;
  reference.object()->barCutChange(nullptr, false);
  state.addedAtStart = savedStart;
  state.addedAtEnd = savedEnd;
  ovRedrawAll();
  return true;
}

// ---- the anchorage step

int32_t ExtendBarEnd(double length, SegmentEditContext& data, bool atStart) {
  YlRcBarVertexArray vertices;
  if (!ReadEditedVertices(data, vertices)) return RTERROR;
  const int32_t n = vertices.length();
  if (n < 2) return RTERROR;
  const int32_t end = atStart ? 0 : n - 1, next = atStart ? 1 : n - 2;
  // An arc at the end is not lengthened; the anchorage still counts as applied.
  if (vertices[end]->arcStart) return RTNORM;
  OdGeVector3d extension = vertices[end]->point - vertices[next]->point;
  if (extension.isZeroLength()) return RTERROR;
  extension = extension.normal() * length;
  extension.transformBy(data.refMatrix);
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
    if (reference.openStatus() != eOk) return RTERROR;
    OdArray<int32_t> indices;
    indices.append(end);
    Stretch(reference.object(), indices, extension, data.planeNormal);
    reference.object()->barCutChange(nullptr, false);
  }
  // The end that grew has no cover at the formwork any more.
  OdDbObjectId definitionId;
  if (!DefinitionOfEditTarget(definitionId, data)) return RTERROR;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return RTERROR;
  const OdGeVector3d none;
  const double zero = 0.0;
  definition.object()->setCover(atStart ? &none : nullptr, atStart ? nullptr : &none, atStart ? &zero : nullptr,
                                atStart ? nullptr : &zero, true, nullptr, nullptr, nullptr);
  return RTNORM;
}

int32_t ApplyAnchorage(SegmentDialogParams& params, SegmentEditContext& data) {
  if (params.anchorageVariant == 0) return ExtendBarEnd(params.anchorageLength, data, data.startEndPicked != 0);
  AnchorAlongFormwork(params, data);
  RefreshMatrices(data);
  PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
  if (reference.openStatus() != eOk) return RTERROR;
  reference.object()->barCutChange(nullptr, false);
  if (YlRcBarRowReference* row = YlRcBarRowReference::cast(reference.object()).get()) row->corrInsPoint();
  return RTNORM;
}

int32_t RunAnchorageStep(SegmentDialogParams& params, SegmentEditContext& data) {
  const std::u16string prompt = u"\n" + TextOf(6024);
  AnchorJig jig;
  // The dialog's line feed ends the drag as no input, whatever the drag's controls.
  jig.setEnterAnswersNull(true);
  OdGePoint3d start, end;
  OdGeVector3d startDirection, endDirection;
  barEnds(data, start, startDirection, end, endDirection);
  for (;;) {
    const int32_t result =
        RunAnchorJig(jig, start, startDirection, end, endDirection, &data, &params, prompt.c_str());
    if (result == RTNONE) {
      if (params.dialogState == SegmentDialogParams::kRequest && params.editKind != SegmentDialogParams::kAnchorage)
        return 2;
      if (params.dialogState == SegmentDialogParams::kFinished) return 1;
      if (params.dialogState == SegmentDialogParams::kClosed) return 0;
      continue;
    }
    // Esc (also what a host answers once its script has run out) ends the step as cancelled; asking again
    // would never end.
    if (result != RTNORM) {
      params.dialogState = SegmentDialogParams::kClosed;
      CallRefresh(data);
      return 0;
    }
    if (params.anchorageLength <= 0.0) continue;
    data.startEndPicked = jig.startChosen() ? 1 : 0;
    if (ApplyAnchorage(params, data) == RTNORM) {
      params.flags |= SegmentDialogParams::kOkAllowed;
      CallRefresh(data);
      data.changed = 1;
    }
    RefreshMatrices(data);
    barEnds(data, start, startDirection, end, endDirection);
  }
}
