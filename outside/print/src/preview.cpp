// The framework's print preview: preview mode of a frame, the preview context and the preview view.
#include "print/afxpreview.h"

#include <algorithm>
#include <utility>

#include "ui/hooks.h"
#include "ui/mapping.h"

#ifndef COLOR_WINDOWFRAME
#define COLOR_WINDOWFRAME 6
#endif

namespace {
// The product is taken in 64 bits, so a LONG pair that would overflow is still scaled correctly.
// The quotient drops its fraction, and a zero divisor gives 0 instead of a crash.
LONG mulDiv(LONG a, LONG b, LONG c) { return c ? static_cast<LONG>(static_cast<long long>(a) * b / c) : 0; }
}  // namespace

// ---------------------------------------------------------------- print views
IMPLEMENT_DYNAMIC(CPrintView, CView)

void CPrintView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* view) {
    // This has to run before DestroyWindow below: the context and information handed in by
    // OnPreviewClose belong to the view and are deleted in its destructor.
    OnEndPrinting(dc, info);
    if (!view) return;
    CFrameWnd* frame = view->GetParentFrame();
    if (frame && view->m_pPreviewState) {
        printarch::setPreviewMode(frame, FALSE, view->m_pPreviewState);
        // The old view becomes active while the preview view still exists, so the frame is not
        // left with a destroyed view as its active one.
        frame->SetActiveView(view->m_pPreviewState->pViewActiveOld, FALSE);
    }
    // The view's window goes and the view with it: its context, information and state too.
    view->DestroyWindow();
    // setPreviewMode already laid the frame out, but with the preview window still among its
    // children; this second pass gives the space to those that remain.
    if (frame && frame->GetSafeHwnd()) frame->RecalcLayout();
}

// The state carries what was hidden from the TRUE call to the FALSE call, so both need the same
// object. Without a frame window or a state nothing happens.
void printarch::setPreviewMode(CFrameWnd* frame, BOOL preview, CPrintPreviewState* state) {
    if (!frame || !frame->GetSafeHwnd() || !state) return;
    HWND f = frame->GetSafeHwnd();
    if (preview) {
        state->hiddenBars.clear();
        for (HWND c = ::GetWindow(f, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            CWnd* w = CWnd::FromHandlePermanent(c);
            // Only bars visible now are hidden and noted, so a bar that was already hidden stays
            // hidden when the preview ends.
            if (w && w->IsKindOf(RUNTIME_CLASS(CControlBar)) && ::IsWindowVisible(c)) {
                ::ShowWindow(c, SW_HIDE);
                state->hiddenBars.push_back(c);
            }
        }
        // The main pane is hidden and moved to another id, which leaves nIDMainPane free in the
        // frame. The handle is kept because the pane can no longer be found by its old id.
        if (HWND pane = ::GetDlgItem(f, static_cast<int>(state->nIDMainPane))) {
            ::ShowWindow(pane, SW_HIDE);
            ::SetWindowLongPtrW(pane, GWLP_ID, AFX_IDW_PANE_SAVE);
            state->hMainPane = pane;
        }
    } else {
        // The pane or a bar may have been destroyed during the preview, so each handle is checked
        // before use.
        if (state->hMainPane && ::IsWindow(state->hMainPane)) {
            ::SetWindowLongPtrW(state->hMainPane, GWLP_ID, static_cast<LONG_PTR>(state->nIDMainPane));
            ::ShowWindow(state->hMainPane, SW_SHOW);
        }
        state->hMainPane = nullptr;
        for (HWND bar : state->hiddenBars)
            if (::IsWindow(bar)) ::ShowWindow(bar, SW_SHOW);
        state->hiddenBars.clear();
        frame->RecalcLayout();
    }
}

// ---------------------------------------------------------------- preview context
CPreviewDC::CPreviewDC() { m_hDC = ::CreateCompatibleDC(nullptr); }

CPreviewDC::~CPreviewDC() {
    if (m_hDC) ::DeleteDC(std::exchange(m_hDC, nullptr));
}

// Drawing into the preview context is only recorded; ReleaseOutputDC plays it into the output. The
// mapping is put on the output, so the recorded coordinates stay in printer units.
void CPreviewDC::SetOutputDC(HDC dc) {
    ui::takeOps(m_hDC);  // nothing drawn before belongs to this output
    m_hOutputDC = dc;
    apply();
}

void CPreviewDC::ReleaseOutputDC() {
    // The recording is taken even without an output, and is then dropped. drawPage relies on this
    // when it gives up a page before SetOutputDC.
    const std::vector<ui::DrawOp> page = ui::takeOps(m_hDC);
    if (m_hOutputDC) ui::playOps(m_hOutputDC, page);
    m_hOutputDC = nullptr;
}

// apply() does nothing until there is an output, an attribute context and a positive ratio, so the
// setters may come in any order and each one refreshes the mapping.
void CPreviewDC::SetScaleRatio(int numerator, int denominator) {
    m_sizeScaleRatio = CSize(numerator, denominator);
    apply();
}

void CPreviewDC::SetTopLeftOffset(CSize offset) {
    m_topLeft = CPoint(offset.cx, offset.cy);
    apply();
}

// Converts a distance in printer pixels to screen pixels at the current ratio, so SetScaleRatio
// must come first. With a 600 dpi printer, a 96 dpi screen and a ratio of 1:2, 300 becomes 300 *
// 96 / 1200 = 24.
void CPreviewDC::PrinterDPtoScreenDP(LPPOINT point) const {
    if (!point || !m_hAttribDC) return;
    const int px = std::max(1, GetDeviceCaps(m_hAttribDC, LOGPIXELSX)), py = std::max(1, GetDeviceCaps(m_hAttribDC, LOGPIXELSY));
    const int sx = GetDeviceCaps(nullptr, LOGPIXELSX), sy = GetDeviceCaps(nullptr, LOGPIXELSY);
    point->x = mulDiv(point->x, m_sizeScaleRatio.cx * sx, m_sizeScaleRatio.cy * px);
    point->y = mulDiv(point->y, m_sizeScaleRatio.cx * sy, m_sizeScaleRatio.cy * py);
}

// Maps printer pixels to output pixels through the extents. At 1:2 with 600 and 96 dpi, a window
// extent of 1200 covers a viewport extent of 96, so 300 printer pixels take 24. The viewport
// origin is where printer point 0,0 lands.
void CPreviewDC::apply() {
    HDC out = m_hOutputDC;
    if (!out || !m_hAttribDC || m_sizeScaleRatio.cx <= 0 || m_sizeScaleRatio.cy <= 0) return;
    const int px = std::max(1, GetDeviceCaps(m_hAttribDC, LOGPIXELSX)), py = std::max(1, GetDeviceCaps(m_hAttribDC, LOGPIXELSY));
    const int sx = GetDeviceCaps(out, LOGPIXELSX), sy = GetDeviceCaps(out, LOGPIXELSY);
    ::SetMapMode(out, MM_ANISOTROPIC);
    ::SetWindowExtEx(out, m_sizeScaleRatio.cy * px, m_sizeScaleRatio.cy * py, nullptr);
    ::SetViewportExtEx(out, m_sizeScaleRatio.cx * sx, m_sizeScaleRatio.cx * sy, nullptr);
    ::SetViewportOrgEx(out, m_topLeft.x, m_topLeft.y, nullptr);
}

// ---------------------------------------------------------------- preview view
IMPLEMENT_DYNCREATE(CPreviewView, CView)
BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() {
    // The handle came from the print information and was only attached, so it is detached before
    // the member's own destructor could delete it.
    m_dcPrint.Detach();
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
    delete m_pPreviewState;
}

// On FALSE the view may be half set up: the print view and the new information are already stored,
// while the preview context may be absent. OnDraw checks for the context and the printer before it
// paints.
BOOL CPreviewView::SetPrintView(CPrintView* printView) {
    if (!printView) return FALSE;
    m_pPrintView = printView;
    delete m_pPreviewInfo;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    // OnPreparePrinting has to leave a printer context in the print information; the next lines
    // take it from there.
    if (!printView->OnPreparePrinting(m_pPreviewInfo)) return FALSE;
    HDC printer = m_pPreviewInfo->m_pPD->m_pd.hDC;
    if (!printer) return FALSE;
    m_dcPrint.Detach();
    m_dcPrint.Attach(printer);
    delete m_pPreviewDC;
    m_pPreviewDC = new CPreviewDC;
    m_pPreviewDC->SetAttribDC(printer);
    // The attribute context is set before this call, so the view can ask for printer metrics while
    // it prepares, although there is no output yet.
    printView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    m_sizePrinterPPI = CSize(GetDeviceCaps(printer, LOGPIXELSX), GetDeviceCaps(printer, LOGPIXELSY));
    if (m_sizePrinterPPI.cx <= 0 || m_sizePrinterPPI.cy <= 0) return FALSE;
    // A request for 0 pages shows one, and more than m_nMaxPages shows that many, which keeps
    // every index inside m_pageInfoArray.
    m_nPages = std::clamp<UINT>(m_pPreviewInfo->m_nNumPreviewPages, 1, m_nMaxPages);
    // Zooming in cuts m_nPages to 1; DoZoom restores the count from here.
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_pPreviewInfo->m_nCurPage, TRUE);
    return TRUE;
}

// The physical page in screen pixels at full size: 4960 printer pixels at 600 dpi on a 96 dpi
// screen give 793. If Escape fails the size is 0 by 0, and CalcScaleRatio answers 1:1.
CSize CPreviewView::unscaledPageSize() {
    POINT page{0, 0};
    if (m_dcPrint.GetSafeHdc()) Escape(m_dcPrint.GetSafeHdc(), GETPHYSPAGESIZE, 0, nullptr, &page);
    const int sx = GetDeviceCaps(nullptr, LOGPIXELSX), sy = GetDeviceCaps(nullptr, LOGPIXELSY);
    return CSize(mulDiv(page.x, sx, std::max<LONG>(1, m_sizePrinterPPI.cx)),
                 mulDiv(page.y, sy, std::max<LONG>(1, m_sizePrinterPPI.cy)));
}

// Gives the room for one page and also sets m_nSecondPageOffset, which PositionPage uses. Two
// pages share the width less three margins: if the margin were 8 and the client 1000 wide, each
// would get 488 and the second would start 496 further right.
CSize CPreviewView::CalcPageDisplaySize() {
    CRect client;
    GetClientRect(&client);
    CSize size(client.Width() - 2 * kMargin, client.Height() - 2 * kMargin);
    if (m_nPages == 2) size.cx = (client.Width() - 3 * kMargin) / 2;
    m_nSecondPageOffset = size.cx + kMargin;
    // A window smaller than its margins still gives at least 1 by 1, so the ratio's numerator
    // stays positive.
    return CSize(std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy));
}

// The result is a fraction, cx over cy, not a size. For a 793 by 1122 page in 488 by 600, 488 *
// 1122 is not below 600 * 793, so the height decides: 600:1122, which makes the page 424 wide.
CSize CPreviewView::CalcScaleRatio(CSize windowSize, CSize actualSize) {
    if (actualSize.cx <= 0 || actualSize.cy <= 0) return CSize(1, 1);
    // The narrower fit decides.
    if (static_cast<long long>(windowSize.cx) * actualSize.cy < static_cast<long long>(windowSize.cy) * actualSize.cx)
        return CSize(windowSize.cx, actualSize.cx);
    return CSize(windowSize.cy, actualSize.cy);
}

void CPreviewView::SetCurrentPage(UINT page, BOOL clearRatios) {
    m_nCurrentPage = page;
    if (clearRatios) {
        const CSize display = CalcPageDisplaySize();
        for (UINT i = 0; i < m_nMaxPages; ++i) {
            m_pageInfoArray[i].sizeUnscaled = unscaledPageSize();
            m_pageInfoArray[i].sizeZoomOutRatio = CalcScaleRatio(display, m_pageInfoArray[i].sizeUnscaled);
            // An empty rectangle means "not placed yet"; placePage works the position out again
            // when it finds one.
            m_pageInfoArray[i].rectScreen = CRect(0, 0, 0, 0);
        }
    }
    if (m_hWnd) Invalidate(TRUE);
}

// State 0 fits the page, state 1 is halfway to the largest, and other states are the largest. A
// fit of 600:1122 goes to 861:1122 and then 1:1. A page already enlarged, say 1500:1000, goes to
// 1750:1000 and then 2000:1000.
void CPreviewView::SetScaledSize(UINT page) {
    if (page >= m_nMaxPages) return;
    PAGE_INFO& p = m_pageInfoArray[page];
    const LONG n = p.sizeZoomOutRatio.cx, d = p.sizeZoomOutRatio.cy;
    const bool paperLarger = n < d;
    switch (m_nZoomState) {
    case 0:
        p.sizeScaleRatio = p.sizeZoomOutRatio;
        break;
    case 1:
        p.sizeScaleRatio = CSize(paperLarger ? (n + d) / 2 : (3 * n - d) / 2, d);
        break;
    default:
        p.sizeScaleRatio = paperLarger ? CSize(1, 1) : CSize(2 * n - d, d);
        break;
    }
    const LONG w = mulDiv(p.sizeUnscaled.cx, p.sizeScaleRatio.cx, p.sizeScaleRatio.cy);
    const LONG h = mulDiv(p.sizeUnscaled.cy, p.sizeScaleRatio.cx, p.sizeScaleRatio.cy);
    // The 3 extra pixels are for the border: drawPage fills from left + 1 to right - 2, which
    // leaves exactly w by h for the paper.
    p.rectScreen = CRect(kMargin, kMargin, kMargin + 3 + w, kMargin + 3 + h);
}

void CPreviewView::PositionPage(UINT page) {
    if (page >= m_nMaxPages) return;
    SetScaledSize(page);
    CRect& r = m_pageInfoArray[page].rectScreen;
    if (m_nZoomState == 0) {
        const CSize display = CalcPageDisplaySize();
        // The rectangle already starts at the margin, so only half of the spare room is added: a
        // 427 wide sheet in 488 moves by 29.
        r.OffsetRect((display.cx - r.Width()) / 2 - 1, (display.cy - r.Height()) / 2 - 1);
        if (page == 1) r.OffsetRect(m_nSecondPageOffset, 0);
    } else {
        // When zoomed in, the page is not centred here; the total size is set for scrolling and
        // placePage applies the scroll position or centres it.
        SetScrollSizes(CSize(r.Width() + 2 * kMargin, r.Height() + 2 * kMargin));
    }
}

void CPreviewView::SetZoomState(UINT newState, UINT page, CPoint point) {
    if (newState == m_nZoomState) return;
    m_nZoomState = newState;
    DoZoom(page, point);
}

void CPreviewView::DoZoom(UINT page, CPoint point) {
    if (m_nZoomState == 0) {
        // The page count is restored before SetCurrentPage, because the fit ratios computed there
        // depend on it.
        m_nPages = m_nZoomOutPages;
        m_scrollPos = CPoint(0, 0);
        m_totalSize = CSize(0, 0);
        SetCurrentPage(m_nCurrentPage, TRUE);
        return;
    }
    if (page >= m_nMaxPages) page = 0;
    m_nPages = 1;
    // The zoomed page is always shown from slot 0, so the chosen page's size and fit are copied
    // there. The current page moves along: choosing index 1 while pages 4 and 5 are shown makes 5
    // current.
    m_pageInfoArray[0].sizeZoomOutRatio = m_pageInfoArray[page].sizeZoomOutRatio;
    m_pageInfoArray[0].sizeUnscaled = m_pageInfoArray[page].sizeUnscaled;
    m_nCurrentPage += page;
    // Placing the page now sets the scale and the total size, which the lines below need to
    // convert the point and limit the scrolling.
    PositionPage(0);
    const PAGE_INFO& p = m_pageInfoArray[0];
    CRect client;
    GetClientRect(&client);
    // The point is taken as a position on the unscaled page: 100 at 861:1122 lands 76 pixels into
    // the sheet. Scrolling then aims to bring it to the middle of the window.
    CPoint at(mulDiv(point.x, p.sizeScaleRatio.cx, p.sizeScaleRatio.cy) + p.rectScreen.left,
              mulDiv(point.y, p.sizeScaleRatio.cx, p.sizeScaleRatio.cy) + p.rectScreen.top);
    ScrollToPosition(CPoint(at.x - client.Width() / 2, at.y - client.Height() / 2));
    // The page is placed again at the next paint, at the new scroll position.
    m_pageInfoArray[0].rectScreen = CRect(0, 0, 0, 0);
    if (m_hWnd) Invalidate(TRUE);
}

void CPreviewView::OnActivateView(BOOL, CView*, CView*) {}

// A page with a rectangle keeps it, so painting and hit testing agree. The position is computed
// only after SetCurrentPage or DoZoom has emptied the rectangle.
void CPreviewView::placePage(UINT index) {
    PAGE_INFO& p = m_pageInfoArray[index];
    if (!p.rectScreen.IsRectEmpty()) return;
    PositionPage(index);
    m_origin = CPoint(0, 0);
    if (m_nZoomState == 0) return;
    m_origin = CPoint(-m_scrollPos.x, -m_scrollPos.y);
    CRect client;
    GetClientRect(&client);
    if (m_bCenter) {
        // A direction in which everything fits is centred instead of scrolled: 600 in a client of
        // 1000 starts at 200.
        if (m_totalSize.cx < client.Width()) m_origin.x = (client.Width() - m_totalSize.cx) / 2;
        if (m_totalSize.cy < client.Height()) m_origin.y = (client.Height() - m_totalSize.cy) / 2;
    }
    p.rectScreen.OffsetRect(m_origin.x, m_origin.y);
}

// On a hit the point becomes relative to the sheet's corner, still in scaled pixels, and page is
// the slot index, not the page number. On a miss both are left as they were.
BOOL CPreviewView::FindPageRect(CPoint& point, UINT& page) {
    for (UINT i = 0; i < m_nPages; ++i) {
        // A page not painted yet is where its next paint puts it.
        if (m_pPreviewInfo && m_dcPrint.GetSafeHdc()) placePage(i);
        if (m_pageInfoArray[i].rectScreen.PtInRect(point)) {
            point.x -= m_pageInfoArray[i].rectScreen.left;
            point.y -= m_pageInfoArray[i].rectScreen.top;
            page = i;
            return TRUE;
        }
    }
    return FALSE;
}

void CPreviewView::SetScrollSizes(CSize total) {
    m_totalSize = total;
    ScrollToPosition(m_scrollPos);
}

// Limits the position to what the total size allows: 900 in a client of 600 scrolls from 0 to 300.
// Sheets already placed do not move until their rectangle is emptied, as DoZoom does.
void CPreviewView::ScrollToPosition(CPoint point) {
    CRect client;
    GetClientRect(&client);
    const LONG maxX = std::max<LONG>(0, m_totalSize.cx - client.Width());
    const LONG maxY = std::max<LONG>(0, m_totalSize.cy - client.Height());
    m_scrollPos = CPoint(std::clamp<LONG>(point.x, 0, maxX), std::clamp<LONG>(point.y, 0, maxY));
}

void CPreviewView::CheckScrollBars(BOOL& horizontal, BOOL& vertical) const {
    CRect client;
    GetClientRect(&client);
    horizontal = m_nZoomState != 0 && m_totalSize.cx > client.Width();
    vertical = m_nZoomState != 0 && m_totalSize.cy > client.Height();
}

void CPreviewView::OnDraw(CDC* dc) {
    if (!dc || !m_pPrintView || !m_dcPrint.GetSafeHdc() || !m_pPreviewDC) return;
    CPen frame(PS_SOLID, 2, GetSysColor(COLOR_WINDOWFRAME));
    CPen shadow(PS_SOLID, 3, GetSysColor(COLOR_BTNSHADOW));
    for (UINT i = 0; i < m_nPages; ++i) {
        // A false answer means that the page does not exist or the printing has ended, so the
        // later slots are not drawn.
        if (!drawPage(dc, i, frame, shadow)) break;
    }
}

bool CPreviewView::printPage(CDC*, UINT) {
    m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
    return true;
}

bool CPreviewView::drawPage(CDC* dc, UINT index, CPen& framePen, CPen& shadowPen) {
    const UINT pageNo = m_nCurrentPage + index;
    const bool inDocument = pageNo <= m_pPreviewInfo->GetMaxPage();
    // The page number is set before OnPrepareDC and OnPrint, which learn from it which page is
    // wanted. OnPrepareDC may also clear m_bContinuePrinting, tested further down.
    m_pPreviewInfo->m_nCurPage = pageNo;
    if (inDocument) m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
    HDC printer = m_dcPrint.GetSafeHdc();
    m_pPreviewInfo->m_rectDraw = CRect(0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES));

    PAGE_INFO& p = m_pageInfoArray[index];
    placePage(index);
    const CRect r = p.rectScreen;
    // The sheet: a frame, a shadow on the right and bottom, white inside.
    CPen* oldPen = dc->SelectObject(&framePen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    dc->Rectangle(&r);
    dc->SelectObject(&shadowPen);
    dc->MoveTo(r.right + 1, r.top + 3);
    dc->LineTo(r.right + 1, r.bottom + 1);
    dc->MoveTo(r.left + 3, r.bottom + 1);
    dc->LineTo(r.right + 1, r.bottom + 1);
    dc->SelectObject(oldPen);
    if (oldBrush) ::SelectObject(dc->GetSafeHdc(), oldBrush->GetSafeHandle());
    dc->FillSolidRect(CRect(r.left + 1, r.top + 1, r.right - 2, r.bottom - 2), 0xFFFFFF);

    if (!m_pPreviewInfo->m_bContinuePrinting || !inDocument) {
        m_pPreviewDC->ReleaseOutputDC();
        // The first slot lies past the end, for instance page 8 of 7: the view steps back one page
        // and repaints, until a page exists or page 1 is reached.
        if (index == 0 && m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1, TRUE);
        return false;
    }
    // The page in printer pixels, from the printable area's corner inside the sheet.
    const int saved = ::SaveDC(dc->GetSafeHdc());
    m_pPreviewDC->SetOutputDC(dc->GetSafeHdc());
    // The ratio must be set before PrinterDPtoScreenDP converts the printable area's offset with
    // it.
    m_pPreviewDC->SetScaleRatio(p.sizeScaleRatio.cx, p.sizeScaleRatio.cy);
    POINT offset{0, 0};
    Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
    m_pPreviewDC->PrinterDPtoScreenDP(&offset);
    // The 1 skips the frame line, so the paper's corner matches the white area filled above.
    m_pPreviewDC->SetTopLeftOffset(CSize(offset.x + r.left + 1, offset.y + r.top + 1));
    const bool go = printPage(dc, index);
    // The page is played while the preview mapping is still on the output; the RestoreDC after it
    // then removes that mapping.
    m_pPreviewDC->ReleaseOutputDC();
    ::RestoreDC(dc->GetSafeHdc(), saved);
    return go;
}

void CPreviewView::OnPreviewClose() {
    if (m_pToolBar) {
        CDialogBar* bar = std::exchange(m_pToolBar, nullptr);
        // Read before DestroyWindow, since a bar that deletes itself may be gone afterwards.
        const BOOL autoDelete = bar->m_bAutoDelete;
        bar->DestroyWindow();
        if (!autoDelete) delete bar;
    }
    if (m_pPreviewInfo) m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    if (!m_pPrintView) {
        DestroyWindow();
        return;
    }
    // This destroys the view, so no member may be touched after the call.
    m_pPrintView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, POINT{0, 0}, this);
}

void CPreviewView::OnSize(UINT, int, int) {
    Default();
    // The fit ratios depend on the client size, so they are computed again and each page is placed
    // anew.
    if (m_pPreviewInfo && m_dcPrint.GetSafeHdc()) SetCurrentPage(m_nCurrentPage, TRUE);
}

BOOL CPreviewView::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    if (dc) dc->FillSolidRect(&client, GetSysColor(COLOR_BTNSHADOW));
    return TRUE;
}
