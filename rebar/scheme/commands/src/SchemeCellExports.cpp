// The drawing and grip exports of a scheme in another entity's cell: one sketch per call, the caller's
// cell data the only state. Nothing thrown leaves them: their callers bind them by name.
#include "SchemeCellExports.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DbFiler.h"
#include "OdError.h"
#include "OvEd.h"
#include "SchemeSketch.h"
#include "YlTzException.h"

namespace {
// Bytes of the filed count and of one filed point (type tag and value) in the caller's memory filer.
constexpr OdUInt64 kInt32Bytes = 5;
// One tag byte and two 8-byte doubles make 17, just as one tag byte and a 4-byte integer make the
// 5 above. ReadPositions uses both to check a stored count against the bytes that remain.
constexpr OdUInt64 kPoint2dBytes = 17;
// Result of the two grip exports for a missing argument or for cell data that cannot be read or
// written back.
constexpr int32_t kUnreadable = 6;

// Filled by position in Draw03, so the order of the members matters. The two colours share a type,
// and swapping them would still compile.
struct Oblique {
  double height;
  uint16_t textColour;
  double widthFactor;
  OdDbObjectId textStyle;
  uint16_t lineColour;
  int32_t lineWeight;
  OdDbObjectId linetype;
};

// Carries the arguments of the drawing exports to DrawScheme and is likewise filled by position.
// Each of withStyle, withWeights and withOblique tells whether the members that follow it are
// used; when it is false they hold fillers.
struct Call {
  OdGiWorldDraw* draw;
  OdDbObjectId definition;
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  uint16_t lineColour, textColour;
  double textHeight;
  OdDbDwgFiler* cellData;
  int32_t freeLabelStyle;
  bool layFlat;
  bool withStyle;
  double widthFactor;
  OdDbObjectId textStyle;
  bool withWeights;
  int32_t textLineWeight, lineLineWeight;
  bool withOblique;
  Oblique oblique;
};

// The steps of a drawing export; saving emits plain primitives and never skips a dragged free-length item.
int32_t DrawScheme(const Call& c, bool saving) {
  try {
    SchemeSketch sketch(c.definition, c.origin, c.xAxis, c.yAxis, c.textHeight, c.layFlat);
    // Draw03 and DrawPlain leave this check to DrawScheme, so a null filer gives kFailed for every
    // export that comes through here.
    if (!c.cellData) return SchemeSketch::kFailed;
    // During a drag a free-length item is left out and 0 is returned, so the caller does not see
    // an error.
    if (!saving && ovedIsDragging() && isFreeLengthDefinition(c.definition)) return 0;
    // Cell data that the sketch does not accept ends the call with 0 and nothing drawn.
    if (sketch.readCellData(c.cellData) != 0) return 0;
    sketch.setFreeLabelStyle(c.freeLabelStyle);
    sketch.setLineColor(c.lineColour);
    sketch.setTextColor(c.textColour);
    // Without a style the sketch keeps its own text style and width factor; those in the call are
    // not looked at.
    if (c.withStyle) sketch.setTextStyle(c.textStyle, c.widthFactor);
    if (c.withWeights) {
      sketch.setTextLineWeight(c.textLineWeight);
      sketch.setLineLineWeight(c.lineLineWeight);
    }
    if (c.withOblique) {
      sketch.setObliqueSettings(c.oblique.height, c.oblique.textColour, c.oblique.textStyle, c.oblique.lineWeight,
                                c.oblique.linetype, c.oblique.lineColour);
      // The width factor is not part of the settings above, so it is passed here along with the
      // same text style.
      sketch.setObliqueTextStyle(c.oblique.textStyle, c.oblique.widthFactor);
    } else {
      // Without settings of their own the oblique marks look like the scheme's texts and line.
      sketch.setObliqueSettings(c.textHeight, c.textColour, OdDbObjectId::kNull, c.withWeights ? c.textLineWeight : -1,
                                OdDbObjectId::kNull, c.lineColour);
    }
    // Comes after all settings and before the first status query, which decides whether anything
    // is drawn.
    sketch.prepare();
    const int32_t status = sketch.getStatus();
    if (status == SchemeSketch::kDrawn || status == SchemeSketch::kDataWritten) {
      // The text positions are brought in line with the cell data before drawing, in both the
      // drawing and the saving branch.
      sketch.syncTextPositions(c.cellData);
      if (saving)
        sketch.saveAs(c.draw);
      else
        sketch.draw(c.draw);
    }
    // The status is asked for again instead of returning the earlier copy, so a change made while
    // drawing reaches the caller.
    return sketch.getStatus();
  } catch (const OdError&) {
  } catch (const YlTzException&) {
  } catch (const std::exception&) {
  }
  // Reached only after one of the exceptions above was caught.
  return SchemeSketch::kFailed;
}

// Taking a const void pointer lets one array hold arguments of many types for a single check.
bool Given(const void* p) { return p != nullptr; }

// Common body of drawBarScheme03 and saveAsBarScheme03, which differ only in the saving flag.
// Style, weights and oblique settings are all switched on here.
int32_t Draw03(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
               const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, const uint16_t* lineColor,
               const uint16_t* textColor, const double* textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle,
               uint8_t layFlat, const double* widthFactor, const OdDbObjectId* textStyle, int32_t textLineWeight,
               int32_t lineLineWeight, const double* obliqueTextHeight, const uint16_t* obliqueTextColor,
               const double* obliqueWidthFactor, const OdDbObjectId* obliqueTextStyle,
               const uint16_t* obliqueLineColor, const int32_t* obliqueLineWeight,
               const OdDbObjectId* obliqueLinetype, bool saving) {
  const void* required[] = {draw,           barDefinition,     origin,           xAxis,
                            yAxis,          lineColor,         textColor,        textHeight,
                            widthFactor,    textStyle,         obliqueTextHeight, obliqueTextColor,
                            obliqueWidthFactor, obliqueTextStyle, obliqueLineColor, obliqueLineWeight,
                            obliqueLinetype};
  // Has to come before the Call is built, since that dereferences these pointers. The cell data is
  // not in the array because it is passed on as a pointer and checked in DrawScheme.
  if (!std::all_of(std::begin(required), std::end(required), Given)) return SchemeSketch::kFailed;
  Call c{draw,           *barDefinition, *origin,   *xAxis,     *yAxis,       *lineColor,
         *textColor,     *textHeight,    cellData,  freeLabelStyle, layFlat != 0, true,
         *widthFactor,   *textStyle,     true,      textLineWeight, lineLineWeight, true,
         {*obliqueTextHeight, *obliqueTextColor, *obliqueWidthFactor, *obliqueTextStyle, *obliqueLineColor,
          *obliqueLineWeight, *obliqueLinetype}};
  return DrawScheme(c, saving);
}

// Common body of the exports without line weights or oblique settings. A text style is demanded
// only when withStyle is set; otherwise a null pointer is fine and a null id is stored in its
// place.
int32_t DrawPlain(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
                  const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                  double textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle, bool layFlat, bool withStyle,
                  double widthFactor, const OdDbObjectId* textStyle) {
  if (!draw || !barDefinition || !origin || !xAxis || !yAxis || (withStyle && !textStyle))
    return SchemeSketch::kFailed;
  Call c{draw,      *barDefinition, *origin, *xAxis, *yAxis, lineColor, textColor, textHeight, cellData,
         freeLabelStyle, layFlat, withStyle, widthFactor, withStyle ? *textStyle : OdDbObjectId::kNull, false,
         -1,        -1,             false,   {}};
  return DrawScheme(c, false);
}

// The stored positions after the header, read whole or not at all; the stream is left after them and
// `countAt` at the count.
bool ReadPositions(OdDbDwgFiler* cellData, std::vector<OdGePoint2d>& positions, OdUInt64& countAt) {
  try {
    // The filer is moved to its end to learn the length, then back to the start, so its position
    // before the call does not matter. Callers check the filer for null beforehand.
    cellData->seek(0, OdDb::kSeekFromEnd);
    const OdUInt64 length = cellData->tell();
    cellData->seek(0, OdDb::kSeekFromStart);
    cellData->rdInt8();
    // The positions are read only when this second header byte is at least 2; for a lower value
    // the function gives up before countAt is set.
    if (cellData->rdInt8() < 2) return false;
    cellData->rdBool();
    cellData->rdBool();
    cellData->rdBool();
    cellData->rdDouble();
    // moveSchemeGripPointsAt returns to this place to write the count and the points again.
    countAt = cellData->tell();
    // Both values are unsigned, so the smaller one is subtracted to avoid wrapping round. With a
    // length of 20 and a position of 25 the result is 0, not a huge number.
    if (length - std::min(length, countAt) < kInt32Bytes) return false;
    const int32_t n = cellData->rdInt32();
    const OdUInt64 rest = length - std::min(length, cellData->tell());
    // The count is checked before memory is reserved, and dividing avoids an overflowing product.
    // With 40 bytes left, 40 / 17 is 2, so a count of 3 is refused. The negative test comes first
    // because the cast would turn -1 into a very large value.
    if (n < 0 || static_cast<OdUInt64>(n) > rest / kPoint2dBytes) return false;
    positions.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) positions.push_back(cellData->rdPoint2d());
    return true;
  } catch (const OdError&) {
    return false;
  }
}
}  // namespace

extern "C" {

// Lays nothing flat and sets no text style. The 0.8 only fills the width factor's place, as it is
// not read when withStyle is false.
int32_t drawBarScheme(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
                      const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                      double textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle) {
  return DrawPlain(draw, barDefinition, origin, xAxis, yAxis, lineColor, textColor, textHeight, cellData,
                   freeLabelStyle, false, false, 0.8, nullptr);
}

// As drawBarScheme, with the lay-flat choice given by the caller; any value other than zero
// switches it on.
int32_t drawBarScheme01(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
                        const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                        double textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle, uint8_t layFlat) {
  return DrawPlain(draw, barDefinition, origin, xAxis, yAxis, lineColor, textColor, textHeight, cellData,
                   freeLabelStyle, layFlat != 0, false, 0.8, nullptr);
}

// Applies the caller's width factor and text style, so here a null textStyle gives kFailed.
int32_t drawBarScheme02(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
                        const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                        double textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle, uint8_t layFlat,
                        double widthFactor, const OdDbObjectId* textStyle) {
  return DrawPlain(draw, barDefinition, origin, xAxis, yAxis, lineColor, textColor, textHeight, cellData,
                   freeLabelStyle, layFlat != 0, true, widthFactor, textStyle);
}

// Takes colours, text height and the oblique settings by pointer, and a null among them gives
// kFailed instead of a default.
int32_t drawBarScheme03(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
                        const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, const uint16_t* lineColor,
                        const uint16_t* textColor, const double* textHeight, OdDbDwgFiler* cellData,
                        int32_t freeLabelStyle, uint8_t layFlat, const double* widthFactor,
                        const OdDbObjectId* textStyle, int32_t textLineWeight, int32_t lineLineWeight,
                        const double* obliqueTextHeight, const uint16_t* obliqueTextColor,
                        const double* obliqueWidthFactor, const OdDbObjectId* obliqueTextStyle,
                        const uint16_t* obliqueLineColor, const int32_t* obliqueLineWeight,
                        const OdDbObjectId* obliqueLinetype) {
  return Draw03(draw, barDefinition, origin, xAxis, yAxis, lineColor, textColor, textHeight, cellData, freeLabelStyle,
                layFlat, widthFactor, textStyle, textLineWeight, lineLineWeight, obliqueTextHeight, obliqueTextColor,
                obliqueWidthFactor, obliqueTextStyle, obliqueLineColor, obliqueLineWeight, obliqueLinetype, false);
}

// Takes the same arguments as drawBarScheme03 but ends in saveAs, and a running drag does not
// suppress a free-length item.
int32_t saveAsBarScheme03(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
                          const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, const uint16_t* lineColor,
                          const uint16_t* textColor, const double* textHeight, OdDbDwgFiler* cellData,
                          int32_t freeLabelStyle, uint8_t layFlat, const double* widthFactor,
                          const OdDbObjectId* textStyle, int32_t textLineWeight, int32_t lineLineWeight,
                          const double* obliqueTextHeight, const uint16_t* obliqueTextColor,
                          const double* obliqueWidthFactor, const OdDbObjectId* obliqueTextStyle,
                          const uint16_t* obliqueLineColor, const int32_t* obliqueLineWeight,
                          const OdDbObjectId* obliqueLinetype) {
  return Draw03(draw, barDefinition, origin, xAxis, yAxis, lineColor, textColor, textHeight, cellData, freeLabelStyle,
                layFlat, widthFactor, textStyle, textLineWeight, lineLineWeight, obliqueTextHeight, obliqueTextColor,
                obliqueWidthFactor, obliqueTextStyle, obliqueLineColor, obliqueLineWeight, obliqueLinetype, true);
}

// Works without cell data and therefore does not go through DrawScheme, which refuses a null
// filer. Text positions are neither read nor written back.
int32_t saveAsBarScheme(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin,
                        const OdGeVector3d* xAxis, const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                        double textHeight) {
  // A null definition id means nothing to save and counts as success. It is tested before the
  // other pointers, so it gives 0 even when those are missing.
  if (barDefinition && barDefinition->isNull()) return 0;
  if (!draw || !barDefinition || !origin || !xAxis || !yAxis) return SchemeSketch::kFailed;
  try {
    SchemeSketch sketch(*barDefinition, *origin, *xAxis, *yAxis, textHeight, false);
    sketch.setLineColor(lineColor);
    sketch.setTextColor(textColor);
    // The oblique marks take the scheme's height and colours, as in DrawScheme when no settings of
    // their own are given.
    sketch.setObliqueSettings(textHeight, textColor, OdDbObjectId::kNull, -1, OdDbObjectId::kNull, lineColor);
    sketch.prepare();
    // A sketch that failed holds nothing: its output is empty.
    if (sketch.getStatus() != SchemeSketch::kNoRoom) sketch.saveAs(draw);
  } catch (const OdError&) {
  } catch (const YlTzException&) {
  } catch (const std::exception&) {
  }
  // Past the argument check the result is 0 in every case, also after a caught exception, so it
  // does not tell whether anything was drawn.
  return 0;
}

// Appends one point per stored position, in stored order; points already in the array stay, and
// nothing is added when the data cannot be read.
int32_t getSchemeGripPoints(OdDbDwgFiler* cellData, const OdGePoint3d* origin, const OdGeVector3d* xAxis,
                            const OdGeVector3d* yAxis, OdGePoint3dArray* gripPoints) {
  if (!cellData || !origin || !xAxis || !yAxis || !gripPoints) return kUnreadable;
  std::vector<OdGePoint2d> positions;
  OdUInt64 countAt = 0;
  if (!ReadPositions(cellData, positions, countAt)) return kUnreadable;
  // Cell coordinates are scaled by the axis vectors, which need not have unit length. With origin
  // (100, 50, 0), axes (2, 0, 0) and (0, 2, 0), the position (3, 4) becomes (106, 58, 0).
  for (const OdGePoint2d& f : positions) gripPoints->append(*origin + *xAxis * f.x + *yAxis * f.y);
  return 0;
}

// Undoes the mapping of getSchemeGripPoints for the offset. The indices count the stored positions
// from 0.
int32_t moveSchemeGripPointsAt(OdDbDwgFiler* cellData, const OdGeVector3d* xAxis, const OdGeVector3d* yAxis,
                               const OdArray<int32_t>* indices, const OdGeVector3d* offset) {
  if (!cellData || !xAxis || !yAxis || !indices || !offset) return kUnreadable;
  // An axis of almost no length cannot be divided by; the call then changes nothing and returns 0.
  if (xAxis->length() < 1e-6 || yAxis->length() < 1e-6) return 0;
  // Dividing by the squared length makes the dot product give cell units for perpendicular axes.
  // With the axis (2, 0, 0) x is (0.5, 0, 0), so an offset of 6 along X moves the position by 3,
  // which is drawn as 6.
  const OdGeVector3d x = *xAxis / xAxis->lengthSqrd(), y = *yAxis / yAxis->lengthSqrd();
  std::vector<OdGePoint2d> positions;
  OdUInt64 countAt = 0;
  if (!ReadPositions(cellData, positions, countAt)) return kUnreadable;
  // A position listed twice moves once.
  for (size_t i = 0; i < positions.size(); ++i) {
    // Going through the positions and not the indices means that an index outside the stored range
    // has no effect.
    if (std::find(indices->begin(), indices->end(), static_cast<int32_t>(i)) == indices->end()) continue;
    positions[i].x += offset->dotProduct(x);
    positions[i].y += offset->dotProduct(y);
  }
  try {
    // Count and points take up the same bytes as before, so the header and whatever follows the
    // points are not overwritten.
    cellData->seek(static_cast<OdInt64>(countAt), OdDb::kSeekFromStart);
    cellData->wrInt32(static_cast<int32_t>(positions.size()));
    for (const OdGePoint2d& p : positions) cellData->wrPoint2d(p);
  } catch (const OdError&) {
    return kUnreadable;
  }
  return 0;
}
}
