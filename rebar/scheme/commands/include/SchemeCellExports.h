// The plain C functions with which another plug-in (a bar table's shape cells) draws the scheme of a bar
// definition into a rectangle and lets its texts be moved by grips. The caller keeps each cell's data
// stream (SchemeSketch.h) and hands it in as a filer at its start.
//
// Drawing status: 0 drawn (or left undrawn) with the stream unchanged; 1 drawn and the stream written:
// store it again whole; 2 no room in the rectangle; 3 no stream, a missing argument or the bar's
// geometry failed, nothing drawn. The grip functions answer 0, or 6 for a stream they cannot read.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class OdDbDwgFiler;
class OdGiWorldDraw;

extern "C" {
PVREOBARSUMMARY_API int32_t drawBarScheme(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition,
                                          const OdGePoint3d* origin, const OdGeVector3d* xAxis,
                                          const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                                          double textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle);
PVREOBARSUMMARY_API int32_t drawBarScheme01(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition,
                                            const OdGePoint3d* origin, const OdGeVector3d* xAxis,
                                            const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                                            double textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle,
                                            uint8_t layFlat);
PVREOBARSUMMARY_API int32_t drawBarScheme02(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition,
                                            const OdGePoint3d* origin, const OdGeVector3d* xAxis,
                                            const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                                            double textHeight, OdDbDwgFiler* cellData, int32_t freeLabelStyle,
                                            uint8_t layFlat, double widthFactor, const OdDbObjectId* textStyle);
PVREOBARSUMMARY_API int32_t drawBarScheme03(
    OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin, const OdGeVector3d* xAxis,
    const OdGeVector3d* yAxis, const uint16_t* lineColor, const uint16_t* textColor, const double* textHeight,
    OdDbDwgFiler* cellData, int32_t freeLabelStyle, uint8_t layFlat, const double* widthFactor,
    const OdDbObjectId* textStyle, int32_t textLineWeight, int32_t lineLineWeight, const double* obliqueTextHeight,
    const uint16_t* obliqueTextColor, const double* obliqueWidthFactor, const OdDbObjectId* obliqueTextStyle,
    const uint16_t* obliqueLineColor, const int32_t* obliqueLineWeight, const OdDbObjectId* obliqueLinetype);
PVREOBARSUMMARY_API int32_t saveAsBarScheme(OdGiWorldDraw* draw, const OdDbObjectId* barDefinition,
                                            const OdGePoint3d* origin, const OdGeVector3d* xAxis,
                                            const OdGeVector3d* yAxis, uint16_t lineColor, uint16_t textColor,
                                            double textHeight);
PVREOBARSUMMARY_API int32_t saveAsBarScheme03(
    OdGiWorldDraw* draw, const OdDbObjectId* barDefinition, const OdGePoint3d* origin, const OdGeVector3d* xAxis,
    const OdGeVector3d* yAxis, const uint16_t* lineColor, const uint16_t* textColor, const double* textHeight,
    OdDbDwgFiler* cellData, int32_t freeLabelStyle, uint8_t layFlat, const double* widthFactor,
    const OdDbObjectId* textStyle, int32_t textLineWeight, int32_t lineLineWeight, const double* obliqueTextHeight,
    const uint16_t* obliqueTextColor, const double* obliqueWidthFactor, const OdDbObjectId* obliqueTextStyle,
    const uint16_t* obliqueLineColor, const int32_t* obliqueLineWeight, const OdDbObjectId* obliqueLinetype);
// Appends one grip per stored text position.
PVREOBARSUMMARY_API int32_t getSchemeGripPoints(OdDbDwgFiler* cellData, const OdGePoint3d* origin,
                                                const OdGeVector3d* xAxis, const OdGeVector3d* yAxis,
                                                OdGePoint3dArray* gripPoints);
// Moves the stored positions whose index is listed by the offset; the caller stores the stream again.
PVREOBARSUMMARY_API int32_t moveSchemeGripPointsAt(OdDbDwgFiler* cellData, const OdGeVector3d* xAxis,
                                                   const OdGeVector3d* yAxis, const OdArray<int32_t>* indices,
                                                   const OdGeVector3d* offset);
}
