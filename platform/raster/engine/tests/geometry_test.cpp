// The geometry step of a draw: the visible part of an image found from its placement alone, the clip
// polygons of IMAGE entities and kit placements, the size synchronisation, and the colour matrices.
#include <array>
#include <cmath>

#include "PhotoGeometry.h"
#include "raster_fixture.h"

using rastertest::RasterTest;

namespace {

constexpr RectF kScreen{0, 0, 1601, 1001};

RasterDrawRequest identityView()
{
    RasterDrawRequest r{};
    r.view[0] = r.view[4] = r.view[8] = 1;
    return r;
}

// An IMAGE list: insertion p, pixel vectors u and v, w x h pixels, the display flags and clip state.
struct ImageList {
    double p[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    double w = 100, h = 50;
    int flags = 7, clipping = 0, brightness = 50, contrast = 50, fade = 0, clipType = 1;
    std::vector<std::array<double, 2>> vertices = {{-0.5, -0.5}, {99.5, 49.5}};
};

sds_resbuf* imageList(const ImageList& s)
{
    const sds_point size{s.w, s.h, 0};
    sds_name def{1, 2};
    sds_resbuf* head = sds_buildlist(RTDXF0, u"IMAGE", 10, s.p, 11, s.u, 12, s.v, 13, size, 340, def, 70, s.flags,
                                     280, s.clipping, 281, s.brightness, 282, s.contrast, 283, s.fade, 71,
                                     s.clipType, 91, static_cast<int32_t>(s.vertices.size()), 0);
    sds_resbuf* tail = head;
    while (tail->rbnext) tail = tail->rbnext;
    for (const auto& vx : s.vertices) {
        const sds_point pt{vx[0], vx[1], 0};
        tail->rbnext = sds_buildlist(14, pt, 0);
        tail = tail->rbnext;
    }
    return head;
}

// Where the host puts the centre of pixel (x, y) of the described image.
PointD deviceOf(const ImageList& s, double x, double y)
{
    const double p[3] = {s.p[0] + (x + 0.5) * s.u[0] + (y + 0.5) * s.v[0],
                         s.p[1] + (x + 0.5) * s.u[1] + (y + 0.5) * s.v[1], 0};
    PointD d;
    EXPECT_TRUE(ApplyViewTransform(identityView(), p, d));
    return d;
}

struct EntityResult {
    bool drawn;
    DrawGeometry g;
    ClipPolygon clip;
};

EntityResult entityGeometry(const ImageList& s, bool clamp = true, RectF clipRect = kScreen,
                            CMirenBitmapCashBase* entry = nullptr)
{
    EntityResult r{};
    sds_resbuf* list = imageList(s);
    r.drawn = GeometryFromEntityList(list, entry, r.g, identityView(), r.clip, clipRect, clamp);
    sds_relrb(list);
    return r;
}

void expectNear(PointF got, PointD want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// A kit placement: origin and pixel vectors in device pixels.
RasterGiImageParams giParams(double ox, double oy, double ux, double uy, double vx, double vy, double w, double h)
{
    RasterGiImageParams p{};
    p.origin[0] = ox, p.origin[1] = oy;
    p.u[0] = ux, p.u[1] = uy;
    p.v[0] = vx, p.v[1] = vy;
    p.width = w, p.height = h;
    p.brightness = 50, p.contrast = 50, p.fade = 0;
    return p;
}

TEST(PhotoGeometry, TheVisiblePartCoversWhatTheClipBoxShowsAndLittleMore)
{
    // y grows down the screen, so v points up with a negative y. The extents are those of the source
    // rectangle (pixel-centre coordinates, rows from the top) that the clip box shows exactly; the result
    // may reach a few pixels further out (the halving stops within a pixel and adds one), never inwards, never past the image.
    struct Case {
        const char* what;
        RasterGiImageParams params;
        float x0, x1, y0, y1;
    } cases[] = {
        {"4000 x 3000, half off the left and below", giParams(-2000, 3000, 1, 0, 0, -1, 4000, 3000), 1999.5f,
         3600.5f, -0.5f, 1000.5f},
        {"wholly inside", giParams(100, 400, 1, 0, 0, -1, 300, 200), -0.5f, 299.5f, -0.5f, 199.5f},
        {"two device pixels a pixel, right part off", giParams(1000, 500, 2, 0, 0, -2, 400, 200), -0.5f, 300.0f,
         -0.5f, 199.5f},
    };
    for (const Case& c : cases) {
        DrawGeometry g;
        ClipPolygon clip;
        ASSERT_TRUE(ComputeGiGeometry(c.params, g, clip, kScreen)) << c.what;
        const float x1 = g.source.x + g.source.width, y1 = g.source.y + g.source.height;
        const float w = static_cast<float>(c.params.width), h = static_cast<float>(c.params.height);
        EXPECT_LE(g.source.x, c.x0 + 0.01f) << c.what;
        EXPECT_GE(g.source.x, std::max(-0.5f, c.x0 - 4.01f)) << c.what;
        EXPECT_GE(x1, c.x1 - 0.01f) << c.what;
        EXPECT_LE(x1, std::min(w - 0.5f, c.x1 + 4.01f)) << c.what;
        EXPECT_LE(g.source.y, c.y0 + 0.01f) << c.what;
        EXPECT_GE(g.source.y, std::max(-0.5f, c.y0 - 4.01f)) << c.what;
        EXPECT_GE(y1, c.y1 - 0.01f) << c.what;
        EXPECT_LE(y1, std::min(h - 0.5f, c.y1 + 4.01f)) << c.what;
    }
    // Wholly off the screen, right or above: nothing.
    DrawGeometry g;
    ClipPolygon clip;
    EXPECT_FALSE(ComputeGiGeometry(giParams(2000, 500, 1, 0, 0, -1, 100, 100), g, clip, kScreen));
    EXPECT_FALSE(ComputeGiGeometry(giParams(100, -200, 1, 0, 0, -1, 100, 100), g, clip, kScreen));
}

TEST(PhotoGeometry, TheVisiblePartOfARotatedImage)
{
    // 1000 x 1000 pixels turned 45 degrees about a corner left of the screen; a 256 x 256 box.
    const double c = std::sqrt(0.5);
    RasterGiImageParams p = giParams(-300, 128, c, -c, c, c, 1000, 1000);
    DrawGeometry g;
    ClipPolygon clip;
    const RectF box{0, 0, 257, 257};
    ASSERT_TRUE(ComputeGiGeometry(p, g, clip, box));
    // Every pixel whose centre lands inside the box lies inside the source rectangle.
    const float left = g.source.x, right = g.source.x + g.source.width;
    const float top = g.source.y, bottom = g.source.y + g.source.height;
    int inside = 0;
    for (int i = 0; i < 1000; i += 7)
        for (int j = 0; j < 1000; j += 7) {
            const double x = -300 + (i + 0.5) * c + (j + 0.5) * c, y = 128 - (i + 0.5) * c + (j + 0.5) * c;
            if (x < 0 || x > 257 || y < 0 || y > 257) continue;
            ++inside;
            const float row = 999.0f - j;  // counted from the top
            EXPECT_TRUE(i >= left && i <= right && row >= top && row <= bottom) << i << "," << j;
        }
    EXPECT_GT(inside, 100);
    EXPECT_LT(g.source.width * g.source.height, 0.8f * 1000 * 1000);  // narrowed, not the whole image
}

TEST(PhotoGeometry, KitPlacementClipPointsAndAdjustments)
{
    const double two[] = {10, 20, 0, 60, 80, 0};
    const double four[] = {10, 20, 0, 60, 20, 0, 60, 80, 0, 10, 20, 0};
    const double one[] = {10, 20, 0};
    struct Case {
        const char* what;
        int32_t count;
        const double* points;
        int32_t active, type, flags;
        std::vector<PointF> polygon;
    } cases[] = {
        {"two corners", 2, two, 1, 1, 4, {{10, 20}, {60, 20}, {60, 80}, {10, 80}, {10, 20}}},
        {"a polygon closes itself", 4, four, 1, 2, 4, {{10, 20}, {60, 20}, {60, 80}, {10, 20}}},
        {"one point", 1, one, 0, 2, 4, {}},
        {"none", 0, nullptr, 0, 2, 0, {}},
    };
    for (const Case& c : cases) {
        RasterGiImageParams p = giParams(0, 100, 1, 0, 0, -1, 100, 100);
        p.clipCount = c.count;
        p.clipPoints = c.points;
        p.transparent = 1;
        p.brightness = 70.9, p.contrast = 20, p.fade = 10;
        DrawGeometry g;
        ClipPolygon clip;
        ASSERT_TRUE(ComputeGiGeometry(p, g, clip, kScreen)) << c.what;
        EXPECT_EQ(g.clipActive, c.active) << c.what;
        EXPECT_EQ(g.clipType, c.type) << c.what;
        EXPECT_EQ(g.displayFlags, c.flags | 8) << c.what;
        ASSERT_EQ(clip.size(), c.polygon.size()) << c.what;
        for (size_t i = 0; i < clip.size(); ++i) {
            EXPECT_EQ(clip[i].x, c.polygon[i].x) << c.what << " " << i;
            EXPECT_EQ(clip[i].y, c.polygon[i].y) << c.what << " " << i;
        }
        // The clip points do not narrow the source: the whole image is on screen.
        EXPECT_FLOAT_EQ(g.source.width, 100) << c.what;
        EXPECT_EQ(g.brightness, 20) << c.what;  // 70.9 truncated, then recentred
        EXPECT_EQ(g.contrast, 20) << c.what;
        EXPECT_EQ(g.fade, 80) << c.what;
    }
}

TEST(PhotoGeometry, EntityListsAndTheirClipBoundaries)
{
    ImageList base;
    base.p[0] = 3, base.p[1] = 4;
    base.u[0] = 0.5, base.v[1] = 0.5;

    // The whole image: its four corners through the view, the whole source.
    EntityResult whole = entityGeometry(base);
    ASSERT_TRUE(whole.drawn);
    EXPECT_EQ(whole.g.width, 100);
    EXPECT_EQ(whole.g.height, 50);
    EXPECT_EQ(whole.g.clipActive, 0);
    EXPECT_TRUE(whole.clip.empty());
    EXPECT_NEAR(whole.g.corners[3].x, deviceOf(base, 99.5, 49.5).x, 1e-9);
    EXPECT_NEAR(whole.g.corners[3].y, deviceOf(base, 99.5, 49.5).y, 1e-9);
    EXPECT_FLOAT_EQ(whole.g.source.x, -0.5f);
    EXPECT_FLOAT_EQ(whole.g.source.y, -0.5f);
    EXPECT_FLOAT_EQ(whole.g.source.width, 100);
    EXPECT_FLOAT_EQ(whole.g.source.height, 50);

    // Clip vertices are given with rows from the top; either corner first gives one rectangle.
    ImageList rect = base;
    rect.clipping = 1;
    rect.vertices = {{9.5, 4.5}, {59.5, 29.5}};
    ImageList swapped = rect;
    swapped.vertices = {{59.5, 29.5}, {9.5, 4.5}};
    EntityResult a = entityGeometry(rect), b = entityGeometry(swapped);
    ASSERT_TRUE(a.drawn && b.drawn);
    ASSERT_EQ(a.clip.size(), 5u);
    EXPECT_EQ(a.g.clipActive, 1);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(a.clip[i].x, b.clip[i].x);
        EXPECT_EQ(a.clip[i].y, b.clip[i].y);
    }
    // (left, bottom), (left, top), (right, top), (right, bottom), (left, bottom) with rows turned upwards.
    expectNear(a.clip[0], deviceOf(base, 9.5, 50 - 29.5 - 1), "left bottom");
    expectNear(a.clip[2], deviceOf(base, 59.5, 50 - 4.5 - 1), "right top");
    expectNear(a.clip[4], deviceOf(base, 9.5, 50 - 29.5 - 1), "closed");
    EXPECT_FLOAT_EQ(a.g.source.x, 9.5f);
    EXPECT_FLOAT_EQ(a.g.source.width, 50);
    EXPECT_FLOAT_EQ(a.g.source.y, 4.5f);
    EXPECT_FLOAT_EQ(a.g.source.height, 25);

    // Clipping is on only with the display flag "use clipping boundary" as well.
    ImageList unflagged = rect;
    unflagged.flags = 3;
    EXPECT_EQ(entityGeometry(unflagged).g.clipActive, 0);

    // A polygon whose last vertex repeats the first is not closed again; one that does not is.
    ImageList closed = base;
    closed.clipping = 1, closed.clipType = 2;
    closed.vertices = {{10, 10}, {40, 10}, {40, 30}, {10, 10}};
    ImageList open = closed;
    open.vertices.pop_back();
    EXPECT_EQ(entityGeometry(closed).clip.size(), 4u);
    EXPECT_EQ(entityGeometry(open).clip.size(), 4u);
    // Two vertices are no polygon: clipping off.
    ImageList line = closed;
    line.vertices = {{10, 10}, {40, 10}};
    EntityResult off = entityGeometry(line);
    EXPECT_EQ(off.g.clipActive, 0);
    EXPECT_TRUE(off.clip.empty());

    // Vertices outside the image: clamped to its outer edge when drawing, kept for the clip area.
    ImageList wide = closed;
    wide.vertices = {{-20, -5}, {140, -5}, {140, 80}, {-20, 80}};
    EntityResult clamped = entityGeometry(wide, true), kept = entityGeometry(wide, false);
    expectNear(clamped.clip[0], deviceOf(base, -0.5, 49.5), "clamped");
    expectNear(kept.clip[0], deviceOf(base, -20, 50 + 5 - 1), "kept");
    EXPECT_FLOAT_EQ(clamped.g.source.width, 100);

    // A polygon whose count promises more vertices than the list holds is not drawn.
    sds_resbuf* list = imageList(open);
    for (sds_resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == 91) rb->resval.rlong = 1000000000;
    DrawGeometry g;
    ClipPolygon clip;
    EXPECT_FALSE(GeometryFromEntityList(list, nullptr, g, identityView(), clip, kScreen, true));
    sds_relrb(list);
}

TEST(PhotoGeometry, ZeroVectorsHiddenImagesAndMissingGroups)
{
    ImageList zero;
    zero.u[0] = 0, zero.v[1] = 0;
    ImageList ones;
    ones.u[0] = ones.u[1] = ones.u[2] = 1;
    ones.v[0] = ones.v[1] = ones.v[2] = 1;
    EntityResult z = entityGeometry(zero), o = entityGeometry(ones);
    ASSERT_EQ(z.drawn, o.drawn);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(z.g.corners[i].x, o.g.corners[i].x);
        EXPECT_EQ(z.g.corners[i].y, o.g.corners[i].y);
    }

    ImageList hidden;
    hidden.flags = 6;
    EXPECT_FALSE(entityGeometry(hidden).drawn);

    // Every group the step reads must be there.
    for (int code : {13, 340, 70, 280, 281, 282, 283, 71, 11, 12, 10, 91}) {
        sds_resbuf* list = imageList(ImageList{});
        for (sds_resbuf* rb = list; rb; rb = rb->rbnext)
            if (rb->restype == code) rb->restype = 1071;  // a group the step does not read
        DrawGeometry g;
        ClipPolygon clip;
        EXPECT_FALSE(GeometryFromEntityList(list, nullptr, g, identityView(), clip, kScreen, true)) << code;
        sds_relrb(list);
    }
    // A rectangular clip without its second vertex.
    ImageList single;
    single.clipping = 1;
    single.vertices = {{1, 1}};
    EXPECT_FALSE(entityGeometry(single).drawn);

    // Adjustments are recentred.
    ImageList adjusted;
    adjusted.brightness = 80, adjusted.contrast = 0, adjusted.fade = 100;
    EntityResult r = entityGeometry(adjusted);
    EXPECT_EQ(r.g.brightness, 30);
    EXPECT_EQ(r.g.contrast, 0);
    EXPECT_EQ(r.g.fade, 350);
    EXPECT_EQ(RecentreFade(-4), -4);
}

TEST_F(RasterTest, AnEntityOfAnotherSizeIsRewrittenToTheFilesSizeAndNotDrawn)
{
    writeRgbPng("size.png", 120, 80);
    CMirenBitmapCashBase* entry = FindOrOpenImage(wpath("size.png").c_str());
    ASSERT_NE(entry, nullptr);
    struct Case {
        double w, h;
        bool rewritten;
    } cases[] = {{120, 80, false}, {119.6, 80.4, false}, {119.5, 80, true}, {120, 81, true}, {10, 10, true}};
    for (const Case& c : cases) {
        ImageList s;
        s.w = c.w, s.h = c.h;
        s.vertices = {};
        sds_resbuf* list = imageList(s);
        DrawGeometry g;
        ClipPolygon clip;
        const bool drawn = GeometryFromEntityList(list, entry, g, identityView(), clip, kScreen, true);
        EXPECT_EQ(drawn, !c.rewritten) << c.w << "x" << c.h;
        double size[3] = {};
        for (sds_resbuf* rb = list; rb; rb = rb->rbnext)
            if (rb->restype == 13) std::copy(rb->resval.rpoint, rb->resval.rpoint + 3, size);
        EXPECT_EQ(size[0], c.rewritten ? 120 : c.w);
        EXPECT_EQ(size[1], c.rewritten ? 80 : c.h);
        EXPECT_FALSE(entry->sizeUpdate);
        sds_relrb(list);
    }
    // The nested draw of the rewritten entity (the flag set) does not write again.
    entry->sizeUpdate = true;
    ImageList s;
    s.w = 10, s.h = 10;
    s.vertices = {};
    sds_resbuf* list = imageList(s);
    DrawGeometry g;
    ClipPolygon clip;
    EXPECT_TRUE(GeometryFromEntityList(list, entry, g, identityView(), clip, kScreen, true));
    entry->sizeUpdate = false;
    sds_relrb(list);
    UnrefImage(entry);
}

// One channel value through the matrix (row vector times matrix).
float channel(const ColorMatrix5& m, float r, float g, float b, int out = 0)
{
    const float in[5] = {r, g, b, 1, 1};
    float sum = 0;
    for (int k = 0; k < 5; ++k) sum += in[k] * m.m[k][out];
    return sum;
}

TEST(PhotoGeometry, ColourMatrices)
{
    // Appending and prepending differ; column 4 keeps what it had.
    ColorMatrix5 m = IdentityColorMatrix();
    m.m[1][4] = 7;
    ColorMatrixScale(m, 2, 2, 2, 1);
    ColorMatrixTranslate(m, 0.25f, 0, 0, 0, 1);  // then moved: 2c + 0.25
    EXPECT_FLOAT_EQ(channel(m, 0.5f, 0, 0), 1.25f);
    EXPECT_EQ(m.m[1][4], 7);
    ColorMatrix5 p = IdentityColorMatrix();
    ColorMatrixScale(p, 2, 2, 2, 1);
    ColorMatrixTranslate(p, 0.25f, 0, 0, 0, 0);  // moved first: 2(c + 0.25)
    EXPECT_FLOAT_EQ(channel(p, 0.5f, 0, 0), 1.5f);

    // ((c - 0.5) · contrast / 50 + 0.5 + (brightness - 50) / 50) · (1 - fade / 100) + fade / 100 · colour.
    struct Case {
        int brightness, contrast, fade;
        float c, colour, want;
    } cases[] = {
        {50, 50, 0, 0.3f, 1.0f, 0.3f},     // neutral
        {50, 0, 0, 0.9f, 0.0f, 0.5f},      // contrast 0: everything 0.5
        {75, 0, 0, 0.1f, 0.0f, 1.0f},      // plus the brightness offset
        {50, 100, 0, 0.6f, 0.0f, 0.7f},    // doubled about the middle
        {50, 50, 100, 0.2f, 0.8f, 0.8f},   // fade 100: the colour itself
        {60, 50, 50, 0.4f, 0.0f, 0.3f},    // half way to black
    };
    for (const Case& c : cases) {
        ColorMatrix5 x = AdjustmentMatrix(c.contrast, RecentreBrightness(c.brightness));
        const uint8_t colour = static_cast<uint8_t>(std::lround(c.colour * 255));
        ColorMatrixFade(x, RecentreFade(c.fade), colour, 0, 0);
        EXPECT_NEAR(channel(x, c.c, c.c, c.c), c.want, 1e-5) << c.brightness << " " << c.contrast << " " << c.fade;
        EXPECT_NEAR(channel(x, c.c, c.c, c.c, 3), 1.0f, 1e-6);  // alpha untouched
    }
}

}  // namespace
