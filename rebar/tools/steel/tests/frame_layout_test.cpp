// How the browser shares the right column's height as panes come and go, and where its frame lies in the
// profile dialog.
#include <gtest/gtest.h>

#include <memory>

#include "YlSFrameLayout.h"

using tzMFC::tzSplitterLayout;

namespace {

struct Layout {
    std::unique_ptr<tzSplitterLayout> tree, list, preview, details, form;
    Layout(bool listShown, bool previewShown, bool detailsShown) {
        for (auto* p : {&tree, &list, &preview, &details, &form}) p->reset(new tzSplitterLayout(nullptr, 0));
        list->m_hidden = !listShown;
        preview->m_hidden = !previewShown;
        details->m_hidden = !detailsShown;
    }
    YlSFrameNodes nodes() const { return {tree.get(), list.get(), preview.get(), details.get(), form.get()}; }
    void sizes(int l, int p, int d, int f) {
        list->m_size = l;
        preview->m_size = p;
        details->m_size = d;
        form->m_size = f;
    }
};

struct Heights {
    int list, preview, details, form;
    bool operator==(const Heights&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Heights& h) {
    return o << h.list << ", " << h.preview << ", " << h.details << ", " << h.form;
}
Heights heightsOf(const Layout& l) {
    auto h = [](const std::unique_ptr<tzSplitterLayout>& n) { return n->m_hidden ? -1 : n->m_size; };
    return {h(l.list), h(l.preview), h(l.details), l.form->m_size};
}

}  // namespace

TEST(SteelFrameLayout, DefaultsGiveTheFormItsTemplateAndShareTheRestTwoFifthsTwoFifthsOneFifth) {
    // A root pane 729 high: 29 pixels of bars leave 700 for four panes; the form template is 200 x 200.
    Layout l(true, true, true);
    distributePaneSizes(l.nodes(), false, false, false, true, CRect(0, 0, 900, 729), CSize(300, 200));
    EXPECT_EQ(heightsOf(l), (Heights{200, 200, 100, 200}));
    EXPECT_EQ(l.tree->m_size, 900 - 300 - 15);

    // A form template taller than the room: the list and preview get nothing, the form what there is.
    Layout tall(true, true, false);
    distributePaneSizes(tall.nodes(), false, false, false, true, CRect(0, 0, 900, 300), CSize(300, 400));
    EXPECT_EQ(heightsOf(tall), (Heights{0, 0, -1, 300 - 22}));
}

// Shown panes before the toggle, their sizes (filling the column), the toggles, the heights after (-1:
// hidden). Root 729 high; the list and the details take what the panes below them leave.
TEST(SteelFrameLayout, ShowingAndHidingAPaneMovesItsHeightToItsNeighbour) {
    struct Case {
        const char* what;
        bool list, preview, details;
        Heights before;
        bool tl, tp, td;
        Heights after;
    } cases[] = {
        {"hiding the preview gives it to the shown list", true, true, true, {200, 200, 100, 200}, false, true, false,
         {407, -1, 100, 200}},
        {"hiding the preview with the list hidden gives it to the form", false, true, true, {0, 200, 100, 407}, false,
         true, false, {-1, -1, 107, 607}},
        {"showing the details halves the preview, the odd pixel stays with it", true, true, false, {200, 301, 0, 206},
         false, false, true, {193, 151, 150, 206}},
        {"hiding the list with the preview shown", true, true, false, {200, 300, 0, 207}, true, false, false,
         {-1, 507, -1, 207}},
        {"showing the list halves the preview", false, true, false, {0, 500, 0, 214}, true, false, false,
         {243, 250, -1, 214}},
        {"showing the list with only the form left halves the form", false, false, false, {0, 0, 0, 721}, true, false,
         false, {353, -1, -1, 361}},
        {"all three hidden: the form takes the height less 8", false, false, true, {0, 0, 300, 414}, false, false, true,
         {-1, -1, -1, 729 - 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l(c.list, c.preview, c.details);
        l.sizes(c.before.list, c.before.preview, c.before.details, c.before.form);
        distributePaneSizes(l.nodes(), c.tl, c.tp, c.td, false, CRect(0, 0, 900, 729), CSize(300, 200));
        EXPECT_EQ(heightsOf(l), c.after);
        const int n = int(!l.list->m_hidden) + int(!l.preview->m_hidden) + int(!l.details->m_hidden);
        int sum = l.form->m_size;
        for (auto* p : {&l.list, &l.preview, &l.details})
            if (!(*p)->m_hidden) sum += (*p)->m_size;
        EXPECT_EQ(sum, 729 - 8 - 7 * n) << "the column stays filled";
    }
}

TEST(SteelFrameLayout, TheFrameLiesAboveTheBandOfTheDialogsOwnControls) {
    static const bool registered = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = DefWindowProcW;
        c.lpszClassName = u"SteelLayoutHost";
        return RegisterClassExW(&c) != 0;
    }();
    ASSERT_TRUE(registered);
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, u"SteelLayoutHost", u"", WS_POPUP, 100, 50, 800, 600, nullptr, nullptr));
    EXPECT_EQ(browserFrameRect(&dialog), CRect(0, 0, 800, 580)) << "20 pixels without the control";
    HWND band = CreateWindowExW(0, u"Static", u"", WS_CHILD, 10, 555, 100, 20, dialog.GetSafeHwnd(),
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(116)), nullptr, nullptr);
    EXPECT_EQ(browserFrameRect(&dialog), CRect(0, 0, 800, 555));
    ::MoveWindow(band, 10, 650, 100, 20, TRUE);  // below the dialog: no band
    EXPECT_EQ(browserFrameRect(&dialog), CRect(0, 0, 800, 600));
    ::MoveWindow(band, 10, -10, 100, 20, TRUE);  // a band as high as the dialog is not taken
    EXPECT_EQ(browserFrameRect(&dialog), CRect(0, 0, 800, 600));
    EXPECT_EQ(browserFrameRect(nullptr), CRect(0, 0, 0, 0));
    dialog.DestroyWindow();
}
