// Picks of the bar commands that need more than the host's single-entity pick: the picked entity with
// the marker of the bar hit, and the cut view and 2D formwork cut of a rebar object in a plan view;
// and the element tests that go with them. Results are host error-status numbers: 0 done, 5 not opened
// or declined, 7 pick cancelled, 12 pick box unreadable, 20 Enter, 353 not allowed here or ended.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlanarEnt.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"
#include "win/types.h"

class OdDbViewportTableRecord;

// Answers whether a plane suits the caller.
typedef bool (*PlaneTestFunction)(const OdGePlanarEnt& plane);
// The export Warning2D of PvReoBar.dll: (owner, flag) -> 1 OK, 2 Cancel, 17 pick again, 255, -1.
typedef int32_t (*Warning2DFunction)(HWND owner, int32_t flag);

// One pick with object snap and the shortcut menu off; lookFor (when not null) names the entity to
// report when the pick box catches several. point and vector (optional) get the selection's points.
PVREOBAR_API int PickEntityWithMarker(const char16_t* prompt, OdDbObjectId& id, int32_t& marker, OdDbObjectId lookFor,
                                      OdGePoint3d* point, OdGeVector3d* vector);
// One pick with object snap off: RTNORM with the entity and the graphics marker of its part under the
// pick (0 when none is known), RTNONE for no input or a pick on nothing, else the host's answer (cancel,
// reject, keyword).
PVREOBAR_API int PickEntityWithSubentity(const char16_t* prompt, OdDbObjectId& id, int32_t& marker);
// A rebar object picked in a plan view, resolved to its cut view and to the 2D formwork cut it lies in;
// may make the object's element current after asking. promptId 0 is the standard prompt.
PVREOBAR_API int PickCutInPlanView(HMODULE barDialogLibrary, OdDbObjectId elementId,
                                   OdDbViewportTableRecord* viewport, OdGeMatrix3d& ucs, OdDbObjectId& cutViewId,
                                   OdDbObjectId& cut2dId, bool& planView, double& scale, uint8_t warningFlag,
                                   uint8_t cutViewOnly, int32_t promptId);
// The same kind of pick, where the 2D cut must lie across the plane (mode 0: its Z axis in the plane;
// mode 1: its X axis, and planeTest must accept the cut's plane).
PVREOBAR_API int PickBarInPlane(const OdGePlanarEnt& plane, OdDbObjectId& cutViewId, OdDbObjectId& cut2dId,
                                PlaneTestFunction planeTest, double& scale, uint8_t mode);
// 0 when the element has a cut view, 353 when it has none, else the open status.
PVREOBAR_API int ElementHasCutViews(OdDbObjectId elementId);
PVREOBAR_API bool HasElementCutParallelToPlane(OdDbObjectId elementId, const OdGePlanarEnt& plane,
                                               PlaneTestFunction planeTest, uint8_t useXAxis);
