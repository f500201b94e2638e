// Putting the confirmed choice into the drawing: the drawing context, the cross-section as a block
// reference dragged by the jig, the side view as plain lines, and the pending entities committed at the end.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "ReoSteelJig.h"
#include "SteelShared.h"
#include "UnitsAndInputs.h"
#include "YlSDocument.h"
#include "YlSShape.h"
#include "sds.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

OdGePoint3d toPoint(const sds_point p) { return OdGePoint3d(p[0], p[1], p[2]); }

OdGeVector3d unitOr(const OdGeVector3d& v, const OdGeVector3d& fallback)
{
    return v.isZeroLength() ? fallback : v.normal();
}

// The grip coordinate across the cross range by INSERT_POINT: rows for views across y, columns across x.
double gripAcross(int32_t insertPoint, bool acrossY, double low, double high)
{
    // The grips 0 to 8 fill a three by three grid from the top left. Grip 5 is row 1, column 2, so
    // it gives the middle for a view across y and high for one across x. Any other number gives 0,
    // the section's origin.
    if (insertPoint < 0 || insertPoint > 8) return 0.0;
    const int32_t step = acrossY ? insertPoint / 3 : insertPoint % 3;
    // Rows run from the top down, columns from the left.
    if (acrossY) return step == 0 ? high : step == 1 ? (low + high) / 2 : low;
    return step == 0 ? low : step == 1 ? (low + high) / 2 : high;
}

}  // namespace

double angleInPlane(const OdGeVector3d& a, const OdGeVector3d& b)
{
    const OdGeVector3d flatA(a.x, a.y, 0.0), flatB(b.x, b.y, 0.0);
    if (flatA.isZeroLength() || flatB.isZeroLength()) return 0.0;
    return flatA.angleTo(flatB, OdGeVector3d::kZAxis);
}

void YlSDocument::readDrawingContext()
{
    OvApDocument* document = curDoc();
    database = document ? document->database() : nullptr;

    UnitsAndInputs units;
    // The insert methods scale by unitFactor / 1000, so the fallback of 1000 means a scale of 1,
    // with lengthTolerance at 0.001.
    unitFactor = units.getSettingPtr() ? units.getUnitFactor() : 1000.0;
    lengthTolerance = unitFactor * 0.000001;

    sds_resbuf colour{};
    if (sds_getvar(u"BKGCOLOR", &colour) == RTNORM && colour.restype == RTLONG) {
        OdCmEntityColor value;
        value.setColor(static_cast<OdUInt32>(colour.resval.rlong));
        backgroundColour = value.red() + value.green() * 256u + value.blue() * 65536u;
    }

    // Pens by the rank of the line weights: equal weights share a rank, ranks without gaps from 1.
    std::vector<int32_t> weights(styleLineWeight, styleLineWeight + 4);
    // Weights 50, 25, 50, 13 reduce to 13, 25, 50, and the pens become 3, 2, 3, 1. The search by
    // lower_bound needs the list sorted.
    std::sort(weights.begin(), weights.end());
    weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
    for (int32_t i = 0; i < 4; ++i)
        stylePenWidth[i] =
            static_cast<int32_t>(std::lower_bound(weights.begin(), weights.end(), styleLineWeight[i]) - weights.begin()) + 1;

    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    ucs.getCoordSystem(origin, x, y, z);
    ucsXAxis = unitOr(x, OdGeVector3d::kXAxis);
    ucsYAxis = unitOr(y, OdGeVector3d::kYAxis);
}

OdDbBlockTableRecordPtr YlSDocument::getOrCreateBlock(const OdString& name, const OdGePoint3d& basePoint)
{
    if (!database) return OdDbBlockTableRecordPtr();
    OdDbBlockTablePtr table = database->getBlockTableId().openObject(OdDb::kForRead);
    if (table.isNull()) return OdDbBlockTableRecordPtr();
    const OdDbObjectId existing = table->getAt(name);
    if (!existing.isNull()) {
        // A block of this name keeps its id while its contents are erased, so references already
        // in the drawing show whatever the caller adds next. The record comes back open for write.
        OdDbBlockTableRecordPtr record = existing.safeOpenObject(OdDb::kForWrite);
        record->setOrigin(basePoint);
        for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->objectId().openObject(OdDb::kForWrite);
            if (!entity.isNull()) entity->erase();
        }
        return record;
    }
    table->upgradeOpen();
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    record->setOrigin(basePoint);
    table->add(record);
    return record;
}

OdDbLinePtr YlSDocument::makeLine(const OdDbObjectId& layer, const OdGePoint2d& from, const OdGePoint2d& to)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setLayer(layer);
    line->setStartPoint(OdGePoint3d(from.x, from.y, 0.0));
    line->setEndPoint(OdGePoint3d(to.x, to.y, 0.0));
    return line;
}

OdDbEntityPtr YlSDocument::makeEntityFromCurve2d(const OdDbObjectId& layer, const YlSCurve& curve)
{
    switch (curve.type) {
    case YlSCurve::kCircle: {
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setLayer(layer);
        circle->setCenter(OdGePoint3d(curve.circleCentre.x, curve.circleCentre.y, 0.0));
        circle->setRadius(curve.circleRadius);
        return circle;
    }
    case YlSCurve::kArc: {
        const OdGePoint2d centre = curve.centre();
        // A clockwise arc runs the other way round from its end.
        const OdGePoint2d& from = curve.isCounterClockwise() ? curve.start : curve.end;
        const OdGePoint2d& to = curve.isCounterClockwise() ? curve.end : curve.start;
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setLayer(layer);
        arc->setCenter(OdGePoint3d(centre.x, centre.y, 0.0));
        arc->setRadius(curve.radius());
        // Drawing arcs run counter-clockwise from the start angle to the end angle. A clockwise
        // curve from (0, 1) to (1, 0) about the origin therefore starts at 0 and ends at a quarter
        // turn.
        arc->setStartAngle(std::atan2(from.y - centre.y, from.x - centre.x));
        arc->setEndAngle(std::atan2(to.y - centre.y, to.x - centre.x));
        return arc;
    }
    case YlSCurve::kLine:
        return makeLine(layer, curve.start, curve.end);
    }
    return OdDbEntityPtr();
}

void YlSDocument::addPending(OdDbEntity* entity, OdResBuf* xdata)
{
    // The two lists run in step: entry i of one belongs to entry i of the other, so an entity
    // without data still gets a null entry.
    pendingEntities.push_back(OdDbEntityPtr(entity));
    pendingXData.push_back(OdResBufPtr(xdata));
}

void YlSDocument::commitPending()
{
    if (database) {
        OdDbObjectId target = database->getModelSpaceId();
        sds_resbuf viewport{};
        // Entities go to model space unless a layout is active and the sheet itself is current,
        // which CVPORT reports as 1 or less; inside a viewport of the layout it is model space
        // again.
        const bool sheetItself = !database->getTILEMODE() && sds_getvar(u"CVPORT", &viewport) == RTNORM &&
                                 viewport.restype == RTSHORT && viewport.resval.rint <= 1;
        if (sheetItself) target = database->getPaperSpaceId();
        OdDbBlockTableRecordPtr space = target.openObject(OdDb::kForWrite);
        for (size_t i = 0; !space.isNull() && i < pendingEntities.size(); ++i) {
            const OdDbObjectId id = space->appendOdDbEntity(pendingEntities[i].get());
            // The data is attached after the entity has joined the database, where the application
            // name registered by makeXData is known.
            if (!id.isNull() && !pendingXData[i].isNull()) pendingEntities[i]->setXData(pendingXData[i].get());
        }
    }
    // The lists are emptied even if nothing could be written, so that a later insert does not
    // bring old entities along.
    pendingEntities.clear();
    pendingXData.clear();
}

int32_t YlSDocument::insertCrossSection()
{
    YlSHandleItem* item = getCurrentItem();
    YlSShapeRecord* shape = item ? getShape(item, 0) : nullptr;
    if (!shape || !database) return RTERROR;

    const double c = unitFactor / 1000.0;
    OdGePoint2d low, high;
    getCorners(*shape, low, high);
    // The corners are scaled for the grip and the axes, while the block keeps the table's units
    // and its reference carries the scale c.
    low.set(low.x * c, low.y * c);
    high.set(high.x * c, high.y * c);

    pendingEntities.clear();
    pendingXData.clear();

    const OdString blockName(makeBlockName(item).c_str());
    // The block is written before the jig runs because the jig drags a reference to it. A cancel
    // returns with no entity pending, but the block definition is in the drawing by then.
    OdDbBlockTableRecordPtr block = getOrCreateBlock(blockName, OdGePoint3d::kOrigin);
    if (block.isNull()) return RTERROR;
    const OdDbObjectId layerZero = database->getLayerZeroId();
    for (size_t i = 0; i < shape->segments.size() && i < shape->kinds.size(); ++i) {
        if (shape->kinds[i] != kLineOutline) continue;
        OdDbEntityPtr entity = makeEntityFromCurve2d(layerZero, shape->segments[i]);
        if (!entity.isNull()) block->appendOdDbEntity(entity.get());
    }
    const OdDbObjectId blockId = block->objectId();
    block.release();

    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setLayer(GetOrCreateProfileLayer(database, kLayerSections));
    reference->setBlockTableRecord(blockId);
    reference->setScaleFactors(OdGeScale3d(c, c, c));

    const OdGeVector3d n = unitOr(ucsXAxis.crossProduct(ucsYAxis), OdGeVector3d::kZAxis);
    // A reference's rotation counts from the x axis that belongs to its normal n, taken here as l,
    // and not from the UCS x axis; theta is the angle between the two about n.
    const OdGeVector3d l = n.perpVector().normal();
    const OdGeVector3d m = n.crossProduct(l);
    const double theta = l.angleTo(ucsXAxis, n);
    reference->setRotation(theta);
    reference->setNormal(n);

    // Column 0 is left and row 2 is top, so grip 0 is {0, 2}, the top left, in the same numbering
    // as gripAcross. A number outside 0 to 8 leaves the grip on the section's origin.
    static const struct { int col, row; } kGrip[9] = {{0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    double gx = 0.0, gy = 0.0;
    if (settings.insertPoint >= 0 && settings.insertPoint <= 8) {
        const auto& g = kGrip[settings.insertPoint];
        gx = g.col == 0 ? low.x : g.col == 1 ? (low.x + high.x) / 2 : high.x;
        gy = g.row == 0 ? low.y : g.row == 1 ? (low.y + high.y) / 2 : high.y;
    }
    // The grip is set out along l and m and then turned by theta, as the section itself is, so the
    // base point given to the jig stays on the chosen corner or middle.
    OdGeVector3d offset = l * gx + m * gy;
    offset.rotateBy(theta, n);

    OdString pointPrompt(u"\n"), anglePrompt(u"\n"), text;
    pointPrompt += LoadSteelText(text, 343);
    anglePrompt += LoadSteelText(text, 344);
    ReoSteelJig jig(database, pointPrompt, anglePrompt, OdGePoint3d::kOrigin + offset);
    jig.setDefaultAngle(settings.cutAngle, true);
    jig.setEntity(reference.get());
    jig.setPlane(ucsXAxis, ucsYAxis);
    if (!jig.run()) return RTCAN;

    // addPending wraps the raw pointers in smart pointers of its own before the temporary from
    // makeXData is destroyed at the end of the statement.
    addPending(reference.get(), makeXData(item).get());
    // In the section's plane, which is the UCS's, as the jig placed the section.
    const OdGeVector3d& X = ucsXAxis;
    const OdGeVector3d& Y = ucsYAxis;
    const OdDbObjectId axisLayer =
        settings.axisCutHor || settings.axisCutVert ? GetOrCreateProfileLayer(database, kLayerAxes) : OdDbObjectId();
    const double over = c * axisOverhang;
    // Axes are laid out about the world origin, like the section before the jig moved it, and get
    // the same transform. With low.x = -50, high.x = 50 and over = 10, a horizontal axis runs from
    // -60 to 60.
    auto addAxis = [&](const OdGeVector3d& from, const OdGeVector3d& to) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setLayer(axisLayer);
        line->setStartPoint(OdGePoint3d::kOrigin + from);
        line->setEndPoint(OdGePoint3d::kOrigin + to);
        line->transformBy(jig.transform());
        addPending(line.get(), nullptr);
    };
    std::vector<YlSLineRecord> axes;
    if (settings.axisCutHor) {
        // Records of view 1 hold y positions and so give the horizontal axes; those of view 2 hold
        // x positions for the vertical ones.
        selectAxisLines(item, 1, settings.axisCutMode, axes);
        for (const YlSLineRecord& a : axes) addAxis((low.x - over) * X + (c * a.position) * Y, (high.x + over) * X + (c * a.position) * Y);
    }
    if (settings.axisCutVert) {
        axes.clear();
        selectAxisLines(item, 2, settings.axisCutMode, axes);
        for (const YlSLineRecord& a : axes) addAxis((c * a.position) * X + (low.y - over) * Y, (c * a.position) * X + (high.y + over) * Y);
    }
    commitPending();
    return RTNORM;
}

int32_t YlSDocument::insertSideView()
{
    YlSHandle* current = getCurrentHandle();
    const int32_t view = getCurrentViewNumber();
    YlSHandleItem* item = current ? current->getItem() : nullptr;
    if (!item || !database || view < 1 || view > 4) return RTERROR;

    OdString text, firstPrompt, secondPrompt(u"\n");
    firstPrompt = LoadSteelText(text, 343);
    if (settings.lengthMode == 1) {
        secondPrompt += LoadSteelText(text, 345);
    } else {
        char value[64];
        // As the placing jig asks: the default, then the colon.
        std::snprintf(value, sizeof value, " <%.2f>:", settings.viewAngle);
        secondPrompt += LoadSteelText(text, 344);
        secondPrompt += OdString(win::utf8ToUtf16(value).c_str());
    }

    sds_point p1, p2;
    int32_t status = sds_getpoint(nullptr, firstPrompt.c_str(), p1);
    if (status != RTNORM) return status;
    // The status is judged further down because the modes differ: with lengthMode 1 the second
    // point is required, otherwise an empty answer, RTNONE, keeps the stored angle.
    status = sds_getpoint(p1, secondPrompt.c_str(), p2);

    // The view is laid out in the UCS, in the plane of the first point, and placed from there.
    const double c = unitFactor / 1000.0;
    double beta = degToRad(settings.viewAngle);
    double length = 0.0;
    const OdGePoint3d start = toPoint(p1);
    if (settings.lengthMode == 1) {
        if (status != RTNORM) return status;
        const OdGePoint3d u2 = toPoint(p2);
        // Two coinciding points have no direction, so beta keeps the stored angle; the length is
        // then 0 and the check further down returns RTERROR.
        if (start.distanceTo(u2) > lengthTolerance) beta = std::atan2(u2.y - start.y, u2.x - start.x);
        length = start.distanceTo(u2);
    } else {
        if (status == RTNORM) {
            const OdGePoint3d u2 = toPoint(p2);
            if (start.distanceTo(u2) > lengthTolerance) {
                beta = std::atan2(u2.y - start.y, u2.x - start.x);
                settings.viewAngle = beta * 180.0 / kPi;
            }
        } else if (status != RTNONE) {
            return status;
        }
        length = c * settings.length;
    }
    OdGeMatrix3d place;
    ovedGetCurrentUCS(place);
    // Points are first lifted to the height of the first point within the UCS and then carried
    // into world coordinates, so the lines below can be made with z = 0.
    place *= OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, start.z));

    OdGePoint2d low, high;
    if (length < lengthTolerance || !getSectionBounds(item, low, high)) return RTERROR;
    pendingEntities.clear();
    pendingXData.clear();
    low.set(low.x * c, low.y * c);
    high.set(high.x * c, high.y * c);

    // Views 1 and 3 stack their lines across y, 2 and 4 across x; 3 and 4 look from the other side.
    static const double kTurn[5] = {0.0, 0.0, kPi / 2, kPi, 3 * kPi / 2};
    const bool acrossY = view == 1 || view == 3;
    const OdGeVector2d cross = acrossY ? OdGeVector2d(0, 1) : OdGeVector2d(1, 0);
    const OdGeVector2d d = OdGeVector2d(1, 0).rotateBy(beta);
    // v is d turned a quarter, to the left for views 1 and 4 and to the right for 2 and 3. With
    // beta = 0, view 1 keeps (0, 1), while view 2 turns (1, 0) by -90 degrees into (0, -1).
    const OdGeVector2d v = OdGeVector2d(cross).rotateBy(beta - kTurn[view]);
    const double o = acrossY ? low.y : low.x, e = acrossY ? high.y : high.x;
    const OdGeVector2d grip = v * gripAcross(settings.insertPoint, acrossY, o, e);
    // Moves the start back so that the chosen grip falls on the picked point: with o = -50, e = 50
    // and grip 1 across y, s lies 50 back along v.
    const OdGePoint2d s = OdGePoint2d(start.x, start.y) - grip;

    std::vector<YlSLineRecord> lines;
    selectViewLines(item, view, settings.axisViewHor ? settings.axisViewMode : -1, lines);
    const OdDbObjectId views = GetOrCreateProfileLayer(database, kLayerViews);
    for (const YlSLineRecord& line : lines) {
        if (line.view != view) continue;
        const OdDbObjectId layer = line.kind == 0   ? views
                                   : line.kind == 1 ? GetOrCreateProfileLayer(database, kLayerHidden)
                                                    : GetOrCreateProfileLayer(database, kLayerAxes);
        const OdGePoint2d from = s + v * (c * line.position);
        OdDbLinePtr entity = makeLine(layer, from, from + d * length);
        entity->transformBy(place);
        // Here the axis lines carry the item's data; in the section it is the block reference, and
        // the axes have none.
        addPending(entity.get(), line.kind == kLineAxis ? makeXData(item).get() : nullptr);
    }
    // The two end lines span the section from o to e and close the view at the start and at the
    // far end.
    for (const OdGePoint2d& end : {s, s + d * length}) {
        OdDbLinePtr entity = makeLine(views, end + v * o, end + v * e);
        entity->transformBy(place);
        addPending(entity.get(), nullptr);
    }
    commitPending();
    return RTNORM;
}
