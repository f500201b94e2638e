// How the bar commands touch the drawing beyond their own objects: temporary layers, layer tests and
// locks, erasing, coloured copies and markers appended to model space, the bar table's definition ids,
// one entity pick, and the temporary polyline that shows the points picked so far.
#pragma once

#include <cstdint>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbPolyline.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Gi.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

// "YlRcTemplate<n>" with the first n from 1 whose layer does not exist: 0, or 5 when the layer table
// cannot be opened for write.
PVREOBAR_API int CreateTemporaryLayer(OdDbDatabase* database, OdDbObjectId& layerId);
PVREOBAR_API bool LayerExists(OdDbDatabase* database, const char16_t* name);
// True when the entity's layer is locked or not in the layer table.
PVREOBAR_API bool IsEntityOnLockedLayer(OdDbDatabase* database, const OdDbEntity* entity);
// Through the layer manager plug-in: flag 1 notes in wasLocked whether the layer was locked and unlocks
// it, flag 0 locks it again when wasLocked is set. Nothing happens when the plug-in cannot be bound.
PVREOBAR_API void CallCheckLockLayer(OdDbDatabase* database, OdDbObjectId layerId, int16_t flag, int32_t& wasLocked);
// 21 for a null id, the open status when it cannot be opened for write, else 0 after erasing (or
// bringing back, erase false).
PVREOBAR_API int EraseObjectById(const OdDbObjectId& id, bool erase);
PVREOBAR_API int EraseObjects(const OdDbObjectIdArray& ids, bool erase);
// A formwork cut made for a laying and given up again: it leaves the cut list of its element (found
// through the cut) and is erased. As EraseObjectById; an element that cannot be opened keeps its list.
PVREOBAR_API int EraseFormworkCut(const OdDbObjectId& cut);

// For a bar reference a generator has just appended: a new object's first close tells no change, and the
// element's cut views hear of a bar only by its changes, so a bar never written after its append would stay
// out of the views whose depth holds it. Written once here, its close tells them at the command's end.
PVREOBAR_API void TellViewsOfNewBar(const OdDbObjectId& id);

// Appended to "*Model_Space" of the working database; the null id on any failure.
PVREOBAR_API OdDbObjectId AppendPolylineCopyColoured(const OdDbPolyline* polyline, int16_t colour);
// A lightweight or 3D polyline; the null id for anything else.
PVREOBAR_API OdDbObjectId AppendCurveCopyColoured(const OdDbEntity* curve, int16_t colour);
PVREOBAR_API OdDbObjectId AppendArrowMarker(const OdGePoint3d& position, const OdGeVector3d& normal, double angle,
                                            int16_t colour, int32_t style, const OdDbObjectId& layerId);
PVREOBAR_API OdDbObjectId AppendArrowMarkerAlong(const OdGePoint3d& position, const OdGeVector3d& normal,
                                                 const OdGeVector3d& direction, int16_t colour, int32_t style,
                                                 const OdDbObjectId& layerId);
PVREOBAR_API OdDbObjectId AppendArrowMarkerBetween(const OdGePoint3d& position, const OdGePoint3d& secondPoint,
                                                   const OdGeVector3d& normal, double angle, int16_t colour,
                                                   int32_t style, const OdDbObjectId& layerId);
PVREOBAR_API OdDbObjectId AppendCrossMarker(const OdGePoint3d& position, const OdGeVector3d& normal, int16_t colour,
                                            bool turned, const OdDbObjectId& layerId);

// Adds to refs the bar references of the definition that the formwork cuts hold, in the cuts' order; each
// once, where it was found last. Cuts that do not open are skipped.
PVREOBAR_API void GetReferencesInCuts(const OdDbObjectId& definition, const OdArray<OdDbObjectId>& cuts,
                                      OdArray<OdDbObjectId>& refs);
// Tells the bar table plug-in, when it is loaded already, that its tables now list the new definition;
// false when it is not loaded or lacks the export.
PVREOBAR_API bool CallChangeIdFreeLenTbl(OdDbObjectId oldId, OdDbObjectId newId);
// The loaded table plug-in brings the tables of the working drawing up to date now, unless a command of
// it runs (its end does). False when the plug-in is not loaded.
PVREOBAR_API bool CallUpdateTablesContents();
// One entity pick with object snap off: the host's status, and for 5100 the entity and the marker of the
// picked sub-entity.
PVREOBAR_API int PickEntityNoSnap(const char16_t* prompt, OdDbObjectId& id, OdGsMarker& marker);

// The 2D point of the point's x and y.
PVREOBAR_API OdGePoint2d& ArrayToPoint2d(OdGePoint2d& result, const OdGePoint3d& point);

// A highlighted polyline in model space, on a temporary layer of its own, showing the points picked so
// far; the destructor erases both.
class PVREOBAR_API EntityToDraw {
public:
  EntityToDraw() = default;
  EntityToDraw(const EntityToDraw&) = delete;
  EntityToDraw& operator=(const EntityToDraw&) = delete;
  virtual ~EntityToDraw();

  // Rebuilds the polyline from points in user coordinates (z ignored); an index of arcStarts starts an
  // arc through that point and the next two. True when drawn.
  bool drawPolyline(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts, bool close);
  bool drawPolylineStraight(const OdGePoint3dArray& points, bool close);

  // Start and end width of every vertex; -1 leaves it to the polyline.
  void setWidth(double width) { m_width = width; }
  OdDbObjectId getPolylineId() const { return m_polylineId; }
  OdDbObjectId getLayerId() const { return m_layerId; }

private:
  OdDbObjectId m_polylineId;
  double m_width = -1.0;
  OdDbObjectId m_layerId;
};
