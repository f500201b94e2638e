// The preview geometry of an existing mark for the dialogs' OpenGL previews. Nothing is drawn here: the
// points and segments go to the dialog's callbacks, which build the scene. The dialog joins the points
// into one polyline, keeps the segments apart and numbers the selectable point ends and segment ends in
// two lists, in order of arrival; the order and count of what is sent is therefore part of the contract.
#pragma once

#include <cstdint>
#include <memory>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"

class YlRcBarDefinition;
class YlRcBarDefinitionRing;
class YlRcBarDefinitionSpring;

// The points passed live for the call only.
typedef void (*BarPointCallback)(OdGePoint3d* point, bool selectable);
typedef void (*BarSegmentCallback)(OdGePoint3d* start, OdGePoint3d* end, bool startSelectable, bool endSelectable);
typedef void (*BarAxisCallback)(OdGePoint3d* point);

// The axis, face outline and clickable markers of the mark (marks[0]; for a pair of stirrups marks[1] is
// its partner and markCount 2). Plain bars leave their geometry in the work area for the definition
// creator, in display units. False, nothing sent, when the mark has no definition or it fails to open;
// every error ends here as false.
extern "C" PVREOBAR_API bool GetBarPoints(const int32_t* marks, int32_t markCount, BarPointCallback onPoint,
                                          BarSegmentCallback onSegment);
// The solved axis of the mark as one polyline in drawing units, z = 0; an arc is sampled once.
extern "C" PVREOBAR_API bool BarForGL(int32_t mark, BarAxisCallback onPoint);

// The face line of a bar: each segment moved by its direction times its offset, corners joined. Tail
// points that come back onto the first points (seen from above, 1e-5) are dropped from the axis first;
// answers whether any was. One outline point per remaining axis point; none under two.
PVREOBAR_API bool BarFaceOutline(OdGePoint3dArray& axis, const OdGeVector3dArray& directions,
                                 const OdArray<double>& offsets, const OdArray<int32_t>& arcStarts,
                                 OdGePoint3dArray& outline);

// ---- shared by the preview routines of the module

// The dialog's callbacks; a missing one is not called.
class BarPreviewStream {
public:
  BarPreviewStream(BarPointCallback onPoint, BarSegmentCallback onSegment)
      : m_onPoint(onPoint), m_onSegment(onSegment) {}
  void point(const OdGePoint3d& p, bool selectable) const;
  void segment(const OdGePoint3d& start, const OdGePoint3d& end, bool startSelectable, bool endSelectable) const;
  // A lone marker: a zero-length segment whose start is selectable.
  void marker(const OdGePoint3d& p, bool endSelectable) const { segment(p, p, true, endSelectable); }

private:
  BarPointCallback m_onPoint;
  BarSegmentCallback m_onSegment;
};

// A definition's values as the preview shows them: points after the base matrix in display units,
// directions after the base matrix at unit length (a zero one stays zero), lengths in display units.
class PreviewValues {
public:
  explicit PreviewValues(const OdGeMatrix3d& base) : m_base(base) {}
  OdGePoint3d point(const OdGePoint3d& p) { return converted(m_base * p); }
  // Display units only, without the base matrix.
  OdGePoint3d converted(const OdGePoint3d& p);
  OdGeVector3d direction(const OdGeVector3d& v) const;
  double length(double value);
  const OdGeMatrix3d& base() const { return m_base; }

private:
  UnitsAndInputs m_units;
  OdGeMatrix3d m_base;
};

using DefinitionPointer = PvReoDbObjectPointer<YlRcBarDefinition>;
// The definition of the mark opened in the mode; null after the trace when it is missing or does not open.
std::unique_ptr<DefinitionPointer> OpenMarkDefinition(int32_t mark, OdDb::OpenMode mode);
// Empties (and releases) the five arrays of the previewed bar's geometry in the work area.
void ClearPreviewWork();
// The arc through the three points sampled into the list (x and y), both ends included.
void SampleArc2d(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, OdGePoint2dArray& list);

// The kinds of definition with a preview of their own; each answers whether it sent its geometry.
bool RingPreview(const YlRcBarDefinitionRing& ring, const BarPreviewStream& out);
bool SpringPreview(const YlRcBarDefinitionSpring& spring, const BarPreviewStream& out);
bool TiePreview(YlRcBarDefinition& tie, const BarPreviewStream& out);
// The TT2 pair: first is marks[0]'s definition, already open.
bool PairPreview(YlRcBarDefinition& first, const int32_t* marks, const BarPreviewStream& out);
bool DoubledStirrupPreview(YlRcBarDefinition& stirrup, const BarPreviewStream& out);
