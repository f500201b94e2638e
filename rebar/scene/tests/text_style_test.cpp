// Text styles: glyph outlines read from GGO_NATIVE buffers, spline flattening, the per-character caches,
// measuring, and the escaped narrow form of wide text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GLTextStyle.h"
#include "gl_window.h"

namespace {

// Each coordinate of a POINTFX is a pair of 16-bit halves, fraction first, which together form one
// 16.16 number. The whole 32 bits are therefore copied in at once; 1.5 becomes 98304.
POINTFX fx(double x, double y) {
    POINTFX p;
    const int32_t vx = DoubleToFixed(x), vy = DoubleToFixed(y);
    std::memcpy(&p.x, &vx, 4), std::memcpy(&p.y, &vy, 4);
    return p;
}

// A GGO_NATIVE buffer: one contour per entry, each a start point and records of (type, points).
struct Record {
    WORD type;
    std::vector<POINTFX> points;
};
std::vector<uint8_t> outline(POINTFX start, const std::vector<Record>& records) {
    std::vector<uint8_t> b(sizeof(TTPOLYGONHEADER));
    for (const Record& r : records) {
        // A record starts with its type and its number of points, two bytes each, and eight bytes
        // for each point follow.
        const WORD head[2] = {r.type, WORD(r.points.size())};
        b.insert(b.end(), reinterpret_cast<const uint8_t*>(head), reinterpret_cast<const uint8_t*>(head) + 4);
        for (const POINTFX& p : r.points)
            b.insert(b.end(), reinterpret_cast<const uint8_t*>(&p), reinterpret_cast<const uint8_t*>(&p) + 8);
    }
    // The header is filled in last because its first field is the length of the whole contour,
    // header included, which is known only once the records are in place.
    TTPOLYGONHEADER h{DWORD(b.size()), TT_POLYGON_TYPE, start};
    std::memcpy(b.data(), &h, sizeof h);
    return b;
}

// For an array of pointers at() gives the stored pointer itself; for an array of values it gives
// the address of the element, hence the star in the loop.
std::vector<GLVector> pointsOf(const GLArray<GLContour*>& list, uint32_t i = 0) {
    std::vector<GLVector> out;
    const GLVectorArray& a = list.at(i)->getPoints();
    for (uint32_t k = 0; k < a.getCount(); ++k) out.push_back(*a.at(k));
    return out;
}

// The parser puts contours into the list as plain pointers, and the one who passed the list has to
// free them. Doing so in the destructor also covers a test that leaves early on a failed ASSERT.
struct Contours : GLArray<GLContour*> {
    ~Contours() override {
        for (uint32_t i = 0; i < getCount(); ++i) delete at(i);
    }
};

}  // namespace

TEST(GlyphOutlines, SplinesFlattenOnWholeUnits) {
    struct Case { const char* name; double x0, y0, x1, y1, x2, y2; GLVector a, b; } cases[] = {
        {"up and right", 0, 0, 64, 0, 64, 64, {48, 16, 0}, {64, 64, 0}},
        {"negative coordinates", 0, 0, -64, 0, -64, -64, {-48, -16, 0}, {-64, -64, 0}},
    };
    for (const Case& c : cases) {
        GLContour contour;
        // The last argument 1 halves the curve once, which gives two points; the start is not
        // among them. The middle of the first case is x = (0 + 2 * 64 + 64) / 4 = 48 and y = (0 +
        // 0 + 64) / 4 = 16.
        FlattenQuadraticSpline(contour, fx(c.x0, c.y0), fx(c.x1, c.y1), fx(c.x2, c.y2), 1);
        ASSERT_EQ(contour.getPoints().getCount(), 2u) << c.name;
        EXPECT_EQ(*contour.getPoints().at(0), c.a) << c.name;
        EXPECT_EQ(*contour.getPoints().at(1), c.b) << c.name;
    }
    // Half of -3 is -1.5, which is cut towards zero; an arithmetic shift to the right would give
    // -2 and make mirrored curves differ.
    EXPECT_EQ(FixedMidpoint(-3, 0), -1);
    EXPECT_EQ(DoubleToFixed(-1.5), -98304);
    EXPECT_EQ(FixedToDouble(98304), 1.5);
}

TEST(GlyphOutlines, RecordsAndTheClosingStartPoint) {
    // A line to (10, 0.5); a two-point piece to (10, 10); a three-point piece back towards the start.
    const std::vector<uint8_t> b = outline(fx(0, 0), {{TT_PRIM_LINE, {fx(10, 0.5)}},
                                                       {TT_PRIM_QSPLINE, {fx(10, 5), fx(10, 10)}},
                                                       {TT_PRIM_QSPLINE, {fx(5, 10), fx(0, 10), fx(0, 4)}}});
    Contours list;
    GLTextStyle::parseOutline(list, b.data(), uint32_t(b.size()));
    ASSERT_EQ(list.getCount(), 1u);
    const std::vector<GLVector> p = pointsOf(list);
    // One point from the line, two from the single spline, four from the record of three points,
    // which holds two splines, and one for the start that closes the contour. The middle of the
    // first of those two splines is x = (10 + 2 * 5 + 2.5) / 4 = 5.625.
    ASSERT_EQ(p.size(), 1u + 2u + 4u + 1u);
    EXPECT_EQ(p[0], GLVector(10, 0.5, 0));  // line points keep their fractions
    EXPECT_EQ(p[2], GLVector(10, 10, 0));   // the two-point record ends at its last point
    EXPECT_EQ(p[3], GLVector(5, 10, 0));    // 5.625 down to a whole unit
    EXPECT_EQ(p[4], GLVector(2, 10, 0));    // the implied on-curve midpoint (2.5, 10), snapped
    EXPECT_EQ(p[6], GLVector(0, 4, 0));
    EXPECT_EQ(p.back(), GLVector(0, 0, 0));  // ends with the start point
    // The start point is added at the end only, not at the front as well.
    EXPECT_NE(p.front(), GLVector(0, 0, 0));
}

TEST(GlyphOutlines, ABufferThatLiesStopsTheParse) {
    // The good buffer is 36 bytes long: 16 of header, 4 of record head and 16 for two points. With
    // the closing start point that gives three points.
    const std::vector<uint8_t> good = outline(fx(0, 0), {{TT_PRIM_LINE, {fx(1, 0), fx(1, 1)}}});
    auto patched = [&](size_t at, uint32_t value, size_t width) {
        std::vector<uint8_t> b = good;
        // Offset 0 is the contour's length and offset 18 the record's number of points, behind the
        // header and the two-byte type. Only the low bytes of the value are copied when the width
        // is 2.
        std::memcpy(b.data() + at, &value, width);
        return b;
    };
    struct Case { const char* name; std::vector<uint8_t> bytes; uint32_t contours, points; } cases[] = {
        {"whole", good, 1, 3},
        {"contour longer than the buffer", patched(0, 1000, 4), 0, 0},
        {"contour shorter than its header", patched(0, 8, 4), 0, 0},
        {"record past its contour", patched(18, 40, 2), 1, 1},
        {"header cut off", std::vector<uint8_t>(good.begin(), good.begin() + 10), 0, 0},
    };
    for (const Case& c : cases) {
        Contours list;
        GLTextStyle::parseOutline(list, c.bytes.data(), uint32_t(c.bytes.size()));
        EXPECT_EQ(list.getCount(), c.contours) << c.name;
        // The cases without a contour have no element 0 to look at.
        if (list.getCount()) EXPECT_EQ(list.at(0)->getPoints().getCount(), c.points) << c.name;
    }
}

TEST(TextStyles, GlyphsFacesAndTheSpace) {
    GlWindow w;
    ASSERT_TRUE(w.ok());
    GLTextStyle style;
    EXPECT_EQ(style.getLogFont().lfHeight, 10000);
    EXPECT_EQ(style.getLogFont().lfCharSet, EASTEUROPE_CHARSET);
    GLFacesArray placed;
    double step = 0;
    GLMatrix m;
    style.makeCharFaces(placed, 'A', step, m, GLVector(100, 0, 0), 2.0);
    ASSERT_NE(style.getCharMetrics('A'), nullptr);
    // The font is 10000 units high and the text 2.0, so one scene unit is 5000 font units. This is
    // where the 5000 in this test comes from.
    EXPECT_DOUBLE_EQ(step, style.getCharMetrics('A')->gmCellIncX / 5000.0);
    EXPECT_GT(step, 0);
    ASSERT_GT(placed.getCount(), 0u);
    EXPECT_EQ(placed.getCount(), style.getCharFaces('A')->getCount());
    GLExtents glyph, drawn;
    // The extents of the glyph know nothing of the pen position. The drawn points must therefore
    // lie exactly 100 further along x, and not 200, which a position scaled with the height would
    // give.
    style.getCharExtents(2.0, 'A', glyph);
    for (uint32_t i = 0; i < placed.getCount(); ++i)
        for (uint32_t k = 0; k < placed.at(i)->getPoints().getCount(); ++k) drawn.addPoint(*placed.at(i)->getPoints().at(k));
    GLVector gmax, dmax;
    glyph.getMax(gmax), drawn.getMax(dmax);
    EXPECT_NEAR(dmax.x, gmax.x + 100, 1e-9);  // the pen position, after the scale
    EXPECT_NEAR(dmax.y, gmax.y, 1e-9);
    const std::vector<GLVector> contour = pointsOf(*style.getCharContours('A'));
    EXPECT_EQ(contour.back().y, 0);  // the glyph's start is on the base line, and comes last

    // A space has a width but no outline: its faces and contours exist as empty lists, and the pen
    // still moves on.
    style.makeCharFaces(placed, ' ', step, m, GLVector(), 2.0);
    EXPECT_EQ(style.getCharFaces(' ')->getCount(), 0u);
    EXPECT_EQ(style.getCharContours(' ')->getCount(), 0u);
    const double space = style.getCharMetrics(' ')->gmCellIncX / 5000.0;
    EXPECT_GT(space, 0);
    // The placed faces are freed here by the caller, while the style goes on measuring the same
    // letter below.
    placed.deleteAll();

    GLExtents a, aSpace, spaceA;
    style.getTextExtents(2.0, "A", a);
    style.getTextExtents(2.0, "A ", aSpace);
    style.getTextExtents(2.0, " A", spaceA);
    GLVector max, min;
    a.getMax(max), a.getMin(min);
    // The right edge of a text is the end of the last cell, not of the outline, so a space at the
    // end widens the box by its own cell.
    EXPECT_NEAR(max.x, style.getCharMetrics('A')->gmCellIncX / 5000.0, 1e-9);
    EXPECT_EQ(min.x, 0);
    aSpace.getMax(max);
    EXPECT_NEAR(max.x, (style.getCharMetrics('A')->gmCellIncX + style.getCharMetrics(' ')->gmCellIncX) / 5000.0, 1e-9);
    EXPECT_EQ(spaceA, a);  // a space before any outline does not count
}

TEST(TextStyles, MetricsGapAndFaceName) {
    GLTextStyle style;
    // Starts at -1 so that a gap left unset would show. The returned 5000 is 10000 font units over
    // a height of 2.0.
    double gap = -1;
    EXPECT_EQ(style.getLineGap(2.0, gap), 5000.0);
    GLTextMetrics tm{};
    style.getTextMetrics(2.0, tm);
    EXPECT_DOUBLE_EQ(gap, tm.externalLeading);
    EXPECT_GT(tm.height, 0);
    EXPECT_LE(tm.height, 2.5);
    EXPECT_EQ(tm.charSet, EASTEUROPE_CHARSET);

    // lfFaceName has 32 places including the terminator, so 31 characters of a longer name are
    // kept.
    const std::u16string name = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // 40
    style.setFaceName(name.c_str());
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(style.getLogFont().lfFaceName)), name.substr(0, 31));
}

TEST(TextCodes, EscapedNarrowText) {
    struct Case { const char* name; std::u16string wide; std::string narrow; } cases[] = {
        {"Euro sign", u"\u20ac", "\x80"},
        {"CJK", u"\u4e2d", "\\U+4e2d"},
        {"mixed with the terminator", std::u16string(u"a\u0161\u4e2dz\0", 5), std::string("a\x9a\\U+4e2dz\0", 11)},
    };
    for (const Case& c : cases) {
        // A character outside the code page becomes a backslash, U, a plus sign and four hex
        // digits, so seven bytes for each wide character are enough.
        std::vector<char> out(7 * c.wide.size());
        const int32_t n = ToNarrowEscaped(out.data(), c.wide.data(), int32_t(c.wide.size()), 1250);
        EXPECT_EQ(std::string(out.data(), size_t(n)), c.narrow) << c.name;
        std::vector<char16_t> back(c.narrow.size());
        // The length alone decides where the text ends: in the third case the terminator is
        // converted like any other character, 1 + 1 + 7 + 1 + 1 = 11 bytes. The wide text never
        // has more units than the narrow one has bytes, which sets the size of the buffer.
        const int32_t m = FromNarrowEscaped(back.data(), c.narrow.data(), int32_t(c.narrow.size()), 1250);
        EXPECT_EQ(std::u16string(back.data(), size_t(m)), c.wide) << c.name;
    }
    // Upper-case digits read back; a broken escape stays text.
    const std::string text = "\\U+4E2D\\U+zz";
    std::vector<char16_t> back(text.size());
    const int32_t m = FromNarrowEscaped(back.data(), text.data(), int32_t(text.size()), 1250);
    EXPECT_EQ(std::u16string(back.data(), size_t(m)), u"\u4e2d\\U+zz");
}
