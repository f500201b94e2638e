/*
 * Builds the line and arc drawings of an item on demand: the section as view 0 and four side views
 * as 1 to 4. getShape is the way in: it returns the item's stored record while its axis settings
 * match the document's, and otherwise cuts it back and refills it. The section's outline comes
 * from a generator picked by shape kind. Side views take their extent from view 0, so asking for
 * one also builds the section. The records belong to the item.
 */
#include "YlSShape.h"

#include <cmath>

#include "YlSDocument.h"

// (-dy, dx) is the chord turned a quarter to the left, so a positive bulge below 1 puts the centre
// left of the way from start to end. From (0, 0) to (2, 0) with bulge 0.5, f is 0.375 and the
// centre (1, 0.75). An arc's bulge must not be 0, as it is a divisor here and in radius().
OdGePoint2d YlSCurve::centre() const
{
    if (type == kCircle) return circleCentre;
    if (type == kLine) return start;
    // The centre lies on the chord's bisector, at (1 - k^2) / (4k) chord lengths from its middle.
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double f = (1.0 - bulge * bulge) / (4.0 * bulge);
    return OdGePoint2d((start.x + end.x) / 2 - f * dy, (start.y + end.y) / 2 + f * dx);
}

double YlSCurve::radius() const
{
    if (type == kCircle) return circleRadius;
    if (type == kLine) return 0.0;
    const double chord = std::hypot(end.x - start.x, end.y - start.y);
    // Chord 2 with bulge 0.5 gives 2 * 1.25 / 2 = 1.25; the sign tells only the side, so it is
    // dropped.
    return chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
}

// segments and kinds run in parallel, so each add pushes to both. The curve's type stays at its
// default, which has to be the line.
void YlSShapeRecord::addLine(const OdGePoint2d& from, const OdGePoint2d& to, int32_t kind)
{
    YlSCurve curve;
    curve.start = from;
    curve.end = to;
    segments.push_back(curve);
    kinds.push_back(kind);
}

void YlSShapeRecord::addArc(const OdGePoint2d& from, const OdGePoint2d& to, double bulge, int32_t kind)
{
    YlSCurve curve;
    curve.type = YlSCurve::kArc;
    curve.start = from;
    curve.end = to;
    curve.bulge = bulge;
    segments.push_back(curve);
    kinds.push_back(kind);
}

void YlSShapeRecord::addCircle(const OdGePoint2d& centre, double radius, int32_t kind)
{
    YlSCurve curve;
    curve.type = YlSCurve::kCircle;
    curve.circleCentre = centre;
    curve.circleRadius = radius;
    // Start and end meet at the rightmost point, so code reading a curve's ends gets a point on
    // the circle.
    curve.start = curve.end = OdGePoint2d(centre.x + radius, centre.y);
    segments.push_back(curve);
    kinds.push_back(kind);
}

void getCorners(const YlSShapeRecord& record, OdGePoint2d& first, OdGePoint2d& second)
{
    first = record.first;
    second = record.second;
}

// Axis lines pass only for the wanted axisSet, other kinds whatever their set. buildSideView hands
// in -1 to leave the axes out.
void selectViewLines(const YlSHandleItem* item, int32_t view, int32_t axisSet, std::vector<YlSLineRecord>& out)
{
    out.clear();
    if (!item) return;
    for (const YlSLineRecord& line : item->lines)
        if (line.view == view && (line.kind != kLineAxis || line.axisSet == axisSet)) out.push_back(line);
}

void selectAxisLines(const YlSHandleItem* item, int32_t view, int32_t axisSet, std::vector<YlSLineRecord>& out)
{
    out.clear();
    if (!item) return;
    for (const YlSLineRecord& line : item->lines)
        if (line.view == view && line.kind == kLineAxis && line.axisSet == axisSet) out.push_back(line);
}

void clearDerived(YlSShapeRecord& record)
{
    // outlineEnd is the index of the last outline curve: 11 keeps 12 curves, a negative value
    // none.
    const size_t keep = record.outlineEnd < 0 ? 0 : static_cast<size_t>(record.outlineEnd) + 1;
    if (record.segments.size() > keep) record.segments.resize(keep);
    if (record.kinds.size() > keep) record.kinds.resize(keep);
}

bool getSectionBounds(YlSHandleItem* item, OdGePoint2d& first, OdGePoint2d& second)
{
    const YlSShapeRecord* record = getShape(item, 0);
    if (!record) return false;
    getCorners(*record, first, second);
    return true;
}

namespace {

// The caller takes over the record; an unknown kind gives null.
YlSShapeRecord* generate(YlSHandleItem* item, int32_t kind)
{
    switch (kind) {
    case kShapeI: return generateI(item);
    case kShapeU: return generateU(item);
    case kShapeW: return generateW(item);
    case kShapeT: return generateT(item);
    case kShapeO: return generateO(item);
    case kShapeQ: return generateQ(item);
    case kShapeH: return generateH(item);
    case kShapeD: return generateD(item);
    default: return nullptr;
    }
}

void buildSection(YlSShapeRecord& record, const YlSHandleItem* item, const YlSDocument::Settings& settings)
{
    // Taken from the present size, so the record may hold nothing but the outline here: fresh from
    // its generator or after clearDerived.
    record.outlineEnd = static_cast<int32_t>(record.segments.size()) - 1;
    const OdGePoint2d low = record.first, high = record.second;
    std::vector<YlSLineRecord> axes;
    if (settings.axisCutHor) {
        selectAxisLines(item, 1, settings.axisCutMode, axes);
        for (const YlSLineRecord& a : axes)
            record.addLine(OdGePoint2d(low.x, a.position), OdGePoint2d(high.x, a.position), kLineAxis);
    }
    if (settings.axisCutVert) {
        selectAxisLines(item, 2, settings.axisCutMode, axes);
        for (const YlSLineRecord& a : axes)
            record.addLine(OdGePoint2d(a.position, low.y), OdGePoint2d(a.position, high.y), kLineAxis);
    }
    record.key1 = settings.axisCutHor;
    record.key2 = settings.axisCutVert;
    record.modeKey = settings.axisCutMode;
}

void buildSideView(YlSShapeRecord& record, YlSHandleItem* item, const YlSDocument::Settings& settings)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // This may add the section's record to item->shapes; the reference to the side view's record
    // stays valid, since that list holds pointers.
    if (const YlSShapeRecord* section = getShape(item, 0)) {
        x1 = section->first.x;
        y1 = section->first.y;
        x2 = section->second.x;
        y2 = section->second.y;
    }
    double length = 3.0 * item->getValue(5);
    if (length < 0.001) length = 100.0;

    const int32_t view = record.view;
    // insertPoint counts a 3 by 3 grid in rows from the top left, and the chosen line moves to y =
    // 0. With y1 = -100, y2 = 100, view 1 and point 0, the reference is 100 and the edges land at
    // -200 and 0. A value outside 0 to 8 keeps the section's own origin.
    const int32_t k = settings.insertPoint;
    const bool valid = k >= 0 && k <= 8;
    const bool across = view == 1 || view == 3;  // positions are y values
    double reference = 0.0, from, to, uy;
    if (across) {
        const int32_t row = k / 3;
        if (valid) reference = row == 0 ? y2 : row == 1 ? (y1 + y2) / 2 : y1;
        from = y1;
        to = y2;
        uy = view == 1 ? 1.0 : -1.0;
    } else {
        const int32_t column = k % 3;
        if (valid) reference = column == 0 ? x1 : column == 1 ? (x1 + x2) / 2 : x2;
        from = x1;
        to = x2;
        uy = view == 4 ? 1.0 : -1.0;
    }
    auto at = [&](double p) { return OdGePoint2d(0.0, (p - reference) * uy); };

    const int32_t set = settings.axisViewHor ? settings.axisViewMode : -1;
    std::vector<YlSLineRecord> lines;
    selectViewLines(item, view, set, lines);
    for (const YlSLineRecord& line : lines) {
        const OdGePoint2d p = at(line.position);
        record.addLine(p, OdGePoint2d(p.x + length, p.y), line.kind);
    }
    const OdGePoint2d t = at(from), o = at(to);
    record.addLine(t, o, kLineVisible);
    record.addLine(OdGePoint2d(t.x + length, t.y), OdGePoint2d(o.x + length, o.y), kLineVisible);
    // Opposite corners, not lower and upper: where uy is -1, first.y is the larger one.
    record.first = t;
    record.second = OdGePoint2d(o.x + length, o.y);
    record.key1 = settings.axisViewHor;
    record.modeKey = settings.axisViewMode;
}

}  // namespace

YlSShapeRecord* getShape(YlSHandleItem* item, int32_t view)
{
    YlSDocument* document = item ? item->getDocument() : nullptr;
    if (!document || view < 0 || view > 4) return nullptr;
    const YlSDocument::Settings& settings = document->settings;
    YlSShapeRecord* record = nullptr;
    for (const auto& shape : item->shapes)
        if (shape->view == view) {
            record = shape.get();
            break;
        }
    if (record) {
        const bool current = view == 0 ? record->key1 == settings.axisCutHor && record->key2 == settings.axisCutVert &&
                                             record->modeKey == settings.axisCutMode
                                       : record->key1 == settings.axisViewHor && record->modeKey == settings.axisViewMode;
        if (current) return record;
        clearDerived(*record);
    }
    if (view == 0) {
        if (!record) {
            YlSHandleProfile* profile = item->getProfile();
            if (!profile) return nullptr;
            YlSShapeRecord* made = generate(item, profile->shapeKind);
            // Nothing is stored on failure, so the next call tries again.
            if (!made) return nullptr;
            item->shapes.emplace_back(made);
            record = made;
        }
        buildSection(*record, item, settings);
        return record;
    }
    if (!record) {
        item->shapes.emplace_back(new YlSShapeRecord);
        record = item->shapes.back().get();
        record->view = view;
    }
    buildSideView(*record, item, settings);
    return record;
}
