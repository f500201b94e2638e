// The plot preview's view: the framework's preview view with six zoom levels, the wheel zooming about
// the pointer, the middle button panning the page, and tool-bar commands that hand printing and help to
// the host.
#pragma once

#include "OvPlExport.h"
#include "OvPlPlotEngine.h"
#include "print/afxpreview.h"

#ifndef SB_HORZ
#define SB_HORZ 0
#define SB_VERT 1
#define SB_BOTH 3
#endif

class OVPL_API OvPlPlotPreviewViewEx : public CPreviewView {
  DECLARE_DYNCREATE(OvPlPlotPreviewViewEx)

public:
  enum : UINT { kZoomIn = 1001, kZoomOut = 1002, kPrint = 1003, kDefaultButton = 1004, kClose = 1005, kHelp = 1006 };
  static constexpr int kMaxZoom = 5;

  void attachPreviewEngine(OvPlPlotEngine* engine) { m_engine = engine; }
  void detachPreviewEngine() { m_engine = nullptr; }
  OvPlPlotEngine* previewEngine() const { return m_engine; }
  void SetToolBar(CDialogBar* toolBar) { m_pToolBar = toolBar; }
  void SetPreviewState(CPrintPreviewState* state) { m_pPreviewState = state; }
  int GetZoomState() const { return static_cast<int>(m_nZoomState); }
  // A new level zooms; then the scroll bars the page needs wait for the tool bar's next update, which
  // comes at once.
  void SetZoomState(UINT level, UINT page, CPoint point) override;
  // The printer's printing offset in preview coordinates of a reference page at 4:1, once.
  void InitVxPrintOffset(CDC* dc);
  // Levels 3 to 5: 1.5, 2.5 and 4 times the screen size; 0 to 2 the framework's.
  void SetScaledSize(UINT page) override;
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
  BOOL OnUpdateCmdUI(CCmdUI* cmdUI) override;

  int pendingScrollBar() const { return m_pendingScrollBar; }
  bool offsetReady() const { return m_offsetReady; }
  CPoint printerOffset() const { return m_printerOffset; }
  bool panning() const { return m_panning; }

  // Command and mouse handlers (public so that the frame's routing and tests reach them).
  void OnZoomIn();
  void OnZoomOut();
  void OnPrintCommand();
  void OnCloseCommand();
  void OnHelpCommand();
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);

protected:
  bool printPage(CDC* dc, UINT index) override;

  OvPlPlotEngine* m_engine = nullptr;  // not owned
  int m_pendingScrollBar = -1;
  CPoint m_printerOffset;
  CSize m_viewportExtent, m_windowExtent;
  bool m_offsetReady = false;
  PAGE_INFO m_referencePages[2];
  PAGE_INFO* m_referencePage = m_referencePages;
  bool m_panning = false;
  CPoint m_lastPanPoint;
  HCURSOR m_cursorBeforePanning = nullptr;
  DECLARE_MESSAGE_MAP()
};
