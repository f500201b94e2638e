/*
 * Works out where an image falls on the device, which part of it the clip rectangle can show, and
 * the colour matrices for brightness, contrast and fade. Both geometry paths build a DeviceMap
 * from image to device pixels, then meet in finish, which cuts the bounds down by bisection and
 * derives the source rectangle from them. Bounds are in pixel-centre coordinates, so a full image
 * spans -0.5 to w - 0.5, and half a pixel is added before they are mapped. A false result means
 * nothing is drawn now, though outputs may already be partly filled.
 */
#include "PhotoGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "CResBuf.h"

namespace {

// Values of a list may be anything: out-of-range and undefined ones are pinned before conversion.
int32_t toInt(double v)
{
    // NaN is the one value unequal to itself; clamp would let it through, and converting it to an
    // integer is undefined.
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}
float toFloat(double v)
{
    // Converting a double beyond the float range is undefined, so such values become infinities;
    // NaN fails both comparisons and stays NaN through the cast.
    if (v > FLT_MAX) return INFINITY;
    if (v < -FLT_MAX) return -INFINITY;
    return static_cast<float>(v);
}
PointF toFloat(PointD p) { return {toFloat(p.x), toFloat(p.y)}; }

// The sign tells on which side of the line from a to b the point p lies; zero means p is on that
// line, or that a and b coincide.
double cross(PointD a, PointD b, PointD p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

bool inside(PointD p, const RectF& r)
{
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Whether segments ab and cd share a point (touching and collinear overlap included).
bool segmentsMeet(PointD a, PointD b, PointD c, PointD d)
{
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // Strictly opposite signs for both pairs mean a proper crossing. Zeros fall through to the
    // tests below, where a point is known to be on the other segment's line and only the extent is
    // left to check.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto within = [](PointD p, PointD q, PointD r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
           (d4 == 0 && within(a, b, d));
}

// The visible quadrilateral of the bounds: left-bottom, right-bottom, left-top, right-top.
void quadOf(const DeviceMap& map, const double b[4], PointD q[4])
{
    // Adding 0.5 turns pixel-centre bounds into pixel edges: for w = 100 the bounds -0.5 and 99.5
    // become 0 and 100, the same corners wholeImage maps.
    q[0] = map.at(b[0] + 0.5, b[1] + 0.5);
    q[1] = map.at(b[2] + 0.5, b[1] + 0.5);
    q[2] = map.at(b[0] + 0.5, b[3] + 0.5);
    q[3] = map.at(b[2] + 0.5, b[3] + 0.5);
}

// The values index the bounds array, and opposite sides are two apart, which narrow relies on.
enum Bound { kLeft = 0, kBottom = 1, kRight = 2, kTop = 3 };

// The edge of the quadrilateral that a bound moves.
void edgeOf(int bound, const PointD q[4], PointD& a, PointD& b)
{
    switch (bound) {
    case kTop: a = q[2], b = q[3]; break;
    case kBottom: a = q[0], b = q[1]; break;
    case kLeft: a = q[2], b = q[0]; break;
    default: a = q[3], b = q[1]; break;
    }
}

// Bisects one bound between its start and the opposite bound, writing each trial into b. With the
// axes aligned at scale 1, bounds from -0.5 to 99.5 and a clip from 0 to 10, the right bound tries
// 49.5, 24.5, 12, 5.75, 8.875 and 10.4375; the next step would be shorter than 1, so it ends at
// 10.4375 + 1 = 11.4375.
void narrow(const DeviceMap& map, double b[4], int bound, const RectF& clip)
{
    const int opposite = (bound + 2) % 4;
    const double outwards = bound == kTop || bound == kRight ? 1.0 : -1.0;
    const double start = b[bound];
    PointD q[4], e0, e1;
    quadOf(map, b, q);
    edgeOf(bound, q, e0, e1);
    // An edge that already touches the clip cannot move inwards without cutting off something
    // visible.
    if (SegmentTouchesRect(e0, e1, clip)) return;

    double outer = start, inner = b[opposite];
    double probe = (outer + inner) / 2;
    double result = outer;
    // The cap ends the search even when the steps do not fall below 1, as with NaN bounds; result
    // is then the last outer bound.
    for (int i = 0; i < 31; ++i) {
        b[bound] = probe;
        quadOf(map, b, q);
        // What is left no longer reaches the clip, so the trial went past it and the search turns
        // back outwards.
        if (!QuadTouchesRect(q, clip)) {
            inner = probe;
            probe = (probe + outer) / 2;
            result = outer;
            continue;
        }
        edgeOf(bound, q, e0, e1);
        // The edge runs through the clip, so this trial would cut into the visible part. The outer
        // bound is still one whose edge misses the clip, and once the two are less than 1 apart it
        // is taken, plus the margin.
        if (SegmentTouchesRect(e0, e1, clip)) {
            if (std::fabs(probe - outer) < 1) {
                result = outer + outwards;
                break;
            }
            inner = probe;
            probe = (probe + outer) / 2;
            result = outer;
            continue;
        }
        outer = probe;
        result = outer;
        const double next = (probe + inner) / 2;
        if (std::fabs(next - probe) < 1) {
            result = probe + outwards;
            break;
        }
        probe = next;
    }
    // The margin never reaches past the image's own edge.
    b[bound] = outwards > 0 ? std::min(result, start) : std::max(result, start);
}

// Brightness 50 becomes 0, contrast is passed on unchanged, and a fade of 40 becomes 170, which
// ColorMatrixFade turns back into 0.4.
void recentre(DrawGeometry& g, int32_t brightness, int32_t contrast, int32_t fade)
{
    g.brightness = RecentreBrightness(brightness);
    g.contrast = contrast;
    g.fade = RecentreFade(fade);
}

// Steps shared by both paths: the visible part and the source rectangle.
bool finish(const DeviceMap& map, DrawGeometry& g, double bounds[4], double h, const RectF& clipRect)
{
    if (!FindVisiblePart(map, bounds, clipRect)) return false;
    quadOf(map, bounds, g.visible);
    g.source.x = toFloat(bounds[kLeft]);
    // Source rows count from the top but bounds from the bottom, so the top bound gives y. For h =
    // 100, a bottom of 39.5 and a top of 59.5 give y = 39.5 and height 20.
    g.source.y = toFloat(h - 1 - bounds[kTop]);
    g.source.width = toFloat(bounds[kRight] - bounds[kLeft]);
    g.source.height = toFloat((h - 1 - bounds[kBottom]) - (h - 1 - bounds[kTop]));
    return true;
}

void wholeImage(const DeviceMap& map, DrawGeometry& g, double w, double h)
{
    g.corners[0] = map.at(0, 0);
    g.corners[1] = map.at(w, 0);
    g.corners[2] = map.at(0, h);
    g.corners[3] = map.at(w, h);
    g.width = toInt(w);
    g.height = toInt(h);
}

bool vectorIsZero(const double v[3])
{
    return std::fabs(v[0]) < 1e-15 && std::fabs(v[1]) < 1e-15 && std::fabs(v[2]) < 1e-15;
}

}  // namespace

bool ApplyViewTransform(const RasterDrawRequest& request, const double p[3], PointD& device)
{
    sds_point view;
    for (int r = 0; r < 3; ++r)
        view[r] = request.view[3 * r] * p[0] + request.view[3 * r + 1] * p[1] + request.view[3 * r + 2] * p[2] +
                  request.translation[r];
    return sds_unlimit_ucs2pix_double(view, &device.x, &device.y) == RTNORM;
}

// A separating-axis test: two convex shapes are apart when one side of either has the whole other
// shape beyond it. The comparisons are strict, so mere contact counts as touching.
bool QuadTouchesRect(const PointD q[4], const RectF& r)
{
    const double left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
    auto all = [&](auto test) { return test(q[0]) && test(q[1]) && test(q[2]) && test(q[3]); };
    if (all([&](PointD p) { return p.x < left; }) || all([&](PointD p) { return p.x > right; }) ||
        all([&](PointD p) { return p.y < top; }) || all([&](PointD p) { return p.y > bottom; }))
        return false;
    // The outline in order, and the side its inside lies on.
    const PointD ring[4] = {q[0], q[1], q[3], q[2]};
    double area = 0;
    for (int i = 0; i < 4; ++i) area += ring[i].x * ring[(i + 1) % 4].y - ring[(i + 1) % 4].x * ring[i].y;
    // Mirrored maps reverse the winding, so the sign of the area decides which side counts as
    // outside. An edge of zero length gives cross products of zero and separates nothing.
    const double side = area >= 0 ? 1 : -1;
    const PointD corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        const PointD a = ring[i], b = ring[(i + 1) % 4];
        bool allOutside = true;
        for (const PointD& c : corners) allOutside = allOutside && side * cross(a, b, c) < 0;
        if (allOutside) return false;
    }
    return true;
}

bool SegmentTouchesRect(PointD a, PointD b, const RectF& r)
{
    // A segment with just one end inside has to cross a side, which the loop finds; only a wholly
    // enclosed one needs this test.
    if (inside(a, r) && inside(b, r)) return true;
    const PointD c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i)
        if (segmentsMeet(a, b, c[i], c[(i + 1) % 4])) return true;
    return false;
}

bool FindVisiblePart(const DeviceMap& map, double bounds[4], const RectF& clip)
{
    PointD q[4];
    quadOf(map, bounds, q);
    if (!QuadTouchesRect(q, clip)) return false;
    // Each call starts from the bounds the earlier ones have already narrowed, so the later edges
    // are shorter and may move further in.
    for (int bound : {kTop, kBottom, kLeft, kRight}) narrow(map, bounds, bound, clip);
    return true;
}

bool GeometryFromEntityList(sds_resbuf* list, CMirenBitmapCashBase* entry, DrawGeometry& g,
                            const RasterDrawRequest& request, ClipPolygon& clip, const RectF& clipRect, bool clamp)
{
    clip.clear();
    CResBuf rb(list, true);
    double size[3];
    if (rb.GetValue(13, size, true) != RTNORM) return false;
    const double w = size[0], h = size[1];

    if (entry) {
        const SizeF real = entry->GetImageSize();
        // A list size of 640 by 480 against a real 800 by 600 is rewritten to 800 by 600. While
        // sizeUpdate is set this block is skipped, and the geometry is worked out from the list as
        // it stands.
        if ((std::fabs(w - real.width) >= 0.5 || std::fabs(h - real.height) >= 0.5) && !entry->sizeUpdate &&
            real.width > 0 && real.height > 0) {
            for (sds_resbuf* p = list; p; p = p->rbnext) {
                if (p->restype != 13) continue;
                p->resval.rpoint[0] = std::ceil(real.width);
                p->resval.rpoint[1] = std::ceil(real.height);
                p->resval.rpoint[2] = 0;
                break;
            }
            // The host redraws the rewritten entity; the flag keeps that nested draw from writing again.
            entry->sizeUpdate = true;
            sds_entmod_ex(list, 1);
            entry->sizeUpdate = false;
            return false;
        }
    }

    int16_t flags = 0, clipping = 0, brightness = 0, contrast = 0, fade = 0, clipType = 0;
    // Group 340 is asked for without a destination, as only its presence matters.
    if (rb.GetValue(340, nullptr, true) != RTNORM || rb.GetValue(70, &flags, true) != RTNORM) return false;
    if (!(flags & 1)) return false;
    if (rb.GetValue(280, &clipping, true) != RTNORM || rb.GetValue(281, &brightness, true) != RTNORM ||
        rb.GetValue(282, &contrast, true) != RTNORM || rb.GetValue(283, &fade, true) != RTNORM ||
        rb.GetValue(71, &clipType, true) != RTNORM)
        return false;
    double u[3], v[3], p[3];
    int32_t vertices = 0;
    if (rb.GetValue(11, u, true) != RTNORM || rb.GetValue(12, v, true) != RTNORM ||
        rb.GetValue(10, p, true) != RTNORM || rb.GetValue(91, &vertices, true) != RTNORM)
        return false;
    // A zero vector would squeeze the whole width or height onto one device point.
    if (vectorIsZero(u)) u[0] = u[1] = u[2] = 1;
    if (vectorIsZero(v)) v[0] = v[1] = v[2] = 1;

    g.displayFlags = flags;
    g.clipActive = clipping != 0 && (flags & 4) != 0;
    g.clipType = clipType;

    DeviceMap map;
    PointD pu, pv;
    const double atU[3] = {p[0] + u[0], p[1] + u[1], p[2] + u[2]};
    const double atV[3] = {p[0] + v[0], p[1] + v[1], p[2] + v[2]};
    if (!ApplyViewTransform(request, p, map.origin) || !ApplyViewTransform(request, atU, pu) ||
        !ApplyViewTransform(request, atV, pv))
        return false;
    // Differences of mapped points give the device step of one image pixel: an origin at (100,
    // 200) and p + u at (102, 200) make u (2, 0), two device pixels per image pixel.
    map.u = {pu.x - map.origin.x, pu.y - map.origin.y};
    map.v = {pv.x - map.origin.x, pv.y - map.origin.y};
    wholeImage(map, g, w, h);

    double bounds[4] = {-0.5, -0.5, w - 0.5, h - 0.5};
    // std::clamp requires its lower limit not to exceed the upper one; the inner max ensures that
    // for a negative size.
    auto clampX = [&](double x) { return std::clamp(x, -0.5, std::max(-0.5, w - 0.5)); };
    auto clampY = [&](double y) { return std::clamp(y, -0.5, std::max(-0.5, h - 0.5)); };
    std::vector<PointD> polygon;
    if (g.clipActive) {
        if (clipType == 1) {
            double a[3], b[3];
            if (rb.GetValue(14, a, true) != RTNORM || rb.GetValue(14, b, false) != RTNORM) return false;
            // Clip vertices count y from the top row, so h - y - 1 flips them: for h = 100, -0.5
            // becomes 99.5. The flip swaps top and bottom and the corners may come in either
            // order, hence the min and max below.
            const double x0 = clampX(a[0]), y0 = clampY(h - a[1] - 1), x1 = clampX(b[0]), y1 = clampY(h - b[1] - 1);
            bounds[kLeft] = std::min(x0, x1);
            bounds[kRight] = std::max(x0, x1);
            bounds[kBottom] = std::min(y0, y1);
            bounds[kTop] = std::max(y0, y1);
            polygon = {{bounds[kLeft], bounds[kBottom]}, {bounds[kLeft], bounds[kTop]}, {bounds[kRight], bounds[kTop]},
                       {bounds[kRight], bounds[kBottom]}, {bounds[kLeft], bounds[kBottom]}};
        } else if (clipType == 2 && vertices > 2) {
            // Read while the list has vertices: the count alone never sizes anything.
            for (int32_t i = 0; i < vertices; ++i) {
                double a[3];
                if (rb.GetValue(14, a, i == 0) != RTNORM) return false;
                PointD pt{a[0], h - a[1] - 1};
                if (clamp) pt = {clampX(pt.x), clampY(pt.y)};
                polygon.push_back(pt);
            }
            // Closes the outline unless the list already repeats its first vertex. More than two
            // vertices were read by now, so front and back exist.
            if (polygon.front().x != polygon.back().x || polygon.front().y != polygon.back().y)
                polygon.push_back(polygon.front());
            bounds[kLeft] = bounds[kRight] = polygon[0].x;
            bounds[kBottom] = bounds[kTop] = polygon[0].y;
            for (const PointD& pt : polygon) {
                bounds[kLeft] = std::min(bounds[kLeft], pt.x);
                bounds[kRight] = std::max(bounds[kRight], pt.x);
                bounds[kBottom] = std::min(bounds[kBottom], pt.y);
                bounds[kTop] = std::max(bounds[kTop], pt.y);
            }
        } else {
            g.clipActive = 0;
        }
    }
    for (const PointD& pt : polygon) clip.push_back(toFloat(map.at(pt.x + 0.5, pt.y + 0.5)));

    recentre(g, brightness, contrast, fade);
    return finish(map, g, bounds, h, clipRect);
}

bool ComputeEntityGeometry(CMirenBitmapCashBase* entry, DrawGeometry& geometry, const RasterDrawRequest& request,
                           ClipPolygon& clip, const RectF& clipRect, bool clamp)
{
    // The holder owns the list; the geometry reads (and may rewrite) it in place.
    sds_resbuf* raw = sds_entget(request.entity);
    if (!raw) return false;
    CResBuf owner(raw);
    return GeometryFromEntityList(raw, entry, geometry, request, clip, clipRect, clamp);
}

bool ComputeGiGeometry(const RasterGiImageParams& params, DrawGeometry& g, ClipPolygon& clip, const RectF& clipRect)
{
    clip.clear();
    const double w = params.width, h = params.height;
    const int32_t count = params.clipPoints ? params.clipCount : 0;
    g.displayFlags = (count != 0 ? 4 : 0) | (params.transparent ? 8 : 0);
    g.clipActive = count != 0;
    g.clipType = count == 2 ? 1 : 2;
    recentre(g, toInt(params.brightness), toInt(params.contrast), toInt(params.fade));

    DeviceMap map{{params.origin[0], params.origin[1]}, {params.u[0], params.u[1]}, {params.v[0], params.v[1]}};
    wholeImage(map, g, w, h);
    const double* pts = params.clipPoints;
    if (count == 2) {
        // Points take three doubles each, with z ignored. They are already device pixels, so
        // unlike the entity's vertices they do not go through the map.
        const double x0 = pts[0], y0 = pts[1], x1 = pts[3], y1 = pts[4];
        for (PointD pt : {PointD{x0, y0}, PointD{x1, y0}, PointD{x1, y1}, PointD{x0, y1}, PointD{x0, y0}})
            clip.push_back(toFloat(pt));
    } else if (count > 2) {
        for (int32_t i = 0; i < count; ++i) clip.push_back(toFloat(PointD{pts[3 * i], pts[3 * i + 1]}));
    } else {
        g.clipActive = 0;
    }
    // The bounds start from the whole image here; the clip polygon does not shrink them as it does
    // for an entity.
    double bounds[4] = {-0.5, -0.5, w - 0.5, h - 0.5};
    return finish(map, g, bounds, h, clipRect);
}

// ---- colour matrices ------------------------------------------------------------------------------

ColorMatrix5 IdentityColorMatrix()
{
    ColorMatrix5 m{};
    for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
    return m;
}

void ColorMatrixMultiply(ColorMatrix5& m, const ColorMatrix5& other, int32_t order)
{
    const ColorMatrix5& left = order == 1 ? m : other;
    const ColorMatrix5& right = order == 1 ? other : m;
    // One of the operands is m itself, so writing straight into it would spoil values that later
    // sums still read.
    float result[5][4];
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 5; ++k) sum += left.m[i][k] * right.m[k][j];
            result[i][j] = sum;
        }
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = result[i][j];
}

void ColorMatrixScale(ColorMatrix5& m, float r, float g, float b, float a)
{
    ColorMatrix5 s{};
    s.m[0][0] = r, s.m[1][1] = g, s.m[2][2] = b, s.m[3][3] = a, s.m[4][4] = 1;
    ColorMatrixMultiply(m, s, 1);
}

void ColorMatrixTranslate(ColorMatrix5& m, float r, float g, float b, float a, int32_t order)
{
    ColorMatrix5 t = IdentityColorMatrix();
    t.m[4][0] = r, t.m[4][1] = g, t.m[4][2] = b, t.m[4][3] = a;
    ColorMatrixMultiply(m, t, order);
}

// Shifts mid-grey to zero, scales, shifts back, then adds brightness, so contrast pivots on 0.5.
// Contrast 75 and brightness 10 give k = 1.5 and an offset of -0.75 + 0.5 + 0.2 = -0.05: a channel
// of 0.5 becomes 0.7. Contrast 50 with brightness 0 gives the identity.
ColorMatrix5 AdjustmentMatrix(int32_t contrast, int32_t recentredBrightness)
{
    ColorMatrix5 m = IdentityColorMatrix();
    ColorMatrixTranslate(m, -0.5f, -0.5f, -0.5f, 0, 0);
    const float k = static_cast<float>(contrast) / 50.0f;
    ColorMatrixScale(m, k, k, k, 1);
    ColorMatrixTranslate(m, 0.5f, 0.5f, 0.5f, 0, 1);
    const float b = static_cast<float>(recentredBrightness) / 50.0f;
    ColorMatrixTranslate(m, b, b, b, 0, 1);
    return m;
}

// Blends towards the target colour. A recentred fade of 170 gives f = 0.4, so with a white target
// black becomes 0.4 and white stays 1. It is appended, so it acts on colours the matrix has
// already adjusted.
void ColorMatrixFade(ColorMatrix5& m, int32_t recentredFade, uint8_t r, uint8_t g, uint8_t b)
{
    const float f = static_cast<float>(recentredFade - 50) / 300.0f;
    ColorMatrixScale(m, 1 - f, 1 - f, 1 - f, 1);
    ColorMatrixTranslate(m, f * r / 255.0f, f * g / 255.0f, f * b / 255.0f, 0, 1);
}
