// Dragging the depth of a new cut: the cursor is reduced to its offset square to the cut line in the plane
// of the current UCS, and a preview shows the cut line with the dragged depth as a rectangle. Compiled into
// each plug-in that picks cuts (the cut plug-in and the formwork plug-in), each with its own copy.
#pragma once

#include "DbEntity.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OvEd.h"

// The preview: never registered, never in a drawing. Five points close the outline: the first and second
// line points, the second and the first moved by the depth, the first again.
class DraggCutPlane : public OdDbEntity {
public:
  DraggCutPlane(const OdGePoint3d& first, const OdGePoint3d& second);
  void setDepth(const OdGeVector3d& depth);
  const OdGePoint3d* outline() const { return m_points; }

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // One polyline through the five points, in colour 2.
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;

private:
  OdGePoint3d m_points[5];
};

class DepthJig : public OvEdJig {
public:
  DepthJig();
  // The ends of the cut line, in world coordinates. The depth starts at the second one (no depth).
  DepthJig(const OdGePoint3d& first, const OdGePoint3d& second);
  ~DepthJig() override;
  DepthJig(const DepthJig&) = delete;
  DepthJig& operator=(const DepthJig&) = delete;

  // A cursor on the line, or one giving the depth already taken, changes nothing (kNoChange).
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

private:
  friend int DragCutDepth(DepthJig& jig, const OdChar* prompt, OdGePoint3d& depthPoint);

  OdGePoint3d m_firstPoint;
  OdGePoint3d m_depthPoint;
  OdGePoint3d m_basePoint;       // the middle of the line: base of the drag and of the rubber band
  OdGeVector3d m_lineDirection;  // unit, from the second point to the first
  OdGeVector3d m_dragVector;
  OdGeVector3d m_planeNormal;    // the UCS's Z axis in world coordinates
  DraggCutPlane* m_preview = nullptr;  // owned
};

// Drags the depth with the prompt: RTNORM (5100) with the depth point in world coordinates (the second line
// point when the cursor never moved off the line), RTCAN (-5002) when cancelled, RTNONE (5000) for any
// other answer. The point is left alone unless the answer is RTNORM.
int DragCutDepth(DepthJig& jig, const OdChar* prompt, OdGePoint3d& depthPoint);
