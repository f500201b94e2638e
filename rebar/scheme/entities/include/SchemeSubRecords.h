// The small records a scheme keeps besides its vertices and texts: the radius marks of arcs and of
// dimensioned bends, the corner triangles of oblique segments and the diameter descriptions of arcs. The
// per-segment oblique record is the bar plug-in's ObliqueSegmentData (YlRcBarVertex.h), filed the same way.
// Plain records without class registration: the scheme owns them through lists of pointers and writes the
// counts and presence markers around them.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdResult.h"
#include "PvReoBarSummaryApi.h"
#include "RxObject.h"
#include "SegmentTexts.h"

class OdDbDwgFiler;
class OdDbEntity;
class OdGiWorldDraw;

// The radius mark of an arc or of a dimensioned bend: two lines of one length that run from their start
// points toward the radius text at the target point.
struct PVREOBARSUMMARY_API arcRoundData {
  int32_t index = -1;     // given by the scheme; -1 while unassigned
  double minLength = 0.0; // the radius text's width plus twice the scheme's text gap
  int32_t lengthSet = 0;  // nonzero once setLength ran: the first length sticks across rebuilds
  OdGePoint3d firstPoint;
  OdGePoint3d secondPoint;
  OdGePoint3d targetPoint;
  double length = 0.0;

  // Takes the length and clamps it, the first time only.
  void setLength(double value);
  // Not beyond the target point, and not below minLength where the target point leaves room.
  void clampLength();
  // The points follow the matrix into the XY plane; the part of the length above minLength scales.
  void transformBy(const OdGeMatrix3d& matrix);
  // The two lines, each of the record's length from its start point toward the target point, as
  // two-point polylines; their ends in the plane for the explode.
  void draw(OdGiWorldDraw* worldDraw) const;
  void firstLine(OdGePoint2d& start, OdGePoint2d& end) const;
  void secondLine(OdGePoint2d& start, OdGePoint2d& end) const;

  void writeDwg(OdDbDwgFiler* filer) const;
  // The whole record or nothing: on an error the record keeps what it held.
  OdResult readDwg(OdDbDwgFiler* filer);
};

// The right triangle of an oblique segment: its two legs carry the length components.
struct PVREOBARSUMMARY_API ObliqueTextRecord {
  OdGePoint3d startPoint;
  OdGePoint3d cornerPoint;
  OdGePoint3d endPoint;
  int32_t firstText = 0;   // the first leg's text in the scheme's text lists
  int32_t secondText = 0;  // firstText + 1
  int32_t segment = 0;

  void transformBy(const OdGeMatrix3d& matrix);
  // The texts of the two legs, the first beside B-A and the second beside B-C, each at the offset outside
  // the triangle (SegmentTexts.h); a text that cannot be copied is left out.
  void placeTexts(const char16_t* first, const char16_t* second, const OdGeVector3d& readingDirection,
                  const OdGiTextStyle& style, double offset, int32_t colour, SchemeTextList& texts,
                  OdGePoint3dArray& positions, OdGeVector3dArray& directions, SchemeColourList& colours,
                  SchemeStyleList& styles, SchemeFlagList* flags = nullptr) const;

  void writeDwg(OdDbDwgFiler* filer) const;
  OdResult readDwg(OdDbDwgFiler* filer);
};

// The diameter description of an arc: the circle or ellipse of the arc with a diameter line at 45 degrees,
// or two leaders out of it when the text does not fit inside.
struct PVREOBARSUMMARY_API arcDiamData {
  static constexpr int32_t kClassVersion = 1;

  double radius = 1.0;       // for a projected arc: the major radius less half the drawn bar width
  double angle = 0.0;        // of the major axis from +X about +Z
  double radiusRatio = 1.0;  // minor to major radius
  OdGePoint3d center;
  int32_t textOutside = 1;   // 1 text outside with leaders, 0 inside on the diameter line
  OdGePoint3d upperPoint;    // where the 45-degree diameter meets the curve, upper right
  OdGePoint3d lowerPoint;
  OdGePoint3d upperLeaderEnd;
  OdGePoint3d lowerLeaderEnd;

  // Fits a text of that width and height at the gap from the line: sets the meeting points, the leader
  // ends and textOutside, and gives where the text starts and its direction (always 45 degrees).
  void placeDiameterText(double width, double height, double gap, OdGePoint3d& position,
                         OdGeVector3d& direction);
  // The diameter line with a filled arrowhead at each end (textOutside 0) or the two leaders with theirs
  // (1), then the circle or ellipse of the arc in the linetype (the current one for a null id); the
  // traits' linetype and fill type are as before afterwards.
  void draw(OdGiWorldDraw* worldDraw, const OdDbObjectId& linetype, double arrowSize) const;
  // The same as lines, solids and a circle or closed ellipse with the scheme's properties and the colour;
  // the curve takes the linetype as given.
  void explode(OdRxObjectPtrArray& entities, const OdDbEntity* scheme, const OdDbObjectId& linetype,
               OdUInt16 colorIndex, double arrowSize) const;

  void writeDwg(OdDbDwgFiler* filer) const;
  // A later class version than this one is refused with eMakeMeProxy: its fields cannot be told apart.
  OdResult readDwg(OdDbDwgFiler* filer);
};

// The block that schemes of minor version below 2 may carry after their Int32 marker: when the marker is
// nonzero, five Doubles, an Int32 byte count and the bytes, all passed over. A count below 0 or beyond the
// stream is refused (eInvalidInput); eOutOfMemory when the bytes find no room.
PVREOBARSUMMARY_API OdResult SkipObsoleteSchemeBlock(OdDbDwgFiler* filer);
