// The dialog step of an edit: the dialog of the edit dialog library or the segment step that a mode runs,
// and its answer as the result the edit entry applies.
#include "EditEngine.h"
#include "sds.h"

namespace {

// 37 in the whole-mark modes, 36 in the selected-bar modes, for a step that changed the bar.
int32_t appliedTo(int32_t mode, int32_t answer) {
  if (answer != 1) return kEditNothing;
  return mode <= 5 ? kEditWholeMark : kEditSelectedBars;
}

void* mainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return window;
}

}  // namespace

void NoRefresh() {}

int32_t RunLengthEditor(BarEditParams& params, int32_t segmentIndex) {
  SegmentEditContext data;
  SegmentDialogParams dialog;
  if (segmentIndex != -1) data.segmentNumber = segmentIndex;
  data.refId = params.objectId;
  if (!SaveDefinitionCopy(data.refId)) return 0;
  if (CollectSegmentEdit(dialog, data, true) != 1) return -1;
  data.refresh = NoRefresh;
  return RunSegmentLengthStep(dialog, data, true) == 1 ? 1 : kEditNothing;
}

int32_t RunAngleEditor(BarEditParams& params) {
  SegmentEditContext data;
  SegmentDialogParams dialog;
  data.refId = params.objectId;
  if (!SaveDefinitionCopy(data.refId)) return -1;
  if (CollectSegmentEdit(dialog, data, true) != 1) return -1;
  data.refresh = NoRefresh;
  AskBaseAngle(data);
  return RunSegmentAngleStep(dialog, data, true) == 1 ? 1 : kEditNothing;
}

int32_t RunEditDialog(BarEditParams& params, int32_t mode, int32_t segmentIndex) {
  EditDialogTable dialogs;
  switch (mode) {
    case 0:
      return dialogs.barEdit ? dialogs.barEdit(&params) : kEditNothing;
    case 2:
    case 6:
      if (!params.canEditLengths) return kEditNothing;
      return appliedTo(mode, RunLengthEditor(params, segmentIndex));
    case 3:
    case 7:
      return appliedTo(mode, RunAngleEditor(params));
    case 4:
    case 8:
      if (!dialogs.anchorDlg) return kEditNothing;
      return appliedTo(mode, dialogs.anchorDlg(mainWindow(), params.objectId, params.barDiameter, &params.anchor));
    case 5:
    case 9:
      if (!dialogs.vertexDlg) return kEditNothing;
      return appliedTo(mode, dialogs.vertexDlg(mainWindow(), params.objectId, &params));
    case 11:
      // The ring overlap dialog answers as the property sheet does.
      return dialogs.ringOverlapDlg ? dialogs.ringOverlapDlg(mainWindow(), params.objectId, &params) : kEditNothing;
    default:
      return kEditNothing;
  }
}
