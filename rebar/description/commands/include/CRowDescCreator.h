// The working object of one run of the row description (one described cut or one re-described row
// dimension): the described cuts and their split into parts, the row description dialog beside the
// drags and the record it shares with them, the layers, the droop-scheme look, the settings a
// re-described dimension hands on, and the row description mask, split at its first backslash, which the
// description jig takes again after the row parameters were edited. The running creator is found through
// `running`.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"
#include "RowDescDialogData.h"
#include "SchemeCutParam.h"
#include "TZDataIteming.h"
#include "win/types.h"

class PVREODESCRIPTION_API CRowDescCreator {
public:
  static constexpr int kMaskCapacity = 100;  // characters with the terminator

  // Becomes the running creator.
  CRowDescCreator();
  CRowDescCreator(const CRowDescCreator&) = delete;
  CRowDescCreator& operator=(const CRowDescCreator&) = delete;
  // No creator runs afterwards.
  virtual ~CRowDescCreator();

  // The creator of the run in progress; null between runs.
  static CRowDescCreator* running();

  // The row mask of the current bar drawing settings: the part before its first backslash to
  // `upperMask`, the rest to `lowerMask` (empty without a backslash); a longer part is cut at 99
  // characters. Both stay empty when the settings give no mask.
  void loadRowMask();

  // The bars of the row cut `cuts[0]` split into parts that one dimension each covers: runs of parallel
  // bars on a line or an arc, and fans of bars whose lines meet in one point (parts merged into one when
  // there is no fan). 0; 3 for single cuts; 353 (after text 6353, or 6354 for a bent bar out of the
  // drawing plane) when there is no part; the status of a failed open. Sets the module's row-cut offset.
  int32_t splitRowIntoParts();

  // Whether the row description dialog is open beside the drawing.
  bool dialogIsOpen() const { return dialogData.dialogOpen != 0; }

  // The run on a picked cut: a row cut split into parts, single cuts of its mark collected and
  // confirmed, then the placing of the parts beside the dialog. 0, 353 when refused or nothing to do,
  // else the status of the step that failed.
  int32_t describeCut(const OdDbObjectId& cut);
  // The run on a picked row dimension: a new one over its bars with its settings, the old one erased
  // once the placing starts. The dimension's open status, else 0.
  int32_t redescribe(const OdDbObjectId& dimension);

  // The row description dialog, loaded and opened beside the drawing; false when it is open already or
  // the library or its export is missing (5068, 5024).
  bool openDialog();
  // The dialog takes the record again, while it is open.
  void updateDialog();
  // Ends a dialog still open and frees the library; false without a library or when its end is missing.
  bool closeDialog();
  // The dialog's five layer names made into `layerIds`; false without the dialog library or its layers.
  bool makeLayers();
  // The preview callback of the dialog: the row mask's two lines for the first cut, the first "&B" of
  // each replaced by the record's bar count.
  static int32_t refreshPreview(char16_t* upper, char16_t* lower, void* context, RowDescDialogData* record);

  // One bubble per segment of the dimension, dragged beside it; `previous` carries the last description
  // placed from part to part. 0 when done or a drag was cancelled, else the status of a failed open.
  int32_t placeDescriptions(const OdDbObjectId& dimension, OdDbObjectId& previous, bool radial);
  // The parts dragged one after another (the dialog open), each with its descriptions, the description
  // type applied and droop schemes drawn. 0, or the result of the description type's action.
  int32_t placeParts();
  // Hides the bars the description type of the new dimension asks for; 0, 353 when a selection was
  // refused, else the dimension's answer.
  int32_t applyDescriptionType(const OdDbObjectId& dimension);
  // The droop schemes of the dimension's isolated visible bars (its first visible one when there is
  // none): 0; 12 (5068 shown when the file is missing) without the scheme plug-in or its export.
  int32_t drawDroopSchemes(const OdDbObjectId& dimension);
  // The single cuts of the first one's mark and direction the user selects, appended to `cuts`. 0, 353
  // when the selection was refused, or the first cut's open status.
  int32_t collectMatchingCuts();
  // The cuts highlighted while the user answers 6357: 0 for Yes, else 353.
  int32_t confirmCuts();
  // The cuts sorted along the row, descending, as the one part.
  void makeOnePart();

  bool isRowCut = false;    // the first cut holds a whole row
  bool fixedLength = true;  // its definition is no free-length item
  bool isYard = false;
  OdDbObjectIdArray cuts;    // a row cut alone, or single cuts in row order
  OdArray<int32_t> bounds;   // part k covers the bars from bounds[k] to bounds[k + 1]
  OdArray<uint8_t> radialPart;
  OdArray<uint8_t> curvedPart;
  HMODULE dialogLibrary = nullptr;  // the dialog library while it is loaded
  int32_t result = 0;
  SchemeCutParam schemeCutParams;
  RowDescDialogData dialogData{};
  OdDbObjectId layerIds[5];  // key words 8, 8, 11, 7 and 12; the last is the dimension's layer
  TZDataItemingBar itemBar;
  TZDataItemingNet itemNet;
  bool takeOverSettings = false;  // itemBar and itemNet hold a re-described dimension's settings
  char16_t upperMask[kMaskCapacity] = {};
  char16_t lowerMask[kMaskCapacity] = {};

private:
  int32_t placeInsideDialog();
  int32_t hideAllBut(const OdDbObjectId& dimension, bool keepInner);
  int32_t pickKeptBars(const OdDbObjectId& dimension, bool keepInner);
  OdDbObjectId m_replaced;  // the dimension a re-description replaces, erased when the placing starts
};

// The commands of the row description and the description content, as the command table starts them.
extern "C" PVREODESCRIPTION_API void RowDesc_cmd();
extern "C" PVREODESCRIPTION_API void ContDescModi_cmd(void* unused);
extern "C" PVREODESCRIPTION_API void ModiCompDesc_cmd(void* unused);
