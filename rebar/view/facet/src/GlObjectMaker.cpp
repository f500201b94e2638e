/*
 * Converts drawn primitives into requests to the installed callback. Curves are sampled into
 * points and sent as lines, while surfaces go out as triangles, quadrilaterals, meshes or shells.
 * The public functions check the callback and the input, copy the points and apply the transform;
 * the helpers rely on those checks. A shell goes either to the face callback or to requests, and
 * its faces with holes or more than four corners are rebuilt as regions that pass through the
 * whole pipeline again. The callback and the colour come from the shared state at the moment of
 * sending.
 */
#include "GlObjectMaker.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "DbLine.h"
#include "DbRegion.h"
#include "FacetState.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLineSeg3d.h"
#include "GiGeometry.h"
#include "OvEd.h"
#include "OvGe.h"

namespace facet {
namespace {

// Both ends are counted, so 32 points make 31 lines and the last point of a full circle falls on
// the first. An arc's 21 points make 20 lines.
constexpr int kCirclePoints = 32;
constexpr int kArcPoints = 21;
// The steps of one arc segment, its end point not counted.
constexpr int kPlineArcPoints = 20;
constexpr double kIntervalTol = 1e-12;
// Consecutive outline points of a rebuilt face closer than this are one point.
constexpr double kOutlineGap = 0.0001;

using Points = std::vector<OdGePoint3d>;

// May be null. The functions that can be called from outside test it before they use triangle() or
// quad(), which call it untested.
NewGLObjFunct out() { return state().callback; }
int32_t colour() { return state().colour; }

// Works on a copy, so the caller's points stay untouched. `count` must not be negative, and
// `points` may be null only with a count of 0.
Points transformed(int32_t count, const OdGePoint3d* points, const OdGeMatrix3d* xform)
{
    Points copy(points, points + count);
    if (xform)
        for (OdGePoint3d& p : copy) p.transformBy(*xform);
    return copy;
}

void sendLines(const Points& p)
{
    NewGLObjFunct f = out();
    if (!f) return;
    // Four points give three lines; one point or none gives nothing, as `i + 1` cannot wrap the
    // way `size() - 1` would. The pointers lead into a temporary vector, so the callback has to
    // take the coordinates before it returns.
    for (size_t i = 0; i + 1 < p.size(); ++i) f(kGlLine, kGlGroupLines, &p[i].x, &p[i + 1].x, colour());
}

// Samples the arc at `n` evenly spaced parameters, both ends included. `n` must be at least 2
// because the step divides by n - 1: an arc from 0 to 2 with 21 points advances by 0.1.
void sendSampled(const OdGeCircArc3d& arc, int n, const OdGeMatrix3d* xform)
{
    OdGeInterval interval(kIntervalTol);
    arc.getInterval(interval);
    const double a = interval.lowerBound(), b = interval.upperBound();
    Points p(n);
    for (int k = 0; k < n; ++k) {
        p[k] = arc.evalPoint(a + k * (b - a) / (n - 1));
        if (xform) p[k].transformBy(*xform);
    }
    sendLines(p);
}

void triangle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c)
{
    out()(kGlTriangle, kGlGroupSurfaces, &a.x, &b.x, &c.x, colour(), kGlAllEdges);
}

void quad(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, const OdGePoint3d& d, int32_t mask)
{
    out()(kGlQuad, kGlGroupSurfaces, &a.x, &b.x, &c.x, &d.x, colour(), mask);
}

// Lines from each point to the next, and from the last back to the first when `close`.
void appendLines(const Points& p, bool close, OdRxObjectPtrArray& lines)
{
    const size_t n = p.size();
    // Four points give three lines when open and four when closed, the modulo leading the last one
    // back to point 0.
    for (size_t i = 0; i + (close ? 0 : 1) < n; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(p[i]);
        line->setEndPoint(p[(i + 1) % n]);
        lines.append(OdRxObjectPtr(line.get()));
    }
}

// A face of more than four corners or with holes, rebuilt as regions and faceted as entities of their own.
void rebuildFace(const Points& outline, const std::vector<Points>& holes)
{
    // The outline arrives with its first corner repeated at the end, so the lines below close it
    // without `close`: a pentagon comes as six points and gives five lines.
    Points kept;
    for (const OdGePoint3d& p : outline)
        if (kept.empty() || p.distanceTo(kept.back()) > kOutlineGap) kept.push_back(p);
    // A closed triangle already takes four points, so fewer enclose nothing.
    if (kept.size() <= 3) return;
    OdRxObjectPtrArray regions;
    {
        OdRxObjectPtrArray lines;
        appendLines(kept, false, lines);
        if (OdDbRegion::createFromCurves(lines, regions) != eOk) return;
    }
    if (!holes.empty()) {
        OdRxObjectPtrArray holeLines, holeRegions;
        for (const Points& hole : holes) appendLines(hole, true, holeLines);
        // If the holes form no regions, the face is still drawn, without them.
        if (OdDbRegion::createFromCurves(holeLines, holeRegions) == eOk)
            for (unsigned i = 0; i < regions.length(); ++i)
                for (unsigned j = 0; j < holeRegions.length(); ++j)
                    OdDbRegion::cast(regions[i])->booleanOper(OdDb::kBoolSubtract, OdDbRegion::cast(holeRegions[j]).get());
    }
    // The region's own run leaves its last colour behind; the shell's remaining faces keep the shell's.
    const int32_t shellColour = colour();
    for (unsigned i = 0; i < regions.length(); ++i) {
        OdDbRegionPtr region = OdDbRegion::cast(regions[i]);
        if (region.isNull()) continue;
        // Gives the region the shell's colour, since readGlObject takes the colour from the entity
        // it is handed.
        region->setColorIndex(static_cast<OdUInt16>(shellColour), true);
        readGlObject(region.get());
        state().colour = shellColour;
    }
}

// Must pass before corners() or any direct use of the indices, which do not check them again.
bool indicesInside(const int32_t* indices, int32_t k, int32_t count)
{
    for (int32_t i = 0; i < k; ++i)
        if (indices[i] < 0 || indices[i] >= count) return false;
    return true;
}

Points corners(const Points& v, const int32_t* indices, int32_t k)
{
    Points p;
    p.reserve(k);
    for (int32_t i = 0; i < k; ++i) p.push_back(v[indices[i]]);
    return p;
}

// Sends each face through the one caller record, overwriting it every time, so the callback must
// copy what it wants to keep. The colour is the same for the whole shell and is set once.
void shellToFaces(const Points& v, int32_t size, const int32_t* list)
{
    FacetFace& record = *state().faceRecord;
    record.flags |= kGlAllEdges;
    const uint32_t rgb = ovedGetRGB(colour());  // red in the low byte
    record.red = (rgb & 0xFF) / 255.0;
    record.green = ((rgb >> 8) & 0xFF) / 255.0;
    record.blue = ((rgb >> 16) & 0xFF) / 255.0;
    const int32_t count = static_cast<int32_t>(v.size());
    for (int64_t pos = 0; pos < size;) {
        const int32_t k = list[pos];
        // Any other count, a negative one for a hole included, ends the walk; faces already sent
        // stand.
        if (k != 3 && k != 4) return;
        if (pos + 1 + k > size) return;  // a count past the end of the list ends the walk
        const int32_t* indices = list + pos + 1;
        pos += 1 + k;
        // The position has already moved on, so a face with a bad index is left out and the next
        // one is read.
        if (!indicesInside(indices, k, count)) continue;
        record.corners = k;
        // For a triangle the fourth corner keeps its former values; `corners` tells how many
        // count.
        for (int32_t i = 0; i < k; ++i)
            for (int c = 0; c < 3; ++c) record.corner[i][c] = v[indices[i]][c];
        state().faceFunct(&record);
    }
}

// The list holds a count and then that many indices for each face; a negative count marks a hole
// of the face before it. In [4, 0, 1, 2, 3, -3, 4, 5, 6] a quadrilateral has one triangular hole.
void shellToObjects(const Points& v, int32_t size, const int32_t* list, const OdGiVertexData* vertices)
{
    const int32_t count = static_cast<int32_t>(v.size());
    std::vector<int32_t> indexList;
    // The position is 64-bit so that adding a large count cannot overflow before it is compared
    // with the size.
    for (int64_t pos = 0; pos < size;) {
        const int64_t k = list[pos];
        if (k <= 0) {
            // Steps over a hole, which its face has already read ahead: -3 moves on by 4, the
            // count and its three indices. A zero count moves on by 1.
            pos += 1 - k;
            continue;
        }
        const int64_t end = pos + 1 + k;
        if (end > size) break;  // a count past the end of the list ends the walk
        const int32_t* indices = list + pos + 1;
        // A negative entry here means that a hole follows, so even a triangle has to be rebuilt.
        const int32_t following = end < size ? list[end] : 0;
        pos = end;
        if (!indicesInside(indices, static_cast<int32_t>(k), count)) continue;
        if ((k == 3 || k == 4) && following >= 0) {
            if (vertices) {
                indexList.insert(indexList.end(), indices, indices + k);
                // The indexed request is made of groups of four, so a triangle 5, 6, 7 goes in as
                // 5, 6, 7, 5.
                if (k == 3) indexList.push_back(indices[0]);
            } else if (k == 3) {
                triangle(v[indices[0]], v[indices[1]], v[indices[2]]);
            } else {
                quad(v[indices[0]], v[indices[1]], v[indices[2]], v[indices[3]], kGlAllEdges);
            }
        } else if (k > 4 || following < 0) {
            Points outline = corners(v, indices, static_cast<int32_t>(k));
            outline.push_back(outline.front());
            std::vector<Points> holes;
            bool inside = true;
            // Reads the holes ahead with its own position; the main walk passes over them
            // afterwards. One hole with a bad index drops the whole face.
            for (int64_t h = end; h < size && list[h] < 0;) {
                const int64_t n = -static_cast<int64_t>(list[h]);
                if (h + 1 + n > size) break;
                if (!indicesInside(list + h + 1, static_cast<int32_t>(n), count)) inside = false;
                else holes.push_back(corners(v, list + h + 1, static_cast<int32_t>(n)));
                h += 1 + n;
            }
            if (inside) rebuildFace(outline, holes);
        }
    }
    // Sent once, after the walk. Faces rebuilt on the way have put the shell's colour back, so it
    // is still right here.
    if (!indexList.empty())
        out()(kGlShell, kGlGroupSurfaces, static_cast<int32_t>(indexList.size()), indexList.data(), count, &v.data()->x,
              vertices->normals() ? &vertices->normals()->x : nullptr, colour());
}

}  // namespace

void circleByCentre(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal, const OdGeMatrix3d* xform)
{
    if (!out()) return;
    sendSampled(OdGeCircArc3d(centre, normal, radius), kCirclePoints, xform);
}

void circleThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, const OdGeMatrix3d* xform)
{
    if (!out()) return;
    // An arc through three points ends at the third. Building a new one from its centre, normal,
    // reference vector and radius gives the full circle.
    const OdGeCircArc3d arc(a, b, c);
    sendSampled(OdGeCircArc3d(arc.center(), arc.normal(), arc.refVec(), arc.radius()), kCirclePoints, xform);
}

void arcByCentre(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal, const OdGeVector3d& start,
                 double sweep, const OdGeMatrix3d* xform)
{
    if (!out()) return;
    const OdGeCircArc3d arc(centre, normal, start, radius, 0.0, sweep);
    std::unique_ptr<OvGeEntity3d> host(AsOvGe::entity3d(&arc));
    OdGe::EntityId degenerateAs;
    // An arc the geometry library calls degenerate sends nothing.
    if (host && OvGeCurves::isDegenerate(*host, degenerateAs, OvGeContext::gTol)) return;
    sendSampled(arc, kArcPoints, xform);
}

void arcThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, const OdGeMatrix3d* xform)
{
    if (!out()) return;
    sendSampled(OdGeCircArc3d(a, b, c), kArcPoints, xform);
}

void polyline(int32_t count, const OdGePoint3d* points, const OdGeMatrix3d* xform)
{
    if (!out() || count < 2 || !points) return;
    sendLines(transformed(count, points, xform));
}

void polygon(int32_t count, const OdGePoint3d* points, const OdGeMatrix3d* xform)
{
    if (!out() || count < 3 || !points) return;
    const Points p = transformed(count, points, xform);
    if (count == 3) triangle(p[0], p[1], p[2]);
    else if (count == 4) quad(p[0], p[1], p[2], p[3], kGlAllEdges);
    else
        for (int32_t i = 0; i + 2 < count; ++i) triangle(p[0], p[i + 1], p[i + 2]);
}

void pline(const OdGiPolyline& polyline, uint32_t fromIndex, uint32_t segments, const OdGeMatrix3d* xform)
{
    if (!out()) return;
    const uint32_t n = polyline.numVerts();
    // A closed polyline has one segment more, from its last vertex back to the first.
    const uint32_t available = polyline.isClosed() ? n : (n > 0 ? n - 1 : 0);
    // A segment count counts from the first segment drawn; never beyond the polyline's own segments.
    uint32_t last = segments != 0 ? fromIndex + segments : available;
    // With five vertices, open, there are 4 segments; from 1 with a count of 2 the loop draws 1
    // and 2. The second test catches a sum that wrapped around.
    if (last > available || last < fromIndex) last = available;
    Points p;
    for (uint32_t i = fromIndex; i < last; ++i) {
        const bool lastSegment = i + 1 == last;
        // Written as a negation so that a bulge that is not a number also takes the arc branch.
        if (!(polyline.getBulgeAt(i) == 0.0)) {
            OdGeCircArc3d arc;
            polyline.getArcSegAt(i, arc);
            OdGeInterval interval(kIntervalTol);
            arc.getInterval(interval);
            const double a = interval.lowerBound(), b = interval.upperBound(), step = (b - a) / kPlineArcPoints;
            // Stops one step short of the end, which the next segment adds as its own start; only
            // the last segment adds its end point.
            for (int k = 0; k < kPlineArcPoints; ++k) p.push_back(arc.evalPoint(a + k * step));
            if (lastSegment) p.push_back(arc.evalPoint(b));
        } else {
            OdGeLineSeg3d line;
            polyline.getLineSegAt(i, line);
            p.push_back(line.startPoint());
            if (lastSegment) p.push_back(line.endPoint());
        }
    }
    if (xform)
        for (OdGePoint3d& q : p) q.transformBy(*xform);
    sendLines(p);
}

void mesh(int32_t rows, int32_t columns, const OdGePoint3d* points, const OdGiEdgeData* edges,
          const OdGiVertexData* vertices, const OdGeMatrix3d* xform)
{
    if (!out() || rows < 1 || columns < 1 || !points) return;
    // Multiplied in 64 bits: 50000 by 50000 is more than a 32-bit count can hold, and such a mesh
    // is refused.
    const int64_t total = int64_t(rows) * columns;
    if (total > INT32_MAX) return;
    const Points v = transformed(static_cast<int32_t>(total), points, xform);
    if (vertices) {
        out()(kGlMesh, kGlGroupSurfaces, rows, columns, &v.data()->x,
              vertices->normals() ? &vertices->normals()->x : nullptr, colour());
        return;
    }
    // A single cell goes out as a quadrilateral, which can carry edge visibility; without edge
    // data the mask stays 0.
    if (rows == 2 && columns == 2) {
        int32_t mask = 0;
        if (const OdUInt8* visible = edges ? edges->visibility() : nullptr) {
            // The kit numbers a mesh's edges row by row, then column by column; the outline runs 0, 3, 1, 2.
            static const int kOutlineEdge[4] = {0, 3, 1, 2};
            // If only the kit's edge 3 is visible, bit 1 is set and the mask is 2.
            for (int bit = 0; bit < 4; ++bit)
                if (visible[kOutlineEdge[bit]]) mask |= 1 << bit;
        }
        // The points lie row by row, so the last two are swapped to go around the outline instead
        // of across it.
        quad(v[0], v[1], v[3], v[2], mask);
        return;
    }
    auto at = [columns](int32_t i, int32_t j) { return size_t(i) * columns + j; };
    // Without vertex data the normals are worked out here: each cell adds its own to its four
    // corners.
    std::vector<OdGeVector3d> normals(v.size(), OdGeVector3d(0, 0, 0));
    for (int32_t i = 0; i + 1 < rows; ++i)
        for (int32_t j = 0; j + 1 < columns; ++j) {
            const OdGePoint3d& a = v[at(i + 1, j)];
            OdGePoint3d b = v[at(i + 1, j + 1)];
            // When the cell's edge in the next row has collapsed to a point, the opposite corner
            // stands in, since the cross product would otherwise be zero.
            if (b.isEqualTo(a)) b = v[at(i, j + 1)];
            // With (0, 1, 0) at (i, j), the origin at (i + 1, j) and (1, 0, 0) beside it, the
            // normal is (0, 0, -1).
            const OdGeVector3d n = (v[at(i, j)] - a).crossProduct(b - a);
            for (size_t corner : {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)}) {
                normals[corner] += n;
                // Normalised after each cell, so the result depends on the order of the walk. A
                // sum of zero length has no direction and is left as it is.
                if (!normals[corner].isZeroLength()) normals[corner].normalize();
            }
        }
    out()(kGlMesh, kGlGroupSurfaces, rows, columns, &v.data()->x, &normals.data()->x, colour());
}

void shell(int32_t count, const OdGePoint3d* points, int32_t faceListSize, const int32_t* faceList,
           const OdGiVertexData* vertices, const OdGeMatrix3d* xform)
{
    // Both the function and the record are needed; with either missing, the shell goes out as
    // requests and needs the other callback.
    const bool toFaces = state().faceFunct && state().faceRecord;
    if (!toFaces && !out()) return;
    if (count < 0 || (count > 0 && !points) || faceListSize <= 0 || !faceList) return;
    const Points v = transformed(count, points, xform);
    if (toFaces) shellToFaces(v, faceListSize, faceList);
    else shellToObjects(v, faceListSize, faceList, vertices);
}

}  // namespace facet
