// The making of a cut view from the cut view record: the cut, the placing jig that drags the view (and then
// its title) to its place, the texts stacked under it. The module-wide state the commands and dialog
// callbacks fill for a creation lives here, in one place of the plug-in.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OvEd.h"
#include "PvReoCutViewApi.h"
#include "YlRcCutView.h"

class OdDbDatabase;
class OdDbText;
struct CCutViewData;

// How the next view is made: 0 from a picked cut line (a formwork cut is made along it), 1 from chosen
// 3D formwork cuts, 2 from a cut line drawn inside another view (its plan mark made too), 3 generated
// from a list of formwork cuts without interaction.
PVREOCUTVIEW_API void SetCutViewCreationMode(int32_t mode);
PVREOCUTVIEW_API int32_t CutViewCreationMode();
// The record of the views being edited together; null outside that edit (setCutViewEditData acts only
// while it exists).
PVREOCUTVIEW_API void SetEditedCutViewData(CCutViewData* data);
PVREOCUTVIEW_API CCutViewData* EditedCutViewData();
// The formwork cuts chosen for modes 1 and 3; ChooseCutFrom3dCuts empties the list.
PVREOCUTVIEW_API OdArray<OdDbObjectId>& ChosenFormworkCuts();
// The view and title angles entered last (radians, 0 at first), offered again on Enter.
PVREOCUTVIEW_API double LastCutViewAngle();
PVREOCUTVIEW_API double LastCutViewTitleAngle();

// Places a new cut view (and its bar cuts, 2D formwork cuts and texts) through the placing jig, or at the
// point without a prompt; the new view's id into newViewId when given. 0 placed, 353 the cut caught
// nothing or the placing was cancelled, else the status of a failed open or depth.
PVREOCUTVIEW_API int32_t CreateCutView(const OdGePoint3d* point, OdDbObjectId* newViewId, bool zeroStartRotation);
// The cut plane and depth of the current record from the chosen formwork cuts, and the reference cut;
// false when none could be chosen.
PVREOCUTVIEW_API bool ChooseCutFrom3dCuts(OdDbObjectId& cutId);
// Fills the cut geometry of the current record (nothing without one) from a picked cut line P1-P2, its
// middle M and the depth point D, all in the current UCS: D is put on the perpendicular through M on its
// side, the points as picked into the picked fields (world), carried by x into the model fields; a drag
// status of 5000 (no input) leaves no depth. The cut plane, through the line, takes the formwork cut's Z
// axis and faces away from the depth; it stays as it was when the formwork cut does not open.
PVREOCUTVIEW_API void FillCutViewGeometry(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& depth,
                                          const OdGePoint3d& middle, int32_t dragStatus, const OdGeMatrix3d& x);
// 0 with the id of the text style of the name (null when absent), 21 without a text style table.
PVREOCUTVIEW_API int32_t FindTextStyleId(OdDbObjectId& id, const OdChar* name, OdDbDatabase* db);

class PVREOCUTVIEW_API YlRcCutViewJig : public OvEdJig {
public:
  YlRcCutViewJig(YlRcCutView* view, double startRotation);
  ~YlRcCutViewJig() override;
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  YlRcCutViewPtr m_view;
  OdGePoint3d m_sampled;
  OdGePoint3d m_insertion;
  double m_userAngle = 0.0;
  double m_baseRotation = 0.0;
  int32_t m_stage = 0;  // 0 view position, 1 view angle, 2 title position, 3 title angle
  bool m_mirror = false;
  OdGePoint3d m_cutOrigin;
  OdGeVector3d m_cutX, m_cutY, m_cutZ;
  OdDbText* m_title = nullptr;  // the driver's until it is in the drawing
};

// Runs the jig and finishes the placement: 0 with the view in model space, else 353; status 353 when the
// title's placing was cancelled (the view stays).
PVREOCUTVIEW_API int32_t DragCutView(YlRcCutViewJig* jig, int32_t& status, const OdGePoint3d* point);
// The title the record asks for, the jig's and the dragged one; false without one (or without its style).
PVREOCUTVIEW_API bool MakeCutViewTitle(YlRcCutViewJig* jig);

// The dialog library's call while the title is dragged: the title takes the record's texts and style. 1
// unless the style table does not open or the style is missing.
extern "C" PVREOCUTVIEW_API std::uint8_t ChangeText();
