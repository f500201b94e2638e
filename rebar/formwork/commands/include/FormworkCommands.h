// The formwork commands' services: the drawing phase (UCS and view, hiding, reactors, autosave, the undo
// marker), the routines on lists of drawing objects, making cuts and elements, the orthogonal cuts, and
// the exports the generator dialogs of PvReoFormwork.dll call back. They work on Formwork::Global().
#pragma once

#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "FormworkElementData.h"
#include "FormworkState.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "YlRcFormworkCut.h"
#include "YlShShapeApi.h"
#include "sds.h"

using IdList = OdArray<OdDbObjectId>;

namespace Formwork {

// The current element (the base plug-in's), null when none.
PVREOFORMWORK_API OdDbObjectId CurrentElement();
// Text id of group 13 into the buffer (empty when the text database has none).
PVREOFORMWORK_API void DbText(int id, char16_t* buffer, int capacity);

// The ids of a list for look-ups in logarithmic time (a walk over model space asks for each entity).
class IdLookup {
public:
  explicit IdLookup(const IdList& ids);
  bool contains(const OdDbObjectId& id) const;

private:
  std::vector<OdDbStub*> m_sorted;
};

// ---- the drawing phase

PVREOFORMWORK_API void SaveUcsAndView();
PVREOFORMWORK_API void RestoreUcsAndView();
// False when nothing was hidden.
PVREOFORMWORK_API bool ShowHiddenEntities();
// Hides every visible model-space entity outside keep (other elements' cuts, the temporary cut and, unless
// hideElement, the current element stay); false when model space cannot be walked.
PVREOFORMWORK_API bool HideForDrawingPhase(const IdList* keep, bool hideElement);
PVREOFORMWORK_API void InstallDrawingReactors(IdList** drawn);
PVREOFORMWORK_API void RemoveDrawingReactors();
PVREOFORMWORK_API void SuspendAutoSave();
PVREOFORMWORK_API void RestoreAutoSave();
// The SAVETIME a suspension keeps (-1 none).
PVREOFORMWORK_API int32_t& SavedAutoSave();
PVREOFORMWORK_API void EraseUndoMarker();
PVREOFORMWORK_API void ForgetUndoMarker();
// A drawing phase closed with Cancel: the drawn curves go, and with the dialog's flag the copies and the
// selection list as well.
PVREOFORMWORK_API void DiscardDrawingWhenCancelled();
// The extents of a cut's shapes seen through the matrix (copies moved and measured); invalid for none.
PVREOFORMWORK_API OdGeExtents3d ShapeExtents(const YlRcFormworkCut* cut, const OdGeMatrix3d& xform);
// Sends the undo-marker command so that the marker is made in a command of its own.
PVREOFORMWORK_API void SendUndoMarkerCommand();
// The callbacks of the drawing phase's editor reactor.
PVREOFORMWORK_API void EndDrawingCallback(FwEditorReactor* reactor, OdDbDatabase* database);
PVREOFORMWORK_API void UndoMarkerCallback(FwEditorReactor* reactor, const char16_t* commandName);

// ---- routines on lists

// The selection filter of outlines: curves and regions, and with curvesOnly false the solids as well.
PVREOFORMWORK_API sds_resbuf* BuildOutlineSelectionFilter(bool curvesOnly);
PVREOFORMWORK_API bool HideOtherEntities(const IdList& keep);
PVREOFORMWORK_API bool GetEntitiesExtents(const IdList& ids, OdGeExtents3d& extents);
PVREOFORMWORK_API bool AreEntitiesFlat(const IdList& ids);
PVREOFORMWORK_API bool GetEntitiesThickness(const IdList& ids, const OdGeVector3d& direction, double& thickness);
PVREOFORMWORK_API bool AppendTempPoint(const OdGePoint3d& position, OdDbObjectId& id);
PVREOFORMWORK_API bool AppendTempPoints(const OdGePoint3dArray& points, IdList& ids);
PVREOFORMWORK_API bool AppendTempLine(const OdGePoint3d& p1, const OdGePoint3d& p2, OdDbObjectId& id);
PVREOFORMWORK_API bool RemovePickedEntity(const sds_name picked, IdList& ids, unsigned lowest);
// Takes the ids out from the front and erases them: an erased one is passed over, any other refusal stops
// with the rest kept in the list.
PVREOFORMWORK_API void EraseEntities(IdList& ids);
PVREOFORMWORK_API bool CopyEntity(const OdDbObjectId& id, IdList& out);
PVREOFORMWORK_API void CopySelection(bool drawnOnly);
PVREOFORMWORK_API int SectionSelection(const OdGePlane& plane, IdList& out);
PVREOFORMWORK_API bool IntersectLineWithCut(const OdDbObjectId& cutId, const OdGePoint3d& start, const OdGePoint3d& end,
                                            IdList& out);
PVREOFORMWORK_API bool IntersectLineWithCuts(const OdDbObjectId& lineId, IdList& out, int& count, const IdList& cuts);
PVREOFORMWORK_API void GetSectionEndPoints(const OdGePoint3d& p1, const OdGePoint3d& p2, IdList& out);
PVREOFORMWORK_API bool FormworkHasCutEntities(const OdDbObjectId& formworkId);
PVREOFORMWORK_API OdDbObjectId GetTempCutId();
PVREOFORMWORK_API YlRcFormworkCutPtr OpenTempCut();
PVREOFORMWORK_API bool AppendCutToFormwork(const OdDbObjectId& formworkId, const OdDbObjectId& cutId);
// Every region of the list replaced by the curves of its explosion, in place; other entries stay.
PVREOFORMWORK_API void ExplodeRegionsInList(IdList& ids);
// The list and its owner deleted (its entities stay).
PVREOFORMWORK_API void DropList(IdList*& list);
// The entities erased and the list deleted.
PVREOFORMWORK_API void EraseAndDropList(IdList*& list);
// The lowest corner of the entities turned by angle about the world Z axis, turned back, z 0; false when
// one of them does not open.
// In `frame` (the world by default): the corner is taken of the entities seen in it, and given back in world
// coordinates. `laying` takes the entities first where their outline was laid.
PVREOFORMWORK_API bool LowestCornerTurned(const IdList& ids, double angle, OdGePoint3d& corner,
                                          const OdGeMatrix3d& frame = OdGeMatrix3d::kIdentity,
                                          const OdGeMatrix3d& laying = OdGeMatrix3d::kIdentity);

// Lengths between stored units and drawing units (the base plug-in's conversions).
PVREOFORMWORK_API double DrawingFromStored(double value);
PVREOFORMWORK_API double StoredFromDrawing(double value);

// ---- cuts and elements

PVREOFORMWORK_API int CreateFormworkCut(OdDbObjectId& newCut, FormworkElementData& record, bool typeFromRecord,
                                        bool keepSources);
PVREOFORMWORK_API void CreateElementEntity(FormworkElementData& record, const OdDbObjectId& firstCut);
PVREOFORMWORK_API bool CutTypeRelativeToElement(int& type, const OdGeVector3d& normal);
PVREOFORMWORK_API void SetCutAxesByType(int type);
PVREOFORMWORK_API void LayOutlineIntoCutPlane(uint32_t bit);
PVREOFORMWORK_API void SectionSolidsByType(IdList& out, uint32_t bit);
PVREOFORMWORK_API bool CreateFirstSolidCut(FormworkElementData& record, OdDbObjectId& cutId);
PVREOFORMWORK_API void GenerateCutView(const FormworkElementData& record, const OdDbObjectId& cutId);
// The first set bit of 1, 2, 4 in the record's cutTypes (8 for none of them).
PVREOFORMWORK_API uint32_t FirstCutTypeBit(int32_t cutTypes);

// ---- orthogonal cuts

PVREOFORMWORK_API int CompleteOrthogonalCuts(FormworkElementData record);
PVREOFORMWORK_API void CreateCutFromCut(const OdDbObjectId& cutId, int type, FormworkElementData& record);
PVREOFORMWORK_API void GetCutMiddleLine(const YlRcFormworkCut* cut, OdGePoint3d& p1, OdGePoint3d& p2, bool alongY);
PVREOFORMWORK_API bool CreateCutOfType(int type, OdDbObjectId& id);
PVREOFORMWORK_API bool CreateCutThroughBox(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                                           OdDbObjectId& id, int type);
PVREOFORMWORK_API bool MakeCutForView(const FormworkElementData& record, OdDbObjectId& id);
PVREOFORMWORK_API bool MakeCutFromFormwork(FormworkElementData& record);
PVREOFORMWORK_API bool SectionAtTempCut();

// ---- commands

// The generator run (NewFormwork_cmd's body, without its guard).
PVREOFORMWORK_API void RunGenerator();
// The element run (NewElement_cmd's body, without its guard).
PVREOFORMWORK_API void RunNewElement();
// The formwork dialog library's handles of the two runs.
PVREOFORMWORK_API HMODULE& GeneratorLibrary();
PVREOFORMWORK_API HMODULE& ElementLibrary();
// The cut made from the solids at the start of an element drawing phase.
PVREOFORMWORK_API OdDbObjectId& FirstSolidCutId();
// Selection of entities into list (solids into solids unless solidsToList); false when the host's
// selection is not normal.
PVREOFORMWORK_API bool SelectEntities(IdList& list, const IdList* excluded, bool solidsToList);
// The ids of a selection with the outline filter (BuildOutlineSelectionFilter) appended to ids, in
// selection order; false when the host's selection is not normal.
PVREOFORMWORK_API bool SelectOutlineIds(bool curvesOnly, IdList& ids);
// The 0-based index of the answer among the blank-separated keywords (without regard to case); -1 none.
PVREOFORMWORK_API int IndexOfKeyword(const char16_t* keywords, const char16_t* answer);
// The drag callback of sds_draggen that takes every cursor position (normal, nothing changed).
PVREOFORMWORK_API int32_t DragAcceptAll(sds_point point, sds_matrix xform);
// A host selection set of the ids (the caller frees it).
PVREOFORMWORK_API void MakeSelectionSetFromIds(const IdList& ids, sds_name set);
// The host's "._UNDO" begin and end.
PVREOFORMWORK_API void UndoBegin();
PVREOFORMWORK_API void UndoEnd();
PVREOFORMWORK_API bool& UndoGroupOpen();
// A command that ends on a failure: its undo group closed, UCS, view and CMDECHO back.
PVREOFORMWORK_API void EndOnFailure();

}  // namespace Formwork

extern "C" {
PVREOFORMWORK_API int32_t NewFormwork_cmd();
PVREOFORMWORK_API int32_t Generator();
PVREOFORMWORK_API int32_t TheEnd(int32_t keep);
PVREOFORMWORK_API int32_t NewElement_cmd();
PVREOFORMWORK_API uint8_t GetPoints(FormworkElementData* record);
PVREOFORMWORK_API uint8_t GetEntities(FormworkElementData* record);
PVREOFORMWORK_API void AppendEntities(int32_t* notEmpty);
PVREOFORMWORK_API void RemoveEntities(int32_t* notEmpty);
PVREOFORMWORK_API void ShowSelection();
PVREOFORMWORK_API uint8_t GenGetEnts(FormworkElementData* record);
PVREOFORMWORK_API void SendCommandFw(const char16_t* text);
}
