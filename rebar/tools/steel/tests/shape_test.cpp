// The cross-section generators and the shape records over published sizes: exact outlines, closed
// contours, extents, fillet radii, the line records of the side views and the cache of records.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "YlSDocument.h"
#include "YlSShape.h"

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr double kEps = 1e-9;

struct Size {
    const char* name;
    int32_t kind;
    std::map<int32_t, double> values;  // slopes in radians, as loaded
};

// A document with one profile of the kind holding one item of the size.
struct Fixture {
    YlSDocument document;
    YlSHandleItem* item = nullptr;
    explicit Fixture(const Size& size)
    {
        auto* profile = new YlSHandleProfile;
        profile->tableName = u"EXT_TEST";
        profile->shapeKind = size.kind;
        document.getRoot()->addProfile(profile);
        item = new YlSHandleItem;
        item->setParent(profile);
        profile->appendChild(item);
        for (const auto& [column, value] : size.values) item->setValue(column, value);
    }
};

const double kUpnSlope = std::atan(0.08), kTeeSlope = std::atan(0.02), kISlope = std::atan(0.14);

const Size kSizes[] = {
    {"IPE 200", kShapeI, {{5, 200}, {6, 100}, {7, 5.6}, {8, 8.5}, {9, 12}}},
    {"HEB 300", kShapeI, {{5, 300}, {6, 300}, {7, 11}, {8, 19}, {9, 27}, {12, 0}, {13, 150}, {14, 0}}},
    {"I 200", kShapeI, {{5, 200}, {6, 90}, {7, 7.5}, {8, 11.3}, {9, 7.5}, {10, 4.5}, {11, kISlope}}},
    {"UPN 200", kShapeU, {{5, 200}, {6, 75}, {7, 8.5}, {8, 11.5}, {9, 20.1}, {10, 11.5}, {11, 6}, {13, kUpnSlope}, {14, 40}}},
    {"L 100x100x10", kShapeW, {{5, 100}, {6, 100}, {7, 10}, {8, 12}, {9, 6}, {10, 28.2}, {11, 28.2}, {12, 55}}},
    {"L 150x100x10", kShapeW, {{5, 150}, {6, 100}, {7, 10}, {8, 13}, {9, 6.5}, {10, 48.1}, {11, 23.4}, {12, 80}, {14, 55}}},
    {"T 100", kShapeT, {{5, 100}, {6, 100}, {7, 11}, {8, 11}, {9, 27.4}, {10, 11}, {11, 5.5}, {12, 3}, {13, kTeeSlope}, {14, kTeeSlope}}},
    {"D 168.3x5", kShapeO, {{5, 168.3}, {6, 5}}},
    {"RHS 200x100x8", kShapeH, {{5, 200}, {6, 100}, {7, 8}, {8, 20}, {9, 12}}},
    {"D 20", kShapeD, {{5, 20}}},
    {"Q 20", kShapeQ, {{5, 20}}},
};

bool same(const OdGePoint2d& a, const OdGePoint2d& b) { return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7; }

// Every end of a line or arc meets exactly one end of another one.
void expectClosed(const YlSShapeRecord& record, const char* name)
{
    std::vector<OdGePoint2d> ends;
    for (int32_t i = 0; i <= record.outlineEnd; ++i) {
        const YlSCurve& c = record.segments[i];
        if (c.type == YlSCurve::kCircle) continue;
        ends.push_back(c.start);
        ends.push_back(c.end);
    }
    for (size_t i = 0; i < ends.size(); ++i) {
        int matches = 0;
        for (size_t j = 0; j < ends.size(); ++j)
            if (j != i && j != (i ^ 1) && same(ends[i], ends[j])) ++matches;
        EXPECT_EQ(matches, 1) << name << " end " << i << " at " << ends[i].x << "," << ends[i].y;
    }
}

// The extents of the outline, arcs sampled finely.
void extents(const YlSShapeRecord& record, OdGePoint2d& low, OdGePoint2d& high)
{
    low = OdGePoint2d(1e300, 1e300);
    high = OdGePoint2d(-1e300, -1e300);
    auto take = [&](double x, double y) {
        low = OdGePoint2d(std::min(low.x, x), std::min(low.y, y));
        high = OdGePoint2d(std::max(high.x, x), std::max(high.y, y));
    };
    for (int32_t i = 0; i <= record.outlineEnd; ++i) {
        const YlSCurve& c = record.segments[i];
        if (c.isLine()) {
            take(c.start.x, c.start.y);
            take(c.end.x, c.end.y);
            continue;
        }
        const OdGePoint2d m = c.centre();
        const double r = c.radius();
        const double a0 = c.type == YlSCurve::kCircle ? 0 : std::atan2(c.start.y - m.y, c.start.x - m.x);
        const double sweep = c.type == YlSCurve::kCircle ? 2 * M_PI : 4 * std::atan(c.bulge);
        for (int s = 0; s <= 2000; ++s) {
            const double a = a0 + sweep * s / 2000;
            take(m.x + r * std::cos(a), m.y + r * std::sin(a));
        }
    }
}

TEST(SteelShapes, EveryPublishedKindGivesAClosedOutlineOfItsExtents)
{
    const struct {
        const char* name;
        size_t segments;
        double x1, y1, x2, y2;
        std::vector<double> radii;  // every arc's radius, in order
    } cases[] = {
        {"IPE 200", 16, -50, -100, 50, 100, {12, 12, 12, 12}},
        {"HEB 300", 16, -150, -150, 150, 150, {27, 27, 27, 27}},
        {"I 200", 20, -45, -100, 45, 100, {4.5, 7.5, 4.5, 7.5, 4.5, 7.5, 4.5, 7.5}},
        {"UPN 200", 12, -20.1, -100, 54.9, 100, {6, 11.5, 11.5, 6}},
        {"L 100x100x10", 9, -28.2, -28.2, 71.8, 71.8, {6, 12, 6}},
        {"L 150x100x10", 9, -23.4, -48.1, 76.6, 101.9, {6.5, 13, 6.5}},
        {"T 100", 14, -50, -72.6, 50, 27.4, {5.5, 11, -1, 5.5, 11, -1}},
        {"D 168.3x5", 2, -84.15, -84.15, 84.15, 84.15, {84.15, 79.15}},
        {"RHS 200x100x8", 16, -50, -100, 50, 100, {20, 20, 20, 20, 12, 12, 12, 12}},
        {"D 20", 1, -10, -10, 10, 10, {10}},
        {"Q 20", 4, -10, -10, 10, 10, {}},
    };
    for (const auto& c : cases) {
        const Size* size = nullptr;
        for (const Size& s : kSizes)
            if (std::string(s.name) == c.name) size = &s;
        ASSERT_NE(size, nullptr);
        Fixture f(*size);
        f.document.settings.axisCutHor = 0;
        f.document.settings.axisCutVert = 0;
        const YlSShapeRecord* record = getShape(f.item, 0);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->segments.size(), c.segments) << c.name;
        EXPECT_EQ(record->outlineEnd, static_cast<int32_t>(record->segments.size()) - 1);
        for (int32_t kind : record->kinds) EXPECT_EQ(kind, kLineOutline);
        expectClosed(*record, c.name);
        OdGePoint2d low, high;
        extents(*record, low, high);
        EXPECT_NEAR(low.x, c.x1, 1e-6) << c.name;
        // The tapered tee's tip arc keeps its included angle and so dips a little below the tip face.
        EXPECT_NEAR(low.y, c.y1, size->kind == kShapeT ? 0.05 : 1e-6) << c.name;
        EXPECT_NEAR(high.x, c.x2, 1e-6) << c.name;
        EXPECT_NEAR(high.y, c.y2, 1e-6) << c.name;
        EXPECT_TRUE(same(record->first, OdGePoint2d(c.x1, c.y1)) && same(record->second, OdGePoint2d(c.x2, c.y2)))
            << c.name;
        // Fillets are tangent arcs of the table's radii (the tee's tip arcs, -1, only where tapered).
        std::vector<double> radii;
        for (const YlSCurve& s : record->segments)
            if (!s.isLine()) radii.push_back(s.radius());
        ASSERT_EQ(radii.size(), c.radii.size()) << c.name;
        for (size_t i = 0; i < radii.size(); ++i)
            if (c.radii[i] > 0) {
                EXPECT_NEAR(radii[i], c.radii[i], 1e-9) << c.name << " arc " << i;
            }
    }
}

TEST(SteelShapes, ExactOutlineOfAParallelFlangeBeamAndATaperedChannel)
{
    Fixture ipe(kSizes[0]);
    const YlSShapeRecord* record = getShape(ipe.item, 0);
    ASSERT_NE(record, nullptr);
    const double k = std::tan(M_PI / 8);
    // The bottom flange, the web, then the top flange mirrored (r2 = 0: no toe fillets).
    const struct {
        double x0, y0, x1, y1, bulge;
    } expected[] = {
        {-50, -100, 50, -100, 0},   {-50, -100, -50, -91.5, 0},  {-50, -91.5, -14.8, -91.5, 0},
        {-14.8, -91.5, -2.8, -79.5, k}, {50, -91.5, 50, -100, 0},  {50, -91.5, 14.8, -91.5, 0},
        {14.8, -91.5, 2.8, -79.5, -k},  {-2.8, -79.5, -2.8, 79.5, 0}, {2.8, -79.5, 2.8, 79.5, 0},
        {-50, 100, 50, 100, 0},     {-50, 100, -50, 91.5, 0},    {-50, 91.5, -14.8, 91.5, 0},
        {-14.8, 91.5, -2.8, 79.5, -k},  {50, 91.5, 50, 100, 0},    {50, 91.5, 14.8, 91.5, 0},
        {14.8, 91.5, 2.8, 79.5, k},
    };
    ASSERT_EQ(record->segments.size(), std::size(expected) + 2);  // and the two centre lines
    size_t i = 0;
    for (const YlSCurve& s : record->segments) {
        if (i >= std::size(expected)) break;
        const auto& e = expected[i++];
        EXPECT_TRUE(same(s.start, OdGePoint2d(e.x0, e.y0)) && same(s.end, OdGePoint2d(e.x1, e.y1))) << "segment " << i;
        EXPECT_NEAR(s.bulge, e.bulge, kEps) << "segment " << i;
    }

    // The channel by the formulas: toe face height, toe fillet end and root fillet end on the web.
    Fixture upn(kSizes[3]);
    record = getShape(upn.item, 0);
    ASSERT_NE(record, nullptr);
    const double a = kUpnSlope, sa = std::sin(a), ca = std::cos(a), ta = std::tan(a);
    const double v = 11.5 - 37.5 * ta - (1 - sa) * 6 / ca;
    const double E = 37.5 - (1 - sa) * 6, d = (37.5 - 8.5) * ta + 11.5 + (1 - sa) * 11.5 / ca;
    const double xm = 37.5 - 20.1;
    EXPECT_TRUE(same(record->segments[0].end, OdGePoint2d(54.9, -100 + v)));
    EXPECT_TRUE(same(record->segments[1].end, OdGePoint2d(xm + E, -100 + 11.5 - E * ta)));
    EXPECT_NEAR(record->segments[1].bulge, std::tan((M_PI / 2 - a) / 4), kEps);
    EXPECT_TRUE(same(record->segments[4].start, OdGePoint2d(8.5 - 20.1, -100 + d)));
    EXPECT_NEAR(record->segments[3].bulge, -std::tan((M_PI / 2 - a) / 4), kEps);
    // The tee's toe face ends where the Part's J puts it; its toe fillet ends at b/2 - (1 - sin a) r2.
    Fixture tee(kSizes[6]);
    record = getShape(tee.item, 0);
    const double J = 11 - (25 - (1 - std::sin(kTeeSlope)) * 5.5) * std::tan(kTeeSlope) - 5.5 * std::cos(kTeeSlope);
    EXPECT_TRUE(same(record->segments[1].end, OdGePoint2d(50, 27.4 - J)));
    EXPECT_NEAR(record->segments[2].end.x, 50 - (1 - std::sin(kTeeSlope)) * 5.5, 1e-9);
    EXPECT_NEAR(record->segments[2].bulge, -std::tan((M_PI / 2 - kTeeSlope) / 4), kEps);
    EXPECT_NEAR(record->segments[4].bulge, std::tan((M_PI / 2 + kTeeSlope - kTeeSlope) / 4), kEps);
    EXPECT_NEAR(record->segments[6].bulge, -std::tan((M_PI / 2 + kTeeSlope) / 4), kEps);
    EXPECT_TRUE(same(record->segments[6].end, OdGePoint2d(11.0 / 2 - 3, 27.4 - 100)));
}

TEST(SteelShapes, DegenerateAndPlainSections)
{
    const struct {
        Size size;
        size_t segments, arcs;
    } cases[] = {
        // A plain I: twelve lines.
        {{"plain I", kShapeI, {{5, 200}, {6, 100}, {7, 6}, {8, 10}}}, 12, 0},
        // A hollow without radii: two rectangles.
        {{"plain RHS", kShapeH, {{5, 100}, {6, 50}, {7, 5}}}, 8, 0},
        // Below the tolerance a round bar has no outline, a square bar still has one.
        {{"D 0.0015", kShapeD, {{5, 0.0015}}}, 0, 0},
        {{"Q 0.0015", kShapeQ, {{5, 0.0015}}}, 4, 0},
        // A tee with a straight web and no tip radius still closes.
        {{"plain T", kShapeT, {{5, 50}, {6, 50}, {7, 6}, {8, 6}, {9, 14}, {14, 2 * kDeg}}}, 8, 0},
        // Nothing at all: degenerate segments, never a failure.
        {{"empty U", kShapeU, {}}, 8, 0},
    };
    for (const auto& c : cases) {
        Fixture f(c.size);
        f.document.settings.axisCutHor = f.document.settings.axisCutVert = 0;
        const YlSShapeRecord* record = getShape(f.item, 0);
        ASSERT_NE(record, nullptr) << c.size.name;
        EXPECT_EQ(record->segments.size(), c.segments) << c.size.name;
        size_t arcs = 0;
        for (const YlSCurve& s : record->segments) arcs += !s.isLine();
        EXPECT_EQ(arcs, c.arcs) << c.size.name;
        if (c.segments && c.size.kind != kShapeU) expectClosed(*record, c.size.name);
    }
    // No document, no profile or a kind without a generator: no cross-section.
    YlSHandleItem lone;
    EXPECT_EQ(getShape(&lone, 0), nullptr);
    EXPECT_EQ(generateI(&lone), nullptr);
    Fixture odd({"odd", 9, {}});
    EXPECT_EQ(getShape(odd.item, 0), nullptr);
    OdGePoint2d first(7, 7), second(7, 7);
    EXPECT_FALSE(getSectionBounds(odd.item, first, second));
    EXPECT_TRUE(same(first, OdGePoint2d(7, 7)));
    EXPECT_EQ(getShape(odd.item, 5), nullptr);
    // Its side views still exist: zero extents and two end lines.
    const YlSShapeRecord* side = getShape(odd.item, 1);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->segments.size(), 2u);
}

std::string records(const YlSHandleItem* item, int32_t view)
{
    std::string out;
    for (const YlSLineRecord& l : item->lines)
        if (l.view == view) {
            char text[64];
            std::snprintf(text, sizeof text, "%g/%d/%d ", l.position, l.kind, l.axisSet);
            out += text;
        }
    return out;
}

TEST(SteelShapes, LineRecordsOfTheSideViews)
{
    const struct {
        Size size;
        int32_t view;
        const char* expected;
    } cases[] = {
        // Gauges without g3: one each side at g1 / 2; with g3 two each side.
        {{"g1", kShapeI, {{5, 200}, {6, 100}, {7, 6}, {8, 10}, {12, 56}}}, 2,
         "-50/0/-1 -28/3/0 -3/1/-1 0/3/1 0/3/2 3/1/-1 28/3/0 50/0/-1 "},
        {{"g3", kShapeI, {{5, 200}, {6, 300}, {7, 10}, {8, 10}, {13, 120}, {14, 45}}}, 2,
         "-150/0/-1 -105/3/0 -60/3/0 -5/1/-1 0/3/1 0/3/2 5/1/-1 60/3/0 105/3/0 150/0/-1 "},
        // A channel's view 3 differs from view 1 only in its hidden flange lines.
        {kSizes[3].values.empty() ? Size{} : kSizes[3], 1, "-100/0/-1 -88.5/0/-1 0/3/2 0/3/1 88.5/0/-1 100/0/-1 "},
        {kSizes[3], 3, "-100/0/-1 -88.5/1/-1 0/3/2 0/3/1 88.5/1/-1 100/0/-1 "},
        {kSizes[3], 2, "-20.1/0/-1 -11.6/1/-1 0/3/2 17.4/3/1 19.9/3/0 54.9/0/-1 "},
        // Equal legs with g1 = g2 give one gauge; unequal legs take g3 across the short leg.
        {{"L eq", kShapeW, {{5, 100}, {6, 100}, {7, 10}, {10, 28}, {11, 28}, {12, 55}, {13, 55}}}, 2,
         "-28/0/-1 -18/0/-1 0/3/2 22/3/1 27/3/0 72/0/-1 "},
        {kSizes[5], 4, "-23.4/0/-1 -13.4/1/-1 0/3/2 26.6/3/1 31.6/3/0 76.6/0/-1 "},
        {kSizes[5], 3, "-48.1/0/-1 -38.1/1/-1 0/3/2 26.9/3/1 31.9/3/0 101.9/0/-1 "},
        {kSizes[6], 1, "-72.6/0/-1 -22.6/3/1 0/3/2 16.4/0/-1 27.4/0/-1 "},
        {kSizes[6], 4, "-50/0/-1 -5.5/0/-1 0/3/1 0/3/2 5.5/0/-1 50/0/-1 "},
        {kSizes[7], 2, "-84.15/0/-1 -79.15/1/-1 0/3/1 0/3/2 79.15/1/-1 84.15/0/-1 "},
    };
    for (const auto& c : cases) {
        Fixture f(c.size);
        ASSERT_NE(getShape(f.item, 0), nullptr);
        EXPECT_EQ(records(f.item, c.view), c.expected) << c.size.name << " view " << c.view;
    }
}

TEST(SteelShapes, AxesFollowTheSettingsAndTheCacheKeepsRecords)
{
    Fixture f(kSizes[0]);
    YlSDocument::Settings& settings = f.document.settings;
    YlSShapeRecord* section = getShape(f.item, 0);
    ASSERT_NE(section, nullptr);
    const int32_t outline = section->outlineEnd;
    // Mode 1: the centre lines across the extents.
    ASSERT_EQ(section->segments.size(), static_cast<size_t>(outline) + 3);
    EXPECT_TRUE(same(section->segments[outline + 1].start, OdGePoint2d(-50, 0)));
    EXPECT_TRUE(same(section->segments[outline + 2].end, OdGePoint2d(0, 100)));
    EXPECT_EQ(section->kinds[outline + 1], kLineAxis);
    EXPECT_EQ(getShape(f.item, 0), section);
    // Mode 0: the gauge lines (IPE 200 here has none horizontally, g1 = 0 gives one at 0 vertically).
    settings.axisCutMode = 0;
    EXPECT_EQ(getShape(f.item, 0), section);
    EXPECT_EQ(section->outlineEnd, outline);
    EXPECT_EQ(section->segments.size(), static_cast<size_t>(outline) + 3);
    settings.axisCutMode = 2;
    settings.axisCutVert = 0;
    getShape(f.item, 0);
    EXPECT_EQ(section->segments.size(), static_cast<size_t>(outline) + 2);
    EXPECT_EQ(f.item->shapes.size(), 1u);

    // Side views: length three times column 5 (100 below 0.001), the reference by the insertion point.
    const struct {
        double column5;
        int32_t insert, view, hor;
        double length, firstY, secondY;
        size_t segments;
    } cases[] = {
        {200, 4, 1, 1, 600, -100, 100, 7},
        // Column 5 is also the height here: the views of a flat section are 100 long.
        {0, 4, 1, 1, 100, 0, 0, 7},
        {0.0003, 4, 1, 1, 100, 0, 0, 7},
        {200, 0, 1, 1, 600, -200, 0, 7},
        {200, 0, 3, 1, 600, 200, 0, 2},
        {200, 0, 2, 1, 600, 0, -100, 7},
        {200, 0, 4, 1, 600, 0, 100, 2},
        {200, 4, 2, 0, 600, 50, -50, 6},
        {200, 12, 1, 1, 600, -100, 100, 7},
    };
    for (const auto& c : cases) {
        Fixture g(kSizes[0]);
        g.item->setValue(5, c.column5);
        g.document.settings.insertPoint = c.insert;
        g.document.settings.axisViewHor = c.hor;
        const YlSShapeRecord* view = getShape(g.item, c.view);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->outlineEnd, -1);
        EXPECT_NEAR(view->second.x - view->first.x, c.length, kEps) << c.view << " " << c.column5;
        EXPECT_NEAR(view->first.y, c.firstY, 1e-3) << c.view << " " << c.insert;
        EXPECT_NEAR(view->second.y, c.secondY, 1e-3) << c.view << " " << c.insert;
        EXPECT_EQ(view->segments.size(), c.segments) << c.view << " " << c.insert << " " << c.hor;
        // The view asked first also built the section.
        EXPECT_EQ(g.item->shapes.size(), 2u);
        EXPECT_EQ(getShape(g.item, c.view), view);
    }

    // Switching the view axes off drops them but keeps the hidden web lines; the record is reused.
    Fixture h(kSizes[0]);
    YlSShapeRecord* top = getShape(h.item, 2);
    bool hidden = false;
    for (int32_t kind : top->kinds) hidden = hidden || kind == kLineHidden;
    EXPECT_TRUE(hidden);
    h.document.settings.axisViewHor = 0;
    EXPECT_EQ(getShape(h.item, 2), top);
    for (int32_t kind : top->kinds) EXPECT_NE(kind, kLineAxis);
    EXPECT_EQ(top->segments.size(), 4u + 2u);
}

}  // namespace
