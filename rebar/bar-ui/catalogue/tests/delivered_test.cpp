// The delivered catalogue build/bin/DAT/TTvary.dat: every standard shape type once, read and written back
// byte for byte, and each entry against its shape picture, wherever the type has one: the picture's labels
// are the entry's points, covers and dimensions, and each variant index highlights exactly the parameters
// its mask hides.
#include <map>
#include <set>

#include "TtBObr.h"
#include "fixture.h"
#include "ui/gdi.h"

using namespace catalogue_test;

namespace {

std::string delivered() { return readFile(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat"); }

// A label of a derived value ("A+B", "B+C/2") is no parameter.
bool isDerived(const std::u16string& label) { return label.find_first_of(u"+/") != std::u16string::npos; }

struct Picture {
    std::set<std::u16string> labels;                  // every label drawn at some index
    std::vector<std::set<std::u16string>> variants;   // the labels each index highlights
};

// The labels of a picture, told apart by colour: normal red, highlighted black.
Picture picture(CTtBObr& control, int32_t type, int32_t variantCount) {
    Picture p;
    for (int32_t index = 0; index <= variantCount; ++index) {
        control.setShapeType(type);
        control.activeDimension = index;
        std::set<std::u16string> active;
        for (const ui::DrawOp& o : ui::paint(control.GetSafeHwnd())) {
            if (o.kind != ui::DrawOp::Text || isDerived(o.text)) continue;
            p.labels.insert(o.text);
            if (o.textColor == RGB(0, 0, 0)) active.insert(o.text);
        }
        p.variants.push_back(active);
    }
    return p;
}

// The labels of the parameters whose bits are set: points by the picture's P labels in order.
std::set<std::u16string> hidden(const CTtData& e, uint32_t mask, const std::vector<std::u16string>& points) {
    std::set<std::u16string> names;
    const int32_t columns = e.pointCount + e.coverCount + e.dimensionCount;
    for (int32_t c = 0; c < columns; ++c) {
        if (!(mask & (1u << (columns - 1 - c)))) continue;
        if (c < e.pointCount)
            names.insert(c < static_cast<int32_t>(points.size()) ? points[c] : u"?");
        else if (c < e.pointCount + e.coverCount)
            names.insert(CTtData::coverLabel(c - e.pointCount));
        else
            names.insert(CTtData::dimensionLabel(e.type, c - e.pointCount - e.coverCount));
    }
    return names;
}

TEST(DeliveredCatalogue, EveryShapeTypeOnceAndLoadSaveKeepsTheBytes) {
    const std::string text = delivered();
    ASSERT_FALSE(text.empty());
    CSeznam list;
    ReadShapeCatalogue(text, list);
    std::vector<int32_t> types;
    for (const CSeznam* item = list.getHead(); item; item = CSeznam::getNext(item)) {
        const auto& e = static_cast<const CTtData&>(*item);
        types.push_back(e.type);
        EXPECT_EQ(e.columnCount, e.pointCount + e.coverCount + e.dimensionCount) << e.type;
        EXPECT_EQ(e.firstGroupCount + e.secondGroupCount, e.getCount()) << e.type;
        for (double c : e.covers) EXPECT_EQ(c, kCoverPlaceholder) << e.type;
    }
    std::vector<int32_t> expected;
    for (auto [first, last] : {std::pair{1, 21}, {50, 69}, {100, 123}})
        for (int32_t t = first; t <= last; ++t) expected.push_back(t);
    EXPECT_EQ(types, expected);
    EXPECT_EQ(WriteShapeCatalogue(list), text);
}

TEST(DeliveredCatalogue, EntriesMatchTheirPictures) {
    CWnd parent;
    parent.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 520, nullptr, nullptr);
    CTtBObr control(1);
    control.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 650, 490}, &parent, 1000);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    CFont font;
    font.CreateFontIndirect(&lf);
    control.SetFont(&font, FALSE);
    control.setLabelColors(RGB(255, 0, 0), RGB(255, 255, 255));

    CSeznam list;
    ReadShapeCatalogue(delivered(), list);
    int checked = 0;
    for (const CSeznam* item = list.getHead(); item; item = CSeznam::getNext(item)) {
        const auto& e = static_cast<const CTtData&>(*item);
        if (!CTtBObr::pictureOf(e.type)) continue;
        ++checked;
        const Picture p = picture(control, e.type, e.getCount());
        std::vector<std::u16string> points;
        std::set<std::u16string> covers, dimensions;
        for (const std::u16string& l : p.labels) {
            if (l[0] == u'P' && (l.size() == 1 || (l[1] >= u'0' && l[1] <= u'9')))
                points.push_back(l);
            else if (l[0] == u'K' && l.size() > 1 && l[1] >= u'0' && l[1] <= u'9')
                covers.insert(l);
            else
                dimensions.insert(l);
        }
        std::sort(points.begin(), points.end(), [](const std::u16string& a, const std::u16string& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        EXPECT_EQ(e.pointCount, static_cast<int32_t>(points.size())) << e.type;
        std::set<std::u16string> entryCovers, entryDimensions;
        for (int32_t i = 0; i < e.coverCount; ++i) entryCovers.insert(CTtData::coverLabel(i));
        for (int32_t j = 0; j < e.dimensionCount; ++j) entryDimensions.insert(CTtData::dimensionLabel(e.type, j));
        EXPECT_EQ(entryCovers, covers) << e.type;
        EXPECT_EQ(entryDimensions, dimensions) << e.type;
        for (int32_t v = 0; v <= e.getCount(); ++v)
            EXPECT_EQ(hidden(e, e.variantMask(v), points), v < e.getCount() ? p.variants[v] : std::set<std::u16string>{})
                << "type " << e.type << " variant " << v;
    }
    EXPECT_GE(checked, 41) << "the first two groups have their pictures";
    control.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
