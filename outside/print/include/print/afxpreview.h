// The framework's print preview as the plot library drives it: a view with the printing hooks, the
// preview's state kept while its frame shows the preview, the preview context that shows printer pages
// on the screen, and the preview view that lays out, scales and draws the pages.
#pragma once

#include <vector>

#include "print/afxprint.h"
#include "ui/afxdlgbar.h"
#include "ui/afxext.h"

#define AFX_IDW_PANE_SAVE 0xEA21
#define AFX_ID_PREVIEW_CLOSE 0xE300

class CPreviewView;

// A view that prints: the hooks a print loop or the print preview calls, in the order of a job.
class ORVA_PRINT_API CPrintView : public CView {
    DECLARE_DYNAMIC(CPrintView)
public:
    virtual BOOL OnPreparePrinting(CPrintInfo*) { return FALSE; }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrepareDC(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    // The end of a preview: printing ends, the frame leaves preview mode with its old active view, and
    // the preview view's window goes (and the view with it). The caller touches the view no more.
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view);
};

// What a frame keeps while it shows a preview.
struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    CView* pViewActiveOld = nullptr;
    HWND hMainPane = nullptr;        // the frame's own pane, hidden and set aside
    std::vector<HWND> hiddenBars;    // the frame's bars hidden while the preview shows
};

namespace printarch {
// Preview mode on: the frame's visible bars and its pane are hidden and the pane's id set aside, so that
// a preview view made with the pane's id fills the frame. Off: all of it comes back.
ORVA_PRINT_API void setPreviewMode(CFrameWnd* frame, BOOL preview, CPrintPreviewState* state);
}  // namespace printarch

// What a print view draws in printer pixels, shown on the screen: the context records the page, and
// ReleaseOutputDC plays it into the output context (the window's) through the mapping of the scale ratio,
// from the page's top left corner. Attributes are the printer's.
class ORVA_PRINT_API CPreviewDC : public CDC {
public:
    CPreviewDC();
    ~CPreviewDC() override;
    CPreviewDC(const CPreviewDC&) = delete;
    CPreviewDC& operator=(const CPreviewDC&) = delete;
    HDC m_hAttribDC = nullptr;   // the printer's context, not owned
    HDC m_hOutputDC = nullptr;   // the window's, not owned
    CSize m_sizeScaleRatio{1, 1};
    CPoint m_topLeft;
    void SetAttribDC(HDC dc) { m_hAttribDC = dc; }
    // The output takes the mapping (its state is the caller's to save and restore).
    void SetOutputDC(HDC dc);
    // What was drawn goes to the output; then there is none.
    void ReleaseOutputDC();
    void SetScaleRatio(int numerator, int denominator);
    void SetTopLeftOffset(CSize offset);
    // A point of the printer's device to the screen, at the scale ratio (no offset).
    void PrinterDPtoScreenDP(LPPOINT point) const;

private:
    void apply();
};

// The preview view: one or two pages side by side at the zoomed-out scale, one page at the two zoomed
// scales (state 1 and 2), each page a white sheet with a frame and a shadow, drawn by the print view.
class ORVA_PRINT_API CPreviewView : public CView, public CCmdUIHandler {
    DECLARE_DYNCREATE(CPreviewView)
public:
    static constexpr int kMargin = 8;  // around a page

    struct PAGE_INFO {
        CRect rectScreen;          // empty: not positioned yet
        CSize sizeUnscaled;        // screen pixels at 1:1
        CSize sizeScaleRatio;      // cx over cy
        CSize sizeZoomOutRatio;
    };

    CPreviewView();
    ~CPreviewView() override;  // deletes the preview context, the preview information and the state

    // Prepares printing through the print view (false: it refused, or gave no printer context) and shows
    // its current page.
    BOOL SetPrintView(CPrintView* printView);
    virtual void SetZoomState(UINT newState, UINT page, CPoint point);
    virtual void DoZoom(UINT page, CPoint point);
    virtual void PositionPage(UINT page);
    virtual void SetScaledSize(UINT page);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    void SetCurrentPage(UINT page, BOOL clearRatios);
    // The page whose rectangle holds the point (turned to the page's own coordinates); false: none.
    BOOL FindPageRect(CPoint& point, UINT& page);
    CSize CalcPageDisplaySize();
    CSize CalcScaleRatio(CSize windowSize, CSize actualSize);
    // Ends the preview through the print view (the view goes).
    void OnPreviewClose();
    void OnDraw(CDC* dc) override;
    BOOL OnUpdateCmdUI(CCmdUI*) override { return FALSE; }

    // Scrolling of a zoomed page (the view keeps its position; a page smaller than the window is centred).
    void SetScrollSizes(CSize total);
    CSize GetTotalSize() const { return m_totalSize; }
    CPoint GetScrollPosition() const { return m_scrollPos; }
    void ScrollToPosition(CPoint point);
    // Which bars the total size needs in the client area.
    void CheckScrollBars(BOOL& horizontal, BOOL& vertical) const;
    BOOL m_bCenter = TRUE;

    CPrintView* m_pPrintView = nullptr;
    CView* m_pOrigView = nullptr;
    CPreviewDC* m_pPreviewDC = nullptr;
    CDC m_dcPrint;  // attached to the preview information's printer context
    CPrintInfo* m_pPreviewInfo = nullptr;
    PAGE_INFO m_pageInfoArray[2];
    PAGE_INFO* m_pPageInfo = m_pageInfoArray;
    UINT m_nZoomOutPages = 1;
    UINT m_nZoomState = 0;
    UINT m_nMaxPages = 2;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;
    int m_nSecondPageOffset = 0;
    CSize m_sizePrinterPPI;
    CDialogBar* m_pToolBar = nullptr;
    CPrintPreviewState* m_pPreviewState = nullptr;  // owned
    CPoint m_origin;  // of the zoomed page, from the scroll position and the centring

protected:
    // The printer's physical page in screen pixels.
    CSize unscaledPageSize();
    // Positions a page that has no place yet (at a zoomed level: at the scroll position, centred in a
    // larger window).
    void placePage(UINT index);
    // One sheet and its page; false: no more pages are drawn.
    bool drawPage(CDC* dc, UINT index, CPen& frame, CPen& shadow);
    // Draws the page through the print view into the preview context, placed and scaled; false stops.
    virtual bool printPage(CDC* dc, UINT index);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    CSize m_totalSize;
    CPoint m_scrollPos;
    DECLARE_MESSAGE_MAP()
};
