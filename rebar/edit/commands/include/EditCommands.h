// The row distance, edit-any-selection and drawing explode commands of PvReoEdit.orx, and the scheme edit:
// the state one scheme edit keeps, its operations and the callbacks the scheme editor of PvReoEdit.dll
// calls by name. Everything runs on the host's main thread inside a command.
#pragma once

#include <cstdint>
#include <string>

#include "BarEditParams.h"
#include "DbObjectId.h"
#include "EditEngine.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "RxObject.h"

class YlRcBarDefinition;

// ---- the row distance command
// Whether the row (a row reference or a row cut) may have its distances edited: in the view plane, its
// definition open and no free-length item unless the row varies.
PVREOEDIT_API bool IsRowForDistances(const OdDbObjectId& id);
// Why the row may not: the text that tells the user (not a row, bars flat in the view, free lengths), 0 when
// it may.
PVREOEDIT_API int32_t RowDistancesRefusal(const OdDbObjectId& id);
// The row distance editor of the bar plug-in: 1 in its low byte when the distances changed.
using ChangeRowDistFn = int32_t (*)(OdDbObjectId);
// The command after its binding: the pick-first row or the rows the user picks, until one passes, a cancel
// or a pick that cannot be made; the row handed to the editor, put back when the editor answers 0.
// The pick is the engine's PickRowForDistances unless a test gives its own.
using RowPickFn = int32_t (*)(const char16_t* prompt, OdDbObjectId& picked);
PVREOEDIT_API void RunRowDistances(ChangeRowDistFn changeRowDist, RowPickFn pick = PickRowForDistances);

// ---- the edit-any-selection command
// What a selection is, by the first class each entity is an instance of.
enum class EditKind : int32_t {
  kNone = 0,
  kFormwork,
  kFormworkCut,
  kFormworkCut2d,
  kBars,
  kCutView,
  kBarCuts,
  kDescription,
  kRowDimension,
  kScheme,
  kTable,
};
// The selection sorted: the entities to edit (those that open and lie on unlocked layers), their kind, how
// many match it, whether it is mixed (kinds differ, or something that is no rebar object), whether an entity
// was passed over for a locked layer, and the row flag of the single-entity edit.
struct PVREOEDIT_API EditSelectionPlan {
  OdArray<OdDbObjectId> ids;
  EditKind kind = EditKind::kNone;
  int32_t counted = 0;
  bool mixed = false;
  bool lockedSkipped = false;
  bool singleRow = false;  // the first entity of the kind is a row reference or a row cut
};
PVREOEDIT_API EditKind EditKindOf(const OdDbObject* object);
PVREOEDIT_API EditSelectionPlan ClassifyEditSelection(const OdArray<OdDbObjectId>& selection);
// The module and export the plan goes to (null module: this plug-in's bar edit engine); null for none.
PVREOEDIT_API const char16_t* EditModuleOf(EditKind kind);
PVREOEDIT_API const char* EditExportOf(EditKind kind, bool single);
// Runs the plan: the editor of its kind, or the general property edit of a mixed selection.
PVREOEDIT_API void RunEditPlan(const EditSelectionPlan& plan);
// Colour, layer, linetype and linetype scale of all the entities in the formwork edit sheet; true when the
// sheet was accepted.
PVREOEDIT_API bool RunGeneralPropertyEdit(const OdArray<OdDbObjectId>& ids);

// ---- the drawing explode command
// What one explode did: objects exploded, pieces added, objects erased, objects left because their explode
// or the append of their pieces failed.
struct PVREOEDIT_API ExplodeCounts {
  int32_t exploded = 0;
  int32_t pieces = 0;
  int32_t erased = 0;
  int32_t kept = 0;
  int32_t hidden = 0;
};
// Everything after the confirmation: PROXYGRAPHICS 1, the formwork hidden, the rebar objects of model space
// exploded into plain entities.
PVREOEDIT_API ExplodeCounts ExplodeDrawing();

// ---- the scheme edit
// What one scheme edit keeps between the editor's callbacks; one per loaded module.
struct PVREOEDIT_API SchemeEditState {
  OdDbObjectId schemeId;
  OdDbObjectId referenceId;                    // the temporary, invisible reference
  YlRcBarDefinition* workingDefinition = nullptr;  // outside the database, owned here
  OdGePoint3d referencePoint;                  // world
  double lastReferenceAngle = 0.0;             // radians
  const BarEditParams* untouched = nullptr;    // inside the edit's BarEditWork
  OdGeMatrix3d schemeMatrix;                   // definition to scheme, as last read
  OdGeMatrix3d savedSchemeMatrix;              // where RestoreScheme puts the scheme back
  OdArray<SegmentInfo> segments;
  // Kept at the first live change for a cancel (RestoreScheme): the mark's definition as it was (the
  // temporary reference stands for every bar of a mark without bars in its cuts, so a change reshapes the
  // definition in place), outside the database; and the last mark number then (a change of a mark with
  // bars gives the reference a new mark, which no bar keeps after a cancel).
  OdDbObjectId storedDefinitionId;
  OdRxObjectPtr storedDefinition;
  int32_t lastMarkBefore = -1;
};
PVREOEDIT_API SchemeEditState& SchemeState();
// Back to the state of a freshly loaded module (the working definition and the kept definition deleted).
PVREOEDIT_API void ResetSchemeState();

PVREOEDIT_API bool RunSumBarEdit(BarEditParams* record);
PVREOEDIT_API bool SelectSchemeObjects(OdArray<OdDbObjectId>& ids, uint8_t implied);
PVREOEDIT_API bool IsBarScheme(const OdDbObjectId& id);
PVREOEDIT_API bool IsSchemeEditable(const OdDbObjectId& schemeId);
// The working copy: a ring from a ring, a binder from anything else, under the mark "0"; the caller owns it.
PVREOEDIT_API YlRcBarDefinition* MakeWorkingDefinition(const YlRcBarDefinition& definition);
PVREOEDIT_API bool LoadWorkingDefinition(const OdDbObjectId& definitionId, YlRcBarDefinition*& out);
PVREOEDIT_API bool SetSchemeTempDef(YlRcBarDefinition* definition, const OdDbObjectId& schemeId);
PVREOEDIT_API bool ClearSchemeTempDef(const OdDbObjectId& schemeId);
PVREOEDIT_API bool GetSchemeDefinition(const OdDbObjectId& schemeId, OdGeMatrix3d& matrix, OdDbObjectId& definitionId);
PVREOEDIT_API bool CollectSegmentInfo(const OdDbObjectId& schemeId, BarEditParams* record, const OdGePoint3d* point);
PVREOEDIT_API bool StoreSchemeAxes(BarEditWork* work, const OdDbObjectId& schemeId);
PVREOEDIT_API bool PrepareSchemeEdit(const OdDbObjectId& schemeId, BarEditParams* record, BarEditWork* work,
                                     const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool GetSchemeMatrix(const OdDbObjectId& schemeId, OdGeMatrix3d& matrix);
PVREOEDIT_API bool MoveSchemeBack(const OdDbObjectId& schemeId, const OdGeMatrix3d& a, const OdGeMatrix3d& b);
PVREOEDIT_API bool RefreshScheme(const OdDbObjectId& schemeId);
PVREOEDIT_API int32_t RestoreScheme(const OdDbObjectId& schemeId);
PVREOEDIT_API int32_t CommitSchemeEdit(void* unused1, void* unused2, const OdDbObjectId& schemeId,
                                       BarEditParams* record, BarEditWork* work,
                                       const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API void CreateTemporaryReference(const OdGeMatrix3d& matrix, const OdDbObjectId& definitionId);
PVREOEDIT_API bool EraseObjectById(const OdDbObjectId& id);
// The fixed point's parameter along segment i of the reference's bar, nearest the point: snapped to 0 and 1
// within 1e-5; false when the reference or its definition does not open, or there is no such segment.
PVREOEDIT_API bool FixedPointParameter(const OdDbObjectId& referenceId, int32_t segment, const OdGePoint3d& point,
                                       double& parameter);
// A prompt with one text argument: the text as a format only when its one conversion is a %s.
PVREOEDIT_API std::u16string FormatOneTextPrompt(const char16_t* text, const char16_t* argument);

// The callbacks of the scheme editor (PvReoEdit.dll looks each up by name for one call).
extern "C" {
PVREOEDIT_API uint8_t ChangeSeg(int32_t segment, double length, double angleDegrees, double oldLength,
                                uint8_t angleFlag, uint8_t notFirst, int32_t previous);
PVREOEDIT_API void RecalcRow(double length, double angleDegrees, double* x, double* y);
PVREOEDIT_API uint8_t RedrawSummary();
PVREOEDIT_API uint8_t FillSegmentInfo(BarEditParams* record);
PVREOEDIT_API uint8_t GetRefPointAndAngle(double* angle, BarEditParams* record);
PVREOEDIT_API uint8_t UpdateParams(BarEditParams* record);
PVREOEDIT_API void BarSummaryEdit();
PVREOEDIT_API void RowDist_cmd();
PVREOEDIT_API void EditAll_cmd();
PVREOEDIT_API void DrawingExplode_cmd();
}
