// The preview's frame window and print view.
#include "OvPlPreviewFrame.h"

IMPLEMENT_DYNCREATE(OvPlFrameWnd, CFrameWnd)
BEGIN_MESSAGE_MAP(OvPlFrameWnd, CFrameWnd)
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

void OvPlFrameWnd::OnSysCommand(UINT id, LPARAM lParam) {
  if ((id & 0xFFF0) == SC_CLOSE) {
    // The preview view ends the preview itself, so that the engine hears of it.
    if (CView* view = GetActiveView()) view->PostMessage(WM_COMMAND, 1005, 0);
    return;
  }
  CFrameWnd::OnSysCommand(id, lParam);
}

IMPLEMENT_DYNCREATE(OvPlPlotDummyView, CPrintView)

BOOL OvPlPlotDummyView::OnPreparePrinting(CPrintInfo* info) {
  return m_engine && m_engine->onPreparePrinting(info);
}
void OvPlPlotDummyView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (m_engine) m_engine->onBeginPrinting(dc, info);
}
void OvPlPlotDummyView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  if (m_engine) m_engine->onPrepareDC(dc, info);
}
void OvPlPlotDummyView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (m_engine) m_engine->onPrint(dc, info);
}
void OvPlPlotDummyView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  if (m_engine) m_engine->onEndPrinting(dc, info);
}
