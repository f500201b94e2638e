// A bend of a spatial bar seen in a parallel projection: an elliptic arc in the drawing plane. The spatial
// scheme files it as its 72 raw bytes, nine little-endian doubles in field order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdResult.h"
#include "PvReoBarSummaryApi.h"

class OdDbDwgFiler;
class OdDbPolyline;
class OdGeCircArc3d;
class OdGeMatrix3d;
class OdGiWorldDraw;

struct PVREOBARSUMMARY_API SpatialArcData {
  // The full turn of these arcs, a little above two pi.
  static constexpr double kFullAngle = 6.28318530718;
  static constexpr uint32_t kBytes = 72;
  // Segments of a drawn arc: the most, and the count when no deviation can be worked out.
  static constexpr int kMaxSegments = 512;

  OdGePoint3d center;
  OdGeVector3d majorAxis = OdGeVector3d(1.0, 0.0, 0.0);  // its length is the major radius
  double radiusRatio = 1.0;                               // minor to major radius
  double startAngle = 0.0;                                // from majorAxis, counter-clockwise about +Z
  double endAngle = kFullAngle;

  // A mirroring matrix turns the arc's angles round.
  void transformBy(const OdGeMatrix3d& matrix);
  // As a polyline of that constant width on the traits' layer, as fine as the drawing's deviation asks.
  void draw(OdGiWorldDraw* worldDraw, double width) const;
  // n + 1 points of the arc appended to the polyline (nothing for n below 2), last to first when the
  // polyline already ends nearer the arc's end.
  void appendPoints(OdDbPolyline* polyline, int segments) const;
  // A text of that width and height beside the arc's middle, at the gap outside it, readable for the text
  // direction: where it starts and its unit direction.
  void placeText(const OdGeVector3d& textDirection, double width, double height, double gap,
                 OdGePoint3d& position, OdGeVector3d& direction) const;
  // The projection of a circular arc already transformed into the drawing's view.
  void fromProjectedArc(const OdGeCircArc3d& arc);

  void writeDwg(OdDbDwgFiler* filer) const;
  // The 72 bytes whole or nothing; a value that is not a finite number is refused (eInvalidInput).
  OdResult readDwg(OdDbDwgFiler* filer);
  // The same from and into a byte image of kBytes.
  void toBytes(uint8_t* bytes) const;
  OdResult fromBytes(const uint8_t* bytes, size_t size);
};

static_assert(std::endian::native == std::endian::little, "the record is filed as its own bytes");
static_assert(sizeof(OdGePoint3d) == 24 && sizeof(OdGeVector3d) == 24, "three doubles each");
static_assert(std::is_trivially_copyable_v<SpatialArcData>, "filed as its bytes");
static_assert(sizeof(SpatialArcData) == SpatialArcData::kBytes, "SpatialArcData is filed as 72 bytes");
static_assert(offsetof(SpatialArcData, center) == 0, "layout");
static_assert(offsetof(SpatialArcData, majorAxis) == 24, "layout");
static_assert(offsetof(SpatialArcData, radiusRatio) == 48, "layout");
static_assert(offsetof(SpatialArcData, startAngle) == 56, "layout");
static_assert(offsetof(SpatialArcData, endAngle) == 64, "layout");
