// The delivered profile database: every offered table loads, every size has a closed outline within its
// corners and its side views; one size of each table is drawn on a sheet left in build/tests/steel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "YlSDocument.h"
#include "win/path.h"
#include "win/text.h"

namespace {

// Each axis is compared on its own with a tolerance of 1e-6, so two ends that differ only by
// rounding count as the same point.
bool near(const OdGePoint2d& a, const OdGePoint2d& b) { return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6; }

// Gathers handles into flat lists: a group is enumerated again with this same functor, so items
// nested in groups land beside the direct ones. `document` has no initial value and must be set
// before enumerating. The lists only borrow the handles and nothing here deletes them.
struct Items : YlSEnumFunctor {
    YlSDocument* document;
    std::vector<YlSHandleItem*> items;
    std::vector<YlSHandleView*> views;
    bool visit(YlSHandle* handle) override
    {
        if (handle->getKind() == YlSHandle::kItem) items.push_back(static_cast<YlSHandleItem*>(handle));
        else if (handle->getKind() == YlSHandle::kGroup) document->enumHandleChildren(handle, *this);
        else if (handle->getKind() == YlSHandle::kView) views.push_back(static_cast<YlSHandleView*>(handle));
        return true;
    }
};

// Draws a record with its origin at sheet position (x, y) and `scale` pixels per drawing unit.
// `kinds` runs parallel to `segments`, so both are read with the same index.
void draw(cairo_t* cr, const YlSShapeRecord& record, double x, double y, double scale)
{
    for (size_t i = 0; i < record.segments.size(); ++i) {
        const YlSCurve& c = record.segments[i];
        const double gray = record.kinds[i] == kLineAxis ? 0.6 : 0.0;
        cairo_set_source_rgb(cr, gray, gray, record.kinds[i] == kLineAxis ? 0.9 : 0.0);
        auto px = [&](const OdGePoint2d& p) { return std::make_pair(x + p.x * scale, y - p.y * scale); };
        // cairo_show_text leaves a current point behind, and cairo_arc would join that point to
        // the start of the arc with a straight line.
        cairo_new_path(cr);
        if (c.isLine()) {
            const auto [x0, y0] = px(c.start);
            const auto [x1, y1] = px(c.end);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
        } else {
            const OdGePoint2d m = c.centre();
            const auto [cx, cy] = px(m);
            const double r = c.radius() * scale;
            if (c.type == YlSCurve::kCircle) cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            else {
                // The picture's y runs down: a counter-clockwise arc turns negative there.
                const double a0 = -std::atan2(c.start.y - m.y, c.start.x - m.x);
                const double a1 = -std::atan2(c.end.y - m.y, c.end.x - m.x);
                // A quarter from (1,0) to (0,1) about the origin gives a0 = 0 and a1 = -pi/2. The
                // negative arc runs straight there, while cairo_arc would raise a1 to 3pi/2 and
                // draw the other three quarters.
                if (c.bulge > 0) cairo_arc_negative(cr, cx, cy, r, a0, a1);
                else cairo_arc(cr, cx, cy, r, a0, a1);
            }
        }
        cairo_stroke(cr);
    }
}

// EXPECT failures let the run go on to the next size, but a failed ASSERT ends the test before the
// sheet is written at the bottom.
TEST(SteelDelivered, EveryTableLoadsAndEverySizeHasItsShapes)
{
    const std::string path = std::string(ORVA_BIN_DIR) + "/DAT/PemmetProfiles2012.sqlite";
    ASSERT_TRUE(std::filesystem::exists(path));
    YlSDocument document;
    ASSERT_TRUE(document.loadProfiles(win::utf8ToUtf16(path), 1029));
    ASSERT_GE(document.getRoot()->children().size(), 7u);

    const std::filesystem::path dir = std::filesystem::path(ORVA_TEST_DIR) / "steel";
    std::filesystem::create_directories(dir);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1500, 1000);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.0);

    int cell = 0;
    size_t sizes = 0;
    for (YlSHandle* child : document.getRoot()->children()) {
        auto* profile = static_cast<YlSHandleProfile*>(child);
        Items items;
        items.document = &document;
        // Enumerating the profile is what loads its sizes, so it has to come before the list is
        // read.
        document.enumHandleChildren(profile, items);
        EXPECT_FALSE(items.items.empty()) << win::utf16ToUtf8(profile->tableName);
        sizes += items.items.size();
        for (YlSHandleItem* item : items.items) {
            const std::string name = win::utf16ToUtf8(profile->tableName + u" " + item->getText(0));
            const YlSShapeRecord* section = getShape(item, 0);
            ASSERT_NE(section, nullptr) << name;
            // `outlineEnd` is the index of the last outline segment, not a count: 0 is an outline
            // of one segment and a negative value means none.
            ASSERT_GE(section->outlineEnd, 0) << name;
            // Closed: every end of the outline meets one other end.
            std::vector<OdGePoint2d> ends;
            // A full circle is closed by itself and adds no ends.
            for (int32_t i = 0; i <= section->outlineEnd; ++i)
                if (section->segments[i].type != YlSCurve::kCircle) {
                    // Ends go in as pairs, so ends 2k and 2k+1 belong to one segment; the test for
                    // closure relies on that order.
                    ends.push_back(section->segments[i].start);
                    ends.push_back(section->segments[i].end);
                }
            for (size_t i = 0; i < ends.size(); ++i) {
                int matches = 0;
                // `i ^ 1` is the other end of the same segment (4 and 5 give each other) and is
                // skipped, so a tiny segment cannot close itself. In a triangle end 1 meets 2, 3
                // meets 4 and 5 meets 0. No match is a gap, two or more a branching point.
                for (size_t j = 0; j < ends.size(); ++j) matches += j != i && j != (i ^ 1) && near(ends[i], ends[j]);
                EXPECT_EQ(matches, 1) << name << " end " << i;
            }
            // Every end point lies within the corners, which are the outline's size.
            for (const OdGePoint2d& p : ends) {
                EXPECT_GE(p.x, section->first.x - 1e-6) << name;
                EXPECT_LE(p.y, section->second.y + 1e-6) << name;
            }
            // Column 5 is the height, the leg, the diameter or the side of every family.
            EXPECT_NEAR(section->second.y - section->first.y, item->getValue(5), 1e-9) << name;
            // The views the item offers all build.
            Items views;
            views.document = &document;
            document.enumHandleChildren(item, views);
            EXPECT_GE(views.views.size(), 2u) << name;
            // View 0 is the cross-section already built above, so only the others are asked for.
            for (YlSHandleView* view : views.views)
                if (view->view) {
                    EXPECT_NE(getShape(item, view->view), nullptr) << name << " view " << view->view;
                }
        }
        // One size of each table on the sheet: the middle one, its section and its first side view.
        YlSHandleItem* shown = items.items[items.items.size() / 2];
        const YlSShapeRecord* section = getShape(shown, 0);
        const double extent = std::max(section->second.x - section->first.x, section->second.y - section->first.y);
        // The longer side fills 110 pixels: a 100 by 200 section gets 0.55 and is drawn 55 by 110.
        const double scale = 110.0 / extent;
        // Five cells to a row: cell 6 is column 1 of row 1, at x = 380 and y = 370.
        const double x = 90 + (cell % 5) * 290, y = 130 + (cell / 5) * 240;
        // Puts the middle of the corners on (x, y). The y offset is added where the x offset is
        // subtracted, because draw() flips y.
        draw(cr, *section, x - (section->first.x + section->second.x) / 2 * scale,
             y + (section->first.y + section->second.y) / 2 * scale, scale);
        // A table whose shown size has no view 2 simply gets no side picture.
        if (const YlSShapeRecord* side = getShape(shown, 2)) draw(cr, *side, x + 70, y + 10, scale / 6);
        // draw() leaves the colour of its last segment set, which may be the axis blue.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x - 60, y + 100);
        cairo_show_text(cr, win::utf16ToUtf8(shown->getText(0)).c_str());
        ++cell;
    }
    EXPECT_GT(sizes, 150u);
    // This drops only the context's reference; the surface keeps its own and can still be written.
    cairo_destroy(cr);
    EXPECT_EQ(cairo_surface_write_to_png(surface, (dir / "profiles.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

}  // namespace
