// The bar edit engine of PvReoEdit.orx: the records of one edit, the module state an edit shares between
// its steps, and the steps that read the drawing and change definitions. Everything runs on the host's main
// thread inside a command.
#pragma once

#include <cstdint>
#include <string>

#include "BarEditParams.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OvEd.h"
#include "SegmentDialogParams.h"
#include "YlRcBarVertex.h"

#define PVREOEDIT_API __attribute__((visibility("default")))

class OdDbEntity;
class OdDbObject;
class OdDbLine;
class YlRcBarAnchor;
class YlRcBarDefinition;

// Result codes of the edit dialogs as the engine applies them.
constexpr int32_t kEditWholeMark = 37;
constexpr int32_t kEditSelectedBars = 36;
constexpr int32_t kEditLeft = 2;
constexpr int32_t kEditNothing = -11111;

// The engine's own record of one edit: the bar before and after the dialog, what changed, the untouched copy
// of the edit record and the arrays the dialogs edit in place. On the engine's stack for one edit.
struct PVREOEDIT_API BarEditWork {
  BarEditWork() = default;
  BarEditWork(const BarEditWork&) = delete;
  BarEditWork& operator=(const BarEditWork&) = delete;

  YlRcBarVertexArray verticesBefore;
  YlRcBarVertexArray verticesAfter;
  uint8_t definitionChanged = 0;
  uint8_t verticesChanged = 0;
  uint8_t applyProperties = 0;
  uint8_t bendsChanged = 0;
  BarEditParams untouched;
  OdArray<double> rowDistances;
  OdArray<int> definitionIndices;  // per bar of the row
  OdArray<double> bendDiameters;   // BarEditParams::bendDiameters points here
  OdArray<double> bendDiametersBefore;
  uint8_t definitionSelected = 0;  // the selection named a definition or a scheme itself
  OdDbObjectId definitionId;       // the edited bar's definition before the edit (a scheme's definition)
  OdGePoint3d insertPoint;
  OdGeVector3d xAxis, yAxis, zAxis;
  OdGeMatrix3d baseMatrix;
  OdGePoint3d rowCentre;
  // The row as it was: its end offsets and skipped bars, to be put back when the sheet is left.
  double rowStartOffset = 0.0;
  double rowEndOffset = 0.0;
  uint8_t skipBars = 0;
  double skipValue = 0.0;
};

// The working context of one segment edit (the picked bar, its segment and the values shown).
struct PVREOEDIT_API SegmentEditContext {
  uint8_t pickedInCut = 0;
  uint8_t pickedInScheme = 0;
  uint8_t startEndPicked = 0;
  OdDbObjectId cutId;
  OdDbObjectId refId;  // the picked object, after collection the edited reference
  OdDbObjectId defId;
  OdDbObjectId formworkCutId;
  OdDbObjectId schemeId;
  OdDbObjectId otherId;
  int32_t segmentNumber = 0;
  int32_t fixedEndIsEnd = 0;
  OdGePoint3d pickPoint;
  OdGeVector3d direction, startVertexVector, startVertexVectorWorld, planeNormal;
  OdGePoint3d fixedPoint;
  OdGeMatrix3d refMatrix, cutMatrix, schemeMatrix;
  uint8_t isArc = 0;
  uint8_t closed = 0;
  double pickParameter = 0.0;
  double lengthValue = 0.0;
  double angleValue = 0.0;
  double baseAngle = 0.0;
  double barDiameter = 0.0;
  double offsetValue = 0.0;
  int32_t segmentStartVertex = 0;
  uint8_t changed = 0;
  void (*refresh)() = nullptr;
  uint8_t scaleCorrected = 0;
};

// The edit dialogs of PvReoEdit.dll for one dialog call: loaded when made (text 5068 when the library is
// missing), each entry point null when missing, the library freed when the table goes.
struct PVREOEDIT_API EditDialogTable {
  using BarEditFn = int32_t (*)(BarEditParams*);
  using VertexDlgFn = int32_t (*)(void* owner, OdDbStub* objectId, BarEditParams*);
  using AnchorDlgFn = int32_t (*)(void* owner, OdDbStub* objectId, double diameterMm, BarAnchorParams*);
  using RingOverlapDlgFn = int32_t (*)(void* owner, OdDbStub* objectId, BarEditParams*);

  EditDialogTable();
  ~EditDialogTable();
  EditDialogTable(const EditDialogTable&) = delete;
  EditDialogTable& operator=(const EditDialogTable&) = delete;

  void* library = nullptr;
  BarEditFn barEdit = nullptr;
  VertexDlgFn vertexDlg = nullptr;
  AnchorDlgFn anchorDlg = nullptr;
  RingOverlapDlgFn ringOverlapDlg = nullptr;
};

// What one edit shares between its steps, on the main thread; reset at the start of every edit.
struct PVREOEDIT_API EditModuleState {
  YlRcBarDefinition* savedDefinition = nullptr;  // a copy outside the database, owned here
  int32_t addedAtStart = 0;                      // segments the segment editor added at the bar's ends
  int32_t addedAtEnd = 0;
  OdDbObjectId lastSegmentObject;  // the reference a scheme pick chose, null otherwise
  int32_t editedMark = -1;         // the mark of the record being edited
  OdArray<OdDbObjectId> schemes;   // the edited definition's schemes
  OdGeMatrix3d placement;          // where the edited bar lies
  OdDbObjectId currentScheme;      // the scheme the scheme editor works on
  double lengthShift = 0.0;        // display units, set by a diameter change
};
PVREOEDIT_API EditModuleState& EditState();
// Deletes the saved definition copy, if any.
PVREOEDIT_API void DiscardSavedDefinition();

// ---- the edit entry
// Checks the selection, fills the edit record, runs the dialog step of the mode and applies its answer: true
// when an edit was applied. "cmdecho" is off during the edit and has its value back on every way out.
PVREOEDIT_API bool EditBars(const OdArray<OdDbObjectId>& selection, int32_t mode, bool rowOption,
                            int32_t segmentIndex, void* ownerWindow, bool fromItemManager);
// The property edits of the edit-any-selection command, by what was selected.
PVREOEDIT_API bool EditBarReference(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditBarReferences(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditRowReference(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditRowReferences(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditBarCut(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditBarCuts(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditRowCut(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditRowCuts(const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool EditCutSelection(const OdArray<OdDbObjectId>& selection, bool rowOption);

// ---- applying the answer
// Sets the change flags of the work record against its untouched copy.
PVREOEDIT_API void MarkChanges(const BarEditParams& params, BarEditWork& work);
PVREOEDIT_API bool VerticesDiffer(const YlRcBarVertexArray& before, const YlRcBarVertexArray& after);
PVREOEDIT_API bool MandrelsDiffer(const BarEditWork& work);
PVREOEDIT_API void SetDefinitionNames(const char16_t* name, const OdArray<OdDbObjectId>& selection);
// Marks selected in part go to `partial`, marks selected whole to `whole` (a bar cut and its reference
// count once); one walk of model space for all the marks.
PVREOEDIT_API void SplitSelectionByMark(const OdArray<OdDbObjectId>& selection, OdArray<OdDbObjectId>& partial,
                                        OdArray<OdDbObjectId>& whole);
// The saved copy becomes a new definition under the mark of the given one, which is withdrawn; the bars
// move onto it. False while a definition "0" exists.
PVREOEDIT_API bool RestoreSavedDefinition(OdDbObjectId& definitionId);
// The bar back on its recorded definition, frame and place.
PVREOEDIT_API bool RestorePlacement(const OdDbObjectId& id, const BarEditWork& work);
// After a whole-mark reshape: the other bars of the recorded definition take the edited bar's definition and
// the same change of placement, each in its own frame; one walk of model space.
PVREOEDIT_API bool MoveReferencesToDefinition(const OdDbObjectId& id, const BarEditWork& work, int32_t mark,
                                              const OdDbObjectId* given, OdDbObjectId* movedTo);
PVREOEDIT_API bool UpdateEndCovers(int32_t mark);
PVREOEDIT_API bool CollectMarkReferences(OdArray<OdDbObjectId>& references, int32_t mark);

// ---- whole marks
// A copy of the definition of the same kind (spring, ring, spatial, binder or plain, and their yards) under
// the mark.
PVREOEDIT_API YlRcBarDefinition* CopyDefinitionOfKind(const YlRcBarDefinition& source, const char16_t* mark);
// The inverse, or the matrix itself when it cannot be inverted (|det| below 1e-10).
PVREOEDIT_API OdGeMatrix3d InverseOrSelf(const OdGeMatrix3d& matrix);
PVREOEDIT_API void ChangeRefItems(BarEditParams& params, BarEditWork& work, const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool ChangeBaseDefinition(const BarEditParams& params, const OdDbObjectId& baseId);
PVREOEDIT_API bool GetReferenceCoordSystem(const OdDbObjectId& id, OdGeMatrix3d& matrix);
PVREOEDIT_API void SetSchemesEditMatrix(const OdGeMatrix3d& matrix);
PVREOEDIT_API bool CollectSelectedOfDefinition(const OdArray<OdDbObjectId>& selection,
                                               const OdDbObjectId& definitionId, OdArray<OdDbObjectId>& group);
PVREOEDIT_API bool GetDefinitionBaseMatrix(const OdDbObjectId& definitionId, OdGeMatrix3d& matrix);

// ---- part of a mark
PVREOEDIT_API void ChangeSelectedRefItems(BarEditParams& params, BarEditWork& work,
                                          const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API void RebuildRefDefinitions(BarEditParams& params, BarEditWork& work,
                                         const OdArray<OdDbObjectId>& selection);
PVREOEDIT_API bool IsFreeItemNumber(int32_t mark);
PVREOEDIT_API bool ShiftFilletRadii(YlRcBarVertexArray& vertices, double oldDiameter, double newDiameter);

// ---- the change commands
// A picked entity may be edited in the mode: a bar or bar cut, lying in the view plane where asked.
PVREOEDIT_API bool IsChangeTarget(const OdDbObjectId& id, bool inViewPlane);
PVREOEDIT_API void RunChangeCommand(int32_t mode);

// ---- mark services and the relinking of bars
// The mark after the highest in use (1 in a drawing without marks); 1000 without the bar plug-in, 1002
// without its export, 1003 when it failed.
PVREOEDIT_API int32_t FirstFreeItemNumber();
// Gives the definition the mark target through the item manager (no question): false for target equal to
// pending, and for no pending mark where an unchanged mark is to be kept. A rename refused (or without the
// item manager) with a pending mark writes current back into the definition (true when that write succeeds).
PVREOEDIT_API bool RenameItemNumber(const OdDbObjectId& definitionId, int32_t target, int32_t current,
                                    int32_t pending, bool keepWhenNoPending);
PVREOEDIT_API void EraseItemNumber(int32_t mark);
PVREOEDIT_API bool RedrawDefinitionDescriptions(const OdDbObjectId& definitionId);
// While suspended, descriptions stay with bars that change definition; always a pair around a relink.
PVREOEDIT_API void SuspendDescriptionRemoving();
PVREOEDIT_API void ResumeDescriptionRemoving();
// The references of the definition listed by its formwork cuts, then those in no cut; erased ones and others' are
// passed over.
PVREOEDIT_API bool CollectDefinitionReferences(OdArray<OdDbObjectId>& references, const OdDbObjectId& definitionId);
PVREOEDIT_API int32_t CollectReferencesFromFormworkCuts(OdArray<OdDbObjectId>& references,
                                                        YlRcBarDefinition* definition);
// Moves every bar of the old definition onto the new one: with an old base matrix each bar is aligned
// again so that it stays in place, else only its definition (and its bar cuts) change.
PVREOEDIT_API bool RelinkReferences(const OdDbObjectId& oldDefinitionId, const OdDbObjectId& newDefinitionId,
                                    const OdGeMatrix3d* oldBaseMatrix, const OdGeMatrix3d* newBaseMatrix,
                                    const OdGeMatrix3d* transform);
PVREOEDIT_API bool RelinkReference(const OdDbObjectId& referenceId, const OdGeMatrix3d* oldBaseMatrix,
                                   const OdGeMatrix3d* newBaseMatrix, const OdGeMatrix3d* transform,
                                   const OdDbObjectId* newDefinitionId);
// 1 done, 0 the reference did not open.
PVREOEDIT_API int32_t SetReferenceDefinition(const OdDbObjectId& referenceId, const OdDbObjectId& newDefinitionId);

// ---- entity properties and row spacing of the edited bars
// Colour, layer, linetype and linetype scale that differ from the untouched record go to the bars: every bar
// (and bar cut) of the selected marks for a whole-mark edit, else the selection. A changed diameter or steel
// of rows (keepRowSpacing clear) first offers the new bar spacing dialog.
PVREOEDIT_API void ChangeRefProperties(const BarEditParams& params, const BarEditWork& work,
                                       const OdArray<OdDbObjectId>& selection, bool wholeMarks);
// The references and bar cuts of the definitions in model space, grouped by definition in the order given;
// one walk of model space for all of them.
PVREOEDIT_API void CollectDefinitionEntities(const OdArray<OdDbObjectId>& definitionIds,
                                             OdArray<OdDbObjectId>& entities);
PVREOEDIT_API bool SelectionHasRows(const OdArray<OdDbObjectId>& selection);
// The factor of NewBarsDist respaces the first row of the selection and every other row of the targets,
// each once; a factor of 1 changes nothing.
PVREOEDIT_API void ChangeRowSpacing(const BarEditParams& params, const BarEditWork& work,
                                    const OdArray<OdDbObjectId>& selection, const OdArray<OdDbObjectId>& targets,
                                    bool wholeMarks);
// The smallest and largest bar distance of the selected rows, -1 and -1 without one; false when an entry
// that is not erased cannot be opened.
PVREOEDIT_API bool GetRowDistanceRange(double range[2], const OdArray<OdDbObjectId>& selection);
// The layer of that name through the formwork plug-in; null when it or its export is missing.
PVREOEDIT_API OdDbObjectId LayerIdByName(const char16_t* name);

// ---- the dialog step of an edit
// The dialog or segment step of the mode: 0 the property sheet (its answer as it is), 4/8 the anchorage and
// 5/9 the bend dialog (37 or 36 when accepted), 2/6 the length and 3/7 the angle step (37 or 36 when they
// changed the bar; the length step only for a bar whose lengths may be edited), 11 the ring overlap dialog
// (its answer as it is); -11111 for nothing to apply, a missing entry point and any other mode.
PVREOEDIT_API int32_t RunEditDialog(BarEditParams& params, int32_t mode, int32_t segmentIndex);
PVREOEDIT_API int32_t RunLengthEditor(BarEditParams& params, int32_t segmentIndex);
PVREOEDIT_API int32_t RunAngleEditor(BarEditParams& params);
// The refresh callback of the segment steps that have no dialog to refresh.
PVREOEDIT_API void NoRefresh();

// ---- filling the edit record
// The definition the object shows: a cut's or reference's, a scheme's, or the object itself; null otherwise.
PVREOEDIT_API OdDbObjectId DefinitionShownBy(const OdDbObject* object);
PVREOEDIT_API void FillEditParams(const OdArray<OdDbObjectId>& selection, int32_t mode, BarEditParams& params,
                                  BarEditWork& work, bool rowOption);
// The entity's drawn colour, red in the low byte: by layer the layer's colour, true colours as they are,
// index colours through the host palette; index 7's colour for anything else.
PVREOEDIT_API uint32_t EntityTrueColor(const OdDbEntity* entity);
PVREOEDIT_API bool CutViewMatrix(const OdDbObjectId& cutId, OdGeMatrix3d& matrix);
PVREOEDIT_API bool IsCutInBarPlane(const OdDbObjectId& cutId);
PVREOEDIT_API bool IsRowCutEdgeOn(const OdDbObjectId& rowCutId);
PVREOEDIT_API bool IsReferenceFacingView(const OdDbObjectId& referenceId);
PVREOEDIT_API int32_t AnchorKindIndex(int32_t anchorType);
// The two anchor directions (as the end frames hold them) carried into world directions and their angles
// about +Z from +X, 0 to 2 pi. Fewer than two vertices give 0 and 0.
PVREOEDIT_API void AnchorAngles(const YlRcBarDefinition* definition, const OdGeVector3d& startDirection,
                                const OdGeVector3d& endDirection, double& startAngle, double& endAngle);
PVREOEDIT_API void AnchorDirectionsToWorld(OdGeVector3d& startDirection, OdGeVector3d& endDirection,
                                           const OdArray<OdGePoint3d>& points, const OdArray<bool>& arcFlags,
                                           const OdGePoint3d& spacePoint);
// The inner bending diameters (2 r - d) of the inner vertices, drawing units; none for fewer than three.
PVREOEDIT_API void ReadMandrelDiameters(OdArray<double>& diameters, const YlRcBarDefinition* definition);
PVREOEDIT_API void MandrelDiametersOf(OdArray<double>& diameters, const YlRcBarVertexArray& vertices,
                                      double barDiameter);
PVREOEDIT_API bool ApplyDefinitionKindLimits(const OdArray<OdDbObjectId>& selection, BarEditParams& params);
PVREOEDIT_API void RememberDefinitionScheme(const OdDbObjectId& id);
PVREOEDIT_API void RememberBarPlacement(const OdDbObjectId& id);
// The model space and paper space backgrounds, red in the low byte; 0 for a null pointer.
PVREOEDIT_API int32_t GetCurrentColors(uint32_t colors[2]);
// Copies at most size - 1 characters of the text and a terminator; a null text gives an empty one.
PVREOEDIT_API void CopyFieldText(char16_t* field, int32_t size, const char16_t* text);

// ---- the locked-layer check and the bar geometry
PVREOEDIT_API bool CheckLockedElements(const OdArray<OdDbObjectId>& selection, int32_t mode);
PVREOEDIT_API bool CollectSelectedDefinitions(const OdArray<OdDbObjectId>& selection, OdArray<OdDbObjectId>& ids,
                                              int32_t mode);
class YlRcFormworkCut;
PVREOEDIT_API int32_t HasLockedReference(const YlRcFormworkCut* cut, const OdDbObjectId& definitionId);
PVREOEDIT_API int32_t HasLockedBarCut(const YlRcFormworkCut* cut, const OdDbObjectId& definitionId);
PVREOEDIT_API bool ReadBarGeometry(YlRcBarVertexArray& vertices, BarEditWork& work, const OdDbObjectId& id,
                                   bool withPlacement);
PVREOEDIT_API bool DefinitionOfCut(const OdDbObjectId& cutId, OdDbObjectId& definitionId);
PVREOEDIT_API bool DefinitionOfReference(const OdDbObjectId& referenceId, OdDbObjectId& definitionId);
PVREOEDIT_API bool DefinitionOfEditTarget(OdDbObjectId& definitionId, const SegmentEditContext& context);
PVREOEDIT_API bool IsSameObject(const OdDbObject* object, const OdDbObjectId& id);

// ---- diameter, bends and anchors of a definition
PVREOEDIT_API int32_t ChangeDefinitionDiameter(YlRcBarDefinition* definition, const BarEditParams& params,
                                               double oldDiameterMm, int32_t unused);
PVREOEDIT_API bool OffsetBarAxisForDiameter(OdArray<OdGePoint3d>& points, OdArray<double>& radii,
                                            const OdArray<OdGeVector3d>& vectors, const OdArray<bool>& arcFlags,
                                            const YlRcBarDefinition* definition, double oldDiameter,
                                            double newDiameter);
// The same with the least clear distance and the closing status given.
PVREOEDIT_API bool OffsetBarAxisWithMinimum(OdArray<OdGePoint3d>& points, OdArray<double>& radii,
                                            const OdArray<OdGeVector3d>& vectors, const OdArray<bool>& arcFlags,
                                            int32_t closeStatus, double rMin, double oldDiameter,
                                            double newDiameter);
PVREOEDIT_API double DiameterShiftAtVertex(double r, double rMin, double oldDiameter, double newDiameter);
PVREOEDIT_API void MoveToFirstPoint(OdArray<OdGePoint3d>& points);
PVREOEDIT_API int32_t SetMandrelFillets(YlRcBarDefinition* definition, const BarEditParams& params);
PVREOEDIT_API bool AnchorDataChanged(const BarEditParams& params, const BarEditParams& snapshot);
PVREOEDIT_API int32_t ChangeDefinitionAnchors(YlRcBarDefinition* definition, const BarEditParams& params,
                                              const BarEditParams& snapshot);
PVREOEDIT_API void FillAnchorsFromEditParams(YlRcBarAnchor anchors[2], const BarEditParams& params,
                                             const BarEditParams& snapshot);
PVREOEDIT_API void SnapAnchorDirection(OdGeVector3d& v);
// The ring overlap dialog's answer: whether the record asks for another sweep than the one filled, and
// the sweep and start a ring definition takes from it (the start moved by the overlap position's shift
// code, reduced to one turn). False, the angles untouched, for no change, a definition that is no ring or
// a ring of no size.
PVREOEDIT_API bool RingOverlapChanged(const BarEditParams& params, const BarEditParams& snapshot);
PVREOEDIT_API bool RingAnglesAfterEdit(const YlRcBarDefinition* definition, const BarEditParams& params,
                                       const BarEditParams& snapshot, double& startAngle, double& sweep);

// ---- segment edits: host variables for the length of an operation, keywords, segments over the vertex list
// One changed host variable and the value it had: kind 0 real, 1 short.
struct PVREOEDIT_API AcadVarRecord {
  AcadVarRecord(const char16_t* variable, int32_t valueKind);
  virtual ~AcadVarRecord();
  AcadVarRecord(const AcadVarRecord&) = delete;
  AcadVarRecord& operator=(const AcadVarRecord&) = delete;
  char16_t* name = nullptr;  // a private copy
  int32_t kind = 0;
  double oldReal = 0.0;
  int32_t oldShort = 0;
};
// Changes host variables and writes their old values back in the order of the changes on restoreAll; the
// destructor writes nothing back.
class PVREOEDIT_API AcadVarSetting {
public:
  AcadVarSetting() = default;
  virtual ~AcadVarSetting();
  AcadVarSetting(const AcadVarSetting&) = delete;
  AcadVarSetting& operator=(const AcadVarSetting&) = delete;
  int32_t setReal(const char16_t* name, double value);
  int32_t setShort(const char16_t* name, int32_t value);
  int32_t restoreAll();
  int32_t count() const { return static_cast<int32_t>(m_records.size()); }

private:
  int32_t change(const char16_t* name, int32_t kind, double real, int32_t shortValue);
  OdArray<AcadVarRecord*> m_records;
};
// A number the user typed at a segment prompt: its leading decimal part, 0 when there is none or it is not
// finite.
PVREOEDIT_API double ReadTypedNumber(const char16_t* text);
// A prompt of the text database with one text argument, value formatted with "%f", after a line feed: a
// text whose conversions are not exactly one %s is shown as it stands with the value after it.
PVREOEDIT_API std::u16string FormatSegmentPrompt(const char16_t* text, double value);
PVREOEDIT_API std::u16string FormatSegmentPrompt(const char16_t* text, const std::u16string& shown);
// The text as a format with the one text argument: false, out untouched, unless its one conversion is a %s
// (%% stays one %).
PVREOEDIT_API bool FormatOneTextArgument(const char16_t* text, const std::u16string& shown, std::u16string& out);
// The copy of the definition behind a picked bar cut, reference or scheme, taken once per edit.
PVREOEDIT_API bool SaveDefinitionCopy(const OdDbObjectId& id);
// Definition space to where the bar was picked (its cut, its scheme or the world): 5100, or -5001.
PVREOEDIT_API int32_t GetObjectMatrix(SegmentEditContext& data, OdGeMatrix3d& out);
// The record's matrices again after a change: 0, or the open error of the object that failed.
PVREOEDIT_API int32_t RefreshMatrices(SegmentEditContext& data);
// The values of the record's segment as the steps show them (drawing units, radians): 5100, or -5001.
PVREOEDIT_API int32_t ReadSegmentValues(SegmentDialogParams& params, SegmentEditContext& data);
// The start vertex of the record's segment and its fixed end, asked unless the segment is an arc among others:
// the end nearer the point given stays, and where the point lies along the segment. 5100, a prompt's result,
// or -5001 for a segment the bar does not have.
PVREOEDIT_API int32_t LocateSegment(SegmentEditContext& data, bool singleUse);
// The index of input among the space-separated words of list (exact, case sensitive), or -1.
PVREOEDIT_API int32_t KeywordIndex(const char16_t* list, const char16_t* input);
// Copies src (an empty text when null) into dst of capacity characters, cut to fit and always ended.
PVREOEDIT_API void CopyTextOrEmpty(char16_t* dst, int32_t capacity, const char16_t* src);
// Segments count from 0 along the vertex list, an arc (three vertices) once. The start vertex of segment s,
// or with atEnd its end vertex: false when s names no segment of the bar.
PVREOEDIT_API bool SegmentVertexIndexOf(const YlRcBarVertexArray& vertices, int32_t segmentNumber, bool atEnd,
                                        int32_t* index);
PVREOEDIT_API bool SegmentVertexIndex(int32_t segmentNumber, bool atEnd, OdDbObjectId definitionId, int32_t* index,
                                      int32_t* vertexCount);
// single: fewer than three vertices, or one arc of three. 0, or the error of opening the definition.
PVREOEDIT_API int32_t IsSingleSegmentBar(bool& single, OdDbObjectId definitionId);
// The vertices a length change of segment s moves, ascending: in an open bar all beyond the moving end, in a
// closed one the moving end and its neighbour (the first and last vertex coincide and move together).
PVREOEDIT_API bool SegmentStretchIndicesOf(const YlRcBarVertexArray& vertices, int32_t segmentNumber,
                                           bool movingAfter, bool closed, OdArray<int32_t>& out);
PVREOEDIT_API bool SegmentStretchIndices(OdDbObjectId definitionId, int32_t segmentNumber, bool movingAfter,
                                         bool closed, OdArray<int32_t>& out);

// ---- the segment steps: the picked bar, its segment and the changes of its length and angle
// The segment the user picks on the edited bar (its cut when picked in a cut view): 5100, or -5002 when the
// pick ends without a bar or cannot be made.
PVREOEDIT_API int32_t PickSegment(SegmentEditContext& data);
// The segment of a drawn piece of the bar through the bar plug-in: false when it or its export is missing.
PVREOEDIT_API bool CallExtractSegNumber(const OdDbObjectId& definitionId, int32_t piece, int32_t* segmentNumber);
// A bar (or bar cut) other than the edited one with a straight segment across the edited segment's start
// vertex vector.
PVREOEDIT_API bool AcceptPerpendicularBar(OdDbEntity* object, const SegmentEditContext& copy);
// A view across the bar's formwork cut makes that cut the formwork's actual cut; false when the reference,
// its cut or its formwork does not open.
PVREOEDIT_API bool CheckViewSide(SegmentEditContext& data);
// The picked object (in refId) resolved, the segment and its fixed end asked, the values read: 1, 0 cancelled
// or refused, -1 failed.
PVREOEDIT_API int32_t CollectSegmentEdit(SegmentDialogParams& params, SegmentEditContext& data, bool singleUse);
// Length: by value (lengthValue, the old shown length when positive) or to the foot of a world point; the fixed
// end stays, a spot pointed inside the segment too. False when nothing could be changed.
PVREOEDIT_API bool ApplySegmentLength(SegmentEditContext& data, OdGePoint3d point, SegmentDialogParams& params,
                                      bool byValue, double oldLength);
// Asks a distance (it changes nothing); true when one was given.
PVREOEDIT_API bool AskSegmentDistance(SegmentEditContext data);
// 1 finished, 0 cancelled or ended, 2 the dialog asked for another kind of edit.
PVREOEDIT_API int32_t RunSegmentLengthStep(SegmentDialogParams& params, SegmentEditContext& data, bool singleUse);
// Angle: a straight segment turned about its fixed end to angleValue + baseAngle (its moving end on the
// neighbour's line), an arc given the sweep angleValue.
PVREOEDIT_API bool ApplySegmentAngle(SegmentDialogParams& params, SegmentEditContext& data, bool keepValues);
PVREOEDIT_API bool AskBaseAngle(SegmentEditContext& data);
PVREOEDIT_API bool AngleFromTwoPoints(SegmentEditContext& data);
// An angle typed in decimal degrees (without a base point, whatever the host's angle settings) or pointed from
// the base point (UCS): radians, a keyword's text to keywordText; the host's prompt result.
PVREOEDIT_API int32_t GetAngleInput(const OdGePoint3d* basePoint, double baseAngle, const char16_t* prompt,
                                    double* angle, const char16_t* keywords, char16_t* keywordText,
                                    int32_t keywordCapacity);
PVREOEDIT_API int32_t RunSegmentAngleStep(SegmentDialogParams& params, SegmentEditContext& data, bool singleUse);

// ---- the segment editor: the modeless segment dialog of PvReoEdit.dll over one undo group
// Edits the picked bar (reference, bar cut or scheme) until the dialog ends: true when the changes stay (OK,
// or Cancel after they were taken back), false when the editor could not start or the dialog refused to open.
PVREOEDIT_API bool RunSegmentEditor(const OdDbObjectId& id);
// The anchorage step: 1 finished with OK, 0 cancelled, 2 the dialog asked for another kind.
PVREOEDIT_API int32_t RunAnchorageStep(SegmentDialogParams& params, SegmentEditContext& data);
// The anchorage of the dialog at the picked end (startEndPicked): 5100 applied, -5001 failed.
PVREOEDIT_API int32_t ApplyAnchorage(SegmentDialogParams& params, SegmentEditContext& data);
// The end lengthened straight along its segment (drawing units), its cover reset: 5100 or -5001; an arc at
// the end is left as it is (5100).
PVREOEDIT_API int32_t ExtendBarEnd(double length, SegmentEditContext& data, bool atStart);
// The bar continued from the picked end along the inside of its formwork cut's outline: 5100 or -5001.
PVREOEDIT_API int32_t AnchorAlongFormwork(SegmentDialogParams& params, SegmentEditContext& data);
// One line of the outline in the definition's plane.
struct OutlineLine {
  OdGePoint3d start, end;
};
// The path of an anchorage along the outline: a point per piece, its cover direction and cover.
struct PVREOEDIT_API AnchorageWalk {
  OdArray<OdGePoint3d> points;
  OdArray<OdGeVector3d> directions;
  OdArray<double> covers;
};
// Among the lines the ray meets (ends included), the hit farthest from its origin.
PVREOEDIT_API bool FarthestOutlineHit(const OdArray<OutlineLine>& lines, const OdGePoint3d& origin,
                                      const OdGeVector3d& direction, OdGePoint3d& hit, int32_t& index);
// The walk from start along direction (plane z = 0, drawing units): pieces of at least minPiece, each stopped
// pullBack before the outline and bent along it, until length is used up. False for input that gives no walk.
PVREOEDIT_API bool WalkAlongOutline(const OdArray<OutlineLine>& lines, const OdGePoint3d& start,
                                    const OdGeVector3d& direction, double length, double minPiece, double pullBack,
                                    double storedCover, AnchorageWalk& walk);
// The bar's vertices with the walk (storage units) at the start or at the end; added: the new vertices
// beyond the moved end. False for fewer than two vertices or an empty walk.
PVREOEDIT_API bool BuildAnchoredVertices(const YlRcBarVertexArray& existing, const AnchorageWalk& walk, bool atStart,
                                         double bendSize, YlRcBarVertexArray& out, int32_t& added);
// The shift step: 1 finished with OK, 0 cancelled, 2 another kind, -1 the first pick failed.
PVREOEDIT_API int32_t RunSegmentShiftStep(SegmentDialogParams& params, SegmentEditContext& data);
// The segment and its two vertices moved by the world displacement; false when nothing could be moved.
PVREOEDIT_API bool MoveSegment(const OdGeVector3d& displacement, SegmentEditContext& data);

// ---- the preview of the edited bar for the edit dialogs
// A point of the bar (drawing units, three doubles) and 1 for an inner vertex or an arc's middle sample.
using EditPreviewPoint = void (*)(const double* point, int32_t vertex);
// The bar behind a reference, bar cut, scheme or definition: its points to the callback, its formwork cut and
// the preview's axes to the viewer bridge, the two angles into the preview's frame. 1 done, 0 failed.
PVREOEDIT_API uint8_t PreviewEditedBar(const OdDbObjectId& id, EditPreviewPoint callback, double* angle1,
                                       double* angle2);

// ---- small helpers
// A stored length in drawing units, and an entered one in storage units.
PVREOEDIT_API double ToDrawingUnits(double stored);
PVREOEDIT_API double ToStorageUnits(double drawing);
// Into one turn: negative angles from 2 pi down, angles above 2 pi by fmod; 2 pi itself stays.
PVREOEDIT_API double ReduceAngle(double angle);

// ---- the anchorage drag: a line from the bar end nearer the cursor along that end's anchorage direction,
// as long as the dialog's anchorage length.
class PVREOEDIT_API AnchorJig : public OvEdJig {
public:
  AnchorJig();
  ~AnchorJig() override;
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  bool isNearFirstEnd() const { return m_startChosen != 0; }
  bool startChosen() const { return m_startChosen != 0; }

  OdSmartPtr<OdDbLine> m_line;
  SegmentDialogParams* m_dialog = nullptr;
  OdGePoint3d m_startPoint, m_endPoint;
  OdGePoint3d m_lastPoint;
  OdGeVector3d m_startDirection, m_endDirection;
  const char16_t* m_prompt = nullptr;
  const char16_t* m_keywords = nullptr;
  uint8_t m_startChosen = 0;
  uint8_t m_restart = 0;
};
// The user input controls of the host's input flags.
PVREOEDIT_API int32_t JigInputControls(int32_t hostFlags);
PVREOEDIT_API int32_t RunAnchorJig(AnchorJig& jig, const OdGePoint3d& startPoint, const OdGeVector3d& startDirection,
                                   const OdGePoint3d& endPoint, const OdGeVector3d& endDirection,
                                   SegmentEditContext* context, SegmentDialogParams* dialog, const char16_t* prompt);

// ---- the row spacing edit: a row cut shows all its bars (and its row dimension is hidden) while the spacing
// is edited; when the edit does not take place the partial visibilities come back. Anything but a row cut is
// left alone.
PVREOEDIT_API void PrepareRowCutForDistEdit(const OdDbObjectId& id);
PVREOEDIT_API void RestoreRowCutAfterDistEdit(const OdDbObjectId& id);
// The row (reference or cut) for the row spacing command: 5100 picked, -5002 nothing selected, -5001 failed.
PVREOEDIT_API int32_t PickRowForDistances(const char16_t* prompt, OdDbObjectId& picked);
