// The preview's frame window and its print view: the frame hands a close request to its view, and
// the print view forwards the framework's printing hooks to the plot engine.
#pragma once

#include "OvPlExport.h"
#include "OvPlPlotEngine.h"
#include "print/afxpreview.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class OVPL_API OvPlFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(OvPlFrameWnd)

protected:
  // Close posts the command 1005 to the active view (the preview closes on it); without one it is
  // ignored. Every other system command is the frame's.
  void OnSysCommand(UINT id, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class OVPL_API OvPlPlotDummyView : public CPrintView {
  DECLARE_DYNCREATE(OvPlPlotDummyView)

public:
  void OnDraw(CDC*) override {}
  // The framework's printing hooks, each handed to the engine's; without an engine nothing is prepared.
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  // After the framework's end: the engine's preview ends, the host's window comes back and the preview
  // frame goes (this view with it); the host's main frame hears the command 1005.
  void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;
  // The preview in the parent frame: the preview view with its tool bar (template 104) in place of this
  // view. False (and the frame as it was) when it cannot be made.
  bool startPrintPreview();

  OvPlPlotEngineImpl* m_engine = nullptr;  // not owned
  HWND m_savedMainWindow = nullptr;        // the host's main window, hidden while the preview shows
};
