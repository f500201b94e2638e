// Shape records of a profile item: the cross-section outline or a side view as plane segments and arcs,
// each with its drawing kind, and the line records from which the side views are built.
#pragma once

#include <cstdint>
#include <vector>

#include "Ge/GePoint2d.h"

class YlSHandleItem;

// Drawing kinds of a segment.
enum YlSLineKind : int32_t { kLineVisible = 0, kLineHidden = 1, kLineOutline = 2, kLineAxis = 3 };

// A line, an arc from start to end with its bulge (tan of a quarter of the included angle, positive
// counter-clockwise), or a full circle about a centre.
struct YlSCurve {
    enum Type { kLine, kArc, kCircle };
    Type type = kLine;
    OdGePoint2d start, end;
    double bulge = 0.0;
    OdGePoint2d circleCentre;
    double circleRadius = 0.0;

    bool isLine() const { return type == kLine; }
    OdGePoint2d centre() const;
    double radius() const;
    bool isCounterClockwise() const { return type != kArc || bulge > 0; }
};

struct YlSShapeRecord {
    int32_t view = 0;
    int32_t outlineEnd = -1;
    std::vector<YlSCurve> segments;
    std::vector<int32_t> kinds;
    OdGePoint2d first, second;
    int32_t key1 = 0, key2 = 0, modeKey = 1;

    void addLine(const OdGePoint2d& from, const OdGePoint2d& to, int32_t kind = kLineOutline);
    void addArc(const OdGePoint2d& from, const OdGePoint2d& to, double bulge, int32_t kind = kLineOutline);
    void addCircle(const OdGePoint2d& centre, double radius, int32_t kind = kLineOutline);
};

// A position across the section at which side view `view` shows a long edge or an axis.
struct YlSLineRecord {
    double position = 0.0;
    int32_t view = 0;
    int32_t kind = 0;
    int32_t axisSet = -1;
};

// The item's record for the view, built or refreshed for the document's axis settings; owned by the item.
YlSShapeRecord* getShape(YlSHandleItem* item, int32_t view);
bool getSectionBounds(YlSHandleItem* item, OdGePoint2d& first, OdGePoint2d& second);
void getCorners(const YlSShapeRecord& record, OdGePoint2d& first, OdGePoint2d& second);
// The line records of the view: edges, and axis lines of that set only.
void selectViewLines(const YlSHandleItem* item, int32_t view, int32_t axisSet, std::vector<YlSLineRecord>& out);
void selectAxisLines(const YlSHandleItem* item, int32_t view, int32_t axisSet, std::vector<YlSLineRecord>& out);
// Drops what was added after the generator's outline.
void clearDerived(YlSShapeRecord& record);

// The cross-section generators, one per shape kind; null without a document.
YlSShapeRecord* generateI(YlSHandleItem* item);
YlSShapeRecord* generateU(YlSHandleItem* item);
YlSShapeRecord* generateW(YlSHandleItem* item);
YlSShapeRecord* generateT(YlSHandleItem* item);
YlSShapeRecord* generateO(YlSHandleItem* item);
YlSShapeRecord* generateQ(YlSHandleItem* item);
YlSShapeRecord* generateH(YlSHandleItem* item);
YlSShapeRecord* generateD(YlSHandleItem* item);
