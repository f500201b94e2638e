// The plot preview's view.
#include "OvPlPreviewView.h"

#include <algorithm>
#include <cstdlib>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbMemoryFiler.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvPlHostAppServices.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPreviewFrame.h"
#include "ui/hooks.h"
#include "ui/mapping.h"

namespace {
// A second command id for closing: the message map sends it to the same handler as kClose.
constexpr UINT kFrameworkClose = 61445;

HWND hostFrameWindow() {
  // A handle whose window is gone comes back as null, so callers need one test.
  HWND h = static_cast<HWND>(ovedGetOrvaFrame());
  return h && IsWindow(h) ? h : nullptr;
}

// The settings shown in the preview become the current layout's.
void saveShownSettings() {
  OvApDocument* doc = ovDocManagerPtr() ? ovDocManagerPtr()->curDocument() : nullptr;
  OdDbDatabase* db = doc ? doc->database() : nullptr;
  if (!db) return;
  OdDbBlockTableRecordPtr block = db->getActiveLayoutBTRId().openObject();
  if (block.isNull()) return;
  const OdDbObjectId layoutId = block->getLayoutId();
  if (layoutId.isNull()) return;
  // Opened for write because the plot settings are read back into this very object.
  OdDbLayoutPtr layout = layoutId.openObject(OdDb::kForWrite);
  OrvaPlotInternalServices* services = ovplHostAppServices() ? ovplHostAppServices()->orvaInternalServices() : nullptr;
  if (layout.isNull() || !services || services->activePlotSettings().isNull()) return;
  // The plot-settings part of the layout only: the layout keeps its name, block and tab.
  OdSmartPtr<OdDbMemoryFiler> filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kCopyFiler);
  filer->setDatabase(db);
  services->activePlotSettings()->dwgOutFields(filer);
  // Writing left the filer at its end; without the rewind the read below would not start at the
  // first field.
  filer->rewind();
  // The qualified name switches off virtual dispatch. The layout's own reader would go on to
  // fields that the plot settings never wrote.
  layout->OdDbPlotSettings::dwgInFields(filer);
}
}  // namespace

IMPLEMENT_DYNCREATE(OvPlPlotPreviewViewEx, CPreviewView)
BEGIN_MESSAGE_MAP(OvPlPlotPreviewViewEx, CPreviewView)
  ON_COMMAND(OvPlPlotPreviewViewEx::kZoomIn, OnZoomIn)
  ON_COMMAND(OvPlPlotPreviewViewEx::kZoomOut, OnZoomOut)
  ON_COMMAND(OvPlPlotPreviewViewEx::kPrint, OnPrintCommand)
  ON_COMMAND(OvPlPlotPreviewViewEx::kClose, OnCloseCommand)
  ON_COMMAND(kFrameworkClose, OnCloseCommand)
  ON_COMMAND(OvPlPlotPreviewViewEx::kHelp, OnHelpCommand)
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_MBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MBUTTONUP()
END_MESSAGE_MAP()

void OvPlPlotPreviewViewEx::SetScaledSize(UINT page) {
  // The framework scales levels 0 to 2 and pages outside the array; from level 3 on this view uses
  // its own ratios.
  if (m_nZoomState <= 2 || page >= m_nMaxPages) {
    CPreviewView::SetScaledSize(page);
    return;
  }
  // Enlargement as cx / cy, indexed by level minus 3: level 3 shows 1.5 times, level 4 2.5 times.
  // A higher kMaxZoom than 5 would need more entries.
  static const CSize ratios[] = {CSize(15, 10), CSize(25, 10), CSize(4, 1)};
  PAGE_INFO& p = m_pageInfoArray[page];
  p.sizeScaleRatio = ratios[std::min<UINT>(m_nZoomState, kMaxZoom) - 3];
  // Multiplied in 64 bits before dividing: an unscaled width of 800 at level 3 gives 800 * 15 / 10
  // = 1200.
  const LONG w = static_cast<LONG>(static_cast<long long>(p.sizeUnscaled.cx) * p.sizeScaleRatio.cx / p.sizeScaleRatio.cy);
  const LONG h = static_cast<LONG>(static_cast<long long>(p.sizeUnscaled.cy) * p.sizeScaleRatio.cx / p.sizeScaleRatio.cy);
  // Rebuilt from the margin, so a rescale drops any shift that panning had added.
  p.rectScreen = CRect(kMargin, kMargin, kMargin + 3 + w, kMargin + 3 + h);
}

// A level above kMaxZoom is ignored. Asking for the present level skips the zoom but still
// refreshes the scroll bar mark and the toolbar.
void OvPlPlotPreviewViewEx::SetZoomState(UINT level, UINT page, CPoint point) {
  if (level > kMaxZoom) return;
  if (level != m_nZoomState) {
    // Stored before DoZoom, since SetScaledSize picks its ratio from this field.
    m_nZoomState = level;
    DoZoom(page, point);
  }
  BOOL horizontal = FALSE, vertical = FALSE;
  CheckScrollBars(horizontal, vertical);
  m_pendingScrollBar = horizontal && vertical ? SB_BOTH : vertical ? SB_VERT : horizontal ? SB_HORZ : -1;
  // Updates the buttons at once, so Zoom In and Zoom Out grey out as soon as an end of the range
  // is reached.
  if (m_pToolBar && m_pToolBar->GetSafeHwnd()) m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
}

BOOL OvPlPlotPreviewViewEx::OnUpdateCmdUI(CCmdUI* cmdUI) {
  switch (cmdUI->m_nID) {
  case kZoomIn:
    cmdUI->Enable(m_nZoomState != kMaxZoom);
    // The scroll bars of the new level: this view keeps its own position, so only the mark goes.
    m_pendingScrollBar = -1;
    return TRUE;
  case kZoomOut:
    cmdUI->Enable(m_nZoomState != 0);
    return TRUE;
  case kClose:
  case kHelp:
    cmdUI->Enable(TRUE);
    return TRUE;
  default:
    // Other commands are left to the framework's normal update.
    return FALSE;
  }
}

// Works out, once per view, where the printer's unprintable offset falls in screen pixels on a
// page shown at 4:1. If a device context is missing it returns without setting m_offsetReady, so
// the next printPage tries again.
void OvPlPlotPreviewViewEx::InitVxPrintOffset(CDC* dc) {
  if (m_offsetReady || !dc || !dc->GetSafeHdc() || !m_dcPrint.GetSafeHdc()) return;
  CRect client;
  GetClientRect(&client);
  CSize display(client.Width() - 2 * kMargin, client.Height() - 2 * kMargin);
  // Two pages share three margins: a client width of 1030 with a margin of 10 leaves 500 for each.
  if (m_nPages == 2) display.cx = (client.Width() - 3 * kMargin) / 2;
  PAGE_INFO& ref = m_referencePages[0];
  m_referencePage = &ref;
  ref.sizeUnscaled = unscaledPageSize();
  ref.sizeZoomOutRatio = CalcScaleRatio(display, ref.sizeUnscaled);
  ref.sizeScaleRatio = CSize(4, 1);
  ref.rectScreen = CRect(kMargin, kMargin, kMargin + 3 + 4 * ref.sizeUnscaled.cx, kMargin + 3 + 4 * ref.sizeUnscaled.cy);

  HDC h = dc->GetSafeHdc();
  // The mapping changes below are temporary; RestoreDC gives the caller its own scale back.
  const int saved = SaveDC(h);
  // From one unit a pixel, whatever scale the page is shown at now.
  SetMapMode(h, MM_TEXT);
  SIZE viewport{1, 1}, window{1, 1};
  GetViewportExtEx(h, &viewport);
  // MM_TEXT starts both extents at 1, so the doubling ends at 8192 for each: one more step would
  // take the viewport to 16384, past its limit.
  GetWindowExtEx(h, &window);
  // Doubled together for precision while both stay in range.
  while (std::abs(window.cx * 2) <= 16384 && std::abs(viewport.cx * 2) <= 16383) window.cx *= 2, viewport.cx *= 2;
  while (std::abs(window.cy * 2) <= 16384 && std::abs(viewport.cy * 2) <= 16383) window.cy *= 2, viewport.cy *= 2;
  const int screenX = GetDeviceCaps(nullptr, LOGPIXELSX), screenY = GetDeviceCaps(nullptr, LOGPIXELSY);
  // The preview context's own resolution is its printer's.
  const int ownX = std::max(1, GetDeviceCaps(m_dcPrint.GetSafeHdc(), LOGPIXELSX));
  // At least 1, because both resolutions are divisors below.
  const int ownY = std::max(1, GetDeviceCaps(m_dcPrint.GetSafeHdc(), LOGPIXELSY));
  // With screenX 96 and ownX 600, 8192 * 4 * 96 / 600 gives 5242, so 8192 printer dots cover 5242
  // pixels, about 0.64 pixel a dot.
  viewport.cx = static_cast<LONG>(static_cast<long long>(viewport.cx) * 4 * screenX / ownX);
  viewport.cy = static_cast<LONG>(static_cast<long long>(viewport.cy) * 4 * screenY / ownY);
  // Must precede the extent calls, which have no effect under MM_TEXT.
  SetMapMode(h, MM_ANISOTROPIC);
  SetWindowExtEx(h, window.cx, window.cy, nullptr);
  SetViewportExtEx(h, viewport.cx, viewport.cy, nullptr);
  SetViewportOrgEx(h, 0, 0, nullptr);
  SetWindowOrgEx(h, 0, 0, nullptr);
  POINT offset{0, 0};
  Escape(m_dcPrint.GetSafeHdc(), GETPRINTINGOFFSET, 0, nullptr, &offset);
  // Turns printer dots into preview pixels with the mapping just set: at 0.64 pixel a dot, an
  // offset of 100 becomes 64.
  LPtoDP(h, &offset, 1);
  m_printerOffset = CPoint(offset.x + ref.rectScreen.left + 1, offset.y + ref.rectScreen.top + 1);
  m_viewportExtent = CSize(viewport.cx, viewport.cy);
  m_windowExtent = CSize(window.cx, window.cy);
  RestoreDC(h, saved);
  m_offsetReady = true;
}

// The page number is not used. False tells the caller that nothing was drawn here.
bool OvPlPlotPreviewViewEx::printPage(CDC* dc, UINT) {
  if (!m_offsetReady) InitVxPrintOffset(dc);
  // Only the plot library's print view draws through the engine.
  auto* printView = dynamic_cast<OvPlPlotDummyView*>(m_pPrintView);
  if (!printView) return false;
  // Draws into the view's own preview context; the dc argument serves only to compute the offset.
  printView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
  return true;
}

void OvPlPlotPreviewViewEx::OnActivateView(BOOL activate, CView*, CView*) {
  if (!activate || !m_hWnd) return;
  HWND focus = ::GetFocus();
  if (!m_pToolBar || !m_pToolBar->GetSafeHwnd()) return;
  // Leaves the focus alone when the user is already on a toolbar button.
  if (focus && (focus == m_pToolBar->GetSafeHwnd() || ::IsChild(m_pToolBar->GetSafeHwnd(), focus))) return;
  if (HWND button = ::GetDlgItem(m_pToolBar->GetSafeHwnd(), kDefaultButton)) {
    ::SetFocus(button);
    ::SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  if (HWND close = ::GetDlgItem(m_pToolBar->GetSafeHwnd(), kClose)) {
    std::u16string text;
    PvPrompts::getPrompt(text, 2376, u"ORVARES", 0, true, u"Close");
    ::SetWindowTextW(close, text.c_str());
  }
  // The focus ends on the view itself, because wheel messages go to the window that has it.
  SetFocus();
}

void OvPlPlotPreviewViewEx::OnZoomIn() {
  // A button click carries no place on the page, so the origin is passed instead.
  if (m_nZoomState < kMaxZoom) SetZoomState(m_nZoomState + 1, 0, CPoint(0, 0));
}

void OvPlPlotPreviewViewEx::OnZoomOut() {
  if (m_nZoomState > 0) SetZoomState(m_nZoomState - 1, 0, CPoint(0, 0));
}

void OvPlPlotPreviewViewEx::OnPrintCommand() {
  // The view goes with the preview: what follows uses nothing of it.
  const HWND hostFrame = hostFrameWindow();
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  // From here on only locals and free functions are used, as this object may be gone.
  OnPreviewClose();
  // The host plots once the preview has closed.
  if (hostFrame) PostMessageW(hostFrame, WM_COMMAND, 1003, 0);
  // The command above is posted, not sent, so the host does not handle it inside this call and the
  // settings are stored first.
  if (!manager || !manager->saveChangesToLayout()) return;
  saveShownSettings();
}

void OvPlPlotPreviewViewEx::OnCloseCommand() { OnPreviewClose(); }

void OvPlPlotPreviewViewEx::OnHelpCommand() {
  if (HWND hostFrame = hostFrameWindow()) SendMessageW(hostFrame, WM_COMMAND, kHelp, 0);
}

BOOL OvPlPlotPreviewViewEx::OnMouseWheel(UINT, short delta, CPoint point) {
  // The wheel message gives screen coordinates, while the page rectangles are in client ones.
  ScreenToClient(&point);
  UINT page = 0;
  if (!FindPageRect(point, page)) return FALSE;
  // At either end of the zoom range the wheel is swallowed rather than passed on.
  if (delta > 0 ? m_nZoomState == kMaxZoom : m_nZoomState == 0) return TRUE;
  // The pointer's place on the page at 1:1, so that the zoom keeps it in view.
  const CSize ratio = m_pageInfoArray[page].sizeScaleRatio;
  if (ratio.cx > 0 && ratio.cy > 0)
    point = CPoint(static_cast<LONG>(static_cast<long long>(point.x) * ratio.cy / ratio.cx),
                   static_cast<LONG>(static_cast<long long>(point.y) * ratio.cy / ratio.cx));
  SetZoomState(delta > 0 ? m_nZoomState + 1 : m_nZoomState - 1, 0, point);
  return TRUE;
}

void OvPlPlotPreviewViewEx::OnLButtonDown(UINT, CPoint) { SetFocus(); }

void OvPlPlotPreviewViewEx::OnMButtonDown(UINT, CPoint point) {
  m_panning = true;
  // Kept so that releasing the button can put the same cursor back.
  m_cursorBeforePanning = GetCursor();
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  m_lastPanPoint = point;
  Default();
}

void OvPlPlotPreviewViewEx::OnMouseMove(UINT, CPoint point) {
  if (m_panning && (point.x != m_lastPanPoint.x || point.y != m_lastPanPoint.y)) {
    // Moves the page by the step since the last event, not since the button went down: from (100,
    // 100) to (110, 95) shifts it by 10 and -5.
    m_pageInfoArray[0].rectScreen.OffsetRect(point.x - m_lastPanPoint.x, point.y - m_lastPanPoint.y);
    Invalidate(TRUE);
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    // Without this the next move would add the same distance again.
    m_lastPanPoint = point;
  }
  Default();
}

void OvPlPlotPreviewViewEx::OnMButtonUp(UINT, CPoint) {
  m_panning = false;
  SetCursor(m_cursorBeforePanning);
  Default();
}
