// The jigs of the bar commands: placing, moving, stepping, turning and copying bar references, a cross
// marker, the field previews (circle and arc), the row jig that drags an arc segment, and the path input
// options built on it. A driver prepares a jig's entity, runs its drag loop and turns the drag status into
// a result code: 5100 done, 5000 nothing entered, -5001 failure, -5002 cancelled, -5005 and below for
// keywords. The dragged references carry their drag mark while a drag runs; the references a copy stands
// for are invisible meanwhile, and every driver restores both on each of its exits.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "OvEd.h"
#include "PvReoBarApi.h"
#include "YlRcBarReference.h"
#include "YlTzMarkers.h"

class YlShArc;
class YlShCircle;
class YlQbBarHalfCircle;


// ---- placement jigs

// A new reference of a definition, moving a group along (each member by its own offset when given).
class PVREOBAR_API TZBarJigA : public OvEdJig {
public:
  TZBarJigA(const OdArray<OdGeVector3d>& offsets, const OdGeVector3d& shift);
  ~TZBarJigA() override;
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override { return m_entity.get(); }

  YlRcBarReferencePtr m_entity;
  OdArray<OdDbObjectId> m_group;
  OdArray<OdGeVector3d> m_offsets;
  OdDbObjectId m_definitionId;
  OdGePoint3d m_current;
  OdGeVector3d m_shift;
};

// Moves a reference (a copy stands for it) with the rest of its group.
class PVREOBAR_API TZBarJigB : public OvEdJig {
public:
  TZBarJigB(const OdGeVector3d& shift, const OdGePoint3d& basePoint);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override { return m_entity.get(); }

  YlRcBarReferencePtr m_entity;
  OdArray<OdDbObjectId> m_group;
  OdGePoint3d m_base;
  OdGePoint3d m_current;
  OdGeVector3d m_shift;
};

// Chooses one of two positions P1 and P2 (P1 on a tie).
class PVREOBAR_API TZBarJigD : public OvEdJig {
public:
  TZBarJigD() = default;
  DragStatus sampler() override;
  bool update() override { return true; }
  OdDbEntity* entity() const override { return m_entity.get(); }

  YlRcBarReferencePtr m_entity;
  OdGePoint3d m_p1, m_p2, m_base, m_current;
  OdGeVector3d m_shift;
  OdGePlane m_plane;
  double m_factor = 1.0;
};

// Picks a point with a cross marker, in a plane when asked.
class PVREOBAR_API TZBarJigE : public OvEdJig {
public:
  TZBarJigE();
  DragStatus sampler() override;
  bool update() override { return true; }
  OdDbEntity* entity() const override { return m_marker.get(); }

  YlTzCrossPtr m_marker;
  OdGePlane m_plane;
  bool m_project = false;
  OdGePoint3d m_start, m_current;
  OdString m_prompt;
};

// Turns a group about an axis through the base point.
class PVREOBAR_API TZBarJigH : public OvEdJig {
public:
  TZBarJigH(const OdGePoint3d& basePoint, const OdGeVector3d& axis);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override { return m_entity.get(); }

  YlRcBarReferencePtr m_entity;
  OdArray<OdDbObjectId> m_group;
  OdArray<OdGePoint3d> m_points;  // the other members' insertion points when the drag began
  OdGePoint3d m_base;
  OdGePoint3d m_insPoint;  // the dragged reference's when the drag began
  double m_angle = 0.0;
  OdGeVector3d m_axis;
  OdString m_prompt;
};


PVREOBAR_API int DragBarIntoPlace(TZBarJigA& jig, OdDbObjectId formworkCutId, OdDbObjectId definitionId,
                                  OdDbObjectId layerId, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                                  const OdGeVector3d& zAxis, const OdArray<double>& covering, double tempScale,
                                  bool toModelSpace, OdArray<OdDbObjectId>& group, OdGePoint3d& point);
PVREOBAR_API int DragBarReferenceMove(TZBarJigB& jig, const OdArray<OdDbObjectId>& group);
PVREOBAR_API int DragBarReferenceStep(TZBarJigD& jig, OdDbObjectId referenceId, const OdGePoint3d& point,
                                      const OdGeVector3d& planeNormal);
PVREOBAR_API int DragBarReferenceSide(TZBarJigD& jig, YlRcBarReference* reference, const OdGePoint3d& point,
                                      const OdGeVector3d& planeNormal);
PVREOBAR_API int DragCrossMarkerInPlane(TZBarJigE& jig, const OdGeVector3d& planeNormal,
                                        const OdGeVector3d& markerNormal, OdGePoint3d& point);
PVREOBAR_API int DragCrossMarker(TZBarJigE& jig, const OdGeVector3d& markerNormal, OdGePoint3d& point);
PVREOBAR_API int DragBarReferenceRotation(TZBarJigH& jig, const OdArray<OdDbObjectId>& group, double& angle,
                                          double tempScale);
PVREOBAR_API int RunBarJigA(TZBarJigA& jig);
PVREOBAR_API int RunBarJigB(TZBarJigB& jig);
PVREOBAR_API int RunBarJigD(TZBarJigD& jig);
PVREOBAR_API int RunBarJigE(TZBarJigE& jig, OdGePoint3d& point);
PVREOBAR_API int RunBarJigH(TZBarJigH& jig, const OdString& defaultAngle);

// Lets an empty answer end the drag with -1 (the jigs whose Enter takes a default).
PVREOBAR_API void AcceptEnter(OvEdJig& jig);
// The new reference (owned by the caller) appended to the cut; a cut on a locked layer is unlocked for
// the append and locked again. The new id, null when the cut does not open or the append fails.
PVREOBAR_API OdDbObjectId AppendToFormworkCut(OdDbObjectId cutId, YlRcBarReference* reference);
// References already in the drawing registered with the cut (unlocking its layer the same way), which is
// then told not to pass their changes on. 0, or the status the cut could not be opened with.
PVREOBAR_API int AppendIdsToFormworkCut(OdDbObjectId cutId, const OdDbObjectIdArray& ids);

// ---- group copy and template jigs

class PVREOBAR_API TZBarJigC : public OvEdJig {
public:
  TZBarJigC(const OdGeVector3d& mirrorNormal, const OdGeVector3d& first, const OdGeVector3d& second,
            const OdGePoint3d& basePoint, const OdGeVector3d& plane2Normal, const OdGeVector3d& alternativeA,
            const OdGeVector3d& alternativeB, bool useAlternatives, int mode);
  DragStatus sampler() override;
  bool update() override { return true; }
  OdDbEntity* entity() const override { return m_entity.get(); }
  void setMarkerId(OdDbObjectId id) { m_markerId = id; }
  // Keyword 1: the other side, when there is a mirror normal and the marker opens.
  void flip();
  // The point constrained as the samples are: along the direction onto plane 1, then onto plane 2.
  OdGePoint3d constrain(const OdGePoint3d& point) const;

  YlRcBarReferencePtr m_entity;
  OdArray<OdDbObjectId> m_group;
  OdDbObjectId m_markerId, m_adaptId;
  OdString m_prompt, m_keywords;
  OdGeVector3d m_mirrorNormal;
  bool m_flipped = false;
  bool m_useAlternatives = false;
  int m_mode = 0;
  OdGePoint3d m_base, m_current;
  OdGeVector3d m_offset, m_first, m_second, m_alternativeA, m_alternativeB, m_direction;
  OdGePlane m_plane1;
  OdGeVector3d m_plane2Normal;
  OdGePlane m_plane2;
  OdArray<int> m_roundCounts;  // the copies each placed round really made, for undoing the last one
};

class PVREOBAR_API TZBarJigI : public OvEdJig {
public:
  TZBarJigI(const OdGeVector3d& shift, const OdGePlane& plane);
  DragStatus sampler() override;
  bool update() override { return true; }
  OdDbEntity* entity() const override { return m_entity.get(); }

  YlRcBarReferencePtr m_entity;
  OdGePoint3d m_current;
  OdGeVector3d m_shift;
  OdGePlane m_plane;
  OdString m_prompt;
  bool m_acceptEnter = false;  // Enter ends the drag with 5000 instead of asking again
};

class PVREOBAR_API TZBarJigK : public OvEdJig {
public:
  TZBarJigK(const OdGePoint3d& basePoint, const OdGeVector3d& offset, const OdGeVector3d& mirrorNormal,
            const OdGeVector3d& planeNormal);
  DragStatus sampler() override;
  bool update() override { return true; }
  OdDbEntity* entity() const override { return m_entity.get(); }
  void setMarkerId(OdDbObjectId id) { m_markerId = id; }
  void flip();

  YlRcBarReferencePtr m_entity;
  OdDbObjectId m_markerId;
  OdGeVector3d m_mirrorNormal;
  OdString m_prompt, m_keywords;
  OdGePoint3d m_base, m_current;
  OdGeVector3d m_offset;
  OdGePlane m_plane;
  double m_angle = 0.0;
};

PVREOBAR_API int DragBarReferenceCopies(TZBarJigC& jig, const OdArray<OdDbObjectId>& group,
                                        const OdGeVector3d& plane1Normal, const OdGeVector3d& direction,
                                        const OdGeMatrix3d& transform, double tempScale, OdDbObjectId adaptId,
                                        OdArray<OdDbObjectId>& created, int& copyCount, bool& flipped);
PVREOBAR_API int DragBarReferenceGroupCopy(TZBarJigI& jig, const OdArray<OdDbObjectId>& group,
                                           const OdArray<OdGeVector3d>& offsets, const OdGeMatrix3d& transform,
                                           double tempScale, OdArray<OdDbObjectId>& created, OdGePoint3d& point);
PVREOBAR_API int DragNewBarReference(TZBarJigK& jig, OdDbObjectId templateId, const OdGeVector3d& planeNormal,
                                     const OdGeMatrix3d& transform, int direction, double& angle,
                                     OdGeVector3d& placement, double tempScale);
PVREOBAR_API int RunBarJigC(TZBarJigC& jig);
PVREOBAR_API int RunBarJigI(TZBarJigI& jig);
PVREOBAR_API int RunBarJigK(TZBarJigK& jig);

// ---- field jigs

class PVREOBAR_API TZBarFieldJigD : public OvEdJig {
public:
  explicit TZBarFieldJigD(const OdGePlane& plane);
  ~TZBarFieldJigD() override;
  TZBarFieldJigD(const TZBarFieldJigD&) = delete;
  TZBarFieldJigD& operator=(const TZBarFieldJigD&) = delete;
  DragStatus sampler() override;
  bool update() override { return true; }
  OdDbEntity* entity() const override;

  OdString m_prompt;
  OdGePlane m_plane;
  OdGePoint3d m_current;
  YlShCircle* m_circle = nullptr;  // owned
  int m_mode = 0;
  OdGePoint3d m_q, m_firstCentre;
  OdGeVector3d m_firstDirection;
};

class PVREOBAR_API TZBarFieldJigE : public OvEdJig {
public:
  explicit TZBarFieldJigE(const OdGePlane& plane);
  ~TZBarFieldJigE() override;
  TZBarFieldJigE(const TZBarFieldJigE&) = delete;
  TZBarFieldJigE& operator=(const TZBarFieldJigE&) = delete;
  DragStatus sampler() override;
  bool update() override { return true; }
  OdDbEntity* entity() const override;

  OdString m_prompt;
  OdGePlane m_plane;
  OdGePoint3d m_current;
  int m_mode = 0;
  OdGePoint3d m_p1, m_p2, m_startSample, m_endSample;
  YlShArc* m_arc = nullptr;                  // owned, mode 0
  YlQbBarHalfCircle* m_halfCircle = nullptr;  // owned, mode 1
};

PVREOBAR_API int RunFieldJigDrag(OvEdJig& jig);
PVREOBAR_API int DragBarFieldCircle(TZBarFieldJigD& jig, const OdGePoint3d& centre, double startRadius,
                                    const char16_t* prompt, OdDbObjectId layerId, double& radius);
PVREOBAR_API int DragBarFieldCircleThroughPoints(TZBarFieldJigD& jig, const OdGePoint3d& p, const OdGePoint3d& q,
                                                 const char16_t* prompt, OdDbObjectId layerId, OdGePoint3d& centre,
                                                 double& radius);
PVREOBAR_API int DragBarFieldArc(TZBarFieldJigE& jig, const OdGePoint3d& start, const OdGePoint3d& second,
                                 const char16_t* prompt, OdDbObjectId layerId, OdGePoint3d& centre, OdGePoint3d& end,
                                 double& radius);
PVREOBAR_API int DragBarFieldArcRadius(TZBarFieldJigE& jig, const OdGeCircArc3d& arc, const char16_t* prompt,
                                       OdDbObjectId layerId, double& radius);
// False for equal points; else the midpoint of a and b and the direction a - b turned by π/2 about the
// current UCS normal.
PVREOBAR_API bool PerpendicularBisector(const OdGePoint3d& a, const OdGePoint3d& b, OdGeVector3d& direction,
                                        OdGePoint3d& midpoint);

// ---- the row jig: an arc segment dragged by its end
// Modes: 0 about a centre from the start (the cursor gives the end angle); 1 through the start, a second
// point and the cursor; 2 tangent at the start to the direction from the point before; 3 counter-clockwise
// with a given radius from the start to the cursor.
class PVREOBAR_API TZBarRowJig : public OvEdJig {
public:
  explicit TZBarRowJig(bool withExtraKeyword);
  ~TZBarRowJig() override;
  TZBarRowJig(const TZBarRowJig&) = delete;
  TZBarRowJig& operator=(const TZBarRowJig&) = delete;

  // Points in and out in UCS; a pointer the mode does not need may be null. 5100 for an end given; in
  // mode 2 also 5000 for Enter or Esc and -5005 - (n - 1) for keyword n; -5001 for a missing argument, a
  // cancel in the other modes or a failed drag.
  int dragArc(OdGePoint3d* start, OdGePoint3d* end, OdGePoint3d* second, OdGePoint3d* centre, double* startAngle,
              double* endAngle, double* radius, int mode, const char16_t* prompt, OdGePoint3d* pointBefore);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;
  const OdString& keywords() const { return m_keywords; }

private:
  OdGePoint3d m_start, m_current, m_second, m_centre, m_before;
  double m_startAngle = 0.0, m_endAngle = 0.0, m_radius = 0.0;
  OdString m_prompt, m_keywords;
  int m_mode = 0;
  YlShArc* m_arc = nullptr;  // owned
};

// ---- path input: the temporary polyline and the keyword options of the point-by-point path loops
// points (UCS input), bulges (one per point, the last 0) and modes (1 straight, 0 arc end; the last entry
// the current input mode) are the loop's lists. Results: 5100 done or going on, -5005 closed, any other
// status of a prompt or the jig passed back.
PVREOBAR_API int RedrawInputPolyline(OdDbObjectId layerId, const OdGePoint3dArray& points,
                                     const OdArray<double>& bulges, OdDbObjectId& tempId, bool fromUcs, bool closed);
PVREOBAR_API void PolylineInputEndAngle(const OdGePoint3dArray& points, const OdArray<double>& bulges,
                                        OdGePoint3d& centre, double& angle, bool atStart);
PVREOBAR_API int PolylineInputArcSecondPoint(OdDbObjectId layerId, OdGePoint3d& pointBuffer, bool jigFlag,
                                             OdGePoint3dArray& points, OdArray<double>& bulges, double& angle,
                                             OdDbObjectId& tempId, int& arcCount, OdArray<int>& modes);
PVREOBAR_API int PolylineInputClose(OdDbObjectId layerId, int lineCount, int arcCount, OdGePoint3dArray& points,
                                    OdArray<double>& bulges, double& angle, OdDbObjectId& tempId,
                                    OdArray<int>& modes);
PVREOBAR_API int PolylineInputLength(OdDbObjectId layerId, OdGePoint3dArray& points, OdArray<double>& bulges,
                                     OdDbObjectId& tempId, int& lineCount, OdArray<int>& modes);
PVREOBAR_API int PolylineInputArcRadius(OdDbObjectId layerId, bool jigFlag, OdGePoint3dArray& points,
                                        OdArray<double>& bulges, double& angle, OdDbObjectId& tempId, int& arcCount,
                                        OdArray<int>& modes);
PVREOBAR_API int PolylineInputArcCenter(OdDbObjectId layerId, OdGePoint3d& pointBuffer, int unused,
                                        OdGePoint3dArray& points, OdArray<double>& bulges, double& angle,
                                        OdDbObjectId& tempId, int& arcCount, OdArray<int>& modes);
// The bulge of the counter-clockwise arc from the first direction to the second.
PVREOBAR_API void BulgeFromSweepAngles(double fromAngle, double toAngle, double& bulge);
