// The print preview: a frame's preview mode, the preview view's page layout and zoom ratios, a page
// drawn by the print view in printer pixels and shown on the screen at the page's scale, and the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "print/afxpreview.h"
#include "print/winspool.h"
#include "ui/gdi.h"
#include "ui/hooks.h"

namespace {

std::pair<LONG, LONG> pr(CSize s) { return {s.cx, s.cy}; }

class LinePrintView : public CPrintView {
    DECLARE_DYNCREATE(LinePrintView)
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        if (refuse) return FALSE;
        info->SetMaxPage(1);
        info->m_pPD->m_pd.hDC = CreateDCW(u"WINSPOOL", u"Pdf", nullptr, nullptr);
        return info->m_pPD->m_pd.hDC != nullptr;
    }
    // A line of 1000 printer pixels along the printable area's top edge.
    void OnPrint(CDC* dc, CPrintInfo*) override {
        ++prints;
        dc->MoveTo(0, 0);
        dc->LineTo(1000, 0);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ends; }
    bool refuse = false;
    int prints = 0, ends = 0;
};
IMPLEMENT_DYNCREATE(LinePrintView, CPrintView)

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<winspool::Printer> printers;
        std::string error;
        ASSERT_TRUE(winspool::parsePrinterFile("printer=Pdf\nport=FILE:\noutput=pdf\ndpi=100\noffset=50,50\n"
                                               "paper=9,2100,2970,A4\norientation=landscape\n",
                                               printers, error))
            << error;
        winspool::setPrinters(printers);
        frame = new CFrameWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(LinePrintView);
        ASSERT_TRUE(frame->Create(nullptr, u"Preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr, 0, &context));
        printView = dynamic_cast<LinePrintView*>(frame->GetActiveView());
        ASSERT_NE(printView, nullptr);
    }
    void TearDown() override {
        if (frame && IsWindow(frameWindow())) frame->DestroyWindow();
        winspool::setPrinters({});
    }
    HWND frameWindow() const { return frame->GetSafeHwnd(); }
    // The preview view in place of the print view, as a preview's start makes it.
    CPreviewView* start() {
        auto* state = new CPrintPreviewState;
        state->pViewActiveOld = frame->GetActiveView();
        printarch::setPreviewMode(frame, TRUE, state);
        auto* view = new CPreviewView;
        view->m_pPreviewState = state;
        CRect client;
        frame->GetClientRect(&client);
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, client, frame, AFX_IDW_PANE_FIRST));
        frame->RecalcLayout();
        return view;
    }
    CFrameWnd* frame = nullptr;
    LinePrintView* printView = nullptr;
};

TEST_F(Preview, ThePageIsLaidOutScaledAndDrawnThroughThePrintView) {
    CPreviewView* view = start();
    HWND pane = printView->GetSafeHwnd();
    EXPECT_FALSE(GetWindowLongW(pane, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetDlgCtrlID(pane), AFX_IDW_PANE_SAVE) << "the preview view takes the pane's place";
    ASSERT_TRUE(view->SetPrintView(printView));
    // A4 lying at 100 dpi (1169 x 827 printer pixels) is 1122 x 793 screen pixels at 96 dpi.
    const CPreviewView::PAGE_INFO& page = view->m_pageInfoArray[0];
    EXPECT_EQ(pr(page.sizeUnscaled), pr(CSize(1122, 793)));
    CRect client;
    view->GetClientRect(&client);
    const CSize display(client.Width() - 16, client.Height() - 16);
    const bool widthFits = display.cx * 793LL < display.cy * 1122LL;
    EXPECT_EQ(pr(page.sizeZoomOutRatio), pr(widthFits ? CSize(display.cx, 1122) : CSize(display.cy, 793)));

    const std::vector<ui::DrawOp> ops = ui::paint(view->GetSafeHwnd());
    EXPECT_EQ(printView->prints, 1);
    const CRect sheet = view->m_pageInfoArray[0].rectScreen;
    const LONG w = 1122L * page.sizeScaleRatio.cx / page.sizeScaleRatio.cy;
    EXPECT_EQ(sheet.Width(), w + 3);
    EXPECT_NEAR(sheet.left - 8, (display.cx - sheet.Width()) / 2 - 1, 1) << "centred at the zoomed-out scale";
    // The line: from the printable area's corner inside the sheet, 1000 printer pixels at the page's scale.
    HDC printer = view->m_dcPrint.GetSafeHdc();
    POINT offset{0, 0};
    Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
    const double scale = 96.0 * page.sizeScaleRatio.cx / (100.0 * page.sizeScaleRatio.cy);
    const ui::DrawOp* line = nullptr;
    for (const ui::DrawOp& o : ops)
        if (o.kind == ui::DrawOp::Line && o.penWidth == 1) line = &o;
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->from.x, sheet.left + 1 + offset.x * scale, 1);
    EXPECT_NEAR(line->from.y, sheet.top + 1 + offset.y * scale, 1);
    EXPECT_NEAR(line->to.x - line->from.x, 1000 * scale, 1);
    bool frameDrawn = false, shadowDrawn = false;
    for (const ui::DrawOp& o : ops) {
        frameDrawn = frameDrawn || (o.kind == ui::DrawOp::Rectangle && o.penWidth == 2 && o.rect.left == sheet.left);
        shadowDrawn = shadowDrawn || (o.kind == ui::DrawOp::Line && o.penWidth == 3 && o.to.x == sheet.right + 1);
    }
    EXPECT_TRUE(frameDrawn && shadowDrawn) << "the sheet's frame and shadow";

    // Zoomed in: one page at 1:1 or the doubled ratio, in a scroll area 16 larger than the sheet.
    const CSize out = page.sizeZoomOutRatio;
    view->SetZoomState(2, 0, CPoint(0, 0));
    ui::paint(view->GetSafeHwnd());
    EXPECT_EQ(pr(view->m_pageInfoArray[0].sizeScaleRatio), out.cx < out.cy ? pr(CSize(1, 1)) : pr(CSize(2 * out.cx - out.cy, out.cy)));
    EXPECT_EQ(view->GetTotalSize().cx, view->m_pageInfoArray[0].rectScreen.Width() + 16);

    // The end: printing ends, the print view comes back in its place, the preview view goes.
    HWND previewWindow = view->GetSafeHwnd();
    view->OnPreviewClose();
    EXPECT_EQ(printView->ends, 1);
    EXPECT_FALSE(IsWindow(previewWindow));
    EXPECT_TRUE(GetWindowLongW(pane, GWL_STYLE) & WS_VISIBLE) << "shown again";
    EXPECT_EQ(GetDlgCtrlID(pane), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(frame->GetActiveView(), printView);
}

TEST_F(Preview, TheFrameworksZoomRatiosAndARefusedPrintView) {
    // Zoomed-out ratio N:D: level 1 between it and 1:1, level 2 1:1 for a page larger than the window,
    // else the ratio's double step.
    struct Case {
        CSize zoomOut;
        UINT level;
        CSize ratio;
    } cases[] = {{{2, 5}, 0, {2, 5}}, {{2, 5}, 1, {3, 5}}, {{2, 5}, 2, {1, 1}},
                 {{5, 2}, 1, {6, 2}}, {{5, 2}, 2, {8, 2}}};
    for (const Case& c : cases) {
        CPreviewView view;
        view.m_pageInfoArray[0].sizeZoomOutRatio = c.zoomOut;
        view.m_pageInfoArray[0].sizeUnscaled = CSize(100, 140);
        view.m_nZoomState = c.level;
        view.SetScaledSize(0);
        EXPECT_EQ(pr(view.m_pageInfoArray[0].sizeScaleRatio), pr(c.ratio)) << c.zoomOut.cx << ":" << c.zoomOut.cy << " at " << c.level;
        EXPECT_EQ(view.m_pageInfoArray[0].rectScreen,
                  CRect(8, 8, 11 + 100 * c.ratio.cx / c.ratio.cy, 11 + 140 * c.ratio.cx / c.ratio.cy));
    }
    CPreviewView* view = start();
    printView->refuse = true;
    EXPECT_FALSE(view->SetPrintView(printView));
    ui::paint(view->GetSafeHwnd());
    EXPECT_EQ(printView->prints, 0) << "no printer context: nothing is drawn";
    view->DestroyWindow();
}

}  // namespace
